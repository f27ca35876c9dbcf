// reeksbestand.cpp: the rows of a series' files, written and read back with every check.
#include "reeksbestand.hpp"

#include <cassert>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "argumenten.hpp"
#include "besmetting.hpp"
#include "herkomst.hpp"
#include "samenvatting.hpp"

const char REEKSKOP[] =
    "seconde\tkans_p\tcontact_p\tcontacten_gebouwd\tcontacten_over\tbesmet_n\t"
    "besmet_som\tgroot_n\tgroot_som\tgroot_gem\tgraad_kwadraat_som\teerste_besmet\t"
    "generatie1_som\tgeneratie2_som\tdriehoeken\n";
const char VERDELINGKOP[] = "kans_p\tcontact_p\tgrootte\taantal\n";
const char GENERATIESKOP[] = "kans_p\tcontact_p\tgeneratie\tbesmet_som\tgroot_som\n";
const char GRADENKOP[] = "kans_p\tcontact_p\tgraad\taantal\n";
const char SAMENVATTINGKOP[] =
    "kans_p\tcontact_p\tbehouden_p\tbesmet_gem\tbesmet_ci\tbesmet_p10\tbesmet_med\tbesmet_p90\t"
    "groot_kans\tgroot_kans_laag\tgroot_kans_hoog\tgroot_gem\tgroot_gem_ci\tr_eerste\tr_gemeten\t"
    "r_gemeten_ci\tr_theorie\tgroot_kans_theorie\tgroot_gem_theorie\ttransitiviteit\n";
const char KRITIEKKOP[] = "contact_p\tbehouden_p\tkritieke_kans\tkritieke_kans_laag\t"
                          "kritieke_kans_hoog\tgroot_kans_daar\tkritieke_kans_theorie\n";

bestand uitvoer[AANTALUIT];
const char *const UITNAMEN[AANTALUIT] = {REEKSBESTAND,  VERDELINGBESTAND,    GENERATIESBESTAND,
                                         GRADENBESTAND, SAMENVATTINGBESTAND, KRITIEKBESTAND};

