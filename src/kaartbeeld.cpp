// kaartbeeld.cpp: the map of where outbreaks take off, over infection chance and share of
// contacts kept, with the critical chance of each level.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kleuren.hpp"
#include "reeksbeelden.hpp"
#include "tekenteksten.hpp"

namespace {

constexpr int KAARTBREED = 1000;
constexpr int KAARTHOOG = 780;
// The colour scale is logarithmic, so that the chances of 0 to 5 % near the critical chance
// get as much of it as those of 5 to 50 %; a chance below this floor (0 included) gets the
// floor's colour.
constexpr double KAARTVLOER = 0.1;
constexpr double KAARTTICS[] = {0.5, 1, 2, 5, 10, 20, 50, 100}; // above the floor

// Where a cell of the grid reaches: halfway to its neighbours, as far again beyond the outer
// ones; halfbreed on both sides of the only one.
void cel(const std::vector<double> &x, size_t i, double halfbreed, double *laag, double *hoog) {
    const size_t n = x.size();
    *laag = i > 0 ? (x[i - 1] + x[i]) / 2 : n > 1 ? x[0] - (x[1] - x[0]) / 2 : x[0] - halfbreed;
    *hoog = i + 1 < n ? (x[i] + x[i + 1]) / 2
            : n > 1   ? x[n - 1] + (x[n - 1] - x[n - 2]) / 2
                      : x[n - 1] + halfbreed;
}

std::string eendecimaal(double x) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f", x);
    return s;
}

// Why no level has a critical chance inside the grid, with where the theory puts it when it
// lies all on one side of the grid.
std::string waaromleeg(const reeksgegevens &g, const tabel &kritiek) {
    std::string kansen;
    for (int32_t k : g.kansen)
        kansen += (kansen.empty() ? "" : ", ") + std::to_string(k);
    std::string waarom = tekst(T::geenkritiek, {kansen});
    double laagst = INFINITY, hoogst = -INFINITY;
    for (const std::vector<double> &r : kritiek)
        if (!std::isnan(r[5])) {
            laagst = std::min(laagst, r[5]);
            hoogst = std::max(hoogst, r[5]);
        }
    if (hoogst < g.kansen.front())
        waarom += "\n" + tekst(T::theorieonder, {eendecimaal(laagst), eendecimaal(hoogst)});
    else if (laagst > g.kansen.back() && std::isfinite(laagst))
        waarom += "\n" + tekst(T::theorieboven, {eendecimaal(laagst), eendecimaal(hoogst)});
    return waarom;
}

} // namespace

