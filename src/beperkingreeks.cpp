// beperkingreeks.cpp: the restriction strategies' rows of a series: measured in the workers,
// counted and written in the series' process, their summary, critical shares, paired
// differences and console table.
#include "beperkingreeks.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "beperking.hpp"
#include "beperkingcijfers.hpp"
#include "besmetting.hpp"
#include "bestand.hpp"
#include "generator.hpp"
#include "herschikken.hpp"
#include "reeksbestand.hpp"
#include "samenvatting.hpp"
#include "samenvoegen.hpp"
#include "theorie.hpp"
#include "werkers.hpp"

beperkingsplan beperkingplan;

namespace {

// A take-off chance below this (in %) counts as rare, for the console's sentence.
constexpr double ZELDZAAM = 1.0;

// The files, in the order they are opened, written and put in place.
constexpr int BRIJEN = 0, BGRADEN = 1, BSAMENVATTING = 2, BKRITIEK = 3, BVERSCHIL = 4;
constexpr int AANTALBBESTANDEN = 5;
const char *const BNAMEN[AANTALBBESTANDEN] = {BEPERKINGBESTAND, BEPERKINGGRADENBESTAND,
                                              BEPERKINGSAMENVATTINGBESTAND,
                                              BEPERKINGKRITIEKBESTAND, BEPERKINGVERSCHILBESTAND};
bestand bbestanden[AANTALBBESTANDEN];
static_assert(AANTALUIT + AANTALBBESTANDEN + 1 <= MAXLOPEND,
              "a stopping signal must remove every output's temporary file, the record's too");

// The chances of the series, by index.
int32_t kansen[MAXKANSEN];
int32_t aantalkansen;

// What the runs of one strategy, chance and share add up to, and each run's figures in the
// order of their seconds, for the differences paired by second.
struct bcel {
    optelling o;                // as the summary counts a level
    std::vector<int64_t> groot; // each run's groot_n
    std::vector<int64_t> som;   // each run's besmet_som
};
// Never destroyed, as the series' own tables are not: a cell's tables are malloc'd, and go with
// the program.
std::vector<bcel> &bcellen = *new std::vector<bcel>;

// The cell of chance index k, strategy index b of the plan and share index s.
bcel &cel(int32_t k, int32_t b, int32_t s) {
    const beperkingsplan &p = beperkingplan;
    assert(k < aantalkansen && b < p.aantal && s < p.aantalbehouden);
    return bcellen[(static_cast<size_t>(k) * p.aantal + b) * p.aantalbehouden + s];
}

// The plan's index of willekeurig, or -1 when it was not asked.
int32_t willekeurigindex() {
    for (int32_t b = 0; b < beperkingplan.aantal; b++)
        if (beperkingplan.beperkingen[b] == WILLEKEURIG)
            return b;
    return -1;
}

// The network a worker's strategies thin in the second it last made one for.
struct eerstenetwerk {
    int64_t seconde;                // its second; unset while gemaakt is 0
    int32_t gemaakt;                // 1 once made
    std::vector<contact> contacten; // the model's contacts, each once (not for a file's)
    netwerk vol;                    // made from them, or the file's
    std::vector<int32_t> gemeen;    // the common partners of each contact (telgemeen)
};

// The first network of seconde as the model builds it for its first level, made once per
// second (or once for a network of one's own, which every second shares), with its common
// partners counted once for every share.
const eerstenetwerk &eerstevan(int64_t seconde) {
    static eerstenetwerk e;
    if (reeksnetwerk != nullptr) {
        if (!e.gemaakt)
            telgemeen(reeksnetwerk->vol, &e.gemeen);
        e.gemaakt = 1;
        return e;
    }
    if (e.gemaakt && e.seconde == seconde)
        return e;
    // As meetrun builds it: rand() seeded by the second cut to its unsigned seed.
    zaai(static_cast<unsigned>(seconde));
    initgraaf();
    verbind();
    e.contacten.clear();
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            if (q > i)
                e.contacten.push_back(contact{i, q});
    netwerk_vancontacten(&e.vol, personen, e.contacten.data(),
                         static_cast<int64_t>(e.contacten.size()));
    telgemeen(e.vol, &e.gemeen);
    e.seconde = seconde;
    e.gemaakt = 1;
    return e;
}

} // namespace

