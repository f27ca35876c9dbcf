// samenvatting.cpp: adding up a series per chance and level, its summary, the critical chances.
#include "samenvatting.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <random>

#include "reeksbestand.hpp"
#include "theorie.hpp"

rooster telrooster;
optelling *optellingen;
stuk *stukken;
int64_t aantalstukken;

namespace {

int64_t ruimtestukken; // places in stukken

// The bootstrap's interval of each level's critical chance, worked out once after the last row
// was counted (bootstrapklaar 1), for the file and the console alike.
int32_t bootstrapklaar;
double bootstraplaag[MAXNIVEAUS];
double bootstraphoog[MAXNIVEAUS];
long double toppen[HERSTEEKPROEVEN]; // an axis's vertices of the resamples
int32_t *keer;      // how often the bootstrap's resample draws each run, for the most runs
int64_t ruimtekeer; // places in keer: as many as the most runs of a chance and level

optelling *cel(int32_t k, int32_t l) {
    assert(k >= 0 && k < telrooster.aantalkansen && l >= 0 && l < telrooster.aantalniveaus);
    return &optellingen[k * telrooster.aantalniveaus + l];
}

// A column of a console table: title, unit and width in characters on the screen, and in a
// table of a chance the level's figure it shows, with its interval where it has one.
struct kolom {
    const char *titel; // the name, as in the summary file
    const char *eenheid;
    int breedte;
    double cijfers::*figuur; // nullptr for the level itself
    double cijfers::*half;   // the interval's half-width, "x ± h"; nullptr for none
    double cijfers::*laag;   // or its bounds, "x [laag-hoog]"; nullptr for none
    double cijfers::*hoog;
    int decimalen = 1; // of the figure and its interval
};
constexpr kolom NIVEAU = {"contact", "[%]", 7, nullptr, nullptr, nullptr, nullptr};
constexpr kolom KOLOMMEN[] = {
    NIVEAU,
    {"behouden", "[%]", 10, &cijfers::behouden, nullptr, nullptr, nullptr},
    {"besmet_gem", "[n] ± 95 %", 16, &cijfers::besmetgem, &cijfers::besmetci, nullptr, nullptr},
    {"besmet_p10", "[n]", 12, &cijfers::p10, nullptr, nullptr, nullptr},
    {"besmet_med", "[n]", 12, &cijfers::mediaan, nullptr, nullptr, nullptr},
    {"besmet_p90", "[n]", 12, &cijfers::p90, nullptr, nullptr, nullptr},
    {"groot_kans", "[%] [95 %]", 21, &cijfers::grootkans, nullptr, &cijfers::grootlaag,
     &cijfers::groothoog},
    {"groot_gem", "[n] ± 95 %", 17, &cijfers::grootgem, &cijfers::grootci, nullptr, nullptr}};
constexpr int AANTALKOLOMMEN = sizeof KOLOMMEN / sizeof KOLOMMEN[0];
// The table of R and of theory, below each chance's table.
constexpr kolom RKOLOMMEN[] = {
    NIVEAU,
    {"r_eerste", "[n]", 10, &cijfers::reerste, nullptr, nullptr, nullptr, RDECIMALEN},
    {"r_gemeten", "[n] ± 95 %", 18, &cijfers::rgemeten, &cijfers::rgemetenci, nullptr, nullptr,
     RDECIMALEN},
    {"r_theorie", "[n]", 11, &cijfers::rtheorie, nullptr, nullptr, nullptr, RDECIMALEN},
    {"groot_kans", "[%]", 12, &cijfers::grootkans, nullptr, nullptr, nullptr},
    {"groot_kans_theorie", "[%]", 20, &cijfers::grootkanstheorie, nullptr, nullptr, nullptr},
    {"groot_gem", "[n]", 11, &cijfers::grootgem, nullptr, nullptr, nullptr},
    {"groot_gem_theorie", "[n]", 19, &cijfers::grootgemtheorie, nullptr, nullptr, nullptr}};
constexpr int AANTALRKOLOMMEN = sizeof RKOLOMMEN / sizeof RKOLOMMEN[0];
// The compact table of each chance of a grid: what the two tables above say most of, on one
// line a level, within 80 characters.
constexpr kolom BEKNOPT[] = {
    NIVEAU,
    {"behouden", "[%]", 10, &cijfers::behouden, nullptr, nullptr, nullptr},
    {"besmet_gem", "[n] ± 95 %", 16, &cijfers::besmetgem, &cijfers::besmetci, nullptr, nullptr},
    {"groot_kans", "[%]", 12, &cijfers::grootkans, nullptr, nullptr, nullptr},
    {"r_gemeten", "[n]", 11, &cijfers::rgemeten, nullptr, nullptr, nullptr, RDECIMALEN},
    {"groot_gem", "[n] ± 95 %", 17, &cijfers::grootgem, &cijfers::grootci, nullptr, nullptr}};
constexpr int AANTALBEKNOPT = sizeof BEKNOPT / sizeof BEKNOPT[0];
// The critical chances, a row per level with the figures of kritiek.
constexpr kolom KRITIEKKOLOMMEN[] = {NIVEAU,
                                     {"behouden", "[%]", 10, nullptr, nullptr, nullptr, nullptr},
                                     {"kritieke_kans", "[%] [95 %]", 21, nullptr, nullptr, nullptr,
                                      nullptr},
                                     {"groot_kans_daar", "[%]", 17, nullptr, nullptr, nullptr,
                                      nullptr},
                                     {"kritieke_kans_theorie", "[%]", 23, nullptr, nullptr,
                                      nullptr, nullptr}};
constexpr int AANTALKRITIEKKOLOMMEN = sizeof KRITIEKKOLOMMEN / sizeof KRITIEKKOLOMMEN[0];

// Writes tekst right-aligned in breedte characters on the screen. "±" is two bytes but one
// character: the bytes that continue a UTF-8 character take no place.
void zet(std::FILE *f, const char *tekst, int breedte) {
    int tekens = 0;
    for (const char *p = tekst; *p != '\0'; p++)
        tekens += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    for (int k = tekens; k < breedte; k++)
        std::fputc(' ', f);
    std::fputs(tekst, f);
}

// A table's two header lines.
void kop(std::FILE *f, const kolom *kolommen, int aantal) {
    for (int k = 0; k < aantal; k++)
        zet(f, kolommen[k].titel, kolommen[k].breedte);
    std::fputc('\n', f);
    for (int k = 0; k < aantal; k++)
        zet(f, kolommen[k].eenheid, kolommen[k].breedte);
    std::fputc('\n', f);
}

// A table's row: each of the aantal cells right-aligned in its column.
void rij(std::FILE *f, const kolom *kolommen, int aantal, const char *const *cellen) {
    for (int i = 0; i < aantal; i++)
        zet(f, cellen[i], kolommen[i].breedte);
    std::fputc('\n', f);
}

// "x [laag-hoog]" for a figure and its interval, or x alone where there is no interval, padded
// so that x stands where it stands on the other rows; NA alone where there is no figure.
const char *metgrenzen(char buf[112], double x, double laag, double hoog) {
    char a[32], b[32], c[32];
    if (std::isnan(x))
        std::snprintf(buf, 112, "NA");
    else if (std::isnan(laag) || std::isnan(hoog))
        std::snprintf(buf, 112, "%s%12s", decimaal(a, x), "");
    else
        std::snprintf(buf, 112, "%s [%s-%s]", decimaal(a, x), decimaal(b, laag), decimaal(c, hoog));
    return buf;
}

// "x ± h" for a figure and its interval's half-width, both with decimalen decimals, or x alone
// where there is no interval, padded so that x stands where it stands on the other rows.
const char *metinterval(char buf[80], double x, double h, int decimalen = 1) {
    char a[32], b[32];
    if (std::isnan(x) || std::isnan(h))
        std::snprintf(buf, 80, "%s%8s", decimaal(a, x, decimalen), "");
    else
        std::snprintf(buf, 80, "%s ± %5s", decimaal(a, x, decimalen), decimaal(b, h, decimalen));
    return buf;
}

// The date and time of seconde in UTC, or "" where the calendar does not reach it.
const char *datum(char buf[32], int64_t seconde) {
    time_t t = static_cast<time_t>(seconde);
    struct tm tm;
    if (static_cast<int64_t>(t) != seconde || gmtime_r(&t, &tm) == nullptr ||
        std::strftime(buf, 32, "%Y-%m-%d %H:%M:%S", &tm) == 0)
        buf[0] = '\0';
    return buf;
}

// Which seconds the series covers: one stretch on the opening line, several one a line; and the
// cut, where it is not the default.
void openingsregels(std::FILE *f) {
    int64_t seconden = 0;
    for (int64_t s = 0; s < aantalstukken; s++)
        seconden += stukken[s].tot - stukken[s].van + 1;
    std::fprintf(f, "Brasmolint-reeks: de sweep van brasmolint voor %lld seconde%s",
                 static_cast<long long>(seconden), seconden == 1 ? "" : "n");
    if (aantalstukken > 1)
        std::fprintf(f, ", in %lld stukken:\n", static_cast<long long>(aantalstukken));
    for (int64_t s = 0; s < aantalstukken; s++) {
        char van[32], tot[32];
        std::fprintf(f, "%svan %lld tot en met %lld", aantalstukken > 1 ? "  " : ", ",
                     static_cast<long long>(stukken[s].van),
                     static_cast<long long>(stukken[s].tot));
        datum(van, stukken[s].van);
        datum(tot, stukken[s].tot);
        if (van[0] != '\0' && tot[0] != '\0')
            std::fprintf(f, "%s(%s tot en met %s UTC)", aantalstukken > 1 ? " " : "\n", van, tot);
        std::fputs(s + 1 < aantalstukken ? ",\n" : ".\n", f);
    }
    if (grootgrens != GROOTGRENS)
        std::fprintf(f, "Een uitbraak is groot vanaf %d besmetten, niet vanaf %d.\n", grootgrens,
                     GROOTGRENS);
}

// Adds a row's fields of contact counts and generations to o.
void telgeneratievelden(optelling *o, const meting *m) {
    o->graadkwadraat += m->graadkwadraat;
    o->eerstebesmet += m->eerstebesmet;
    o->generatie1 += m->generatie1;
    o->generatie2 += m->generatie2;
    o->generatie1kwadraat += static_cast<int128>(m->generatie1) * m->generatie1;
    o->generatiekruis += static_cast<int128>(m->generatie1) * m->generatie2;
    o->generatie2kwadraat += static_cast<int128>(m->generatie2) * m->generatie2;
    // One row of a version that counted no triangles leaves them unknown for the whole cell.
    if (m->driehoeken == GEENDRIEHOEKEN || o->driehoeken == GEENDRIEHOEKEN)
        o->driehoeken = GEENDRIEHOEKEN;
    else
        o->driehoeken += m->driehoeken;
    // sum d (d - 1) / 2 = (sum d^2 - sum d) / 2, and sum d is twice the contacts.
    o->tripels += m->graadkwadraat / 2 - m->over;
}

// The ratio teller / noemer at one decimal (tiende), NaN where noemer is 0.
double deel(int64_t teller, int64_t noemer) {
    return noemer > 0 ? tiende(teller, noemer) : std::nan("");
}

// The same at RDECIMALEN decimals, for R and the transitivity.
double rdeel(int64_t teller, int64_t noemer) {
    static_assert(RDECIMALEN == 3, "duizendste rounds to three decimals");
    return noemer > 0 ? duizendste(teller, noemer) : std::nan("");
}

// The figures of R and of theory of o at the chance kans (in %).
void rekentheorie(const optelling *o, int32_t kans, cijfers *c) {
    c->reerste = rdeel(o->generatie1, o->eerstebesmet);
    c->rgemeten = rdeel(o->generatie2, o->generatie1);
    c->rgemetenci = ratiointerval(o->runs, o->generatie1, o->generatie2, o->generatie1kwadraat,
                                  o->generatiekruis, o->generatie2kwadraat);
    voorspelling v;
    // Per contact the first case is infected without a draw.
    const double T = kans / 100.0;
    voorspel(o->graden.aantal, o->graden.lengte, T, reeksoverdracht == overdracht::contact ? 1 : T,
             &v);
    c->rtheorie = v.r;
    c->grootkanstheorie = 100 * v.grootkans;
    c->grootgemtheorie = reekspersonen * v.grootkans;
    c->transitiviteit = o->driehoeken == GEENDRIEHOEKEN ? std::nan("")
                                                        : rdeel(3 * o->driehoeken, o->tripels);
}

// The critical chance in theory of level index l, as a fraction, from its contact counts
// pooled over all chances, as its share kept is: every run's network at the level counts.
double kritiekeniveaukans(int32_t l) {
    std::vector<int64_t> graden;
    for (int32_t k = 0; k < telrooster.aantalkansen; k++) {
        const telling &t = cel(k, l)->graden;
        if (graden.size() < static_cast<size_t>(t.lengte))
            graden.resize(static_cast<size_t>(t.lengte));
        for (int32_t d = 0; d < t.lengte; d++)
            graden[d] += t.aantal[d];
    }
    return kritiekekans(graden.data(), static_cast<int32_t>(graden.size()));
}

// The last generation that infected anyone in t, or 0 where none did.
int32_t laatstegeneratie(const telling *t) {
    int32_t g = t->lengte - 1;
    while (g > 0 && t->aantal[g] == 0)
        g--;
    return g < 0 ? 0 : g;
}

// The peak over the grid's chances of the mean size of the outbreaks that stayed small,
// sommen[k] / aantallen[k] (0 where none did): the index of the first chance with the highest
// mean, compared exactly. Where it lies inside the grid, gives in *top the vertex of the
// parabola through the peak and its two neighbours, in %, by the three-point formula for
// uneven steps; on the edge, which does not show where the peak is, leaves *top alone.
int32_t piek(const int64_t *sommen, const int64_t *aantallen, long double *top) {
    return piekvan(telrooster.kansen, telrooster.aantalkansen, sommen, aantallen, top);
}

// The small outbreaks' sizes and number of o over the runs in which each run i counts keer[i]
// times.
void kleinopgeteld(const optelling *o, const int32_t *keer, int64_t *som, int64_t *aantal) {
    int64_t s = 0, g = 0, n = 0;
    for (int64_t i = 0; i < o->runs; i++) {
        s += static_cast<int64_t>(keer[i]) * o->klein[i];
        g += static_cast<int64_t>(keer[i]) * o->groten[i];
        n += keer[i];
    }
    *som = s;
    *aantal = reeksgevallen * n - g;
}

// The bootstrap of every level's critical chance, along the chances of each level
// (bootstrapas), the same resamples for every level.
void bootstrap() {
    const int32_t kansen = telrooster.aantalkansen, niveaus = telrooster.aantalniveaus;
    const int64_t n = optellingen[0].runs;
    for (int32_t l = 0; l < niveaus; l++)
        bootstraplaag[l] = bootstraphoog[l] = std::nan("");
    bootstrapklaar = 1;
    if (n < 2 || kansen < 3)
        return;
    for (int32_t p = 0; p < kansen * niveaus; p++)
        assert(optellingen[p].runs == n);
    for (int32_t l = 0; l < niveaus; l++) {
        const optelling *cellen[MAXKANSEN];
        for (int32_t k = 0; k < kansen; k++)
            cellen[k] = cel(k, l);
        bootstrapas(cellen, telrooster.kansen, kansen, &bootstraplaag[l], &bootstraphoog[l]);
    }
}

// Makes room in o for more runs, at least twice as many, so that a run more each time stays
// cheap, and in keer for as many. Returns 0, or -1 with errno set.
int ruimmeer(optelling *o) {
    int64_t ruimte = o->ruimte == 0 ? 16 : 2 * o->ruimte;
    size_t r = static_cast<size_t>(ruimte);
    // Each table that got its room is moved there: a failed realloc leaves the old one as it was.
    void *behouden = std::realloc(o->behouden, sizeof *o->behouden * r);
    if (behouden != nullptr)
        o->behouden = static_cast<verhouding *>(behouden);
    void *klein = std::realloc(o->klein, sizeof *o->klein * r);
    if (klein != nullptr)
        o->klein = static_cast<int32_t *>(klein);
    void *groten = std::realloc(o->groten, sizeof *o->groten * r);
    if (groten != nullptr)
        o->groten = static_cast<int32_t *>(groten);
    void *nieuw = ruimte > ruimtekeer ? std::realloc(keer, sizeof *keer * r) : keer;
    if (nieuw != nullptr && ruimte > ruimtekeer) {
        keer = static_cast<int32_t *>(nieuw);
        ruimtekeer = ruimte;
    }
    if (behouden == nullptr || klein == nullptr || groten == nullptr || nieuw == nullptr) {
        errno = ENOMEM;
        return -1;
    }
    o->ruimte = ruimte;
    return 0;
}

// Writes the rows of a file of counts, the distribution or the contact counts: per chance and
// level the values of the cells' count veld that occurred, each with how often. Returns 0, or
// -1 when a write failed.
int schrijfaantallen(std::FILE *f, telling optelling::*veld) {
    for (int32_t k = 0; k < telrooster.aantalkansen; k++)
        for (int32_t l = 0; l < telrooster.aantalniveaus; l++) {
            const telling *t = &(cel(k, l)->*veld);
            for (int32_t w = 0; w < t->lengte; w++)
                if (t->aantal[w] > 0 && std::fprintf(f, "%d\t%d\t%d\t%lld\n", telrooster.kansen[k],
                                                     telrooster.niveaus[l], w,
                                                     static_cast<long long>(t->aantal[w])) < 0)
                    return -1;
        }
    return 0;
}

} // namespace

