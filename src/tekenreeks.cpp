// tekenreeks.cpp: a series read by its check for the pictures, and the titles naming it.
//
// Nothing here reads a file. The check of brasmolint-reeks reads the series file and the
// distribution with the join's readers, recomputes the other files from them and compares them
// with the folder's, and keeps what it counted (samenvatting.hpp); the pictures draw that,
// rounded to the decimal the files hold, so that they show what the files say.
#include "tekenreeks.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "argumenten.hpp"
#include "beperking.hpp"
#include "beperkingreeks.hpp"
#include "controle.hpp"
#include "herkomst.hpp"
#include "tekenteksten.hpp"
#include "versie.hpp"

namespace {

constexpr size_t MAXNAAM = 24; // characters of a network file's name that a title shows

// x as the series' files write it: at decimalen decimals, NaN (NA) as it is.
double alsgeschreven(double x, int decimalen = 1) {
    if (std::isnan(x))
        return x;
    char s[64];
    std::snprintf(s, sizeof s, "%.*f", decimalen, x);
    return std::strtod(s, nullptr);
}

cijfers alsgeschreven(cijfers c) {
    for (double *x : {&c.behouden, &c.besmetgem, &c.besmetci, &c.p10, &c.mediaan, &c.p90,
                      &c.grootkans, &c.grootlaag, &c.groothoog, &c.grootgem, &c.grootci,
                      &c.grootkanstheorie, &c.grootgemtheorie})
        *x = alsgeschreven(*x);
    for (double *x : {&c.reerste, &c.rgemeten, &c.rgemetenci, &c.rtheorie, &c.transitiviteit})
        *x = alsgeschreven(*x, RDECIMALEN);
    return c;
}

kritiekdeel alsgeschreven(kritiekdeel k) {
    for (double *x : {&k.behouden, &k.laag, &k.hoog, &k.theorie})
        *x = alsgeschreven(*x);
    return k;
}

kritiek alsgeschreven(kritiek k) {
    for (double *x : {&k.behouden, &k.kans, &k.laag, &k.hoog, &k.grootkans, &k.theorie})
        *x = alsgeschreven(*x);
    return k;
}

const optelling *cel(int32_t k, int32_t l) {
    return &optellingen[k * telrooster.aantalniveaus + l];
}

// The foot line from the record as the check read it (herkomst_regel): the program and model
// version, the seconds and the generator; without a record, that there was none.
std::string reeksvoet() {
    const std::vector<std::string> v = herkomstvelden();
    if (v.empty())
        return tekst(T::voetonbekend, {VERSIE, tekst(T::geenrecord, {HERKOMSTBESTAND})});
    const std::string deels = v[6] == "0" ? "" : tekst(T::voetdeels, {v[6]});
    return tekst(T::voet, {v[0], v[1], v[2], v[3], v[4], v[5], deels, v[7], v[8]});
}

// What a title says of the population from the record as the check read it: the network's
// file with its persons, or the persons of the model's network where they are not 5000, and the
// first cases where they are not every person; nothing for the model's own.
std::string reeksbevolking() {
    bevolking wie{PERSONEN, PERSONEN, "", 0, 0};
    std::string bestand;
    herkomst_deelbevolking(&wie, &bestand);
    std::string t;
    // A long name is cut, so that the title keeps within the picture.
    if (bestand.size() > MAXNAAM)
        bestand = bestand.substr(0, MAXNAAM - 3) + "...";
    if (!bestand.empty())
        t = tekst(T::opnetwerk, {bestand, std::to_string(wie.personen)});
    else if (wie.personen != PERSONEN)
        t = tekst(T::oppersonen, {std::to_string(wie.personen)});
    if (wie.gevallen != wie.personen)
        t += tekst(T::gevallen, {std::to_string(wie.gevallen)});
    return t;
}

// Whether the command line of the series' record asked for the model's walk beside the
// strategies, read as brasmolint-reeks reads its own; false without a record. A series of
// strategies is neither resumed nor joined: its record's command line is the one that ran it.
bool wandelinggevraagd() {
    std::vector<std::string> argumenten = herkomst_deelargumenten();
    std::vector<char *> argv;
    for (std::string &a : argumenten)
        argv.push_back(&a[0]);
    opdracht o;
    char melding[512];
    return !argv.empty() &&
           leesopdracht(static_cast<int>(argv.size()), argv.data(), &o, melding, sizeof melding) ==
               0 &&
           std::find(o.beperkingen, o.beperkingen + o.aantalbeperkingen, WANDELING) !=
               o.beperkingen + o.aantalbeperkingen;
}

// The strategies at chance index k, as the check counted them from their files; none where the
// folder holds none.
void leesbeperkingen(reeksgegevens *g, int32_t k) {
    const beperkingsplan &p = beperkingplan;
    g->behouden.assign(p.behouden, p.behouden + p.aantalbehouden);
    g->beperkingen.clear();
    for (int32_t b = 0; b < p.aantal; b++) {
        beperkinglijn l{p.beperkingen[b], {}, {}, {}, {}};
        for (int32_t s = 0; s < p.aantalbehouden; s++) {
            cijfers c;
            rekenbeperking(k, b, s, &c);
            l.delen.push_back(alsgeschreven(c));
            double x[4];
            if (rekenverschil(k, b, s, x)) {
                l.verschil.push_back(alsgeschreven(x[0]));
                l.verschilci.push_back(alsgeschreven(x[1]));
            }
        }
        kritiekdeel d;
        rekenkritiekdeel(k, b, &d);
        l.kritiek = alsgeschreven(d);
        g->beperkingen.push_back(l);
    }
    g->wandeling = p.aantal > 0 && wandelinggevraagd();
}

// Second s as UTC date and time; past what the calendar holds, "seconde s".
std::string tijdstip(int64_t s) {
    std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    char uit[64];
    if (gmtime_r(&t, &tm) == nullptr ||
        std::strftime(uit, sizeof uit, "%Y-%m-%d %H:%M:%S UTC", &tm) == 0)
        return tekst(T::seconde, {std::to_string(s)});
    return uit;
}

} // namespace