void rekenkritiekdeel(int32_t k, int32_t b, kritiekdeel *c) {
    const beperkingsplan &p = beperkingplan;
    const int32_t n = p.aantalbehouden;
    int64_t sommen[MAXNIVEAUS], aantallen[MAXNIVEAUS];
    const optelling *cellen[MAXNIVEAUS];
    double r[MAXNIVEAUS];
    for (int32_t s = 0; s < n; s++) {
        const optelling &o = cel(k, b, s).o;
        cellen[s] = &o;
        // The outbreaks that stayed small, those that infected nobody included.
        sommen[s] = o.besmetsom - o.grootsom;
        aantallen[s] = reeksgevallen * o.runs - o.groot;
        voorspelling v;
        voorspel(o.graden.aantal, o.graden.lengte, kansen[k] / 100.0, 1.0, &v);
        r[s] = v.r;
    }
    c->behouden = c->laag = c->hoog = c->theorie = std::nan("");
    long double top = 0;
    int32_t piek = piekvan(p.behouden, n, sommen, aantallen, &top);
    if (piek > 0 && piek < n - 1) {
        c->behouden = tiende(top);
        if (cellen[0]->runs >= 2)
            bootstrapas(cellen, p.behouden, n, &c->laag, &c->hoog);
    }
    for (int32_t s = 0; s + 1 < n; s++)
        if ((r[s] - 1) * (r[s + 1] - 1) <= 0 && r[s] != r[s + 1]) {
            c->theorie = tiende(static_cast<long double>(p.behouden[s]) +
                                (1 - r[s]) * (p.behouden[s + 1] - p.behouden[s]) /
                                    (r[s + 1] - r[s]));
            break;
        }
}

namespace {

// Calls schrijf(b, k, s) for every strategy, chance and share, in the files' order, until one
// returns -1; returns that, or 0.
template <class F> int elkecel(F schrijf) {
    const beperkingsplan &p = beperkingplan;
    for (int32_t b = 0; b < p.aantal; b++)
        for (int32_t k = 0; k < aantalkansen; k++)
            for (int32_t s = 0; s < p.aantalbehouden; s++)
                if (schrijf(b, k, s) != 0)
                    return -1;
    return 0;
}

// A row's key: strategy, chance and share, without the line's end.
int schrijfsleutel(std::FILE *f, int32_t b, int32_t k, int32_t s) {
    const beperkingsplan &p = beperkingplan;
    return std::fprintf(f, "%s\t%d\t%d", BEPERKINGNAMEN[p.beperkingen[b]], kansen[k],
                        p.behouden[s]) < 0
               ? -1
               : 0;
}

// The rows of each file drawn from the counts, as the series' own (samenvatting.hpp): per
// strategy, chance and share; 0, or -1 when a write failed.
int schrijfgraden(std::FILE *f) {
    return elkecel([f](int32_t b, int32_t k, int32_t s) {
        const telling &t = cel(k, b, s).o.graden;
        for (int32_t d = 0; d < t.lengte; d++)
            if (t.aantal[d] > 0 &&
                (schrijfsleutel(f, b, k, s) != 0 ||
                 std::fprintf(f, "\t%d\t%lld\n", d, static_cast<long long>(t.aantal[d])) < 0))
                return -1;
        return 0;
    });
}

int schrijfsamenvatting(std::FILE *f) {
    return elkecel([f](int32_t b, int32_t k, int32_t s) {
        cijfers c;
        rekenbeperking(k, b, s, &c);
        // From besmet_gem on: the share kept is the row's own key.
        return schrijfsleutel(f, b, k, s) != 0 || schrijfcijfers(f, &c, 1) != 0 ? -1 : 0;
    });
}

int schrijfkritiek(std::FILE *f) {
    const beperkingsplan &p = beperkingplan;
    for (int32_t b = 0; b < p.aantal; b++)
        for (int32_t k = 0; k < aantalkansen; k++) {
            kritiekdeel c;
            rekenkritiekdeel(k, b, &c);
            const double x[] = {c.behouden, c.laag, c.hoog, c.theorie};
            if (std::fprintf(f, "%s\t%d", BEPERKINGNAMEN[p.beperkingen[b]], kansen[k]) < 0 ||
                schrijfrest(f, x, 4) != 0)
                return -1;
        }
    return 0;
}

} // namespace

bool rekenverschil(int32_t k, int32_t b, int32_t s, double x[4]) {
    const int32_t w = willekeurigindex();
    if (w < 0 || b == w)
        return false;
    const bcel &a = cel(k, b, s), &z = cel(k, w, s);
    assert(a.groot.size() == z.groot.size());
    const int64_t n = static_cast<int64_t>(a.groot.size());
    int64_t groot = 0, som = 0;
    int128 grootkwadraat = 0, somkwadraat = 0;
    for (int64_t i = 0; i < n; i++) {
        int64_t dg = a.groot[i] - z.groot[i], ds = a.som[i] - z.som[i];
        groot += dg;
        som += ds;
        grootkwadraat += static_cast<int128>(dg) * dg;
        somkwadraat += static_cast<int128>(ds) * ds;
    }
    const int64_t gevallen = reeksgevallen * n;
    x[0] = tiende(100 * static_cast<int128>(groot), gevallen);
    x[1] = gemiddeldeinterval(n, groot, grootkwadraat, reeksgevallen / 100.0);
    x[2] = tiende(static_cast<int128>(som), gevallen);
    x[3] = gemiddeldeinterval(n, som, somkwadraat, reeksgevallen);
    return true;
}

