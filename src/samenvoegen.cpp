// samenvoegen.cpp: joining the parts of a series: every part checked whole, then merged by second.
//
// A join reads each part's series file twice. The first pass checks all of every part (its
// record first, for the cut by which its files count large outbreaks, the same in every part;
// then headers, rows, the order of seconds, chances and levels, the distribution's counts),
// counts the distributions, and notes the stretches of consecutive seconds each series file holds
// and where in the file each begins. Only when every part is sound and no second is in two parts
// are the output files opened. The second pass takes the stretches in order of second, whichever
// part holds them, and counts and writes their rows through the series' own functions, in the order
// a series does: so the files and the summary are a series' own, byte for byte. Memory holds
// the stretches and the summary's tables, never the rows. The same two passes, on one folder
// and without writing, are how --controleer reads a series (controle.cpp), and vergelijkdeel
// holds a part's file to what the rows give.
#include "samenvoegen.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "argumenten.hpp"
#include "beperkingreeks.hpp"
#include "herkomst.hpp"
#include "reeksbestand.hpp"
#include "samenvatting.hpp"
#include "voortgang.hpp"

int32_t alleencontrole;

namespace {

constexpr int32_t MAXRIJEN = MAXKANSEN * MAXNIVEAUS; // rows of one second, at most

constexpr int32_t INVOERPERDEEL = 4; // files read per part, the series file first

// A file of a part, read line by line.
struct lezer {
    std::FILE *f;        // the open file; nullptr once closed
    char naam[PATH_MAX]; // MAP/bestand, as messages name it
    int64_t regel;       // the number of the last line read
    int64_t plek;        // the byte offset of the line after it
    char *buf;           // that line, its line end cut off
    size_t ruimte;       // bytes getline reserved for buf
};

// A stretch of consecutive seconds in a part's series file.
struct deelstuk {
    int64_t van;   // its first second
    int64_t tot;   // its last second
    int32_t deel;  // the part, as an index into delen
    int64_t regel; // the line of its first row
    int64_t plek;  // the byte offset of that line
};

// A file the first pass read, so that no output is written over it, and the second pass reads
// the same.
struct invoerbestand {
    dev_t dev;           // the file system it is on
    ino_t ino;           // and its number there
    off_t grootte;       // its size when the first pass opened it
    timespec gewijzigd;  // and when it was last changed
    const char *bestand; // REEKSBESTAND, VERDELINGBESTAND, GENERATIESBESTAND or GRADENBESTAND
    int32_t deel;        // the part it belongs to
};

// What one part's series file adds up to per chance and level, to hold its distribution to.
struct deeltotaal {
    int64_t besmetsom;     // the rows' besmet_som added up
    int64_t groot;         // their groot_n
    int64_t grootsom;      // their groot_som
    int64_t over;          // their contacten_over
    int64_t graadkwadraat; // their graad_kwadraat_som
    int64_t eerstebesmet;  // their eerste_besmet
    int64_t generatie1;    // their generatie1_som
    int64_t generatie2;    // their generatie2_som
};

char **delen;                    // the parts' folders, as given
rooster deelrooster;             // the grid of the first part, which every part must have
int32_t kansplek[HOOGSTE + 1];   // the index of each chance in deelrooster, -1 where absent
int32_t niveauplek[HOOGSTE + 1]; // the same for each level
deelstuk *deelstukken; // the stretches of all parts; sorted by second after the first pass
int64_t aantaldeelstukken;
int64_t ruimtedeelstukken;
invoerbestand *invoer; // the files read, INVOERPERDEEL per part
int32_t aantalinvoer;
deeltotaal totalen[MAXRIJEN];  // of the part being read, at index k * aantalniveaus + l
char grensdeel[PATH_MAX + 64]; // the record (or the part without one) that gave the cut
std::string netwerkdeel;        // the fingerprint of the first part's network of one's own
int32_t oudegeneratiesdeel;     // the first part's bevolking::oudegeneraties

// Reports a part that is refused, as printf does, with the usage, and exits.
[[noreturn]] __attribute__((format(printf, 1, 2))) void weiger(const char *formaat, ...) {
    char melding[2 * PATH_MAX + 512]; // room for two paths and what is wrong with them
    std::va_list ap;
    va_start(ap, formaat);
    std::vsnprintf(melding, sizeof melding, formaat, ap);
    va_end(ap);
    if (!alleencontrole)
        verkeerd(melding);
    // A damaged file is no mistake in the command line: one line, without the usage.
    std::fprintf(stderr, "brasmolint-reeks: %s\n", melding);
    std::exit(UIT_GEBRUIK);
}

// Refuses line regel of file naam for the reason given, as printf does.
[[noreturn]] __attribute__((format(printf, 3, 4))) void weigerregel(const char *naam, int64_t regel,
                                                                    const char *formaat, ...) {
    char reden[PATH_MAX + 512];
    std::va_list ap;
    va_start(ap, formaat);
    std::vsnprintf(reden, sizeof reden, formaat, ap);
    va_end(ap);
    weiger("%s, regel %lld: %s", naam, static_cast<long long>(regel), reden);
}

// Ends the join over file naam, which could not be opened or read, with errno's reason: a
// lack of descriptors or memory, or a failing disk, is no fault of the part and ends it with
// status 1; anything else refuses the part.
[[noreturn]] void onleesbaar(const char *naam) {
    if (errno == EMFILE || errno == ENFILE || errno == ENOMEM || errno == ENOBUFS || errno == EIO)
        reeksfout("lezen", naam);
    weiger("kan %s niet lezen: %s", naam, std::strerror(errno));
}

// Opens file naam of a part for reading and gives its stat in st (bestand_openlezen): refuses
// anything but a regular file, whose end a reader can come to, a folder as one that cannot be
// read.
std::FILE *openlezen(const char *naam, struct stat *st) {
    int fd = bestand_openlezen(naam, st);
    // (An open that failed itself, with EINVAL, leaves st empty.)
    if (fd < 0 && errno == EFTYPE_GEENBESTAND && st->st_mode != 0)
        weiger("%s is geen gewoon bestand maar %s", naam, bestand_soort(st));
    std::FILE *f = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (f == nullptr) {
        int reden = errno;
        if (fd >= 0)
            close(fd);
        errno = reden;
        onleesbaar(naam);
    }
    return f;
}

// Puts MAP/bestand in pad (PATH_MAX bytes); refuses a path that does not fit.
void maakpad(char *pad, const char *map, const char *bestand) {
    size_t n = std::strlen(map);
    if (std::snprintf(pad, PATH_MAX, "%s%s%s", map, n > 0 && map[n - 1] == '/' ? "" : "/",
                      bestand) >= PATH_MAX)
        weiger("%s: het pad naar %s is te lang", map, bestand);
}

// Opens file bestand of part d as l and notes it among the files read; refuses one that
// cannot be opened, and a folder given twice.
void open(lezer *l, int32_t d, const char *bestand) {
    *l = lezer{};
    maakpad(l->naam, delen[d], bestand);
    struct stat st;
    l->f = openlezen(l->naam, &st);
    for (int32_t i = 0; i < aantalinvoer; i++)
        if (invoer[i].dev == st.st_dev && invoer[i].ino == st.st_ino) {
            char ander[PATH_MAX];
            maakpad(ander, delen[invoer[i].deel], invoer[i].bestand);
            weiger("%s is hetzelfde bestand als %s: die map staat twee keer bij de delen", l->naam,
                   ander);
        }
    invoer[aantalinvoer++] =
        invoerbestand{st.st_dev, st.st_ino, st.st_size, st.st_mtim, bestand, d};
}

// Closes l and frees its line.
void sluit(lezer *l) {
    std::fclose(l->f);
    std::free(l->buf);
    *l = lezer{};
}

// Reads the next line of l into l->buf without its line end. Returns false at the end of the
// file. Refuses a line that is not a whole LF-ended line of text: a file cut off in the middle
// of a line, CR LF line ends, a NUL byte.
bool leesregel(lezer *l) {
    errno = 0;
    ssize_t n = getline(&l->buf, &l->ruimte, l->f);
    if (n < 0) {
        if (std::ferror(l->f) || errno != 0)
            onleesbaar(l->naam);
        return false;
    }
    l->regel++;
    l->plek += n;
    if (l->buf[n - 1] != '\n')
        weigerregel(l->naam, l->regel,
                    "de regel houdt op zonder regeleinde (is het bestand afgebroken?)");
    if (n >= 2 && l->buf[n - 2] == '\r')
        weigerregel(l->naam, l->regel,
                    "de regel eindigt op CR LF, een Windows-regeleinde; alleen LF hoort");
    if (std::strlen(l->buf) != static_cast<size_t>(n))
        weigerregel(l->naam, l->regel, "de regel bevat een NUL-teken");
    l->buf[n - 1] = '\0';
    return true;
}

// Reads l's header, which must be kop (with its line end) exactly.
void leeskop(lezer *l, const char *kop, const char *bestand) {
    if (!leesregel(l))
        weiger("%s is leeg", l->naam);
    size_t n = std::strlen(kop) - 1;
    bool goed = std::strncmp(l->buf, kop, n) == 0 && l->buf[n] == '\0';
    if (!goed && kop == REEKSKOP) {
        // Versions before the triangles wrote the series file without their column.
        const size_t zonder = n - std::strlen("\tdriehoeken");
        goed = std::strncmp(l->buf, kop, zonder) == 0 && l->buf[zonder] == '\0';
    }
    if (!goed)
        weigerregel(l->naam, l->regel, "de kopregel is niet die van een %s", bestand);
}

// The values of lijst, separated by commas, in buf (ruimte bytes).
const char *lijst(char *buf, size_t ruimte, const int32_t *waarden, int32_t n) {
    size_t k = 0;
    buf[0] = '\0';
    for (int32_t i = 0; i < n && k < ruimte; i++)
        k += static_cast<size_t>(
            std::snprintf(buf + k, ruimte - k, i == 0 ? "%d" : ",%d", waarden[i]));
    return buf;
}

// Notes the second of the row at line l->regel, which begins at byte plek, in part d's
// stretches: the last one goes on, or a new one starts.
void noteerseconde(const lezer *l, int32_t d, int64_t seconde, int64_t plek) {
    if (aantaldeelstukken > 0) {
        deelstuk &laatste = deelstukken[aantaldeelstukken - 1];
        if (laatste.deel == d && seconde == laatste.tot + 1) {
            laatste.tot = seconde;
            return;
        }
    }
    if (aantaldeelstukken == ruimtedeelstukken) {
        int64_t ruimte = ruimtedeelstukken == 0 ? 16 : 2 * ruimtedeelstukken;
        void *nieuw = std::realloc(deelstukken, sizeof *deelstukken * static_cast<size_t>(ruimte));
        if (nieuw == nullptr) {
            errno = ENOMEM;
            reeksfout("reserveren", "het geheugen voor de seconden van de delen");
        }
        deelstukken = static_cast<deelstuk *>(nieuw);
        ruimtedeelstukken = ruimte;
    }
    deelstukken[aantaldeelstukken++] = deelstuk{seconde, seconde, d, l->regel, plek};
}

// Learns the grid r from row p of the first second, of chance kans and level niveau: the
// levels of the first chance in the order they come, then each next chance, which must be
// higher than the one before. A row the grid learned so far accounts for is left to the
// check every row gets.
void leer(const lezer *l, rooster *r, int64_t seconde, int32_t p, int32_t kans, int32_t niveau) {
    int32_t &kansen = r->aantalkansen, &niveaus = r->aantalniveaus;
    if (p < kansen * niveaus)
        return;
    if (kansen == 0) {
        r->kansen[kansen++] = kans;
        r->niveaus[niveaus++] = niveau;
    } else if (kansen == 1 && kans == r->kansen[0]) {
        for (int32_t i = 0; i < niveaus; i++)
            if (r->niveaus[i] == niveau)
                weigerregel(l->naam, l->regel,
                            "niveau %d staat twee keer bij seconde %lld, kans %d %%", niveau,
                            static_cast<long long>(seconde), kans);
        r->niveaus[niveaus++] = niveau;
    } else if (kans > r->kansen[kansen - 1]) {
        r->kansen[kansen++] = kans;
    } else if (kans == r->kansen[kansen - 1]) {
        weigerregel(l->naam, l->regel,
                    "kans %d %% heeft in seconde %lld meer niveaus dan kans %d %%", kans,
                    static_cast<long long>(seconde), r->kansen[0]);
    } else {
        weigerregel(l->naam, l->regel, "kans %d %% na kans %d %%: de kansen lopen niet op", kans,
                    r->kansen[kansen - 1]);
    }
    assert(kansen <= MAXKANSEN && niveaus <= MAXNIVEAUS);
}

// Reads and checks part d's series file: every row, the seconds ascending, each second with a
// row for every chance and level of the grid in its order, the grid learned in r from the first
// second. Notes the file's stretches and its sums per chance and level in totalen. Returns the
// number of seconds.
int64_t leesreeks(int32_t d, rooster *r) {
    lezer l;
    open(&l, d, REEKSBESTAND);
    leeskop(&l, REEKSKOP, REEKSBESTAND);
    *r = rooster{};
    std::memset(totalen, 0, sizeof totalen);
    int64_t seconden = 0, seconde = 0;
    int32_t p = 0; // the index of the row in its second
    for (;;) {
        int64_t plek = l.plek, s = 0;
        int32_t kans = 0, niveau = 0;
        meting m;
        bool rij = leesregel(&l);
        if (rij) {
            const char *reden = leesrij(l.buf, &s, &kans, &niveau, &m);
            if (reden != nullptr)
                weigerregel(l.naam, l.regel, "%s", reden);
        }
        const int32_t rijen = r->aantalkansen * r->aantalniveaus;
        if (seconden > 0 && (!rij || s != seconde) && p < rijen)
            weigerregel(l.naam, l.regel,
                        "de rijen van seconde %lld houden op voor kans %d %%, niveau %d",
                        static_cast<long long>(seconde), r->kansen[p / r->aantalniveaus],
                        r->niveaus[p % r->aantalniveaus]);
        if (!rij)
            break;
        if (seconden == 0 || s != seconde) {
            if (seconden > 0 && s < seconde)
                weigerregel(l.naam, l.regel,
                            "seconde %lld na seconde %lld: de seconden lopen niet op",
                            static_cast<long long>(s), static_cast<long long>(seconde));
            noteerseconde(&l, d, s, plek);
            seconde = s;
            seconden++;
            p = 0;
        }
        if (seconden == 1)
            leer(&l, r, seconde, p, kans, niveau);
        if (p == r->aantalkansen * r->aantalniveaus)
            weigerregel(l.naam, l.regel,
                        "seconde %lld heeft meer rijen dan een per kans en niveau (%d kansen, %d "
                        "niveaus)",
                        static_cast<long long>(seconde), r->aantalkansen, r->aantalniveaus);
        int32_t k = p / r->aantalniveaus, n = p % r->aantalniveaus;
        if (kans != r->kansen[k] || niveau != r->niveaus[n])
            weigerregel(l.naam, l.regel,
                        "seconde %lld heeft kans %d %%, niveau %d waar kans %d %%, niveau %d hoort",
                        static_cast<long long>(seconde), kans, niveau, r->kansen[k], r->niveaus[n]);
        totalen[p].besmetsom += m.besmetsom;
        totalen[p].groot += m.groot;
        totalen[p].grootsom += m.grootsom;
        totalen[p].over += m.over;
        totalen[p].graadkwadraat += m.graadkwadraat;
        totalen[p].eerstebesmet += m.eerstebesmet;
        totalen[p].generatie1 += m.generatie1;
        totalen[p].generatie2 += m.generatie2;
        p++;
    }
    if (seconden == 0)
        weiger("%s heeft geen rijen onder de kopregel", l.naam);
    sluit(&l);
    return seconden;
}

// Whether grids a and b have the same chances and the same levels in the same order.
bool zelfderooster(const rooster *a, const rooster *b) {
    return a->aantalkansen == b->aantalkansen && a->aantalniveaus == b->aantalniveaus &&
           std::equal(a->kansen, a->kansen + a->aantalkansen, b->kansen) &&
           std::equal(a->niveaus, a->niveaus + a->aantalniveaus, b->niveaus);
}

// Sets up the counting for the grid of the first part, and the indices of its values.
void beginrooster(const rooster *r) {
    deelrooster = *r;
    if (begintelling(&deelrooster) != 0)
        reeksfout("reserveren", "het geheugen voor de samenvatting");
    std::fill(kansplek, kansplek + HOOGSTE + 1, -1);
    std::fill(niveauplek, niveauplek + HOOGSTE + 1, -1);
    for (int32_t k = 0; k < r->aantalkansen; k++)
        kansplek[r->kansen[k]] = k;
    for (int32_t l = 0; l < r->aantalniveaus; l++)
        niveauplek[r->niveaus[l]] = l;
}

// Refuses part d when its grid r is not that of the first part.
void vergelijkrooster(int32_t d, const rooster *r) {
    if (zelfderooster(r, &deelrooster))
        return;
    char naam[PATH_MAX], eerste[PATH_MAX], a[2][512], b[2][512];
    maakpad(naam, delen[d], REEKSBESTAND);
    maakpad(eerste, delen[0], REEKSBESTAND);
    weigerregel(naam, 2, "kansen %s en niveaus %s, waar %s kansen %s en niveaus %s heeft",
                lijst(a[0], sizeof a[0], r->kansen, r->aantalkansen),
                lijst(a[1], sizeof a[1], r->niveaus, r->aantalniveaus), eerste,
                lijst(b[0], sizeof b[0], deelrooster.kansen, deelrooster.aantalkansen),
                lijst(b[1], sizeof b[1], deelrooster.niveaus, deelrooster.aantalniveaus));
}

// What a block of a distribution file, the rows of one chance and level, holds so far.
struct blok {
    int64_t aantal;   // first cases
    int64_t som;      // their outbreak sizes added up
    int64_t groot;    // those whose outbreak was large
    int64_t grootsom; // the sizes of those added up
};

// Refuses the counts of block p (chance index p / aantalniveaus, level index p % aantalniveaus)
// of a part of `seconden` seconds, which add up to hoeveel, at line regel of l.
[[noreturn]] void teltniet(const lezer *l, int64_t regel, int32_t p, int64_t seconden,
                           const char *hoeveel) {
    weigerregel(l->naam, regel,
                "de aantallen van kans %d %%, niveau %d tellen op tot %s (%d eerste gevallen in "
                "elk van de %lld runs)",
                deelrooster.kansen[p / deelrooster.aantalniveaus],
                deelrooster.niveaus[p % deelrooster.aantalniveaus], hoeveel, reeksgevallen,
                static_cast<long long>(seconden));
}

// Checks block p of part d's distribution, which ends at line regel of l: the series' first
// cases per second, and the sizes the rows of part d's series file add up to.
void sluitblok(const lezer *l, int64_t regel, int32_t d, int32_t p, int64_t seconden,
               const blok *b) {
    if (b->aantal != reeksgevallen * seconden) {
        char hoeveel[64];
        std::snprintf(hoeveel, sizeof hoeveel, "%lld in plaats van %lld",
                      static_cast<long long>(b->aantal),
                      static_cast<long long>(reeksgevallen * seconden));
        teltniet(l, regel, p, seconden, hoeveel);
    }
    const deeltotaal &t = totalen[p];
    if (b->som != t.besmetsom || b->groot != t.groot || b->grootsom != t.grootsom) {
        char reeks[PATH_MAX];
        maakpad(reeks, delen[d], REEKSBESTAND);
        weigerregel(l->naam, regel,
                    "de uitbraakgrootten van kans %d %%, niveau %d passen niet bij besmet_som, "
                    "groot_n en groot_som in %s",
                    deelrooster.kansen[p / deelrooster.aantalniveaus],
                    deelrooster.niveaus[p % deelrooster.aantalniveaus], reeks);
    }
}

// Reads and checks part d's distribution file and counts it: rows in order of chance, level
// and size, each block of a chance and level holding 5000 first cases per second of the part's
// series file and agreeing with its sums in totalen.
void leesverdeling(int32_t d, int64_t seconden) {
    lezer l;
    open(&l, d, VERDELINGBESTAND);
    leeskop(&l, VERDELINGKOP, VERDELINGBESTAND);
    const int32_t blokken = deelrooster.aantalkansen * deelrooster.aantalniveaus;
    int32_t p = 0;       // the block being read
    int32_t vorige = -1; // the size of its last row; -1 before its first
    blok b{};
    for (;;) {
        int32_t kans = 0, niveau = 0, grootte = 0, hier = blokken; // hier: this row's block
        int64_t aantal = 0;
        bool rij = leesregel(&l);
        if (rij) {
            const char *reden = leesverdelingrij(l.buf, &kans, &niveau, &grootte, &aantal);
            if (reden != nullptr)
                weigerregel(l.naam, l.regel, "%s", reden);
            if (kansplek[kans] < 0 || niveauplek[niveau] < 0) {
                char reeks[PATH_MAX];
                maakpad(reeks, delen[d], REEKSBESTAND);
                weigerregel(l.naam, l.regel, "kans %d %%, niveau %d staat niet in %s", kans, niveau,
                            reeks);
            }
            hier = kansplek[kans] * deelrooster.aantalniveaus + niveauplek[niveau];
            if (hier == p && grootte == vorige)
                weigerregel(l.naam, l.regel, "grootte %d staat twee keer bij kans %d %%, niveau %d",
                            grootte, kans, niveau);
            if (hier < p || (hier == p && grootte < vorige))
                weigerregel(l.naam, l.regel,
                            "de rijen staan niet op volgorde van kans, niveau en grootte");
        }
        // The blocks before this row's are done; one without rows ends where the one before did.
        for (; p < hier; p++, vorige = -1, b = blok{})
            sluitblok(&l, rij ? l.regel - 1 : l.regel, d, p, seconden, &b);
        if (!rij)
            break;
        // Checked before it is added, so that no count, however large, overflows the sum.
        if (aantal > reeksgevallen * seconden - b.aantal) {
            char hoeveel[64];
            std::snprintf(hoeveel, sizeof hoeveel, "meer dan %lld",
                          static_cast<long long>(reeksgevallen * seconden));
            teltniet(&l, l.regel, p, seconden, hoeveel);
        }
        b.aantal += aantal;
        b.som += grootte * aantal;
        if (grootte >= grootgrens) {
            b.groot += aantal;
            b.grootsom += grootte * aantal;
        }
        vorige = grootte;
        if (telverdeling(p / deelrooster.aantalniveaus, p % deelrooster.aantalniveaus, grootte,
                         aantal) != 0)
            reeksfout("reserveren", "het geheugen voor de samenvatting");
    }
    sluit(&l);
}

// The index of the block of chance kans and level niveau in the grid, or refuses line l->regel
// of part d's file when the part's series file has no such row.
int32_t blokvan(const lezer *l, int32_t d, int32_t kans, int32_t niveau) {
    if (kansplek[kans] < 0 || niveauplek[niveau] < 0) {
        char reeks[PATH_MAX];
        maakpad(reeks, delen[d], REEKSBESTAND);
        weigerregel(l->naam, l->regel, "kans %d %%, niveau %d staat niet in %s", kans, niveau,
                    reeks);
    }
    return kansplek[kans] * deelrooster.aantalniveaus + niveauplek[niveau];
}

// Refuses line regel of l, the end of block p, which does not agree with part d's series file
// for the reason given.
[[noreturn]] void pastniet(const lezer *l, int64_t regel, int32_t d, int32_t p, const char *wat) {
    char reeks[PATH_MAX];
    maakpad(reeks, delen[d], REEKSBESTAND);
    weigerregel(l->naam, regel, "%s van kans %d %%, niveau %d passen niet bij %s", wat,
                deelrooster.kansen[p / deelrooster.aantalniveaus],
                deelrooster.niveaus[p % deelrooster.aantalniveaus], reeks);
}

// Reads and checks part d's file of generations and counts it: per chance and level, in their
// order, the generations from 0 on one by one, which agree with the part's series file in
// totalen: generation 0 holds the infected first cases and the large outbreaks' first cases,
// generations 1 and 2 their columns, all generations besmet_som and groot_som.
void leesgeneraties(int32_t d) {
    lezer l;
    open(&l, d, GENERATIESBESTAND);
    leeskop(&l, GENERATIESKOP, GENERATIESBESTAND);
    const int32_t blokken = deelrooster.aantalkansen * deelrooster.aantalniveaus;
    int32_t p = -1;          // the block being read
    int32_t volgende = 0;    // the generation its next row must have
    int64_t som[5] = {};     // its generations 0, 1 and 2, all, the large outbreaks'
    int64_t grooteerste = 0; // its large outbreaks' generation 0
    for (;;) {
        int32_t kans = 0, niveau = 0, generatie = 0, hier = blokken;
        int64_t besmet = 0, groot = 0;
        bool rij = leesregel(&l);
        if (rij) {
            const char *reden =
                leesgeneratierij(l.buf, &kans, &niveau, &generatie, &besmet, &groot);
            if (reden != nullptr)
                weigerregel(l.naam, l.regel, "%s", reden);
            hier = blokvan(&l, d, kans, niveau);
            if (hier < p || (hier == p && generatie != volgende) || (hier != p && generatie != 0))
                weigerregel(l.naam, l.regel,
                            "de rijen staan niet op volgorde van kans, niveau en "
                            "generatie, elke generatie vanaf 0");
            if (hier > p + 1)
                weigerregel(l.naam, l.regel, "kans %d %%, niveau %d heeft geen generaties",
                            deelrooster.kansen[(p + 1) / deelrooster.aantalniveaus],
                            deelrooster.niveaus[(p + 1) % deelrooster.aantalniveaus]);
            if (generatie > 0 && besmet == 0)
                weigerregel(l.naam, l.regel, "generatie %d besmette niemand", generatie);
        }
        if (p >= 0 && hier != p) {
            const deeltotaal &t = totalen[p];
            if (som[0] != t.eerstebesmet || som[1] != t.generatie1 || som[2] != t.generatie2 ||
                som[3] != t.besmetsom || som[4] != t.grootsom || grooteerste != t.groot)
                pastniet(&l, rij ? l.regel - 1 : l.regel, d, p,
                         "de generaties 0, 1, 2 en hun sommen");
        }
        if (!rij)
            break;
        if (hier != p) {
            p = hier;
            volgende = 0;
            std::fill(som, som + 5, 0);
            grooteerste = 0;
        }
        // Checked before it is added, so that no count, however large, overflows the sums.
        if (besmet > totalen[p].besmetsom - som[3])
            pastniet(&l, l.regel, d, p, "de generaties");
        if (generatie < 3)
            som[generatie] += besmet;
        if (generatie == 0)
            grooteerste = groot;
        som[3] += besmet;
        som[4] += groot;
        volgende++;
        if (telgeneratie(p / deelrooster.aantalniveaus, p % deelrooster.aantalniveaus, generatie,
                         besmet, groot) != 0)
            reeksfout("reserveren", "het geheugen voor de samenvatting");
    }
    if (p < blokken - 1)
        weigerregel(l.naam, l.regel, "kans %d %%, niveau %d heeft geen generaties",
                    deelrooster.kansen[(p + 1) / deelrooster.aantalniveaus],
                    deelrooster.niveaus[(p + 1) % deelrooster.aantalniveaus]);
    sluit(&l);
}

// Reads and checks part d's file of contact counts and counts it: rows in order of chance,
// level and count, each block of a chance and level holding 5000 persons per second, twice the
// part's contacten_over in contacts and its graad_kwadraat_som in squares.
void leesgraden(int32_t d, int64_t seconden) {
    lezer l;
    open(&l, d, GRADENBESTAND);
    leeskop(&l, GRADENKOP, GRADENBESTAND);
    const int32_t blokken = deelrooster.aantalkansen * deelrooster.aantalniveaus;
    int32_t p = 0;       // the block being read
    int32_t vorige = -1; // the count of its last row; -1 before its first
    int64_t personen = 0, contacten = 0, kwadraten = 0;
    for (;;) {
        int32_t kans = 0, niveau = 0, graad = 0, hier = blokken;
        int64_t aantal = 0;
        bool rij = leesregel(&l);
        if (rij) {
            const char *reden = leesgraadrij(l.buf, &kans, &niveau, &graad, &aantal);
            if (reden != nullptr)
                weigerregel(l.naam, l.regel, "%s", reden);
            hier = blokvan(&l, d, kans, niveau);
            if (hier < p || (hier == p && graad <= vorige))
                weigerregel(l.naam, l.regel,
                            "de rijen staan niet op volgorde van kans, niveau en graad");
        }
        for (; p < hier; p++, vorige = -1, personen = contacten = kwadraten = 0) {
            const deeltotaal &t = totalen[p];
            if (personen != reekspersonen * seconden || contacten != 2 * t.over ||
                kwadraten != t.graadkwadraat)
                pastniet(&l, rij ? l.regel - 1 : l.regel, d, p,
                         "de personen, contacten en kwadraten");
        }
        if (!rij)
            break;
        // Checked before it is added, so that no count, however large, overflows the sums.
        if (aantal > reekspersonen * seconden - personen)
            pastniet(&l, l.regel, d, p, "de personen");
        personen += aantal;
        contacten += graad * aantal;
        kwadraten += graad * graad * aantal;
        vorige = graad;
        if (telgraad(p / deelrooster.aantalniveaus, p % deelrooster.aantalniveaus, graad, aantal) !=
            0)
            reeksfout("reserveren", "het geheugen voor de samenvatting");
    }
    sluit(&l);
}

// Refuses a second that is in two parts. The stretches are sorted by second; those of one part
// never overlap.
void controleerdubbel() {
    const int64_t rijen = deelrooster.aantalkansen * deelrooster.aantalniveaus;
    for (int64_t i = 1; i < aantaldeelstukken; i++) {
        const deelstuk &a = deelstukken[i - 1], &b = deelstukken[i];
        if (b.van > a.tot)
            continue;
        char naam[PATH_MAX], ander[PATH_MAX];
        maakpad(naam, delen[b.deel], REEKSBESTAND);
        maakpad(ander, delen[a.deel], REEKSBESTAND);
        weigerregel(naam, b.regel, "seconde %lld staat ook in %s, regel %lld",
                    static_cast<long long>(b.van), ander,
                    static_cast<long long>(a.regel + (b.van - a.van) * rijen));
    }
}

// Refuses a join that would write an output over a part's file before it is done with it: the
// current folder among the parts is fine, for bestand puts a new file in the old one's place,
// but not an output it writes in place (a link to a part's file, or a file of a folder that
// takes no new file), which would be emptied before its rows are read.
void bewaakdelen() {
    const int32_t uit = aantaluitvoer(deelrooster.aantalkansen);
    const bool nieuw = access(".", W_OK) == 0 || (errno != EACCES && errno != EPERM);
    for (int32_t i = 0; i < uit; i++) {
        struct stat st, zelf;
        if (stat(UITNAMEN[i], &st) != 0)
            continue;
        if (nieuw && lstat(UITNAMEN[i], &zelf) == 0 && S_ISREG(zelf.st_mode) && zelf.st_nlink == 1)
            continue;
        for (int32_t j = 0; j < aantalinvoer; j++)
            if (invoer[j].dev == st.st_dev && invoer[j].ino == st.st_ino) {
                char deel[PATH_MAX];
                maakpad(deel, delen[invoer[j].deel], invoer[j].bestand);
                weiger("%s in deze map is hetzelfde bestand als %s en zou overschreven worden "
                       "voordat het gelezen is",
                       UITNAMEN[i], deel);
            }
    }
}

// The number of tab-separated fields in the n bytes at regel.
int32_t velden(const char *regel, size_t n) {
    return 1 + static_cast<int32_t>(std::count(regel, regel + n, '\t'));
}

// Refuses line l->buf, which is not the line verwacht (n bytes, no line end) that the series
// file gives: names the first column in which they differ, by the header kop.
[[noreturn]] void verschil(const lezer *l, const char *kop, const char *verwacht, size_t n) {
    const char *a = l->buf, *b = verwacht, *k = kop;
    int32_t va = velden(a, std::strlen(a)), vb = velden(b, n);
    if (va != vb)
        weigerregel(l->naam, l->regel, "de rij heeft %d kolommen, waar %s er %d geeft", va,
                    REEKSBESTAND, vb);
    for (int32_t i = 0; i < vb; i++) {
        size_t la = std::strcspn(a, "\t"), lb = std::strcspn(b, "\t\n"),
               lk = std::strcspn(k, "\t\n");
        if (la != lb || std::strncmp(a, b, la) != 0)
            weigerregel(l->naam, l->regel, "%.*s is %.*s, waar %s %.*s geeft", static_cast<int>(lk),
                        k, static_cast<int>(la), a, REEKSBESTAND, static_cast<int>(lb), b);
        a += la + 1;
        b += lb + 1;
        k += lk + 1;
    }
    assert(!"verschil: the lines are the same");
    std::abort();
}

// How a message names the network of fingerprint afdruk.
std::string netwerknaam(const std::string &afdruk) {
    return afdruk.empty() ? "het netwerk van het model" : "het netwerk " + afdruk;
}

// Reads the record of part d before its files, for the cut by which they count large outbreaks
// and the population they are of: the first part's become grootgrens and the series' population,
// by which every part is read, and a part of another cut or population is refused, naming both.
void leesgrens(int32_t d) {
    char melding[2 * PATH_MAX + 512], naam[PATH_MAX + 64];
    int32_t grens = 0;
    bevolking wie;
    int r = herkomst_leesdeel(delen[d], &grens, &wie, melding, sizeof melding);
    int reden = errno;
    if (r == 1)
        std::snprintf(naam, sizeof naam, "%s, zonder %s,", delen[d], HERKOMSTBESTAND);
    else
        maakpad(naam, delen[d], HERKOMSTBESTAND);
    if (r < 0 && reden != 0) {
        errno = reden;
        onleesbaar(naam);
    }
    if (r < 0)
        weiger("%s", melding);
    if (d == 0) {
        grootgrens = grens;
        reekspersonen = wie.personen;
        reeksgevallen = wie.gevallen;
        reeksgraad = wie.netwerk.empty() ? MAXCONTACTEN : wie.personen - 1;
        netwerkdeel = wie.netwerk;
        reeksherschik = wie.herschik;
        reeksoverdracht = wie.percontact ? overdracht::contact : overdracht::persoon;
        oudegeneratiesdeel = wie.oudegeneraties;
        std::snprintf(grensdeel, sizeof grensdeel, "%s", naam);
    } else if (grens != grootgrens) {
        weiger("%s heeft grens %d, waar %s grens %d heeft: hun grote uitbraken zijn niet "
               "dezelfde",
               naam, grens, grensdeel, grootgrens);
    } else if (wie.personen != reekspersonen || wie.gevallen != reeksgevallen ||
               wie.netwerk != netwerkdeel) {
        weiger("%s is van %d personen met %d eerste gevallen op %s, waar %s van %d personen met "
               "%d eerste gevallen op %s is: hun runs zijn niet van hetzelfde netwerk",
               naam, wie.personen, wie.gevallen, netwerknaam(wie.netwerk).c_str(), grensdeel,
               reekspersonen, reeksgevallen, netwerknaam(netwerkdeel).c_str());
    } else if (wie.herschik != reeksherschik) {
        weiger("%s is %sherschikt, waar %s %sherschikt is: hun runs zijn niet van hetzelfde "
               "netwerk",
               naam, wie.herschik ? "" : "niet ", grensdeel, reeksherschik ? "" : "niet ");
    } else if (wie.percontact != (reeksoverdracht == overdracht::contact)) {
        weiger("%s geeft besmetting door per %s, waar %s dat per %s doet: hun uitbraken zijn niet "
               "dezelfde",
               naam, wie.percontact ? "contact" : "persoon", grensdeel,
               reeksoverdracht == overdracht::contact ? "contact" : "persoon");
    } else if (wie.oudegeneraties != oudegeneratiesdeel) {
        weiger("%s is van een versie die per contact de generaties telde langs alle contacten "
               "tussen besmetten, ook die welke niets doorgaven, waar %s ze telt naar wie wie "
               "besmette: de R-kolommen van het oude deel zijn niet die van de overdrachten",
               wie.oudegeneraties ? naam : grensdeel, wie.oudegeneraties ? grensdeel : naam);
    }
    // A version before rewired the levels alone; a check holds such a folder to itself.
    char rijen[PATH_MAX];
    struct stat st;
    maakpad(rijen, delen[d], BEPERKINGBESTAND);
    if (!alleencontrole && wie.herschik && !wie.herschikbeperkingen && lstat(rijen, &st) == 0)
        weiger("%s is herschikt door een versie die de rijen van %s niet herschikte: ze zijn niet "
               "die van deze versie; voeg het deel samen met de versie waarmee het gemaakt is, of "
               "maak het opnieuw",
               naam, rijen);
}

// Holds the record of part d, read by leesgrens, to the part's stretches, which begin at
// deelstukken[eerste], and to its grid r, and refuses a part whose record does not go with its
// series file or with the parts before it.
void leesherkomst(int64_t eerste, const rooster *r) {
    for (int64_t i = eerste; i < aantaldeelstukken; i++)
        if (herkomst_stuk(deelstukken[i].van, deelstukken[i].tot) != 0)
            reeksfout("reserveren", "het geheugen voor de herkomst");
    char melding[2 * PATH_MAX + 1024];
    if (herkomst_deel(r, melding, sizeof melding) == 0)
        return;
    if (errno == ENOMEM)
        reeksfout("reserveren", "het geheugen voor de herkomst");
    weiger("%s", melding);
}

// Refuses part d while a progress file with runs stands beside its files: a series is running
// there or was interrupted, perhaps between putting its files in place and writing their record,
// and the files are not, or not yet, those of its runs.
void bewaakvoortgang(int32_t d) {
    char pad[PATH_MAX];
    struct stat st;
    int runs = voortgang_heeftruns(delen[d], pad, &st);
    if (runs < 0 && errno == EFTYPE_GEENBESTAND && st.st_mode != 0)
        weiger("%s is geen gewoon bestand maar %s", pad, bestand_soort(&st));
    if (runs < 0)
        onleesbaar(pad);
    if (runs > 0)
        weiger("%s houdt de runs van een onderbroken of lopende reeks, niet die van de bestanden "
               "ernaast: zet die reeks voort met --hervat, of verwijder het",
               pad);
}

// The join's first pass over the strategies' files of the parts, after leesdelen: each part's
// read whole for its own stretches of seconds. Returns whether the parts have them.
int32_t leesbeperkingdelen(int32_t aantal) {
    int32_t met = 0;
    std::vector<stuk> eigen;
    for (int32_t d = 0; d < aantal; d++) {
        eigen.clear();
        for (int64_t i = 0; i < aantaldeelstukken; i++)
            if (deelstukken[i].deel == d)
                eigen.push_back(stuk{deelstukken[i].van, deelstukken[i].tot});
        met = beperking_leesdeel(d, delen[d], eigen.data(), static_cast<int64_t>(eigen.size()));
    }
    return met;
}

} // namespace