namespace {

const char *const UITKOPPEN[AANTALUIT] = {REEKSKOP,  VERDELINGKOP,    GENERATIESKOP,
                                          GRADENKOP, SAMENVATTINGKOP, KRITIEKKOP};
// What writes each file's rows from the counts; the series file's rows come with the runs.
int (*const UITRIJEN[AANTALUIT])(std::FILE *) = {
    nullptr,       schrijfverdeling,    schrijfgeneraties,
    schrijfgraden, schrijfsamenvatting, schrijfkritiek};
int32_t aantaluit; // output files of this series: all four, or all but the critical chances

constexpr int32_t MAXVELDEN = 15;    // fields of a series row
constexpr int32_t METINGVELDEN = 12; // of them a level's measurement, from contacten_gebouwd on

// Splits regel at its tabs into at most MAXVELDEN fields, copied into buf (MAXREGEL bytes).
// Returns the number of fields, or -1 when there are more or the line is too long.
int splits(const char *regel, char *buf, const char *velden[MAXVELDEN]) {
    size_t lengte = std::strlen(regel);
    if (lengte >= MAXREGEL)
        return -1;
    std::memcpy(buf, regel, lengte + 1);
    int n = 0;
    for (char *p = buf;;) {
        if (n == MAXVELDEN)
            return -1;
        velden[n++] = p;
        p = std::strchr(p, '\t');
        if (p == nullptr)
            return n;
        *p++ = '\0';
    }
}

// Reads veld as a whole number from laag to hoog, written as this program writes it.
bool binnen(const char *veld, int64_t laag, int64_t hoog, int64_t *n) {
    return leesbestandsgetal(&veld, hoog, n) == 1 && *veld == '\0' && *n >= laag;
}

// Checks the generation and degree fields of a series row against its other fields: every
// large outbreak's first case is infected, so at least groot_n and at most besmet_som first
// cases are; the three generations lie within besmet_som; each contact counts at both ends,
// and a count's square is at least the count; the triangles close at most all connected
// triples. nullptr, or what is wrong.
const char *leesgeneratievelden(const meting *m) {
    if (m->eerstebesmet < m->groot || m->eerstebesmet > m->besmetsom ||
        (m->besmetsom > 0 && m->eerstebesmet == 0))
        return "eerste_besmet past niet bij groot_n en besmet_som";
    if (static_cast<int64_t>(m->eerstebesmet) + m->generatie1 + m->generatie2 > m->besmetsom)
        return "generatie1_som en generatie2_som passen niet bij eerste_besmet en besmet_som";
    if (m->graadkwadraat < 2 * m->over || m->graadkwadraat % 2 != 0)
        return "graad_kwadraat_som past niet bij contacten_over";
    // A triangle closes three of the connected triples, sum d (d - 1) / 2.
    if (m->driehoeken != GEENDRIEHOEKEN && 3 * m->driehoeken > m->graadkwadraat / 2 - m->over)
        return "driehoeken past niet bij graad_kwadraat_som en contacten_over";
    return nullptr;
}

// Reads regel as a row of counts: chance, level, a value from 0 to hoogste and how often it
// occurred (1 or more), as the distribution and the contact counts have them.
const char *leestelrij(const char *regel, int64_t hoogste, int32_t *kans, int32_t *niveau,
                       int32_t *waarde, int64_t *aantal) {
    char buf[MAXREGEL];
    const char *v[MAXVELDEN];
    if (splits(regel, buf, v) != 4)
        return "geen 4 velden gescheiden door tabs";
    int64_t w[3];
    const int64_t grenzen[3] = {HOOGSTE, HOOGSTE, hoogste};
    for (int k = 0; k < 3; k++)
        if (!binnen(v[k], 0, grenzen[k], &w[k]))
            return "een veld is geen geheel getal binnen zijn bereik";
    if (!binnen(v[3], 1, INT64_MAX, aantal))
        return "aantal is geen geheel getal van 1 of meer";
    *kans = static_cast<int32_t>(w[0]);
    *niveau = static_cast<int32_t>(w[1]);
    *waarde = static_cast<int32_t>(w[2]);
    return nullptr;
}

// Reads the n fields v of a measurement, from contacten_gebouwd on, into m: METINGVELDEN, or one
// fewer as versions before the triangles wrote them (driehoeken GEENDRIEHOEKEN then, as for NA
// in its place, which is what is written from such a row). Checks that every field is a whole
// number in its range and that the figures agree with each other. Returns nullptr, or what is
// wrong.
const char *leesmetingvelden(const char *const *v, int n, meting *m) {
    assert(n == METINGVELDEN || n == METINGVELDEN - 1);
    // The index of groot_gem, the one with decimals (or NA), among the whole numbers.
    constexpr int GROOTGEM = 6;
    int64_t w[METINGVELDEN];
    // The largest value of each whole-number field, from the series' population.
    const int64_t personen = reekspersonen, gevallen = reeksgevallen, graad = reeksgraad;
    const int64_t contacten = personen * graad / 2;
    const int64_t hoogste[METINGVELDEN] = {contacten,
                                           contacten,
                                           personen,
                                           gevallen * personen,
                                           gevallen,
                                           gevallen * personen,
                                           0,
                                           personen * graad * graad,
                                           gevallen,
                                           gevallen * personen,
                                           gevallen * personen,
                                           personen * graad * graad};
    // The index of driehoeken, the last.
    constexpr int DRIEHOEKEN = METINGVELDEN - 1;
    w[DRIEHOEKEN] = GEENDRIEHOEKEN;
    for (int k = 0; k < n; k++)
        if (k != GROOTGEM && !(k == DRIEHOEKEN && std::strcmp(v[k], "NA") == 0) &&
            !binnen(v[k], 0, hoogste[k], &w[k]))
            return "een veld is geen geheel getal binnen zijn bereik";
    *m = meting{w[0], w[1], w[2], w[3], w[4], w[5], w[7], w[8], w[9], w[10], w[11]};
    if (m->over > m->gebouwd)
        return "meer contacten over dan gebouwd";
    if (gemiddelde(m->besmetsom, gevallen) != m->besmet)
        return "besmet_n is niet het gemiddelde van besmet_som";
    if (m->grootsom < static_cast<int64_t>(grootgrens) * m->groot ||
        m->grootsom > personen * m->groot || m->grootsom > m->besmetsom)
        return "groot_som past niet bij groot_n en besmet_som";
    char gem[32];
    if (std::strcmp(grootgemiddelde(gem, m->grootsom, m->groot), v[GROOTGEM]) != 0)
        // Earlier versions wrote 0.0 there; their files and progress records stay readable,
        // and what is written from them says NA.
        if (m->groot != 0 || std::strcmp(v[GROOTGEM], "0.0") != 0)
            return "groot_gem is niet groot_som gedeeld door groot_n";
    return leesgeneratievelden(m);
}

} // namespace