void rekenbeperking(int32_t k, int32_t b, int32_t s, cijfers *c) {
    rekenbij(&cel(k, b, s).o, kansen[k], c);
}

namespace {

int schrijfverschil(std::FILE *f) {
    return elkecel([f](int32_t b, int32_t k, int32_t s) {
        double x[4];
        // willekeurig itself, or none to pair with: no rows.
        if (!rekenverschil(k, b, s, x))
            return 0;
        return schrijfsleutel(f, b, k, s) != 0 || schrijfrest(f, x, 4) != 0 ? -1 : 0;
    });
}

int (*const BRIJENVAN[AANTALBBESTANDEN])(std::FILE *) = {
    nullptr, schrijfgraden, schrijfsamenvatting, schrijfkritiek, schrijfverschil};

// The header of file i.
std::string kopvan(int i) {
    switch (i) {
    case BRIJEN:
        return std::string("seconde\tbeperking\tkans_p\tbehouden_p\t") +
               std::strstr(REEKSKOP, "contacten_gebouwd");
    case BGRADEN:
        return "beperking\tkans_p\tbehouden_p\tgraad\taantal\n";
    case BSAMENVATTING:
        return std::string("beperking\tkans_p\tbehouden_p\t") +
               std::strstr(SAMENVATTINGKOP, "besmet_gem");
    case BKRITIEK:
        return "beperking\tkans_p\tkritiek_behouden\tkritiek_behouden_laag\t"
               "kritiek_behouden_hoog\tkritiek_behouden_theorie\n";
    default:
        return "beperking\tkans_p\tbehouden_p\tgroot_kans_verschil\tgroot_kans_verschil_ci\t"
               "besmet_gem_verschil\tbesmet_gem_verschil_ci\n";
    }
}

// The highest share kept at which strategy index b keeps the take-off chance at chance index k
// below ZELDZAAM, or -1 where none does.
int32_t hoogstzeldzaam(int32_t k, int32_t b) {
    int32_t hoogste = -1;
    for (int32_t s = 0; s < beperkingplan.aantalbehouden; s++) {
        cijfers c;
        rekenbeperking(k, b, s, &c);
        if (c.grootkans < ZELDZAAM)
            hoogste = beperkingplan.behouden[s];
    }
    return hoogste;
}

// Sets up the tables that count the plan's rows for the chances kansen[0 .. aantalkansen - 1].
int begintabellen() {
    bijrijen = beperkingplan.aantal * beperkingplan.aantalbehouden;
    bijmeting = bijrijen > 0 ? meetbeperkingen : nullptr;
    for (bcel &c : bcellen)
        vergeetoptelling(&c.o);
    try {
        bcellen.assign(static_cast<size_t>(aantalkansen) * static_cast<size_t>(bijrijen), bcel{});
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return -1;
    }
    return 0;
}

// Counts the strategies' row m of chance index k, strategy index b and share index s.
int telcel(int32_t k, int32_t b, int32_t s, const meting *m) {
    bcel &c = cel(k, b, s);
    try {
        c.groot.push_back(m->groot);
        c.som.push_back(m->besmetsom);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return -1;
    }
    return telin(&c.o, m);
}

// A file of the check, read line by line.
struct bestandlezer {
    std::FILE *f;       // the file
    char pad[PATH_MAX]; // its path, for messages
    char *regel;    // the line, without its line end
    size_t ruimte;  // bytes of regel
    int64_t nummer; // its number, from 1
};

// Ends the check: line l->nummer of l's file is wrong for the reason given, as printf does.
[[noreturn]] __attribute__((format(printf, 2, 3))) void fout(const bestandlezer *l,
                                                             const char *formaat, ...) {
    char reden[512];
    std::va_list ap;
    va_start(ap, formaat);
    std::vsnprintf(reden, sizeof reden, formaat, ap);
    va_end(ap);
    std::fprintf(stderr, "brasmolint-reeks: %s, regel %lld: %s\n", l->pad,
                 static_cast<long long>(l->nummer), reden);
    std::exit(UIT_GEBRUIK);
}

// Opens file naam of folder map into l and reads its header, which must be kop; false where the
// file is not there.
bool openbestand(bestandlezer *l, const char *map, const char *naam, const std::string &kop) {
    *l = bestandlezer{};
    std::snprintf(l->pad, sizeof l->pad, "%s/%s", map, naam);
    struct stat st;
    int fd = bestand_openlezen(l->pad, &st);
    if (fd < 0 && errno == ENOENT)
        return false;
    l->f = fd < 0 ? nullptr : fdopen(fd, "r");
    if (l->f == nullptr) {
        std::fprintf(stderr, "brasmolint-reeks: kan %s niet lezen: %s\n", l->pad,
                     std::strerror(errno));
        std::exit(UIT_GEBRUIK);
    }
    if (getline(&l->regel, &l->ruimte, l->f) < 0 || kop != l->regel)
        fout(l, "de kop is niet '%.*s'", static_cast<int>(kop.size() - 1), kop.c_str());
    l->nummer = 1;
    return true;
}

// The next line of l, without its line end, or nullptr at the end of the file; a line cut off
// is refused.
const char *volgende(bestandlezer *l) {
    ssize_t n = getline(&l->regel, &l->ruimte, l->f);
    if (n < 0)
        return nullptr;
    l->nummer++;
    if (l->regel[n - 1] != '\n' || std::strlen(l->regel) != static_cast<size_t>(n))
        fout(l, "geen hele regel");
    l->regel[n - 1] = '\0';
    return l->regel;
}

// A row of the strategies' series file as read: its keys and measurement.
struct bijrij {
    int64_t seconde;
    int32_t beperking, kans, behouden;
    meting m;
};

// Reads the next row of l into r; false at the end of the file. A row that is not one is refused.
bool leesbijrij(bestandlezer *l, bijrij *r) {
    const char *regel = volgende(l);
    if (regel == nullptr)
        return false;
    const char *reden =
        leesbeperkingrij(regel, &r->seconde, &r->beperking, &r->kans, &r->behouden, &r->m);
    if (reden != nullptr)
        fout(l, "%s", reden);
    return true;
}

// Learns the plan p of the strategies' series file of l, whose first row must be of second
// seconde, from that second's rows at the first chance: each strategy's shares ascending, so a
// share that is not above the one before starts the next strategy. Then goes back to the first
// row, at byte begin of the file, for the rows to be read in order.
void leerplan(bestandlezer *l, int64_t seconde, off_t begin, beperkingsplan *p) {
    *p = beperkingsplan{};
    bijrij r{};
    int32_t vorige = -1;
    while (leesbijrij(l, &r) && r.seconde == seconde && r.kans == kansen[0]) {
        if (p->aantal == 0 || r.behouden <= vorige) {
            if (p->aantal == AANTALBEPERKINGEN - 1)
                fout(l, "meer beperkingen dan er zijn in de eerste run");
            p->beperkingen[p->aantal++] = r.beperking;
        }
        if (p->aantal == 1 && p->aantalbehouden < MAXNIVEAUS)
            p->behouden[p->aantalbehouden++] = r.behouden;
        vorige = r.behouden;
    }
    if (p->aantal == 0)
        fout(l, "geen rijen van seconde %lld bij kans %d %%", static_cast<long long>(seconde),
             kansen[0]);
    if (fseeko(l->f, begin, SEEK_SET) != 0) {
        std::fprintf(stderr, "brasmolint-reeks: kan %s niet lezen: %s\n", l->pad,
                     std::strerror(errno));
        std::exit(UIT_GEBRUIK);
    }
    l->nummer = 1;
}

// Reads the rows of seconds van to tot from l, each second's chances, strategies and shares in
// the order a series writes them, and refuses a row out of that order. Adds each row's
// contacten_over and graad_kwadraat_som to its cell's in over and kwadraat unless they are
// nullptr; with tellen, counts it into its cell (telcel) too; writes it to uit unless that is
// nullptr.
void leesstuk(bestandlezer *l, int64_t van, int64_t tot, std::vector<int64_t> *over,
              std::vector<int64_t> *kwadraat, int tellen, std::FILE *uit) {
    const beperkingsplan &p = beperkingplan;
    for (int64_t sec = van; sec <= tot; sec++)
        for (int32_t k = 0; k < aantalkansen; k++)
            for (int32_t bi = 0; bi < p.aantal; bi++)
                for (int32_t s = 0; s < p.aantalbehouden; s++) {
                    bijrij r{};
                    if (!leesbijrij(l, &r))
                        fout(l, "de rijen houden op voor seconde %lld",
                             static_cast<long long>(sec));
                    if (r.seconde != sec || r.kans != kansen[k] ||
                        r.beperking != p.beperkingen[bi] || r.behouden != p.behouden[s])
                        fout(l, "verwacht seconde %lld, %s, kans %d %%, %d %% behouden",
                             static_cast<long long>(sec), BEPERKINGNAMEN[p.beperkingen[bi]],
                             kansen[k], p.behouden[s]);
                    size_t c = static_cast<size_t>(&cel(k, bi, s) - bcellen.data());
                    if (over != nullptr) {
                        (*over)[c] += r.m.over;
                        (*kwadraat)[c] += r.m.graadkwadraat;
                    }
                    if (tellen && telcel(k, bi, s, &r.m) != 0)
                        reeksfout("reserveren", "het geheugen voor de samenvatting");
                    if (uit != nullptr && schrijfbeperkingrij(uit, sec, r.beperking, r.kans,
                                                              r.behouden, &r.m) < 0)
                        reeksfout("schrijven", BEPERKINGBESTAND);
                }
}

// Refuses a row after the last that l should hold.
void geenrijmeer(bestandlezer *l) {
    bijrij r{};
    if (leesbijrij(l, &r))
        fout(l, "een rij te veel");
}

// Reads the contact counts of l, those of `seconden` runs per cell, into the cells, in the order
// they are written, and holds each cell's counts to its rows: every person of every run counted,
// and the sums of the counts and of their squares those of contacten_over (twice) and
// graad_kwadraat_som.
void leesgraden(bestandlezer *l, const std::vector<int64_t> &over,
                const std::vector<int64_t> &kwadraat, int64_t seconden) {
    const beperkingsplan &p = beperkingplan;
    const char *regel = volgende(l);
    for (int32_t bi = 0; bi < p.aantal; bi++)
        for (int32_t k = 0; k < aantalkansen; k++)
            for (int32_t s = 0; s < p.aantalbehouden; s++) {
                bcel &c = cel(k, bi, s);
                char kop[64];
                int n = std::snprintf(kop, sizeof kop, "%s\t%d\t%d\t",
                                      BEPERKINGNAMEN[p.beperkingen[bi]], kansen[k], p.behouden[s]);
                int64_t personen = 0, graden = 0, kwadraten = 0, vorige = -1;
                for (; regel != nullptr && std::strncmp(regel, kop, static_cast<size_t>(n)) == 0;
                     regel = volgende(l)) {
                    const char *q = regel + n;
                    int64_t d = 0, aantal = 0;
                    if (leesbestandsgetal(&q, reeksgraad, &d) != 1 || *q++ != '\t' ||
                        leesbestandsgetal(&q, INT64_MAX, &aantal) != 1 || *q != '\0' ||
                        aantal < 1 || d <= vorige)
                        fout(l, "geen graad en aantal in oplopende volgorde");
                    vorige = d;
                    personen += aantal;
                    graden += d * aantal;
                    kwadraten += d * d * aantal;
                    if (tel(&c.o.graden, static_cast<int32_t>(d), aantal) != 0)
                        reeksfout("reserveren", "het geheugen voor de controle");
                }
                size_t i = static_cast<size_t>(&c - bcellen.data());
                if (personen != seconden * reekspersonen || graden != 2 * over[i] ||
                    kwadraten != kwadraat[i])
                    fout(l, "de graden van %s bij kans %d %% en %d %% behouden passen niet bij "
                            "contacten_over en graad_kwadraat_som",
                         BEPERKINGNAMEN[p.beperkingen[bi]], kansen[k], p.behouden[s]);
            }
    if (regel != nullptr)
        fout(l, "een rij van geen beperking, kans en deel van %s", BEPERKINGBESTAND);
}

// Opens the strategies' series file of folder map into l and reads its header; where there is
// none, refuses the other strategies' files, another series', and returns false.
bool openrijen(bestandlezer *l, const char *map) {
    if (openbestand(l, map, BEPERKINGBESTAND, kopvan(BRIJEN)))
        return true;
    for (int i = 1; i < AANTALBBESTANDEN; i++) {
        char pad[PATH_MAX];
        struct stat st;
        std::snprintf(pad, sizeof pad, "%s/%s", map, BNAMEN[i]);
        if (lstat(pad, &st) == 0) {
            std::fprintf(stderr, "brasmolint-reeks: %s hoort bij een reeks met beperkingen, "
                                 "maar %s ontbreekt\n",
                         pad, BEPERKINGBESTAND);
            std::exit(UIT_GEBRUIK);
        }
    }
    return false;
}

// Reads the rows of l, the strategies' series file of folder map opened by openrijen, for the n
// stretches of seconds st, in the plan learned before, to its end, then map's contact counts,
// held to the rows and counted into the cells; with tellen, the rows are counted too.
void leesrijenengraden(bestandlezer *l, const char *map, const stuk *st, int64_t n, int tellen) {
    std::vector<int64_t> over(bcellen.size()), kwadraat(bcellen.size());
    int64_t seconden = 0;
    for (int64_t i = 0; i < n; i++) {
        leesstuk(l, st[i].van, st[i].tot, &over, &kwadraat, tellen, nullptr);
        seconden += st[i].tot - st[i].van + 1;
    }
    geenrijmeer(l);
    std::fclose(l->f);
    std::free(l->regel);
    bestandlezer g;
    if (!openbestand(&g, map, BEPERKINGGRADENBESTAND, kopvan(BGRADEN))) {
        std::fprintf(stderr, "brasmolint-reeks: %s/%s ontbreekt\n", map, BEPERKINGGRADENBESTAND);
        std::exit(UIT_GEBRUIK);
    }
    leesgraden(&g, over, kwadraat, seconden);
    std::fclose(g.f);
    std::free(g.regel);
}

// Takes the chances of the grid being counted (telrooster) as the strategies'.
void neemkansen() {
    aantalkansen = telrooster.aantalkansen;
    std::copy(telrooster.kansen, telrooster.kansen + aantalkansen, kansen);
}

// Where the join reads on in each part's strategies' series file: the byte and the line of its
// next row.
struct deelplek {
    off_t plek;
    int64_t nummer;
};
std::vector<deelplek> &deelplekken = *new std::vector<deelplek>;
int32_t metbeperkingen; // 1 when the join's first part has the strategies' files
char eerstedeel[PATH_MAX]; // its folder, for messages

// The plan of p as a message gives it, in buf: the strategies, then the shares.
const char *plannaam(const beperkingsplan &p, char *buf, size_t ruimte) {
    size_t k = 0;
    for (int32_t b = 0; b < p.aantal; b++)
        k += static_cast<size_t>(std::snprintf(buf + k, ruimte - k, b == 0 ? "%s" : ",%s",
                                               BEPERKINGNAMEN[p.beperkingen[b]]));
    k += static_cast<size_t>(std::snprintf(buf + k, ruimte - k, " bij "));
    for (int32_t s = 0; s < p.aantalbehouden && k < ruimte; s++)
        k += static_cast<size_t>(
            std::snprintf(buf + k, ruimte - k, s == 0 ? "%d" : ",%d", p.behouden[s]));
    std::snprintf(buf + k, ruimte - k, " %% behouden");
    return buf;
}

} // namespace