const char *decimaal(char buf[32], double x, int decimalen) {
    if (std::isnan(x))
        return "NA";
    std::snprintf(buf, 32, "%.*f", decimalen, x);
    return buf;
}

int schrijfrest(std::FILE *f, const double *x, size_t n, const int *decimalen) {
    for (size_t i = 0; i < n; i++) {
        char buf[32];
        if (std::fprintf(f, "\t%s", decimaal(buf, x[i], decimalen ? decimalen[i] : 1)) < 0)
            return -1;
    }
    return std::fputc('\n', f) == EOF ? -1 : 0;
}

void vergeetoptelling(optelling *o) {
    std::free(o->behouden);
    std::free(o->klein);
    std::free(o->groten);
    for (telling *t : {&o->besmet, &o->verdeling, &o->generaties, &o->grootgeneraties, &o->graden})
        vergeet(t);
    *o = optelling{};
}

int32_t piekvan(const int32_t *x, int32_t n, const int64_t *sommen, const int64_t *aantallen,
                long double *top) {
    // The mean of chance index k as a fraction: its small outbreaks' sizes over their number.
    auto boven = [&](int32_t k) { return aantallen[k] > 0 ? sommen[k] : 0; };
    auto onder = [&](int32_t k) { return aantallen[k] > 0 ? aantallen[k] : 1; };
    int32_t p = 0;
    for (int32_t k = 1; k < n; k++)
        if (static_cast<int128>(boven(k)) * onder(p) > static_cast<int128>(boven(p)) * onder(k))
            p = k;
    if (p == 0 || p == n - 1)
        return p;
    // The rises from each neighbour to the peak, y_p - y_(p-1) > 0 (the first highest) and
    // y_p - y_(p+1) >= 0, each over a common denominator before it is divided.
    long double stijging[2];
    for (int32_t z = 0; z < 2; z++) {
        int32_t b = z == 0 ? p - 1 : p + 1;
        int128 verschil =
            static_cast<int128>(boven(p)) * onder(b) - static_cast<int128>(boven(b)) * onder(p);
        stijging[z] = static_cast<long double>(verschil) /
                      (static_cast<long double>(onder(p)) * static_cast<long double>(onder(b)));
    }
    const long double links = x[p] - x[p - 1];
    const long double rechts = x[p + 1] - x[p];
    // x_p + (r^2 a - l^2 b) / (2 (r a + l b)), with l and r the steps to the neighbours and a and
    // b the rises; the denominator is above 0, as a is.
    *top = x[p] + (rechts * rechts * stijging[0] - links * links * stijging[1]) /
                                      (2 * (rechts * stijging[0] + links * stijging[1]));
    return p;
}

