// eindigbeeld.cpp: the picture of finite size: the critical chance against the persons, for the
// model's network and the same rewired, beside the theory's.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eindig.hpp"
#include "kleuren.hpp"
#include "tekenteksten.hpp"

namespace {

constexpr int EINDIGBREED = 1000;
constexpr int EINDIGHOOG = 720;
// The persons' axis reaches this factor beyond the smallest and the largest population, so that
// no point and no interval sits on its edge.
constexpr double EINDIGRAND = 1.3;

// Point types: the model's network filled, the same rewired open.
constexpr int MODELPUNT = 7;
constexpr int HERSCHIKTPUNT = 6;
// The points of the same persons, rewired and not, stand this factor apart on the persons' axis,
// on either side of their persons where both kinds are drawn, so that their intervals do not hide
// each other; the theory stands at the persons themselves.
constexpr double OPZIJ = 1.025;
// The layout below the plot, in lines of text: the first note above the foot line, one note
// above the other, the key's three rows in their box, the persons' tics and axis title.
constexpr double NOTEBEGIN = 2.2;
constexpr double NOTESTAP = 1.3;
constexpr double SLEUTELHOOG = 4;
constexpr double ASHOOG = 3;
// The notes and the foot line (in its smaller font) break their lines at this many characters,
// so that they keep within the picture.
constexpr size_t NOTEBREED = 130;
constexpr size_t VOETBREED = 170;

const eindigpunt &punt(const eindigreeks &r, int32_t niveau) {
    const eindigpunt *p =
        std::find_if(r.punten, r.punten + r.aantalpunten,
                     [niveau](const eindigpunt &q) { return q.niveau == niveau; });
    return *p; // eindigniveaus gives only levels every series has
}

// The tics of the persons' axis: the persons of each series, named with their thousands
// marked, so that every point stands on a named tic.
std::string persoontics(const std::vector<eindigreeks> &r) {
    std::vector<std::pair<std::string, double>> tics;
    for (const eindigreeks &a : r)
        if (tics.empty() || tics.back().second != a.personen)
            tics.push_back({duizendtallen(a.personen), double(a.personen)});
    return ticlijst(tics);
}

// Text t in lines of at most breed characters (counted as bytes, which a multi-byte character
// only shortens), broken after a blank; a word longer than that stands alone.
std::vector<std::string> afgebroken(const std::string &t, size_t breed) {
    std::vector<std::string> uit{""};
    size_t begin = 0;
    while (begin < t.size()) {
        size_t eind = t.find(' ', begin);
        if (eind == std::string::npos)
            eind = t.size();
        const std::string woord = t.substr(begin, eind - begin);
        if (!uit.back().empty() && uit.back().size() + 1 + woord.size() > breed)
            uit.push_back("");
        uit.back() += (uit.back().empty() ? "" : " ") + woord;
        begin = eind + 1;
    }
    return uit;
}

// The distinct values of a text field of the series, in the order first met, joined by " / ".
std::string verschillend(const std::vector<eindigreeks> &r,
                         char (eindigreeks::*veld)[EINDIGTEKST]) {
    std::vector<std::string> gezien;
    for (const eindigreeks &a : r) {
        const std::string v = a.*veld;
        if (std::find(gezien.begin(), gezien.end(), v) == gezien.end())
            gezien.push_back(v);
    }
    return samengevoegd(gezien, " / ");
}

// The runs of the series as a range, "64" where they are all alike.
std::string runsbereik(const std::vector<eindigreeks> &r) {
    auto [min, max] =
        std::minmax_element(r.begin(), r.end(), [](auto &a, auto &b) { return a.runs < b.runs; });
    return min->runs == max->runs ? std::to_string(min->runs)
                                  : std::to_string(min->runs) + "-" + std::to_string(max->runs);
}

// The foot line: where the series came from, each field once where they agree.
std::string eindigvoet(const std::vector<eindigreeks> &r) {
    return tekst(T::eindigvoet, {verschillend(r, &eindigreeks::programma),
                                 verschillend(r, &eindigreeks::modelversie),
                                 verschillend(r, &eindigreeks::generator), std::to_string(r.size()),
                                 runsbereik(r)});
}

// The title over the plot: what is compared, what the rewiring is, and what the series share.
std::string eindigtitel(const std::vector<eindigreeks> &r) {
    const bool herschikt = std::any_of(r.begin(), r.end(), [](auto &a) { return a.herschik; });
    const bool niet = std::any_of(r.begin(), r.end(), [](auto &a) { return !a.herschik; });
    const T soort = herschikt && niet ? T::eindigbeide
                    : herschikt       ? T::eindigherschikt
                                      : T::eindigmodel;
    std::string t = tekst(T::eindig, {tekst(soort)});
    if (herschikt)
        t += "\n{/*0.85 " + tekst(T::eindiguitleg) + "}";
    const T overdracht = r.front().percontact ? T::percontact : T::perpersoon;
    return t + "\n{/*0.85 " +
           tekst(T::eindigonder,
                 {tekst(overdracht), std::to_string(r.front().grens), runsbereik(r)}) +
           "}";
}

} // namespace