int32_t beperking_controleer(const char *map) {
    bestandlezer l;
    if (!openrijen(&l, map))
        return 0;
    neemkansen();
    leerplan(&l, stukken[0].van, ftello(l.f), &beperkingplan);
    if (begintabellen() != 0)
        reeksfout("reserveren", "het geheugen voor de controle");
    leesrijenengraden(&l, map, stukken, aantalstukken, 1);
    // The files drawn from them, written anew and compared line by line.
    for (int i = BSAMENVATTING; i < AANTALBBESTANDEN; i++) {
        char *tekst = nullptr;
        size_t lengte = 0;
        std::FILE *f = open_memstream(&tekst, &lengte);
        if (f == nullptr || std::fputs(kopvan(i).c_str(), f) == EOF || BRIJENVAN[i](f) != 0 ||
            std::fclose(f) != 0) {
            errno = errno == 0 ? ENOMEM : errno;
            reeksfout("reserveren", "het geheugen voor de controle");
        }
        vergelijkdeel(0, BNAMEN[i], tekst);
        std::free(tekst);
    }
    return 1;
}

int32_t beperking_leesdeel(int32_t d, const char *map, const stuk *st, int64_t n) {
    bestandlezer l;
    int32_t met = openrijen(&l, map);
    if (d == 0) {
        metbeperkingen = met;
        std::snprintf(eerstedeel, sizeof eerstedeel, "%s", map);
        deelplekken.clear();
    } else if (met != metbeperkingen) {
        std::fprintf(stderr, "brasmolint-reeks: %s/%s is er, waar %s/%s ontbreekt: een deel met "
                             "beperkingen en een zonder zijn geen delen van een reeks\n",
                     met ? map : eerstedeel, BEPERKINGBESTAND, met ? eerstedeel : map,
                     BEPERKINGBESTAND);
        std::exit(UIT_GEBRUIK);
    }
    if (!met)
        return 0;
    if (d == 0)
        neemkansen();
    beperkingsplan plan;
    off_t begin = ftello(l.f);
    leerplan(&l, st[0].van, begin, &plan);
    if (d == 0) {
        beperkingplan = plan;
        if (begintabellen() != 0)
            reeksfout("reserveren", "het geheugen voor de samenvatting");
    } else if (plan.aantal != beperkingplan.aantal ||
               plan.aantalbehouden != beperkingplan.aantalbehouden ||
               !std::equal(plan.beperkingen, plan.beperkingen + plan.aantal,
                           beperkingplan.beperkingen) ||
               !std::equal(plan.behouden, plan.behouden + plan.aantalbehouden,
                           beperkingplan.behouden)) {
        char a[512], b[512];
        std::fprintf(stderr, "brasmolint-reeks: %s/%s heeft %s, waar %s/%s %s heeft: de delen "
                             "zijn niet van dezelfde beperkingen\n",
                     map, BEPERKINGBESTAND, plannaam(plan, a, sizeof a), eerstedeel,
                     BEPERKINGBESTAND, plannaam(beperkingplan, b, sizeof b));
        std::exit(UIT_GEBRUIK);
    }
    try {
        deelplekken.resize(static_cast<size_t>(d) + 1);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        reeksfout("reserveren", "het geheugen voor de delen");
    }
    deelplekken[static_cast<size_t>(d)] = deelplek{begin, 1};
    leesrijenengraden(&l, map, st, n, 0);
    return 1;
}