void bootstrapas(const optelling *const *cellen, const int32_t *x, int32_t n, double *laag,
                 double *hoog) {
    const int64_t runs = cellen[0]->runs;
    assert(runs >= 2 && n >= 3 && n <= MAXNIVEAUS);
    *laag = *hoog = std::nan("");
    // The vertex of all runs, each drawn once, which the interval stands around.
    int64_t sommen[MAXNIVEAUS], aantallen[MAXNIVEAUS];
    std::fill(keer, keer + runs, 1);
    for (int32_t k = 0; k < n; k++)
        kleinopgeteld(cellen[k], keer, &sommen[k], &aantallen[k]);
    long double punt = 0;
    int32_t p = piekvan(x, n, sommen, aantallen, &punt);
    if (p == 0 || p == n - 1)
        return;
    int32_t randen = 0;
    std::mt19937_64 generator(BOOTSTRAPZAAD);
    const uint64_t un = static_cast<uint64_t>(runs);
    for (int32_t h = 0; h < HERSTEEKPROEVEN; h++) {
        std::memset(keer, 0, sizeof *keer * static_cast<size_t>(runs));
        for (int64_t i = 0; i < runs; i++)
            keer[generator() % un]++;
        for (int32_t k = 0; k < n; k++) {
            assert(cellen[k]->runs == runs);
            kleinopgeteld(cellen[k], keer, &sommen[k], &aantallen[k]);
        }
        long double top = 0;
        p = piekvan(x, n, sommen, aantallen, &top);
        if (p == 0 || p == n - 1) {
            top = x[p];
            randen++;
        }
        toppen[h] = top;
    }
    if (RANDDELER * randen > HERSTEEKPROEVEN)
        return;
    // The vertex plus and minus t with n - 1 degrees of freedom times the resamples' standard
    // error: their own 2.5 % and 97.5 % points held the critical chance of a long series only
    // 87 % of the time at 4 seconds and 90 % at 8, as a vertex of few seconds scatters more
    // than its resamples do.
    long double som = 0, kwadraten = 0;
    for (int32_t h = 0; h < HERSTEEKPROEVEN; h++)
        som += toppen[h];
    const long double gem = som / HERSTEEKPROEVEN;
    for (int32_t h = 0; h < HERSTEEKPROEVEN; h++)
        kwadraten += (toppen[h] - gem) * (toppen[h] - gem);
    const long double half =
        tkwantiel(runs - 1, 0.975) * std::sqrt(kwadraten / (HERSTEEKPROEVEN - 1));
    *laag = tiende(punt - half);
    *hoog = tiende(punt + half);
}