void leesdelen(char **mappen, int32_t aantal) {
    delen = mappen;
    for (int32_t d = 0; d < aantal; d++)
        if (mappen[d][0] == '\0')
            weiger("--voeg-samen: MAP %d is een lege naam", d + 1);
    invoer = static_cast<invoerbestand *>(
        std::malloc(sizeof *invoer * INVOERPERDEEL * static_cast<size_t>(aantal)));
    if (invoer == nullptr) {
        errno = ENOMEM;
        reeksfout("reserveren", "het geheugen voor de delen");
    }
    for (int32_t d = 0; d < aantal; d++) {
        rooster r;
        int64_t stukken = aantaldeelstukken;
        bewaakvoortgang(d);
        leesgrens(d);
        int64_t seconden = leesreeks(d, &r);
        if (d == 0)
            beginrooster(&r);
        else
            vergelijkrooster(d, &r);
        leesverdeling(d, seconden);
        leesgeneraties(d);
        leesgraden(d, seconden);
        leesherkomst(stukken, &r);
    }
    herkomst_rooster(&deelrooster);
    std::sort(deelstukken, deelstukken + aantaldeelstukken,
              [](const deelstuk &a, const deelstuk &b) {
                  return a.van != b.van ? a.van < b.van : a.deel < b.deel;
              });
    controleerdubbel();
}