void beperking_teldeel(int32_t d, const char *map, int64_t van, int64_t tot) {
    bestandlezer l;
    deelplek &plek = deelplekken.at(static_cast<size_t>(d));
    if (!openbestand(&l, map, BEPERKINGBESTAND, kopvan(BRIJEN)) ||
        fseeko(l.f, plek.plek, SEEK_SET) != 0)
        fout(&l, "het bestand is veranderd terwijl het samengevoegd werd");
    l.nummer = plek.nummer;
    leesstuk(&l, van, tot, nullptr, nullptr, 1, bbestanden[BRIJEN].f);
    plek = deelplek{ftello(l.f), l.nummer};
    std::fclose(l.f);
    std::free(l.regel);
}

int beperking_begin(const opdracht *o, const rooster *rr) {
    beperkingsplan &p = beperkingplan;
    p = beperkingsplan{};
    for (int32_t i = 0; i < o->aantalbeperkingen; i++) {
        if (o->beperkingen[i] == WANDELING)
            p.wandeling = 1;
        else
            p.beperkingen[p.aantal++] = o->beperkingen[i];
    }
    p.aantalbehouden = o->aantalbehouden;
    std::copy(o->behouden, o->behouden + o->aantalbehouden, p.behouden);
    std::sort(p.behouden, p.behouden + p.aantalbehouden);
    aantalkansen = rr->aantalkansen;
    std::copy(rr->kansen, rr->kansen + rr->aantalkansen, kansen);
    return begintabellen();
}