int begintelling(const rooster *r) {
    // The tables of a series set up before, with everything they hold.
    for (int32_t p = 0;
         optellingen != nullptr && p < telrooster.aantalkansen * telrooster.aantalniveaus; p++)
        vergeetoptelling(&optellingen[p]);
    std::free(optellingen);
    telrooster = *r;
    size_t n = static_cast<size_t>(r->aantalkansen) * static_cast<size_t>(r->aantalniveaus);
    optellingen = static_cast<optelling *>(std::calloc(n, sizeof *optellingen));
    if (optellingen == nullptr) {
        errno = ENOMEM;
        return -1;
    }
    aantalstukken = 0;
    bootstrapklaar = 0;
    return 0;
}

int telseconde(int64_t seconde) {
    if (aantalstukken > 0) {
        stuk &laatste = stukken[aantalstukken - 1];
        assert(seconde > laatste.tot);
        if (seconde == laatste.tot + 1) {
            laatste.tot = seconde;
            return 0;
        }
    }
    if (aantalstukken == ruimtestukken) {
        int64_t ruimte = ruimtestukken == 0 ? 16 : 2 * ruimtestukken;
        void *nieuw = std::realloc(stukken, sizeof *stukken * static_cast<size_t>(ruimte));
        if (nieuw == nullptr) {
            errno = ENOMEM;
            return -1;
        }
        stukken = static_cast<stuk *>(nieuw);
        ruimtestukken = ruimte;
    }
    stukken[aantalstukken++] = stuk{seconde, seconde};
    return 0;
}