void teldelen(std::FILE *uit) {
    const rooster &r = deelrooster;
    lezer l{};
    int32_t open = -1; // the part whose series file l holds
    for (int64_t i = 0; i < aantaldeelstukken; i++) {
        const deelstuk &st = deelstukken[i];
        if (st.deel != open) {
            if (open >= 0)
                sluit(&l);
            open = st.deel;
            maakpad(l.naam, delen[open], REEKSBESTAND);
            // The file the first pass read as it was then, or it has been replaced, or written
            // in place, since: its rows were checked no more.
            const invoerbestand &eerder = invoer[INVOERPERDEEL * open];
            assert(eerder.deel == open && eerder.bestand == REEKSBESTAND);
            struct stat s;
            l.f = openlezen(l.naam, &s);
            if (s.st_dev != eerder.dev || s.st_ino != eerder.ino)
                weiger("%s is vervangen terwijl het samengevoegd werd", l.naam);
            if (s.st_size != eerder.grootte || s.st_mtim.tv_sec != eerder.gewijzigd.tv_sec ||
                s.st_mtim.tv_nsec != eerder.gewijzigd.tv_nsec)
                weiger("%s is veranderd terwijl het samengevoegd werd", l.naam);
        }
        if (fseeko(l.f, st.plek, SEEK_SET) != 0)
            onleesbaar(l.naam);
        l.regel = st.regel - 1;
        for (int64_t seconde = st.van;; seconde++) {
            if (telseconde(seconde) != 0)
                reeksfout("reserveren", "het geheugen voor de samenvatting");
            for (int32_t p = 0; p < r.aantalkansen * r.aantalniveaus; p++) {
                int32_t k = p / r.aantalniveaus, n = p % r.aantalniveaus, kans, niveau;
                int64_t s;
                meting m;
                if (!leesregel(&l) || leesrij(l.buf, &s, &kans, &niveau, &m) != nullptr ||
                    s != seconde || kans != r.kansen[k] || niveau != r.niveaus[n])
                    weigerregel(l.naam, l.regel,
                                "het bestand is veranderd terwijl het samengevoegd werd");
                if (telrij(k, n, &m) != 0)
                    reeksfout("reserveren", "het geheugen voor de samenvatting");
                if (uit != nullptr && schrijfrij(uit, seconde, kans, niveau, &m) < 0)
                    reeksfout("schrijven", REEKSBESTAND);
            }
            if (seconde == st.tot)
                break;
        }
    }
    if (open >= 0)
        sluit(&l);
}