void meetbeperkingen(int64_t seconde, int32_t kans, niveauuitslag *u) {
    const beperkingsplan &p = beperkingplan;
    const eerstenetwerk &e = eerstevan(seconde);
    const netwerk &vol = reeksnetwerk != nullptr ? reeksnetwerk->vol : e.vol;
    const contact *c =
        reeksnetwerk != nullptr ? reeksnetwerk->contacten.data() : e.contacten.data();
    static std::vector<contact> over;
    static netwerk n;
    for (int32_t b = 0; b < p.aantal; b++)
        for (int32_t s = 0; s < p.aantalbehouden; s++, u++) {
            eigenzaai(seconde, kans, p.behouden[s], p.beperkingen[b]);
            beperk(p.beperkingen[b], vol, c, e.gemeen, p.behouden[s], &over);
            // From a stream of its own: the first cases and the outbreaks draw as without.
            if (reeksherschik)
                herschik(&over, seconde, kans, p.behouden[s], p.beperkingen[b]);
            netwerk_vancontacten(&n, vol.personen, over.data(), static_cast<int64_t>(over.size()));
            u->m.gebouwd = vol.contacten;
            meetnetwerk(n, EIGENBRON, trekgevallen(n.personen), u);
        }
}

int beperking_open(const char **wat, const char **naam) {
    static std::string koppen[AANTALBBESTANDEN];
    static const char *kop[AANTALBBESTANDEN];
    for (int i = 0; i < AANTALBBESTANDEN; i++) {
        koppen[i] = kopvan(i);
        kop[i] = koppen[i].c_str();
    }
    return openbestanden(bbestanden, BNAMEN, kop, AANTALBBESTANDEN, wat, naam);
}

