// beperkingbeeld.cpp: the restriction strategies side by side: their take-off chance against
// the share of contacts kept, and their paired differences from willekeurig.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "beperking.hpp"
#include "kleuren.hpp"
#include "reeksbeelden.hpp"
#include "tekenteksten.hpp"

namespace {

constexpr int BEPERKINGBREED = 900;
constexpr int BEPERKINGHOOG = 1100;
constexpr double KEYRUIMTE = 0.09; // the room above a panel's curves per line of its key, as a
                                   // share of the curves' height
static_assert(sizeof BEPERKINGKLEUREN / sizeof BEPERKINGKLEUREN[0] == AANTALBEPERKINGEN,
              "a colour for every strategy");
static_assert(static_cast<int>(T::drukst) - static_cast<int>(T::wandeling) == DRUKST - WANDELING,
              "the strategies' names stand in the order of their numbers");

// The name of strategy b as the key says it.
std::string naamvan(int32_t b) {
    return tekst(static_cast<T>(static_cast<int>(T::wandeling) + b));
}

// " linecolor rgb" of strategy b's colour, for a plot's style.
std::string kleurvan(int32_t b) {
    return std::string(" linecolor rgb \"") + BEPERKINGKLEUREN[b] + "\"";
}

// The take-off chance of curve (x ascending, y) at x, linearly between its points; NaN outside
// them or where a neighbour is NaN.
double opcurve(const std::vector<double> &xs, const std::vector<double> &ys, double x) {
    for (size_t i = 0; i + 1 < xs.size(); i++)
        if (xs[i] <= x && x <= xs[i + 1])
            return xs[i + 1] == xs[i]
                       ? ys[i]
                       : ys[i] + (ys[i + 1] - ys[i]) * (x - xs[i]) / (xs[i + 1] - xs[i]);
    return std::nan("");
}

// The x axes from a ten below the smallest share kept shown to just past 100.
std::string xbereik(double kleinste) {
    return "[" + getal(std::fmax(0, std::trunc((kleinste - 3) / 10) * 10)) + ":102]";
}

// The plots of strategy b's take-off chance: its Wilson band, an invisible plot of the band's
// top that the y axis reaches as far as it, its line and its theory dotted, from block blok of
// columns share, chance, band (3-4) and theory (5).
std::string kanslijnen(const std::string &blok, int32_t b) {
    return "$" + blok + " using 1:3:4 with filledcurves fillcolor rgb \"" + BEPERKINGKLEUREN[b] +
           "\" fillstyle transparent solid 0.15 noborder notitle, \"\" using 1:4 with lines "
           "linetype nodraw notitle, \"\" using 1:2 with linespoints linewidth 2 pointtype 7 "
           "pointsize 0.8" +
           kleurvan(b) + " " + sleutel(naamvan(b)) +
           ", \"\" using 1:5 with lines linewidth 2 dashtype 3" + kleurvan(b) + " notitle";
}

} // namespace