int telrij(int32_t k, int32_t l, const meting *m) {
    bootstrapklaar = 0;
    return telin(cel(k, l), m);
}

int telin(optelling *o, const meting *m) {
    if (o->runs == o->ruimte && ruimmeer(o) != 0)
        return -1;
    // Contacts fit in 32 bits: a network holds fewer than its 32-bit places count.
    o->behouden[o->runs] =
        verhouding{static_cast<int32_t>(m->over), static_cast<int32_t>(m->gebouwd)};
    o->klein[o->runs] = m->besmetsom - m->grootsom;
    o->groten[o->runs] = m->groot;
    o->runs++;
    o->besmetsom += m->besmetsom;
    o->besmetkwadraat += static_cast<int128>(m->besmetsom) * m->besmetsom;
    o->groot += m->groot;
    o->grootsom += m->grootsom;
    o->grootkwadraat += static_cast<int128>(m->groot) * m->groot;
    o->kruis += static_cast<int128>(m->groot) * m->grootsom;
    o->grootsomkwadraat += static_cast<int128>(m->grootsom) * m->grootsom;
    telgeneratievelden(o, m);
    return tel(&o->besmet, m->besmet, 1);
}

int telverdeling(int32_t k, int32_t l, int32_t grootte, int64_t aantal) {
    return tel(&cel(k, l)->verdeling, grootte, aantal);
}