std::string eindigbeeld(const std::vector<eindigreeks> &alle, formaat f) {
    std::vector<eindigreeks> r = alle;
    std::stable_sort(r.begin(), r.end(), [](const eindigreeks &a, const eindigreeks &b) {
        return a.personen < b.personen;
    });
    const std::vector<int32_t> niveaus = eindigniveaus(r);
    const bool beide = std::any_of(r.begin(), r.end(), [](auto &a) { return a.herschik; }) &&
                       std::any_of(r.begin(), r.end(), [](auto &a) { return !a.herschik; });
    // Per level and kind (the model's network, then rewired) a data block of its series by
    // persons: persons, critical chance, its 95 % bounds, the theory's critical chance.
    std::string blokken, plot;
    std::vector<std::string> buiten; // the points not drawn: per level and kind, the persons
    double breedste = -1;            // the widest half-width of an interval drawn
    bool iets = false; // whether any critical chance, measured or in theory, is there to draw
    for (size_t i = 0; i < niveaus.size(); i++) {
        const std::string kleur =
            std::string(" linecolor rgb \"") + NIVEAUKLEUREN[i % AANTALNIVEAUKLEUREN] + "\"";
        const std::string niveau = std::to_string(niveaus[i]);
        std::string theorie; // the level's theory, from its first block, after its points
        for (bool herschik : {false, true}) {
            tabel t;
            std::vector<std::string> zonder; // the persons of this kind without a point here
            for (const eindigreeks &a : r) {
                if (a.herschik != herschik)
                    continue;
                const eindigpunt &p = punt(a, niveaus[i]);
                t.push_back({double(a.personen), p.kans, p.laag, p.hoog, p.theorie});
                if (std::isnan(p.kans))
                    zonder.push_back(duizendtallen(a.personen));
                if (!std::isnan(p.laag) && !std::isnan(p.hoog))
                    breedste = std::max(breedste, (p.hoog - p.laag) / 2);
                iets = iets || !std::isnan(p.kans) || !std::isnan(p.theorie);
            }
            if (!zonder.empty())
                buiten.push_back(
                    tekst(T::eindigbuitenpunt, {niveau, samengevoegd(zonder, ", "),
                                                herschik ? tekst(T::herschiktkort) : ""}));
            if (t.empty())
                continue;
            const std::string naam = "niveau" + std::to_string(i) + (herschik ? "herschikt" : "");
            const std::string x = !beide     ? "1"
                                  : herschik ? "($1*" + getal(OPZIJ) + ")"
                                             : "($1/" + getal(OPZIJ) + ")";
            blokken += datablok(naam.c_str(), t);
            // The intervals first: their point type -1 blanks the place of the point, which the
            // line's point then fills.
            plot +=
                std::string(plot.empty() ? "plot " : ", ") + "$" + naam + " using " + x +
                ":2:3:4 with yerrorbars linewidth 1.5 pointtype -1" + kleur +
                " notitle, \"\" using " + x +
                ":2 with linespoints linewidth 2 pointsize 1.3 pointtype " +
                std::to_string(herschik ? HERSCHIKTPUNT : MODELPUNT) + " dashtype " +
                (herschik ? "2" : "1") + kleur + " " +
                sleutel(tekst(herschik ? T::eindigpuntherschikt : T::eindigpuntmodel, {niveau}));
            if (theorie.empty())
                theorie = ", $" + naam + " using 1:5 with lines linewidth 2 dashtype 3" + kleur +
                          " " + sleutel(tekst(T::eindigtheorie, {niveau}));
        }
        plot += theorie;
    }
    const double laag = r.front().personen / EINDIGRAND, hoog = r.back().personen * EINDIGRAND;
    std::string s = terminal(f, EINDIGBREED, EINDIGHOOG) + "set output\n" + blokken;
    // The title over the whole picture, not over the plot beside the key, placed from the top in
    // lines of text, as the map's is.
    s += "set label 10 " + gnuplottekst(eindigtitel(r)) +
         " at screen 0.5, screen 1 offset 0,-1.4 center font \",13\"\nset tmargin 6\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_personen)) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_kritiek)) + "\n";
    s += "set logscale x\nset xrange [" + getal(laag) + ":" + getal(hoog) + "]\n";
    s += "set xtics " + persoontics(r) + "\n";
    s += "set grid xtics ytics\nset offsets 0, 0, graph 0.05, graph 0.05\n";
    // Below the plot, from the bottom up: the foot line, the notes (the widest interval, what is
    // not drawn), and the key, a column per level: the model, rewired, theory.
    std::vector<std::string> noten;
    if (breedste >= 0) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", breedste);
        noten.push_back(tekst(T::kritiekband, {b}));
    }
    if (!buiten.empty())
        for (const std::string &regel :
             afgebroken(tekst(T::eindigbuiten, {samengevoegd(buiten, "; ")}), NOTEBREED))
            noten.push_back(regel);
    // Series of other versions or generators make a long foot line: it takes what lines it needs.
    const std::vector<std::string> voet = afgebroken(eindigvoet(r), VOETBREED);
    for (size_t n = 0; n < voet.size(); n++)
        s += voetlabel(voet[n], static_cast<int>(voet.size() - 1 - n));
    double hoogte = NOTEBEGIN + (voet.size() - 1) * VOETSTAP; // in lines of text from the bottom
    for (size_t n = noten.size(); n-- > 0; hoogte += NOTESTAP)
        s += "set label " + std::to_string(20 + n) + " " + gnuplottekst(noten[n]) +
             " at screen 0.01, character " + getal(hoogte) + " font \",10\" noenhanced\n";
    s += "set key at screen 0.5, character " + getal(hoogte) +
         " center bottom vertical maxrows 3 Left reverse box\n";
    s += "set bmargin " + getal(std::ceil(hoogte + SLEUTELHOOG + ASHOOG)) + "\n";
    if (!iets)
        s += leegpaneel(tekst(T::eindigleeg));
    return s + plot + "\n";
}
