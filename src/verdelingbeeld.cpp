// verdelingbeeld.cpp: the pictures of a few levels side by side: the distribution of outbreak
// sizes and the epidemic curve of the large outbreaks.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kleuren.hpp"
#include "reeksbeelden.hpp"
#include "tekenteksten.hpp"

namespace {

constexpr int VERDELINGBREED = 1100;
constexpr int VERDELINGHOOG = 720;
constexpr int GENERATIESBREED = 1000;
constexpr int GENERATIESHOOG = 650;

// The levels shown when the series has them, else the nearest it has: few enough curves to
// tell apart, spread over the range.
constexpr int32_t VERDELINGNIVEAUS[] = {10, 40, 70, 100};
constexpr size_t AANTALGETOOND = sizeof VERDELINGNIVEAUS / sizeof VERDELINGNIVEAUS[0];
static_assert(AANTALGETOOND <= AANTALNIVEAUKLEUREN, "a colour for every curve");
constexpr int32_t KLASSEN = 50;       // size classes per factor 10 below the cut
constexpr int32_t KLASSEBREEDTE = 25; // sizes a class from the cut on
// The sizes on the log axis of the small outbreaks, those up to the cut labelled.
constexpr int32_t KLEINTICS[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};

// The levels shown: all when there are few, else for each of VERDELINGNIVEAUS the nearest
// level of the series (the first in sweep order of two as near) not shown yet; by level.
std::vector<const niveaurij *> getoond(const reeksgegevens &g) {
    auto rijvan = [&](int32_t niveau) {
        return &*std::find_if(g.rijen.begin(), g.rijen.end(),
                              [&](const niveaurij &r) { return r.niveau == niveau; });
    };
    std::vector<int32_t> niveaus = g.niveaus;
    if (niveaus.size() > AANTALGETOOND) {
        niveaus.clear();
        for (int32_t doel : VERDELINGNIVEAUS) {
            int32_t beste = -1;
            for (int32_t l : g.niveaus)
                if (std::find(niveaus.begin(), niveaus.end(), l) == niveaus.end() &&
                    (beste < 0 || std::abs(l - doel) < std::abs(beste - doel)))
                    beste = l;
            niveaus.push_back(beste);
        }
    }
    std::sort(niveaus.begin(), niveaus.end());
    std::vector<const niveaurij *> rijen;
    for (int32_t l : niveaus)
        rijen.push_back(rijvan(l));
    return rijen;
}

// The i-th curve of a picture of several levels, from data block blok: in the i-th colour,
// point shape and dash, the same in every panel.
std::string curve(const std::string &blok, size_t i, const std::string &titel) {
    return "$" + blok + " using 1:2 with linespoints linewidth 2 dashtype " +
           std::to_string(i + 1) + " pointtype " + std::to_string(i * 2 + 5) +
           " pointsize 0.7 linecolor rgb \"" + NIVEAUKLEUREN[i] + "\" " + sleutel(titel);
}

// What theory puts in generation 0 to tot of an outbreak at chance T whose first case is
// infected, on a network of the contact counts graden with R in theory r: the first case, then
// T <k> R^(g - 1) in generation g, as long as every infected person meets persons not reached
// before; and only up to plafond persons, past which it grows out of the picture. Empty where
// nobody has a contact or R does not exist.
tabel vroegegroei(const telling &graden, double T, double r, int32_t tot, double plafond) {
    double personen = 0, contacten = 0;
    for (int32_t d = 0; d < graden.lengte; d++) {
        personen += static_cast<double>(graden.aantal[d]);
        contacten += static_cast<double>(d) * static_cast<double>(graden.aantal[d]);
    }
    tabel t;
    if (!(contacten > 0) || std::isnan(r))
        return t;
    const double k = contacten / personen;
    for (int32_t gen = 0; gen <= tot; gen++) {
        const double y = gen == 0 ? 1.0 : T * k * std::pow(r, gen - 1);
        if (y > plafond)
            break;
        t.push_back({double(gen), y});
    }
    return t;
}

// x with n decimals, as printf rounds it.
std::string decimalen(double x, int n) {
    char s[64];
    std::snprintf(s, sizeof s, "%.*f", n, x);
    return s;
}

// The lower bounds of the size classes, and the bound past the last: below the cut 1, 2, ...,
// 10^(k / KLASSEN) rounded, each once (one size a class below about 20), up to the cut; from
// the cut on every KLASSEBREEDTE sizes, past the largest size.
std::vector<int32_t> klassegrenzen(int32_t grens) {
    std::vector<int32_t> onder;
    for (int32_t k = 0; onder.empty() || onder.back() < grens; k++) {
        int32_t g =
            std::min(grens, static_cast<int32_t>(std::exp(std::log(10.0) * k / KLASSEN) + 0.5));
        if (onder.empty() || g > onder.back())
            onder.push_back(g);
    }
    for (int32_t g = grens + KLASSEBREEDTE; onder.back() <= PERSONEN; g += KLASSEBREEDTE)
        onder.push_back(g);
    return onder;
}

// What the distribution of one level shows.
struct verdelingkromme {
    tabel punten;             // per size class with first cases: its middle and their share in %
                              // per size; an empty row where classes are empty
    double nul, klein, groot; // the shares in % of size 0, of small and of large outbreaks
};

// The distribution of level r: the share of the first cases that had each size, averaged over
// a class of sizes, at the class's middle (geometric below the cut, on its log axis). Widens
// [*laagste, *hoogste] to its shares and *grootste to its largest size.
verdelingkromme kromme(const niveaurij &r, const std::vector<int32_t> &onder, int32_t grens,
                       double *laagste, double *hoogste, int32_t *grootste) {
    const telling &t = r.o->verdeling;
    verdelingkromme v{};
    std::vector<int64_t> perklasse(onder.size());
    for (int32_t grootte = 0, b = 0; grootte < t.lengte; grootte++) {
        const int64_t n = t.aantal[grootte];
        if (n == 0)
            continue;
        *grootste = std::max(*grootste, grootte);
        (grootte == 0 ? v.nul : grootte < grens ? v.klein : v.groot) += n;
        while (grootte > 0 && onder[b + 1] <= grootte)
            b++;
        if (grootte > 0)
            perklasse[b] += n;
    }
    const double totaal = double(t.totaal);
    bool leeg = true; // one blank line breaks the curve; two would start a new data set
    for (size_t b = 0; b + 1 < onder.size(); b++) {
        const double laag = onder[b], hoog = onder[b + 1];
        if (perklasse[b] == 0) {
            if (!leeg)
                v.punten.push_back({});
            leeg = true;
            continue;
        }
        const double y = 100 * double(perklasse[b]) / totaal / (hoog - laag);
        *laagste = std::min(*laagste, y);
        *hoogste = std::max(*hoogste, y);
        v.punten.push_back(
            {laag < grens ? std::sqrt(laag * (hoog - 1)) : (laag + hoog - 1) / 2, y});
        leeg = false;
    }
    v.nul = 100 * v.nul / totaal;
    v.klein = 100 * v.klein / totaal;
    v.groot = 100 * v.groot / totaal;
    return v;
}

// 10^k written out as a plain percentage, for the tics.
std::string macht(int k) {
    char s[32];
    if (k >= 0)
        std::snprintf(s, sizeof s, "%.0f", std::pow(10.0, k));
    else
        std::snprintf(s, sizeof s, "%.*f", -k, std::pow(10.0, k));
    return s;
}

} // namespace

