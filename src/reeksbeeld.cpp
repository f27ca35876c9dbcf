// reeksbeeld.cpp: the series picture of three panels and the picture of R, both per level
// against the share of contacts kept.
#include <cmath>
#include <cstdio>

#include "kleuren.hpp"
#include "reeksbeelden.hpp"
#include "tekenteksten.hpp"

namespace {

// The picture of three panels.
constexpr int REEKSBREED = 900;
constexpr int REEKSHOOG = 1150;
// The picture of R.
constexpr int RBREED = 900;
constexpr int RHOOG = 600;

// x +- h as a band's bound, NaN where either does not exist. Every figure with a band here is
// a size, a chance or R, never below 0, and so is its lower bound: the axes begin at 0, and
// gnuplot cuts a filled band that reaches below its axis into a wrong shape.
double bandrand(double x, double h, int teken) {
    return std::isnan(x) || std::isnan(h) ? std::nan("") : std::max(0.0, x + teken * h);
}

// An invisible plot of column k, that the y axis reaches as far as it: gnuplot's scale leaves
// out the upper bounds of a filled band, and cuts the band at its axis into a wrong shape.
std::string schaalnaar(int k) {
    return ", \"\" using 2:" + std::to_string(k) + " with lines linetype nodraw notitle";
}

// Whether column k of t holds a number anywhere.
bool heeftgetal(const tabel &t, size_t k) {
    for (const std::vector<double> &rij : t)
        if (!std::isnan(rij.at(k)))
            return true;
    return false;
}

// The widest half-width in column k of t at one decimal, 0 where there is none.
std::string breedste(const tabel &t, size_t k) {
    double b = 0;
    for (const std::vector<double> &rij : t)
        if (rij.at(k) > b)
            b = rij.at(k);
    char s[32];
    std::snprintf(s, sizeof s, "%.1f", b);
    return s;
}

// The levels at their share kept, for the top axis; unnamed (streepjes) in the lower panels.
std::string niveautics(const reeksgegevens &g, bool genoemd) {
    std::vector<std::pair<std::string, double>> tics;
    for (const niveaurij &r : g.rijen)
        tics.push_back({genoemd ? std::to_string(r.niveau) : "", r.c.behouden});
    return ticlijst(tics);
}

// The x axes from a ten below the smallest share kept to just past 100.
std::string xbereik(const reeksgegevens &g) {
    const double links = std::fmax(0, std::trunc((g.rijen.at(0).c.behouden - 3) / 10) * 10);
    return "[" + getal(links) + ":102]";
}

} // namespace