int telgeneratie(int32_t k, int32_t l, int32_t generatie, int64_t besmet, int64_t groot) {
    optelling *o = cel(k, l);
    return tel(&o->generaties, generatie, besmet) != 0 ||
                   tel(&o->grootgeneraties, generatie, groot) != 0
               ? -1
               : 0;
}

int telgraad(int32_t k, int32_t l, int32_t graad, int64_t aantal) {
    return tel(&cel(k, l)->graden, graad, aantal);
}

void reken(const optelling *o, cijfers *c) {
    // Theory needs the chance, which is the cell's place in the table.
    assert(o >= optellingen &&
           o < optellingen + telrooster.aantalkansen * telrooster.aantalniveaus);
    rekenbij(o, telrooster.kansen[(o - optellingen) / telrooster.aantalniveaus], c);
}

void rekenbij(const optelling *o, int32_t kans, cijfers *c) {
    assert(o->runs > 0);
    int64_t gevallen = reeksgevallen * o->runs; // first cases of all runs
    c->behouden = procentgemiddelde(&o->behouden, &o->runs, 1);
    c->besmetgem = tiende(o->besmetsom, gevallen);
    c->besmetci = gemiddeldeinterval(o->runs, o->besmetsom, o->besmetkwadraat, reeksgevallen);
    c->p10 = kwantiel(&o->besmet, 0.1);
    c->mediaan = kwantiel(&o->besmet, 0.5);
    c->p90 = kwantiel(&o->besmet, 0.9);
    c->grootkans = tiende(100 * static_cast<int128>(o->groot), gevallen);
    // The first cases of one run share its network: they are clusters, not independent, and
    // count as gevallen / deff independent ones. One run has no spread to tell deff by.
    double deff = ontwerpeffect(o->runs, o->groot, o->grootkwadraat, reeksgevallen);
    if (std::isnan(deff)) {
        c->grootlaag = c->groothoog = std::nan("");
    } else {
        wilson(o->groot, gevallen, static_cast<double>(gevallen) / deff, &c->grootlaag,
               &c->groothoog);
        c->grootlaag *= 100;
        c->groothoog *= 100;
    }
    c->grootgem = deel(o->grootsom, o->groot);
    c->grootci = ratiointerval(o->runs, o->groot, o->grootsom, o->grootkwadraat, o->kruis,
                               o->grootsomkwadraat);
    rekentheorie(o, kans, c);
}

void rekenkritiek(int32_t l, kritiek *c) {
    const int32_t kansen = telrooster.aantalkansen;
    const verhouding *lijsten[MAXKANSEN];
    int64_t lengtes[MAXKANSEN], sommen[MAXKANSEN], aantallen[MAXKANSEN];
    for (int32_t k = 0; k < kansen; k++) {
        const optelling *o = cel(k, l);
        lijsten[k] = o->behouden;
        lengtes[k] = o->runs;
        // The outbreaks that stayed small, those that infected nobody included.
        sommen[k] = o->besmetsom - o->grootsom;
        aantallen[k] = reeksgevallen * o->runs - o->groot;
    }
    c->behouden = procentgemiddelde(lijsten, lengtes, kansen);
    c->theorie = 100 * kritiekeniveaukans(l);
    long double top = 0;
    int32_t p = piek(sommen, aantallen, &top);
    if (p == 0 || p == kansen - 1) {
        c->kans = c->laag = c->hoog = c->grootkans = std::nan("");
        return;
    }
    c->kans = tiende(top);
    if (!bootstrapklaar)
        bootstrap();
    c->laag = bootstraplaag[l];
    c->hoog = bootstraphoog[l];
    // The grid's chance nearest the vertex as written, the lower one of two as near: the vertex
    // lies between the peak's neighbours, and so does that chance.
    const int64_t tienden = std::llround(10 * c->kans);
    int32_t daar = p - 1;
    for (int32_t k = p; k <= p + 1; k++)
        if (std::llabs(10LL * telrooster.kansen[k] - tienden) <
            std::llabs(10LL * telrooster.kansen[daar] - tienden))
            daar = k;
    cijfers d;
    reken(cel(daar, l), &d);
    c->grootkans = d.grootkans;
}

int schrijfverdeling(std::FILE *f) {
    return schrijfaantallen(f, &optelling::verdeling);
}

int schrijfgeneraties(std::FILE *f) {
    for (int32_t k = 0; k < telrooster.aantalkansen; k++)
        for (int32_t l = 0; l < telrooster.aantalniveaus; l++) {
            const optelling *o = cel(k, l);
            const telling &alle = o->generaties, &groot = o->grootgeneraties;
            // From generation 0, which is written even where nobody was infected.
            for (int32_t g = 0; g <= laatstegeneratie(&alle); g++)
                if (std::fprintf(
                        f, "%d\t%d\t%d\t%lld\t%lld\n", telrooster.kansen[k], telrooster.niveaus[l],
                        g, static_cast<long long>(g < alle.lengte ? alle.aantal[g] : 0),
                        static_cast<long long>(g < groot.lengte ? groot.aantal[g] : 0)) < 0)
                    return -1;
        }
    return 0;
}