std::string verdelingbeeld(const reeksgegevens &g, formaat f) {
    const std::vector<const niveaurij *> rijen = getoond(g);
    const std::vector<int32_t> onder = klassegrenzen(g.grens);
    double laagste = 100, hoogste = 0;
    int32_t grootste = 0;
    std::string data, plot, nullen;
    bool groot = false; // whether any level shown had a large outbreak
    for (size_t i = 0; i < rijen.size(); i++) {
        const verdelingkromme v = kromme(*rijen[i], onder, g.grens, &laagste, &hoogste, &grootste);
        const std::string blok = "verdeling" + std::to_string(i + 1);
        data += datablok(blok.c_str(), v.punten);
        plot += (i > 0 ? ", " : "") +
                curve(blok, i,
                      tekst(T::niveau,
                            {std::to_string(rijen[i]->niveau), decimalen(rijen[i]->c.behouden, 0),
                             decimalen(v.klein, 1), decimalen(v.groot, 1)}));
        nullen += (i > 0 ? ", " : "") + decimalen(v.nul, 1);
        groot = groot || v.groot > 0;
    }
    // The shares from the decade below the lowest to the decade above the highest, one decade
    // when nothing is drawn.
    const bool niets = hoogste == 0;
    if (niets)
        laagste = hoogste = 1;
    const int onderste = int(std::floor(std::log10(laagste)));
    const int bovenste = std::max(onderste + 1, int(std::ceil(std::log10(hoogste))));
    std::vector<std::pair<std::string, double>> tics, kaal;
    for (int k = onderste; k <= bovenste; k++) {
        tics.push_back({macht(k) + " %", std::pow(10.0, k)});
        kaal.push_back({"", std::pow(10.0, k)});
    }
    // Sizes to a round number well past the largest, at least 1000 and past the cut.
    int32_t rechts = std::max((grootste + 50) / 250 * 250 + 250, 1000);
    if (rechts <= g.grens)
        rechts = g.grens / 250 * 250 + 250;
    // The small sizes' tics at 1-2-5 steps below the cut, and the cut.
    std::vector<std::pair<std::string, double>> kleintics;
    for (int32_t t : KLEINTICS)
        if (t <= g.grens)
            kleintics.push_back({std::to_string(t), double(t)});
    if (kleintics.back().second != g.grens)
        kleintics.push_back({std::to_string(g.grens), double(g.grens)});
    const std::string grens = std::to_string(g.grens);

    std::string s = terminal(f, VERDELINGBREED, VERDELINGHOOG) + "set output\n" + data;
    s += "set multiplot title " +
         gnuplottekst(tekst(T::verdeling, {reekstitel(g)}) + "\n{/*0.85 " + kanstitel(g) + "}") +
         " font \",13\"\n";
    s += "set logscale y\nset yrange [" + getal(std::pow(10.0, onderste)) + ":" +
         getal(std::pow(10.0, bovenste)) + "]\n";
    s += "set ytics " + ticlijst(tics) + " nomirror\nset grid\n";
    s += "set tmargin at screen 0.86\nset bmargin at screen 0.21\n";
    s += "set label 9 " + gnuplottekst(tekst(T::as_uitbraak)) +
         " at screen 0.5, screen 0.105 center\n";
    s += "set label 8 " + gnuplottekst(tekst(T::verdelingnoot, {nullen})) +
         " at screen 0.01, screen 0.07 font \",10\"\n";
    s += voetlabel(g.voet);
    // Left: the outbreaks that stay small, on a log axis. Its left margin is gnuplot's own,
    // wide enough for the shares' tics and the axis' title in every format.
    // From a cut of 1 on every outbreak is large: the small ones' axis keeps a decade to say so.
    s += "set rmargin at screen 0.40\nset logscale x\nset xrange [1:" +
         std::to_string(std::max(g.grens, 10)) + "]\n";
    if (g.grens == 1)
        s += "set label 98 " + gnuplottekst(tekst(T::geenkleine)) +
             " at graph 0.5, graph 0.5 center front\n";
    s += "set xtics " + ticlijst(kleintics) + "\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_klein)) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_aandeel)) + "\nset key off\n";
    s += "plot " + plot + "\n";
    // Right: the large ones, on a linear axis that starts at the cut.
    s += "unset label 8\nunset label 9\nunset label 99\nunset label 98\n";
    s += "set lmargin at screen 0.40\nset rmargin at screen 0.98\nunset logscale x\n";
    s += "set xrange [" + grens + ":" + std::to_string(rechts) + "]\nset xtics auto\n";
    s += "set ytics " + ticlijst(kaal) + " scale 0\nunset ylabel\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_groot, {grens})) + "\n";
    s += "set object 1 rect from graph 0, graph 0 to graph 1, graph 1 fillcolor rgb \"#EEEEEE\" "
         "fillstyle solid noborder behind\n";
    s += "set arrow 1 from graph 0, graph 0 to graph 0, graph 1 nohead dashtype 2 linewidth 3 "
         "linecolor rgb \"#000000\" front\n";
    s += "set label 1 " + gnuplottekst(tekst(T::grens, {grens})) +
         " at graph 0, graph 0.5 left offset 0.8,0 front\n";
    // Drawn with the right panel, over its background, whichever panel it concerns.
    if (niets)
        s += "set label 2 " + gnuplottekst(tekst(T::geenuitbraak)) +
             " at screen 0.5, screen 0.68 center front\n";
    else if (!groot)
        s += "set label 2 " + gnuplottekst(tekst(T::geengroteuitbraak, {grens})) +
             " at graph 0.5, graph 0.5 center front\n";
    s += "set key top right box opaque\n";
    return s + "plot " + plot + "\nunset multiplot\n";
}