std::vector<std::string> herkomstvelden() {
    std::string regel = herkomst_regel();
    if (regel.empty())
        return {};
    std::vector<std::string> v;
    std::istringstream in(regel.substr(0, regel.find('\n')));
    for (std::string veld; std::getline(in, veld, '\t');)
        v.push_back(veld == "?" ? tekst(T::onbekend) : veld);
    v.resize(HERKOMSTVELDEN);
    return v;
}

void leesreeks(reeksgegevens *g, const char *map) {
    controleerstil(map);
    const rooster &r = telrooster;
    g->runs = 0;
    for (int64_t s = 0; s < aantalstukken; s++)
        g->runs += stukken[s].tot - stukken[s].van + 1;
    g->eerste = stukken[0].van;
    g->laatste = stukken[aantalstukken - 1].tot;
    g->gaten = g->laatste - g->eerste - (g->runs - 1);
    g->kansen.assign(r.kansen, r.kansen + r.aantalkansen);
    g->niveaus.assign(r.niveaus, r.niveaus + r.aantalniveaus);
    g->kans = getoondekans(g->kansen);
    g->grens = grootgrens;
    const int32_t k = static_cast<int32_t>(std::find(g->kansen.begin(), g->kansen.end(), g->kans) -
                                           g->kansen.begin());
    g->grootkans.assign(r.aantalkansen, std::vector<double>(r.aantalniveaus));
    for (int32_t i = 0; i < r.aantalkansen; i++)
        for (int32_t l = 0; l < r.aantalniveaus; l++) {
            cijfers c;
            reken(cel(i, l), &c);
            g->grootkans[i][l] = alsgeschreven(c.grootkans);
            if (i == k)
                g->rijen.push_back({r.niveaus[l], alsgeschreven(c), cel(i, l)});
        }
    std::stable_sort(g->rijen.begin(), g->rijen.end(), [](const niveaurij &a, const niveaurij &b) {
        return a.c.behouden < b.c.behouden;
    });
    g->kritiek.clear();
    for (int32_t l = 0; r.aantalkansen > 1 && l < r.aantalniveaus; l++) {
        kritiek c;
        rekenkritiek(l, &c);
        g->kritiek.push_back({r.niveaus[l], alsgeschreven(c)});
    }
    std::stable_sort(
        g->kritiek.begin(), g->kritiek.end(),
        [](const kritiekrij &a, const kritiekrij &b) { return a.k.behouden < b.k.behouden; });
    leesbeperkingen(g, k);
    g->voet = reeksvoet();
    g->bevolking = reeksbevolking();
}

int32_t getoondekans(const std::vector<int32_t> &kansen) {
    int32_t beste = kansen.at(0);
    for (int32_t k : kansen)
        if (std::abs(k - MODELKANS) < std::abs(beste - MODELKANS))
            beste = k;
    return beste;
}

std::string reekstitel(const reeksgegevens &g) {
    std::string runs = g.runs == 1 ? tekst(T::run) : tekst(T::runs, {std::to_string(g.runs)});
    if (g.kansen.size() > 1)
        runs += tekst(T::perkans);
    // A network or population of one's own takes the place of the seconds, which the foot line
    // holds too: the title keeps the width of the model's.
    if (!g.bevolking.empty())
        return runs + g.bevolking;
    if (g.gaten == 1)
        runs += tekst(T::gat);
    else if (g.gaten > 1)
        runs += tekst(T::gaten, {std::to_string(g.gaten)});
    const std::string van = tijdstip(g.eerste), tot = tijdstip(g.laatste);
    const std::string t = " " + tekst(T::tot) + " ";
    const bool datums = std::isdigit(static_cast<unsigned char>(van[0])) &&
                        std::isdigit(static_cast<unsigned char>(tot[0]));
    const std::string utc = " UTC";
    if (g.runs == 1)
        return runs + ", " + van;
    if (!datums)
        return runs + ", " + van + t + tot;
    const std::string zonderutc = van.substr(0, van.size() - utc.size());
    // One day: its date once.
    if (van.substr(0, van.find(' ')) == tot.substr(0, tot.find(' ')))
        return runs + ", " + zonderutc + t + tot.substr(tot.find(' ') + 1);
    return runs + ", " + zonderutc + t + tot;
}

std::string kanstitel(const reeksgegevens &g) {
    const std::string k = std::to_string(g.kans);
    if (g.kans == MODELKANS)
        return tekst(T::kansmodel, {k});
    if (g.kansen.size() == 1)
        return tekst(T::kans, {k});
    return tekst(T::kansdichtst, {k, std::to_string(MODELKANS)});
}

std::string reeksregel(const reeksgegevens &g) {
    return tekst(T::noot, {reekstitel(g), kanstitel(g)});
}