int schrijfgraden(std::FILE *f) {
    return schrijfaantallen(f, &optelling::graden);
}

int schrijfsamenvatting(std::FILE *f) {
    for (int32_t k = 0; k < telrooster.aantalkansen; k++)
        for (int32_t l = 0; l < telrooster.aantalniveaus; l++) {
            cijfers c;
            reken(cel(k, l), &c);
            if (std::fprintf(f, "%d\t%d", telrooster.kansen[k], telrooster.niveaus[l]) < 0 ||
                schrijfcijfers(f, &c, 0) != 0)
                return -1;
        }
    return 0;
}

int schrijfcijfers(std::FILE *f, const cijfers *c, int32_t vanaf) {
    const double figuren[] = {
        c->behouden,        c->besmetgem,     c->besmetci,  c->p10,
        c->mediaan,         c->p90,           c->grootkans, c->grootlaag,
        c->groothoog,       c->grootgem,      c->grootci,   c->reerste,
        c->rgemeten,        c->rgemetenci,    c->rtheorie,  c->grootkanstheorie,
        c->grootgemtheorie, c->transitiviteit};
    constexpr int R = RDECIMALEN;
    constexpr int decimalen[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, R, R, R, R, 1, 1, R};
    static_assert(std::size(decimalen) == std::size(figuren), "a decimal per figure");
    assert(vanaf >= 0 && static_cast<size_t>(vanaf) < std::size(figuren));
    return schrijfrest(f, figuren + vanaf, std::size(figuren) - static_cast<size_t>(vanaf),
                       decimalen + vanaf);
}

int schrijfkritiek(std::FILE *f) {
    for (int32_t l = 0; l < telrooster.aantalniveaus; l++) {
        kritiek c;
        rekenkritiek(l, &c);
        const double figuren[] = {c.behouden, c.kans, c.laag, c.hoog, c.grootkans, c.theorie};
        if (std::fprintf(f, "%d", telrooster.niveaus[l]) < 0)
            return -1;
        if (schrijfrest(f, figuren, std::size(figuren)) != 0)
            return -1;
    }
    return 0;
}