int beperking_tel(int64_t seconde, int32_t k, const niveauuitslag *u, const char **wat,
                  const char **naam) {
    const beperkingsplan &p = beperkingplan;
    for (int32_t b = 0; b < p.aantal; b++)
        for (int32_t s = 0; s < p.aantalbehouden; s++, u++) {
            *wat = "reserveren";
            *naam = "het geheugen voor de samenvatting";
            if (telcel(k, b, s, &u->m) != 0)
                return -1;
            for (size_t d = 0; d < u->graden.size(); d++)
                if (u->graden[d] > 0 &&
                    tel(&cel(k, b, s).o.graden, static_cast<int32_t>(d), u->graden[d]) != 0)
                    return -1;
            *wat = "schrijven";
            *naam = BEPERKINGBESTAND;
            if (schrijfbeperkingrij(bbestanden[BRIJEN].f, seconde, p.beperkingen[b], kansen[k],
                                    p.behouden[s], &u->m) < 0)
                return -1;
        }
    return 0;
}

int beperking_sluit(const char **wat, const char **naam) {
    return sluitbestanden(bbestanden, BNAMEN, BRIJENVAN, AANTALBBESTANDEN, wat, naam);
}

void beperking_toon(std::FILE *f) {
    const beperkingsplan &p = beperkingplan;
    constexpr int NAAM = 13, BREEDTE = 13;
    for (int32_t k = 0; k < aantalkansen; k++) {
        std::fprintf(f,
                     "\nBeperkingen bij besmettingskans %d %%: de kans op een grote uitbraak [%%] "
                     "/ de gemiddelde\nuitbraakgrootte [n] per deel behouden contacten, en het "
                     "kritieke deel [%%] [95 %%]:\n%-*s",
                     kansen[k], NAAM, "behouden");
        for (int32_t s = 0; s < p.aantalbehouden; s++)
            std::fprintf(f, "%*d", BREEDTE, p.behouden[s]);
        std::fprintf(f, "   kritiek\n");
        int32_t beste = -1, bestedeel = -1;
        for (int32_t b = 0; b < p.aantal; b++) {
            std::fprintf(f, "%-*s", NAAM, BEPERKINGNAMEN[p.beperkingen[b]]);
            for (int32_t s = 0; s < p.aantalbehouden; s++) {
                cijfers c;
                rekenbeperking(k, b, s, &c);
                char a[32], z[32], vak[80];
                std::snprintf(vak, sizeof vak, "%s/%s", decimaal(a, c.grootkans),
                              decimaal(z, c.besmetgem));
                std::fprintf(f, "%*s", BREEDTE, vak);
            }
            kritiekdeel d;
            rekenkritiekdeel(k, b, &d);
            char a[32], l[32], h[32];
            std::fprintf(f, "   %s", decimaal(a, d.behouden));
            if (!std::isnan(d.laag))
                std::fprintf(f, " [%s-%s]", decimaal(l, d.laag), decimaal(h, d.hoog));
            std::fputc('\n', f);
            int32_t deel = hoogstzeldzaam(k, b);
            if (deel > bestedeel) {
                beste = b;
                bestedeel = deel;
            }
        }
        // The model's walk, at the shares its levels kept, which are its own.
        int32_t wandelingdeel = -1;
        double wandelingbehouden = 0;
        for (int32_t l = 0; p.wandeling && l < telrooster.aantalniveaus; l++) {
            cijfers c;
            reken(&optellingen[k * telrooster.aantalniveaus + l], &c);
            char a[32], z[32], g[32];
            std::fprintf(f, "%s%s %% %s/%s", l == 0 ? "wandeling (bij het deel dat de wandeling "
                                                      "behield):\n  "
                                                    : ", ",
                         decimaal(a, c.behouden), decimaal(z, c.grootkans),
                         decimaal(g, c.besmetgem));
            if (c.grootkans < ZELDZAAM && c.behouden > wandelingbehouden) {
                wandelingdeel = l;
                wandelingbehouden = c.behouden;
            }
        }
        if (p.wandeling)
            std::fputc('\n', f);
        char a[32];
        if (wandelingdeel >= 0 && wandelingbehouden > bestedeel)
            std::fprintf(f,
                         "De wandeling van het model houdt grote uitbraken zeldzaam (onder %.0f "
                         "%%) met de meeste contacten: %s %% behouden.\n",
                         ZELDZAAM, decimaal(a, wandelingbehouden));
        else if (bestedeel >= 0)
            std::fprintf(f,
                         "%s houdt grote uitbraken zeldzaam (onder %.0f %%) met de meeste "
                         "contacten: tot %d %% behouden.\n",
                         BEPERKINGNAMEN[p.beperkingen[beste]], ZELDZAAM, bestedeel);
        else
            std::fprintf(f,
                         "Geen beperking houdt grote uitbraken zeldzaam (onder %.0f %%) bij de "
                         "gevraagde delen.\n",
                         ZELDZAAM);
    }
}