void reeksfout(const char *wat, const char *naam) {
    std::fprintf(stderr, "brasmolint-reeks: kan %s niet %s: %s\n", naam, wat, std::strerror(errno));
    std::exit(UIT_FOUT);
}

int32_t aantaluitvoer(int32_t aantalkansen) {
    return aantalkansen > 1 ? AANTALUIT : AANTALUIT - 1;
}

int openbestanden(bestand *b, const char *const *namen, const char *const *koppen, int32_t n,
                  const char **wat, const char **naam) {
    for (int32_t i = 0; i < n; i++) {
        *naam = namen[i];
        *wat = "aanmaken";
        if (bestand_open(&b[i], namen[i]) != 0)
            return -1;
        *wat = "schrijven";
        if (std::fputs(koppen[i], b[i].f) == EOF || std::fflush(b[i].f) != 0)
            return -1;
    }
    return 0;
}

int sluitbestanden(bestand *b, const char *const *namen, int (*const *rijen)(std::FILE *),
                   int32_t n, const char **wat, const char **naam) {
    *wat = "schrijven";
    for (int32_t i = 0; i < n; i++) {
        *naam = namen[i];
        if (rijen[i] != nullptr && rijen[i](b[i].f) != 0)
            return -1;
    }
    for (int32_t i = 0; i < n; i++) {
        *naam = namen[i];
        if (bestand_sluit(&b[i]) != 0)
            return -1;
    }
    return 0;
}

int openuitvoer(int32_t aantalkansen, const char **wat, const char **naam) {
    aantaluit = aantaluitvoer(aantalkansen);
    // A critical-chance file of an earlier series of several chances is removed at the end; one
    // that cannot be is said now, before the runs.
    struct stat st;
    if (aantaluit < AANTALUIT && lstat(KRITIEKBESTAND, &st) == 0) {
        *naam = KRITIEKBESTAND;
        *wat = "verwijderen";
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return -1;
        }
        if (access(".", W_OK | X_OK) != 0)
            return -1;
    }
    if (openbestanden(uitvoer, UITNAMEN, UITKOPPEN, aantaluit, wat, naam) != 0)
        return -1;
    // The record of where the files came from, opened with them and put in place after them.
    *naam = HERKOMSTBESTAND;
    *wat = "aanmaken";
    return herkomst_open();
}

int sluituitvoer(const char **wat, const char **naam) {
    if (sluitbestanden(uitvoer, UITNAMEN, UITRIJEN, aantaluit, wat, naam) != 0)
        return -1;
    *naam = HERKOMSTBESTAND;
    *wat = "schrijven";
    if (herkomst_sluit(UITNAMEN, aantaluit) != 0)
        return -1;
    // The critical chances of an earlier series of several chances would be taken for this
    // series' own; they go once its files and record are in place.
    *naam = KRITIEKBESTAND;
    *wat = "verwijderen";
    return aantaluit < AANTALUIT && unlink(KRITIEKBESTAND) != 0 && errno != ENOENT ? -1 : 0;
}

int schrijfbestand(int32_t i, std::FILE *f) {
    assert(i > 0 && i < AANTALUIT && UITRIJEN[i] != nullptr);
    return std::fputs(UITKOPPEN[i], f) == EOF ? -1 : UITRIJEN[i](f);
}

void toonbestanden(std::FILE *f) {
    static const char *const WAT[AANTALUIT] = {
        "Uitkomsten per seconde", "Verdeling",      "Generaties", "Graden",
        "Samenvatting",           "Kritieke kansen"};
    std::fputc('\n', f);
    for (int32_t i = 0; i < aantaluit; i++)
        std::fprintf(f, "%s opgeslagen in:%*s%s\n", WAT[i],
                     static_cast<int>(std::strlen(WAT[0]) - std::strlen(WAT[i])) + 1, "",
                     UITNAMEN[i]);
    constexpr char HERKOMST[] = "Herkomst";
    std::fprintf(f, "%s opgeslagen in:%*s%s\n", HERKOMST,
                 static_cast<int>(std::strlen(WAT[0]) - std::strlen(HERKOMST)) + 1, "",
                 HERKOMSTBESTAND);
}