namespace {

// The title of chance index k's table, as the summary's own tables have it.
void titel(std::FILE *f, int32_t k) {
    std::fprintf(f, "\nBesmettingskans %d %%%s:\n", telrooster.kansen[k],
                 telrooster.kansen[k] == BESMETGRENS ? " (die van het model)" : "");
}

// The longest text of a cell: a figure with its interval's bounds.
constexpr int MAXCEL = 112;
constexpr int MAXKOLOMMEN = 8; // the most columns of a chance's table
static_assert(AANTALKOLOMMEN <= MAXKOLOMMEN && AANTALRKOLOMMEN <= MAXKOLOMMEN &&
                  AANTALBEKNOPT <= MAXKOLOMMEN,
              "every table of a chance fits in the cells of tabel");

// The text of column k's cell for the figures c of the level niveau, in buf or a constant.
const char *celtekst(char buf[MAXCEL], const kolom &k, const cijfers &c, int32_t niveau) {
    if (k.figuur == nullptr) {
        std::snprintf(buf, MAXCEL, "%d", niveau);
        return buf;
    }
    if (k.half != nullptr)
        return metinterval(buf, c.*k.figuur, c.*k.half, k.decimalen);
    if (k.laag != nullptr)
        return metgrenzen(buf, c.*k.figuur, c.*k.laag, c.*k.hoog);
    return decimaal(buf, c.*k.figuur, k.decimalen);
}

// Chance index k's table of the aantal columns kolommen: the headers and a row per level.
void tabel(std::FILE *f, int32_t k, const kolom *kolommen, int aantal) {
    kop(f, kolommen, aantal);
    for (int32_t l = 0; l < telrooster.aantalniveaus; l++) {
        cijfers c;
        reken(cel(k, l), &c);
        char tekst[MAXKOLOMMEN][MAXCEL];
        const char *cellen[MAXKOLOMMEN];
        for (int i = 0; i < aantal; i++)
            cellen[i] = celtekst(tekst[i], kolommen[i], c, telrooster.niveaus[l]);
        rij(f, kolommen, aantal, cellen);
    }
}

// Chance index k's two tables: the summary's figures and those of R and of theory.
void volledigetabellen(std::FILE *f, int32_t k) {
    titel(f, k);
    tabel(f, k, KOLOMMEN, AANTALKOLOMMEN);
    std::fprintf(f, "\nHet reproductiegetal en de theorie bij besmettingskans %d %%:\n",
                 telrooster.kansen[k]);
    tabel(f, k, RKOLOMMEN, AANTALRKOLOMMEN);
}

// Chance index k's compact table.
void beknoptetabel(std::FILE *f, int32_t k) {
    titel(f, k);
    tabel(f, k, BEKNOPT, AANTALBEKNOPT);
}

// What the columns mean.
void legenda(std::FILE *f) {
    std::fprintf(
        f,
        "\nbehouden: het deel van de contacten dat het dunnen overliet;\n"
        "besmet_gem: de gemiddelde uitbraakgrootte over alle eerste gevallen, met de\n"
        "halve breedte van het 95 %%-betrouwbaarheidsinterval over de runs;\n"
        "besmet_p10, besmet_med, besmet_p90: 10e percentiel, mediaan en 90e percentiel van\n"
        "de gemiddelden van de runs;\n"
        "groot_kans: de kans dat een eerste geval een grote uitbraak begint, van %d of meer\n"
        "besmetten, met het 95 %%-interval van Wilson; de eerste gevallen van een run delen\n"
        "een netwerk, dus telt het interval ze naar de spreiding tussen de runs als minder\n"
        "onafhankelijke gevallen (het design effect);\n"
        "groot_gem: de gemiddelde grootte van die grote uitbraken, met de halve breedte van\n"
        "het 95 %%-interval over de runs.\n"
        "r_eerste: hoeveel personen een besmet eerste geval gemiddeld besmet (generatie 1);\n"
        "r_gemeten: hoeveel een geval van generatie 1 gemiddeld besmet (generatie 2 gedeeld\n"
        "door generatie 1), het reproductiegetal vroeg in een uitbraak, met de halve breedte\n"
        "van het 95 %%-interval over de runs;\n"
        "r_theorie, groot_kans_theorie, groot_gem_theorie: R, de kans op een grote uitbraak en\n"
        "haar grootte volgens de percolatietheorie van toevallige netwerken met dezelfde\n"
        "aantallen contacten.\n"
        "Onder R = 1 sterven uitbraken uit, erboven kunnen ze groot worden. De simulatie ligt\n"
        "iets onder de theorie, vooral doordat buren vaak bij elkaar gekozen worden, zodat\n"
        "contacten elkaar overlappen (transitiviteit; --herschik haalt dat weg), en minder\n"
        "doordat de bevolking eindig is.\n"
        "NA: dat cijfer bestaat niet (een interval uit een run, een gemiddelde grootte\n"
        "zonder grote uitbraken, een verhouding zonder besmetten).\n"
        "Aandelen, gemiddelden en verhoudingen van gehele getallen zijn op een decimaal,\n"
        "R op drie, afgerond uit hun exacte waarde, een halve van nul af.\n",
        grootgrens);
}

// The critical chance of every level, with what it means.
void kritiektabel(std::FILE *f) {
    std::fprintf(
        f,
        "\nDe kritieke besmettingskans per contactniveau: de top van de parabool door de kans\n"
        "waarbij de uitbraken die klein bleven gemiddeld het grootst zijn en de twee kansen\n"
        "ernaast, de piek van het eindige netwerk; NA waar die piek op de rand van het rooster\n"
        "van kansen ligt. Eronder worden grote uitbraken zeldzaam, niet onmogelijk: daar\n"
        "begint nog groot_kans_daar van de eerste gevallen er een, bij de kans van het\n"
        "rooster die het dichtst bij de top ligt. Het 95 %%-interval is de top plus en min t\n"
        "(n - 1 vrijheidsgraden) maal de standaardfout van een bootstrap over de n seconden\n"
        "(%d trekkingen met teruglegging); NA met een run, of waar meer dan\n"
        "2,5 %% van de trekkingen de piek op de rand legt. kritieke_kans_theorie: die van de\n"
        "theorie, <k> / (<k^2> - <k>) uit de aantallen contacten van het niveau; de\n"
        "gesimuleerde ligt er meestal een of twee punten boven, door de eindige bevolking en\n"
        "de clustering.\n",
        HERSTEEKPROEVEN);
    kop(f, KRITIEKKOLOMMEN, AANTALKRITIEKKOLOMMEN);
    for (int32_t l = 0; l < telrooster.aantalniveaus; l++) {
        kritiek c;
        rekenkritiek(l, &c);
        char niveau[32], a[32], b[32], t[32], kans[112];
        std::snprintf(niveau, sizeof niveau, "%d", telrooster.niveaus[l]);
        const char *cellen[AANTALKRITIEKKOLOMMEN] = {
            niveau, decimaal(a, c.behouden), metgrenzen(kans, c.kans, c.laag, c.hoog),
            decimaal(b, c.grootkans), decimaal(t, c.theorie)};
        rij(f, KRITIEKKOLOMMEN, AANTALKRITIEKKOLOMMEN, cellen);
    }
}

} // namespace

void toon(std::FILE *f) {
    toon(f, nullptr, 0);
}

void toon(std::FILE *f, const int32_t *kansen, int32_t aantal) {
    openingsregels(f);
    const bool rooster = telrooster.aantalkansen > 1;
    if (rooster)
        kritiektabel(f);
    if (rooster && aantal == 0)
        std::fprintf(f,
                     "\nPer besmettingskans het belangrijkste; de volledige tabellen staan in\n"
                     "%s, en die van de kansen in --toon LIJST hier.\n",
                     SAMENVATTINGBESTAND);
    for (int32_t k = 0; k < telrooster.aantalkansen; k++) {
        if (aantal > 0 && std::count(kansen, kansen + aantal, telrooster.kansen[k]) == 0)
            continue;
        if (rooster && aantal == 0)
            beknoptetabel(f, k);
        else
            volledigetabellen(f, k);
    }
    legenda(f);
}