std::string reeksbeeld(const reeksgegevens &g, formaat f) {
    // Columns: level, share kept, mean with its 95 % bounds (3-5), P10 and P90 (6-7), chance of
    // a large outbreak with its bounds (8-10), their mean size with its bounds (11-13), the
    // theory's chance (14); then the half-widths of the three bands (15-17); the theory's size
    // of a large outbreak (18).
    tabel samen;
    for (const niveaurij &r : g.rijen) {
        const cijfers &c = r.c;
        samen.push_back({double(r.niveau), c.behouden, c.besmetgem,
                         bandrand(c.besmetgem, c.besmetci, -1),
                         bandrand(c.besmetgem, c.besmetci, 1), c.p10, c.p90, c.grootkans,
                         c.grootlaag, c.groothoog, c.grootgem, bandrand(c.grootgem, c.grootci, -1),
                         bandrand(c.grootgem, c.grootci, 1), c.grootkanstheorie, c.besmetci,
                         (c.groothoog - c.grootlaag) / 2, c.grootci, c.grootgemtheorie});
    }
    // At 64 runs most bands are narrower than a line, so each panel says how wide its widest
    // is; with one run there are no bands, and they stay out of the key as well.
    const bool een = g.runs == 1;
    const std::string noot1 =
        een ? tekst(T::eenrun) : tekst(T::smal, {breedste(samen, 14), tekst(T::personen)});
    const std::string noot2 =
        een ? tekst(T::eenrun) : tekst(T::smal, {breedste(samen, 15), tekst(T::punten)});
    const std::string noot3 =
        een ? tekst(T::eenrun) : tekst(T::smal, {breedste(samen, 16), tekst(T::personen)});
    std::string theorie, groottheorie;
    if (heeftgetal(samen, 17))
        groottheorie = ", \"\" using 2:18 with lines linewidth 2 dashtype 3 linecolor rgb \"" +
                       std::string(THEORIEKLEUR) + "\" " + sleutel(tekst(T::theorie));
    if (heeftgetal(samen, 13))
        theorie = ", \"\" using 2:14 with lines linewidth 2 dashtype 3 linecolor rgb \"" +
                  std::string(THEORIEKLEUR) + "\" " + sleutel(tekst(T::theorie));
    const std::string bereik = xbereik(g);
    const std::string kleur = " linecolor rgb \"";
    std::string s = terminal(f, REEKSBREED, REEKSHOOG) + "set output\n" + datablok("samen", samen);
    // Three panels over the same x axis, each on a scale of its own from 0, so that no two
    // curves seem to say more together than they do.
    s += "set multiplot title " +
         gnuplottekst(tekst(T::reeks, {reekstitel(g)}) + "\n{/*0.85 " + kanstitel(g) + "}") +
         " font \",13\"\n";
    s += "set xrange " + bereik + "\nset x2range " + bereik + "\n";
    s += "set x2tics " + niveautics(g, true) + " out nomirror\nset xtics nomirror\n";
    s += "set x2label " + gnuplottekst(tekst(T::as_contactniveau)) + " offset 0,-0.5\n";
    s += "set grid\nset key top left box opaque\n";
    s += "set lmargin at screen 0.11\nset rmargin at screen 0.96\nset yrange [0:*]\n";
    s += "set tmargin at screen 0.89\nset bmargin at screen 0.64\n";
    s += "set title " + gnuplottekst(tekst(T::paneel_gemiddelde)) + " offset 0,-0.3\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_gemiddelde)) + "\nset format x \"\"\n";
    s += "set label 1 " + gnuplottekst(noot1) + " at graph 0.98, graph 0.06 right front\n";
    s += voetlabel(g.voet);
    s += "plot $samen using 2:6:7 with filledcurves fillcolor rgb \"" +
         std::string(GEMIDDELDKLEUR) + "\" fillstyle transparent solid 0.15 noborder " +
         sleutel(een ? "" : tekst(T::spreiding)) +
         ", \"\" using 2:4:5 with filledcurves fillcolor rgb \"" + GEMIDDELDKLEUR +
         "\" fillstyle transparent solid 0.45 noborder " + sleutel(een ? "" : tekst(T::band)) +
         schaalnaar(5) + schaalnaar(7) +
         ", \"\" using 2:3 with linespoints linewidth 2 pointtype 7 pointsize 0.8" + kleur +
         GEMIDDELDKLEUR + "\" " + sleutel(tekst(T::gemiddelde)) + "\n";
    // The levels named on the top axis of the top panel, marked in the others.
    s += "unset x2label\nunset label 99\nset x2tics " + niveautics(g, false) + " out nomirror\n";
    s += "set tmargin at screen 0.575\nset bmargin at screen 0.36\n";
    s += "set title " + gnuplottekst(tekst(T::paneel_kans, {std::to_string(g.grens)})) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_kans)) + "\n";
    s += "set label 1 " + gnuplottekst(noot2) + " at graph 0.98, graph 0.06 right front\n";
    s += "plot $samen using 2:9:10 with filledcurves fillcolor rgb \"" + std::string(KANSKLEUR) +
         "\" fillstyle transparent solid 0.3 noborder " + sleutel(een ? "" : tekst(T::wilson)) +
         schaalnaar(10) +
         ", \"\" using 2:8 with linespoints linewidth 2 pointtype 7 pointsize 0.8" + kleur +
         KANSKLEUR + "\" " + sleutel(tekst(T::kanslijn)) + theorie + "\n";
    s += "set tmargin at screen 0.29\nset bmargin at screen 0.08\n";
    s += "set title " + gnuplottekst(tekst(T::paneel_grootte)) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_grootte)) + "\nset format x \"% h\"\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_behouden)) + "\n";
    s += "set label 1 " + gnuplottekst(noot3) + " at graph 0.98, graph 0.06 right front\n";
    // Without large outbreaks at the chance shown there is no size to draw.
    if (!heeftgetal(samen, 10))
        s += leegpaneel(tekst(T::geengrootte));
    s += "plot $samen using 2:12:13 with filledcurves fillcolor rgb \"" +
         std::string(GROOTTEKLEUR) + "\" fillstyle transparent solid 0.3 noborder " +
         sleutel(een ? "" : tekst(T::grootteband)) + schaalnaar(13) +
         ", \"\" using 2:11 with linespoints linewidth 2 pointtype 5 pointsize 0.8" + kleur +
         GROOTTEKLEUR + "\" " + sleutel(tekst(T::grootte)) + groottheorie + "\n";
    return s + "unset multiplot\n";
}