void vergelijkdeel(int32_t d, const char *bestand, const char *verwacht) {
    lezer l{};
    maakpad(l.naam, delen[d], bestand);
    struct stat st;
    l.f = openlezen(l.naam, &st);
    const char *kop = verwacht;
    for (const char *p = verwacht; *p != '\0';) {
        const char *eind = std::strchr(p, '\n');
        assert(eind != nullptr);
        size_t n = static_cast<size_t>(eind - p);
        bool regel = leesregel(&l);
        if (!regel && p == kop)
            weiger("%s is leeg", l.naam);
        if (!regel)
            weigerregel(l.naam, l.regel + 1,
                        "het bestand houdt op, waar %s nog een rij geeft: %.*s", REEKSBESTAND,
                        static_cast<int>(n), p);
        if (std::strlen(l.buf) != n || std::strncmp(l.buf, p, n) != 0) {
            if (p == kop)
                weigerregel(l.naam, l.regel, "de kopregel is niet die van een %s", bestand);
            verschil(&l, kop, p, n);
        }
        p = eind + 1;
    }
    if (leesregel(&l))
        weigerregel(l.naam, l.regel, "een rij meer dan %s geeft", REEKSBESTAND);
    sluit(&l);
}

int voegsamen(char **mappen, int32_t aantal) {
    // The files here are about to be replaced: not those of an interrupted series, which
    // --hervat would put back over the join's.
    char pad[PATH_MAX];
    struct stat st;
    if (voortgang_heeftruns(".", pad, &st) > 0)
        weiger("hier staat een onderbroken reeks (%s), waarover een samenvoeging niets mag "
               "schrijven: zet die voort met --hervat, of verwijder het bestand",
               VOORTGANGBESTAND);
    leesdelen(mappen, aantal);
    const int32_t met = leesbeperkingdelen(aantal);
    bewaakdelen();

    const char *wat, *naam;
    if (openuitvoer(deelrooster.aantalkansen, &wat, &naam) != 0)
        reeksfout(wat, naam);
    if (met && beperking_open(&wat, &naam) != 0)
        reeksfout(wat, naam);
    teldelen(uitvoer[UITREEKS].f);
    // The strategies' rows in order of second, as a series counts them.
    for (int64_t i = 0; met && i < aantaldeelstukken; i++)
        beperking_teldeel(deelstukken[i].deel, delen[deelstukken[i].deel], deelstukken[i].van,
                          deelstukken[i].tot);
    // As a series does: the strategies' files in place before the series' own.
    if (met && beperking_sluit(&wat, &naam) != 0)
        reeksfout(wat, naam);
    if (sluituitvoer(&wat, &naam) != 0)
        reeksfout(wat, naam);
    toon(stdout);
    if (met)
        beperking_toon(stdout);
    toonbestanden(stdout);
    if (met)
        beperking_toonbestanden(stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        reeksfout("schrijven", "standaarduitvoer");
    std::free(invoer);
    std::free(deelstukken);
    return 0;
}