std::string kaartbeeld(const reeksgegevens &g, formaat f) {
    // Per level, by share kept: level, share kept, critical chance, its 95 % bounds and the
    // theory's critical chance.
    tabel kritieken;
    std::vector<double> x, kansen(g.kansen.begin(), g.kansen.end());
    std::vector<std::pair<std::string, double>> tics;
    std::string buiten;
    double breedste = -1; // the widest half-width of the critical chance's interval
    bool theorie = false;
    for (const kritiekrij &r : g.kritiek) {
        const kritiek &k = r.k;
        kritieken.push_back({double(r.niveau), k.behouden, k.kans, k.laag, k.hoog, k.theorie});
        x.push_back(k.behouden);
        tics.push_back({std::to_string(r.niveau), k.behouden});
        if (std::isnan(k.kans))
            buiten += (buiten.empty() ? "" : ", ") + std::to_string(r.niveau);
        if (!std::isnan(k.laag) && !std::isnan(k.hoog))
            breedste = std::max(breedste, (k.hoog - k.laag) / 2);
        theorie = theorie || !std::isnan(k.theorie);
    }
    // One rectangle per chance and level: x, y, their bounds and the chance of a large
    // outbreak, no lower than the colour scale's floor.
    tabel cellen;
    double yl = 0, yh = 0, xl = 0, xh = 0;
    for (size_t i = 0; i < g.kritiek.size(); i++) {
        const size_t l =
            std::find(g.niveaus.begin(), g.niveaus.end(), g.kritiek[i].niveau) - g.niveaus.begin();
        cel(x, i, 2.5, &xl, &xh);
        for (size_t j = 0; j < kansen.size(); j++) {
            cel(kansen, j, 0.5, &yl, &yh);
            const double c = g.grootkans[j][l];
            if (!std::isnan(c))
                cellen.push_back({x[i], kansen[j], xl, xh, yl, yh, std::max(c, KAARTVLOER)});
        }
    }
    const std::string model = getal(MODELKANS);
    std::string s = terminal(f, KAARTBREED, KAARTHOOG) + "set output\n" +
                    datablok("cellen", cellen) + datablok("kritiek", kritieken);
    // The title over the whole picture, not over the plot beside the colour scale; placed from
    // the top in lines of text, so that it keeps clear of the top axis in every format.
    s += "set label 10 " + gnuplottekst(tekst(T::kaart, {reekstitel(g)})) +
         " at screen 0.5, screen 1 offset 0,-1.4 center font \",13\"\n";
    s += "set label 11 " + gnuplottekst(tekst(T::kaartonder, {std::to_string(g.grens)})) +
         " at screen 0.5, screen 1 offset 0,-2.9 center\n";
    s += "set tmargin 7\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_behouden)) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_besmettingskans)) + "\n";
    s += "set x2label " + gnuplottekst(tekst(T::as_contactniveau)) + "\n";
    s += "set x2tics " + ticlijst(tics) + " out nomirror\nset xtics nomirror out\nset ytics out\n";
    s += "set link x2\n";
    s += "set cblabel " + gnuplottekst(tekst(T::as_kleur, {std::to_string(g.grens)})) + "\n";
    // The colour tics at 1-2-5 steps, the floor named as what it holds.
    std::vector<std::pair<std::string, double>> kleurtics = {
        {"≤ " + getal(KAARTVLOER), KAARTVLOER}};
    for (double t : KAARTTICS)
        kleurtics.push_back({getal(t), t});
    s += "set logscale cb\nset cbrange [" + getal(KAARTVLOER) + ":*]\n";
    s += "set cbtics " + ticlijst(kleurtics) + "\n";
    s += "set palette defined (0 \"#440154\", 0.25 \"#3B528B\", 0.5 \"#21908C\", 0.75 "
         "\"#5DC863\", 1 \"#FDE725\")\n";
    // The grid's chances fill the plot from bottom to top: a curve outside them is cut off
    // rather than leave the map mostly empty.
    double onder = 0, boven = 0;
    cel(kansen, 0, 0.5, &onder, &yh);
    cel(kansen, kansen.size() - 1, 0.5, &yl, &boven);
    s += "set autoscale fix\nset yrange [" + getal(onder) + ":" + getal(boven) + "]\n";
    s += "set key bottom right box opaque\nset bmargin 6\nset rmargin 13\n";
    const bool allebuiten =
        std::all_of(kritieken.begin(), kritieken.end(),
                    [](const std::vector<double> &r) { return std::isnan(r[2]); });
    if (allebuiten)
        s += "set style textbox opaque fillcolor rgb \"#FFFFFF\" border linecolor rgb \"#000000\"\n"
             "set label 12 " +
             gnuplottekst(waaromleeg(g, kritieken)) +
             " at graph 0.5, graph 0.5 center boxed front\n";
    else if (!buiten.empty())
        s += "set label 2 " + gnuplottekst(tekst(T::buiten, {buiten})) +
             " at screen 0.01, character 2.2 font \",10\"\n";
    s += voetlabel(g.voet);
    if (MODELKANS < g.kansen.front() || MODELKANS > g.kansen.back())
        s += "set label 1 " + gnuplottekst(tekst(T::modelbuiten, {model})) +
             " at graph 0.02, graph 0.95 textcolor rgb \"#FFFFFF\" front\n";
    else
        s += "set arrow 1 from graph 0, first " + model + " to graph 1, first " + model +
             " nohead linewidth 3 dashtype 2 linecolor rgb \"#FFFFFF\" front\nset label 1 " +
             gnuplottekst(tekst(T::model, {model})) + " at graph 0.02, first " + model +
             " offset 0,0.7 textcolor rgb \"#FFFFFF\" font \",12\" front\n";
    // The key names the widest half-width of the interval: at many runs the bars are narrower
    // than the line.
    std::string extra;
    if (breedste >= 0)
        extra += ", \"\" using 2:3:4:5 with yerrorbars linewidth 2 pointtype -1 linecolor rgb "
                 "\"#000000\" " +
                 sleutel(tekst(T::kritiekband, {eendecimaal(breedste)}));
    if (theorie)
        extra += ", \"\" using 2:6 with lines linewidth 3 dashtype 3 linecolor rgb \"" +
                 std::string(THEORIEKLEUR) + "\" " + sleutel(tekst(T::kritiektheorie));
    s += "plot $cellen using 1:2:3:4:5:6:7 with boxxyerror fillstyle solid 1.0 border linewidth 1 "
         "linecolor palette notitle, $kritiek using 2:3 with lines linewidth 6 linecolor rgb "
         "\"#FFFFFF\" notitle, \"\" using 2:3 with linespoints linewidth 2 pointtype 7 pointsize "
         "1.2 linecolor rgb \"#000000\" " +
         sleutel(tekst(T::kritiek)) + extra + "\n";
    return s;
}