std::string rbeeld(const reeksgegevens &g, formaat f) {
    // Columns: level, share kept, R measured with its bounds (3-5), R in theory (6).
    tabel r;
    for (const niveaurij &n : g.rijen)
        r.push_back({double(n.niveau), n.c.behouden, n.c.rgemeten,
                     bandrand(n.c.rgemeten, n.c.rgemetenci, -1),
                     bandrand(n.c.rgemeten, n.c.rgemetenci, 1), n.c.rtheorie});
    const std::string r0 = getal(R0);
    std::string s = terminal(f, RBREED, RHOOG) + "set output\n" + datablok("r", r);
    s += "set title " +
         gnuplottekst(tekst(T::rtitel, {reekstitel(g)}) + "\n{/*0.85 " + kanstitel(g) +
                      "}\n{/*0.85 " + tekst(T::ronder) + "}") +
         " font \",13\"\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_behouden)) + "\n";
    s += "set x2label " + gnuplottekst(tekst(T::as_contactniveau)) + "\n";
    s += "set x2tics " + niveautics(g, true) + " out nomirror\nset xtics nomirror\nset link x2\n";
    s += "set xrange " + xbereik(g) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_r)) + "\nset yrange [0:*]\n";
    s += "set grid\nset key bottom right box opaque\n";
    s += "set arrow 1 from graph 0, first 1 to graph 1, first 1 nohead linewidth 2 linecolor rgb "
         "\"#000000\"\n";
    s += "set label 1 \"R = 1\" at graph 0.01, first 1 offset 0,0.6\n";
    s += "set arrow 2 from graph 0, first " + r0 + " to graph 1, first " + r0 +
         " nohead linewidth 2 dashtype 3 linecolor rgb \"#777777\"\n";
    s += "set label 2 " + gnuplottekst(tekst(T::r0, {r0})) + " at graph 0.01, first " + r0 +
         " offset 0,0.6 textcolor rgb \"#555555\"\n";
    s += "set bmargin 4.5\n" + voetlabel(g.voet);
    // R is measured where cases of generation 1 infect; without them it is not there to draw.
    if (!heeftgetal(r, 2))
        s += "set label 98 " + gnuplottekst(tekst(T::geenr)) +
             " at graph 0.5, graph 0.5 center front\n";
    s += "plot $r using 2:4:5 with filledcurves fillcolor rgb \"" + std::string(GEMIDDELDKLEUR) +
         "\" fillstyle transparent solid 0.3 noborder " +
         sleutel(g.runs == 1 ? "" : tekst(T::grootteband)) + schaalnaar(5) +
         ", \"\" using 2:3 with linespoints linewidth 2 pointtype 7 linecolor rgb \"" +
         GEMIDDELDKLEUR + "\" " + sleutel(tekst(T::rgemeten)) +
         ", \"\" using 2:6 with linespoints linewidth 2 dashtype 2 pointtype 4 linecolor rgb \"" +
         THEORIEKLEUR + "\" " + sleutel(tekst(T::rtheorie)) + "\n";
    return s;
}