std::string generatiesbeeld(const reeksgegevens &g, formaat f) {
    const std::vector<const niveaurij *> rijen = getoond(g);
    std::string data, plot, zonder;
    for (size_t i = 0; i < rijen.size(); i++) {
        const optelling &o = *rijen[i]->o;
        const std::string niveau = std::to_string(rijen[i]->niveau);
        if (o.groot == 0) {
            zonder += (zonder.empty() ? "" : ", ") + niveau;
            continue;
        }
        // From generation 0 to the last that infected anyone in any outbreak, as the file of
        // generations has them; the peak is the first of the highest.
        const telling &alle = o.generaties, &grote = o.grootgeneraties;
        int32_t laatste = alle.lengte - 1;
        while (laatste > 0 && alle.aantal[laatste] == 0)
            laatste--;
        tabel punten;
        int32_t piek = 0;
        int64_t hoogste = -1;
        for (int32_t gen = 0; gen <= std::max(laatste, 0); gen++) {
            const int64_t n = gen < grote.lengte ? grote.aantal[gen] : 0;
            // A logarithmic axis has no place for a generation nobody reached.
            const double y = double(n) / double(o.groot);
            punten.push_back({double(gen), g.logschaal && n == 0 ? std::nan("") : y});
            if (n > hoogste) {
                piek = gen;
                hoogste = n;
            }
        }
        const std::string blok = "generaties" + std::to_string(i + 1);
        data += datablok(blok.c_str(), punten);
        plot += (plot.empty() ? "" : ", ") +
                curve(blok, i,
                      tekst(T::generatieniveau,
                            {niveau, decimalen(rijen[i]->c.behouden, 0), std::to_string(piek)}));
        // Theory's early growth of an outbreak whose first case is infected, up to the peak.
        const tabel vroeg = vroegegroei(o.graden, g.kans / 100.0, rijen[i]->c.rtheorie, piek,
                                        double(hoogste) / double(o.groot));
        if (!vroeg.empty()) {
            const std::string theorie = "theorie" + std::to_string(i + 1);
            data += datablok(theorie.c_str(), vroeg);
            plot += ", $" + theorie + " using 1:2 with lines linewidth 1 dashtype 3 linecolor rgb \"" +
                    NIVEAUKLEUREN[i] + "\" " + sleutel(i == 0 ? tekst(T::vroegegroei) : "");
        }
    }
    const std::string titel = g.grens == GROOTGRENS
                                  ? tekst(T::generaties)
                                  : tekst(T::generatiesgrens, {std::to_string(g.grens)});
    std::string s = terminal(f, GENERATIESBREED, GENERATIESHOOG) + "set output\n" + data;
    s += "set title " +
         gnuplottekst(titel + "\n{/*0.85 " + tekst(T::reeks, {reekstitel(g)}) + "}\n{/*0.85 " +
                      kanstitel(g) + "}\n{/*0.85 " + tekst(T::generatieuitleg) + "}") +
         " font \",13\"\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_generatie)) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_nieuw)) + "\n";
    // On a logarithmic axis the early growth is a straight line, as theory's is.
    s += g.logschaal ? "set logscale y\nset yrange [0.01:*]\n" : "set yrange [0:*]\n";
    s += "set xrange [0:*]\nset grid\nset key top right box opaque\n";
    s += "set bmargin 5\n" + voetlabel(g.voet);
    const std::string geen = zonder.empty() ? "" : tekst(T::geengroot, {zonder});
    // Without any large outbreak there is no curve to draw: the panel says why instead.
    if (plot.empty())
        return s + "set xrange [0:1]\n" + leegpaneel(geen) + "plot NaN notitle\n";
    s += "set label 1 " + gnuplottekst(geen) + " at screen 0.01, character 2.2 font \",10\"\n";
    return s + "plot " + plot + "\n";
}