std::string beperkingbeeld(const reeksgegevens &g, formaat f) {
    assert(!g.beperkingen.empty() && !g.behouden.empty());
    const std::vector<double> behouden(g.behouden.begin(), g.behouden.end());
    std::string blokken, kansplot, verschilplot;
    bool verschil = false;
    for (const beperkinglijn &l : g.beperkingen) {
        // Columns: share kept, take-off chance with its Wilson bounds (2-4), the theory's (5),
        // the paired difference from willekeurig with its band (6-8).
        tabel t;
        std::vector<double> kans;
        for (size_t s = 0; s < behouden.size(); s++) {
            const cijfers &c = l.delen[s];
            const bool paar = s < l.verschil.size();
            const double d = paar ? l.verschil[s] : std::nan(""),
                         h = paar ? l.verschilci[s] : std::nan("");
            t.push_back({behouden[s], c.grootkans, c.grootlaag, c.groothoog, c.grootkanstheorie, d,
                         d - h, d + h});
            kans.push_back(c.grootkans);
        }
        // The critical share kept on its curve, its interval across it; the theory's on the axis.
        const kritiekdeel &k = l.kritiek;
        const tabel kritiek = {
            {k.behouden, opcurve(behouden, kans, k.behouden), k.laag, k.hoog, k.theorie, 0}};
        const std::string naam = "b" + std::to_string(l.beperking);
        const std::string knaam = "k" + std::to_string(l.beperking);
        blokken += datablok(naam.c_str(), t) + datablok(knaam.c_str(), kritiek);
        kansplot += kanslijnen(naam, l.beperking) + ", $" + knaam +
                    " using 1:2:3:4 with xerrorbars pointtype 6 pointsize 2 linewidth 2" +
                    kleurvan(l.beperking) +
                    " notitle, \"\" using 5:6 with points pointtype 8 "
                    "pointsize 2 linewidth 2" +
                    kleurvan(l.beperking) + " notitle, ";
        if (l.verschil.empty())
            continue;
        verschil = true;
        verschilplot += "$" + naam + " using 1:7:8 with filledcurves fillcolor rgb \"" +
                        BEPERKINGKLEUREN[l.beperking] +
                        "\" fillstyle transparent solid 0.2 noborder notitle, \"\" using 1:7 with "
                        "lines linetype nodraw notitle, \"\" using 1:8 with lines linetype nodraw "
                        "notitle, \"\" using 1:6 with linespoints linewidth 2 pointtype 7 "
                        "pointsize 0.8" +
                        kleurvan(l.beperking) + " " + sleutel(naamvan(l.beperking)) + ", ";
    }
    // The model's walk at the shares its levels kept, from the series' own summary.
    double kleinste = behouden.front();
    if (g.wandeling) {
        tabel w;
        for (const niveaurij &r : g.rijen)
            w.push_back(
                {r.c.behouden, r.c.grootkans, r.c.grootlaag, r.c.groothoog, r.c.grootkanstheorie});
        kleinste = std::min(kleinste, g.rijen.front().c.behouden);
        blokken += datablok("wandeling", w);
        kansplot += kanslijnen("wandeling", WANDELING) + ", ";
    }
    const std::string grijs = " linecolor rgb \"#555555\" ";
    kansplot += "keyentry with filledcurves fillcolor rgb \"#555555\" fillstyle transparent solid "
                "0.15 noborder " +
                sleutel(tekst(T::wilson)) + ", keyentry with lines linewidth 2 dashtype 3" + grijs +
                sleutel(tekst(T::theoriegestippeld)) +
                ", keyentry with points pointtype 6 pointsize 2 linewidth 2" + grijs +
                sleutel(tekst(T::kritiekdeel)) +
                ", keyentry with points pointtype 8 pointsize 2 linewidth 2" + grijs +
                sleutel(tekst(T::kritiekdeeltheorie));

    const std::string bereik = xbereik(kleinste);
    std::string s = terminal(f, BEPERKINGBREED, BEPERKINGHOOG) + "set output\n" + blokken;
    s += "set multiplot title " +
         gnuplottekst(tekst(T::beperking, {reekstitel(g)}) + "\n{/*0.85 " + kanstitel(g) +
                      "}\n{/*0.85 " + tekst(T::beperkingonder) + "}") +
         " font \",13\"\n";
    s += "set xrange " + bereik + "\nset grid\nset key top left box opaque\n";
    s += "set lmargin at screen 0.11\nset rmargin at screen 0.96\n";
    s += "set tmargin at screen 0.85\nset bmargin at screen 0.52\nset yrange [0:*]\n";
    s += "set title " + gnuplottekst(tekst(T::paneel_kans, {std::to_string(g.grens)})) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_kans)) + "\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_behouden)) + "\n";
    // Room above the curves for the key of a line per strategy and per mark.
    s += "set offsets 0, 0, graph " + getal(KEYRUIMTE * (g.beperkingen.size() + g.wandeling + 4)) +
         ", 0\n";
    s += voetlabel(g.voet);
    s += "plot " + kansplot + "\n";
    // The differences on a scale of their own, which reaches below 0.
    s += "set tmargin at screen 0.42\nset bmargin at screen 0.08\nset yrange [*:*]\n";
    s += "set title " + gnuplottekst(tekst(T::paneel_verschil)) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_verschil)) + "\n";
    s += "set offsets 0, 0, graph " + getal(KEYRUIMTE * (g.beperkingen.size() + 1)) + ", 0\n";
    if (!verschil) {
        s += leegpaneel(tekst(T::geenverschil));
        return s + "plot $b" + std::to_string(g.beperkingen.front().beperking) +
               " using 1:6 with lines notitle\nunset multiplot\n";
    }
    s += "set arrow 1 from graph 0, first 0 to graph 1, first 0 nohead linewidth 2 linecolor rgb "
         "\"#000000\"\n";
    s += "set label 1 " + gnuplottekst(tekst(T::nulverschil)) +
         " at graph 0.99, first 0 right offset 0,-0.8 front\n";
    s += "plot " + verschilplot +
         "keyentry with filledcurves fillcolor rgb \"#555555\" fillstyle "
         "transparent solid 0.2 noborder " +
         sleutel(tekst(T::verschilband)) + "\n";
    return s + "unset multiplot\n";
}