void beperking_toonbestanden(std::FILE *f) {
    static const char *const WAT[AANTALBBESTANDEN] = {
        "Beperkingen per seconde", "Hun graden", "Hun samenvatting", "Hun kritieke delen",
        "Hun verschillen"};
    for (int i = 0; i < AANTALBBESTANDEN; i++)
        std::fprintf(f, "%s opgeslagen in:%*s%s\n", WAT[i],
                     static_cast<int>(std::strlen(WAT[0]) - std::strlen(WAT[i])) + 1, "",
                     BNAMEN[i]);
}

int schrijfbeperkingrij(std::FILE *f, int64_t seconde, int32_t beperking, int32_t kans,
                        int32_t behouden, const meting *m) {
    if (std::fprintf(f, "%lld\t%s\t%d\t%d\t", static_cast<long long>(seconde),
                     BEPERKINGNAMEN[beperking], kans, behouden) < 0)
        return -1;
    return schrijfmeting(f, m);
}

const char *leesbeperkingrij(const char *regel, int64_t *seconde, int32_t *beperking,
                             int32_t *kans, int32_t *behouden, meting *m) {
    const char *p = regel;
    int64_t w[3];
    if (leesbestandsgetal(&p, INT64_MAX, &w[0]) != 1 || *p != '\t')
        return "seconde is geen geheel getal";
    p++;
    size_t lengte = std::strcspn(p, "\t");
    *beperking = beperkingnummer(p, lengte);
    if (*beperking <= WANDELING)
        return "onbekende beperking";
    p += lengte;
    for (int i = 1; i < 3; i++) {
        if (*p != '\t')
            return "geen 4 velden voor contacten_gebouwd";
        p++;
        if (leesbestandsgetal(&p, HOOGSTE, &w[i]) != 1)
            return "kans_p of behouden_p is geen geheel getal van 0 tot en met 100";
    }
    if (*p != '\t')
        return "geen velden na behouden_p";
    p++;
    *seconde = w[0];
    *kans = static_cast<int32_t>(w[1]);
    *behouden = static_cast<int32_t>(w[2]);
    return leesmeting(p, m);
}