const char *grootgemiddelde(char buf[32], int64_t som, int64_t groot) {
    if (groot == 0)
        std::snprintf(buf, 32, "NA");
    else
        std::snprintf(buf, 32, "%.1f", tiende(som, groot));
    return buf;
}

int schrijfrij(std::FILE *f, int64_t seconde, int32_t kans, int32_t niveau, const meting *m) {
    int n = std::fprintf(f, "%lld\t%d\t%d\t", static_cast<long long>(seconde), kans, niveau);
    return n < 0 ? n : schrijfmeting(f, m);
}

int schrijfmeting(std::FILE *f, const meting *m) {
    char gem[32], driehoeken[32] = "NA";
    if (m->driehoeken != GEENDRIEHOEKEN)
        std::snprintf(driehoeken, sizeof driehoeken, "%" PRId64, m->driehoeken);
    return std::fprintf(f,
                        "%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRId64
                        "\t%" PRId64 "\t%s\t%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRId64
                        "\t%s\n",
                        m->gebouwd, m->over, m->besmet, m->besmetsom, m->groot, m->grootsom,
                        grootgemiddelde(gem, m->grootsom, m->groot), m->graadkwadraat,
                        m->eerstebesmet, m->generatie1, m->generatie2, driehoeken);
}

const char *leesrij(const char *regel, int64_t *seconde, int32_t *kans, int32_t *niveau,
                    meting *m) {
    char buf[MAXREGEL];
    const char *v[MAXVELDEN];
    const int velden = splits(regel, buf, v);
    // Versions before the triangles wrote one field fewer: their files and progress records
    // stay readable, their triangles unknown.
    if (velden != MAXVELDEN && velden != MAXVELDEN - 1)
        return "geen 15 velden gescheiden door tabs";
    int64_t w[3];
    const int64_t hoogste[3] = {INT64_MAX, HOOGSTE, HOOGSTE};
    for (int k = 0; k < 3; k++)
        if (!binnen(v[k], 0, hoogste[k], &w[k]))
            return "een veld is geen geheel getal binnen zijn bereik";
    *seconde = w[0];
    *kans = static_cast<int32_t>(w[1]);
    *niveau = static_cast<int32_t>(w[2]);
    return leesmetingvelden(v + 3, velden - 3, m);
}

const char *leesmeting(const char *velden, meting *m) {
    char buf[MAXREGEL];
    const char *v[MAXVELDEN];
    if (splits(velden, buf, v) != METINGVELDEN)
        return "geen 12 velden vanaf contacten_gebouwd gescheiden door tabs";
    return leesmetingvelden(v, METINGVELDEN, m);
}

const char *leesverdelingrij(const char *regel, int32_t *kans, int32_t *niveau, int32_t *grootte,
                             int64_t *aantal) {
    return leestelrij(regel, reekspersonen, kans, niveau, grootte, aantal);
}

const char *leesgeneratierij(const char *regel, int32_t *kans, int32_t *niveau, int32_t *generatie,
                             int64_t *besmet, int64_t *groot) {
    char buf[MAXREGEL];
    const char *v[MAXVELDEN];
    if (splits(regel, buf, v) != 5)
        return "geen 5 velden gescheiden door tabs";
    int64_t w[3];
    const int64_t hoogste[3] = {HOOGSTE, HOOGSTE, reekspersonen - 1};
    for (int k = 0; k < 3; k++)
        if (!binnen(v[k], 0, hoogste[k], &w[k]))
            return "een veld is geen geheel getal binnen zijn bereik";
    if (!binnen(v[3], 0, INT64_MAX, besmet) || !binnen(v[4], 0, *besmet, groot))
        return "besmet_som of groot_som is geen geheel getal van 0 tot besmet_som";
    *kans = static_cast<int32_t>(w[0]);
    *niveau = static_cast<int32_t>(w[1]);
    *generatie = static_cast<int32_t>(w[2]);
    return nullptr;
}

const char *leesgraadrij(const char *regel, int32_t *kans, int32_t *niveau, int32_t *graad,
                         int64_t *aantal) {
    return leestelrij(regel, reeksgraad, kans, niveau, graad, aantal);
}
