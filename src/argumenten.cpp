// argumenten.cpp: reading brasmolint-reeks's command line, its numbers and its lists.
#include "argumenten.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sched.h>
#include <unistd.h>

const char GEBRUIK[] =
    "gebruik: brasmolint-reeks [-j N] [--hervat] [--kans LIJST] [--niveaus LIJST] [--grens N]\n"
    "                          [--personen N | --netwerk BESTAND] [--gevallen N] [--toon LIJST]\n"
    "                          [--beperking NAAM[,NAAM...] --behouden LIJST] [--herschik]\n"
    "                          [--overdracht persoon|contact] EERSTE [AANTAL]\n"
    "         brasmolint-reeks --voeg-samen MAP... | --controleer [MAP] | --herkomst [MAP]\n";

namespace {

// Puts a message in melding, as printf does, and returns -1.
__attribute__((format(printf, 3, 4))) int meld(char *melding, size_t ruimte, const char *formaat,
                                               ...) {
    std::va_list ap;
    va_start(ap, formaat);
    std::vsnprintf(melding, ruimte, formaat, ap);
    va_end(ap);
    return -1;
}

// Reads the digits at *s as a number and moves *s past them. Returns the number, HOOGSTE + 1
// when it is larger than HOOGSTE, or -1 when there are no digits.
int32_t lijstgetal(const char **s) {
    int64_t v = 0;
    int r = leesgetal(s, HOOGSTE, &v);
    return r == 0 ? -1 : r < 0 ? HOOGSTE + 1 : static_cast<int32_t>(v);
}

// The processors this process may run on: a job under taskset, a cgroup or a scheduler gets
// fewer than the machine has, and more workers than those only compete for them.
int64_t processoren() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? n : 1;
}

// Whether a is an option rather than a number or a folder: a minus sign followed by anything
// but a digit, so that "-1" reaches the number check and is called negative.
bool isoptie(const char *a) {
    return a[0] == '-' && a[1] != '\0' && !(a[1] >= '0' && a[1] <= '9');
}

// The value of the option at argv[*i]: what follows "=" or the option's letters, or else the
// next argument. nullptr when there is none.
const char *waarde(int argc, char **argv, int *i, size_t lengte) {
    const char *a = argv[*i];
    if (a[lengte] == '=')
        return a + lengte + 1;
    if (a[lengte] != '\0')
        return a + lengte;
    return *i + 1 < argc ? argv[++*i] : nullptr;
}

// Whether argument a is option naam, alone or as naam=WAARDE.
bool heet(const char *a, const char *naam) {
    size_t n = std::strlen(naam);
    return std::strncmp(a, naam, n) == 0 && (a[n] == '\0' || a[n] == '=');
}

// Reads w, the value of option naam, as a whole number from laag to hoog into *uit; on a bad
// value, a message naming the option and what it asks for (wat).
int optiegetal(const char *naam, const char *w, const char *wat, int64_t laag, int64_t hoog,
               int32_t *uit, char *melding, size_t ruimte) {
    if (w == nullptr)
        return meld(melding, ruimte, "%s vraagt %s N", naam, wat);
    int64_t g = 0;
    if (getal(w, &g) != 1 || g < laag || g > hoog)
        return meld(melding, ruimte, "N van %s is geen geheel getal van %lld tot en met %lld: '%s'",
                    naam, static_cast<long long>(laag), static_cast<long long>(hoog), w);
    *uit = static_cast<int32_t>(g);
    return 0;
}

// Reads the list of option naam into waarden; on a bad list, a message naming the option.
int optielijst(const char *naam, const char *lijst, int32_t *waarden, int32_t *aantal,
               char *melding, size_t ruimte) {
    if (lijst == nullptr)
        return meld(melding, ruimte, "%s vraagt een LIJST", naam);
    char reden[200];
    if (leeslijst(lijst, waarden, aantal, reden, sizeof reden) != 0)
        return meld(melding, ruimte, "%s: %s", naam, reden);
    return 0;
}

// Reads the strategies of --beperking from lijst, names separated by commas, each once, into
// o->beperkingen.
int leesbeperkingen(const char *lijst, opdracht *o, char *melding, size_t ruimte) {
    if (lijst == nullptr)
        return meld(melding, ruimte, "--beperking vraagt een NAAM[,NAAM...]");
    o->aantalbeperkingen = 0;
    for (const char *p = lijst;; p++) {
        size_t lengte = std::strcspn(p, ",");
        int32_t b = beperkingnummer(p, lengte);
        if (b < 0)
            return meld(melding, ruimte,
                        "--beperking: onbekende beperking '%.*s' (wandeling, willekeurig, "
                        "plafond, hechtst of drukst)",
                        static_cast<int>(lengte), p);
        if (std::find(o->beperkingen, o->beperkingen + o->aantalbeperkingen, b) !=
            o->beperkingen + o->aantalbeperkingen)
            return meld(melding, ruimte, "--beperking: %s staat twee keer in '%s'",
                        BEPERKINGNAMEN[b], lijst);
        o->beperkingen[o->aantalbeperkingen++] = b;
        p += lengte;
        if (*p == '\0')
            return 0;
    }
}

} // namespace

void verkeerd(const char *melding) {
    std::fprintf(stderr, "brasmolint-reeks: %s\n%s", melding, GEBRUIK);
    std::exit(UIT_GEBRUIK);
}

int leesgetal(const char **s, int64_t hoogste, int64_t *n) {
    const char *c = *s;
    int64_t v = 0;
    bool teveel = false;
    for (; *c >= '0' && *c <= '9'; c++) {
        int d = *c - '0';
        if (teveel || d > hoogste || v > (hoogste - d) / 10)
            teveel = true;
        else
            v = 10 * v + d;
    }
    if (c == *s)
        return 0;
    *s = c;
    if (teveel)
        return -1;
    *n = v;
    return 1;
}

int leesbestandsgetal(const char **s, int64_t hoogste, int64_t *n) {
    if ((*s)[0] == '0' && (*s)[1] >= '0' && (*s)[1] <= '9')
        return 0;
    return leesgetal(s, hoogste, n);
}

int getal(const char *s, int64_t *n) {
    // "99999999999999999999x" is no number at all, rather than too large.
    int64_t v = 0;
    int r = leesgetal(&s, INT64_MAX, &v);
    if (*s != '\0')
        return 0;
    if (r == 1)
        *n = v;
    return r;
}

int leeslijst(const char *s, int32_t *waarden, int32_t *aantal, char *melding, size_t ruimte) {
    bool gezien[HOOGSTE + 1] = {};
    *aantal = 0;
    if (*s == '\0')
        return meld(melding, ruimte, "de lijst is leeg");
    const char *p = s;
    for (;;) {
        const char *begin = p;
        int32_t a = lijstgetal(&p), b = a, stap = 1;
        if (*p == '-') {
            p++;
            b = lijstgetal(&p);
            if (*p == ':') {
                p++;
                stap = lijstgetal(&p);
            }
        }
        size_t lengte = std::strcspn(begin, ",");
        if (a < 0 || b < 0 || stap < 0 || (*p != ',' && *p != '\0'))
            return meld(melding, ruimte, "'%.*s' is geen getal of reeks A-B[:STAP] in '%s'",
                        static_cast<int>(lengte), begin, s);
        if (a > HOOGSTE || b > HOOGSTE)
            return meld(melding, ruimte, "'%.*s' valt buiten 0 tot en met %d",
                        static_cast<int>(lengte), begin, HOOGSTE);
        if (stap == 0)
            return meld(melding, ruimte, "'%.*s' heeft stap 0", static_cast<int>(lengte), begin);
        if (b < a)
            return meld(melding, ruimte, "'%.*s' loopt achteruit", static_cast<int>(lengte), begin);
        for (int32_t v = a; v <= b; v += stap) {
            if (gezien[v])
                return meld(melding, ruimte, "%d staat twee keer in '%s'", v, s);
            gezien[v] = true;
            waarden[(*aantal)++] = v;
        }
        if (*p == '\0')
            return 0;
        p++; // the comma
    }
}

int houdbijpersonen(opdracht *o, int32_t personen, char *melding, size_t ruimte) {
    // A large outbreak of the model infects 100; in a network of fewer, all of them.
    if (!o->grensgegeven && o->grens > personen)
        o->grens = personen;
    if (o->grens > personen)
        return meld(melding, ruimte,
                    "N van --grens is groter dan de %d personen van het netwerk: '%d'", personen,
                    o->grens);
    if (o->gevallen > personen)
        return meld(melding, ruimte,
                    "N van --gevallen is groter dan de %d personen van het netwerk: '%d'",
                    personen, o->gevallen);
    return 0;
}

int leesopdracht(int argc, char **argv, opdracht *o, char *melding, size_t ruimte) {
    *o = opdracht{0,       1, 0, eigenrooster(), 0,        0, 0, nullptr, 0, nullptr, 0,
                  GROOTGRENS, PERSONEN, 0, nullptr, 0, {}, 0, {}, 0, {}, 0, 0, 0};
    const char *woorden[2] = {nullptr, nullptr}; // EERSTE and AANTAL as given
    int n = 0;
    bool opties = true, kansen = false, niveaus = false, werkers = false, samen = false,
         grens = false, personen = false, toon = false, overdrachtgegeven = false;
    const char *grenswaarde = nullptr, *gevallenwaarde = nullptr; // as given
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (opties && (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0 ||
                       std::strcmp(a, "--version") == 0)) {
            // It ends the command line: what stood before it is checked, nothing may follow.
            if (i + 1 < argc)
                return meld(melding, ruimte, "een argument te veel na %s: '%s'", a, argv[i + 1]);
            (std::strcmp(a, "--version") == 0 ? o->versie : o->hulp) = 1;
            return 0;
        } else if (opties && std::strcmp(a, "--") == 0) {
            opties = false;
        } else if (opties && std::strncmp(a, "-j", 2) == 0) {
            const char *w = waarde(argc, argv, &i, 2);
            if (w == nullptr)
                return meld(melding, ruimte, "-j vraagt een aantal werkprocessen N");
            int r = getal(w, &o->werkers);
            if (r == 0 || (r > 0 && o->werkers < 1))
                return meld(melding, ruimte, "N van -j is geen positief geheel getal: '%s'", w);
            if (r < 0)
                return meld(melding, ruimte, "N van -j is te groot: '%s'", w);
            werkers = true;
        } else if (opties && std::strcmp(a, "--hervat") == 0) {
            o->hervat = 1;
        } else if (opties && std::strcmp(a, "--herschik") == 0) {
            // Twice is a slip of the hand, not a stronger rewiring.
            if (o->herschik)
                return meld(melding, ruimte, "--herschik staat twee keer op de regel");
            o->herschik = 1;
        } else if (opties && heet(a, "--overdracht")) {
            const char *w = waarde(argc, argv, &i, 12);
            if (w == nullptr || (std::strcmp(w, "persoon") != 0 && std::strcmp(w, "contact") != 0))
                return meld(melding, ruimte, "--overdracht vraagt persoon of contact: '%s'",
                            w == nullptr ? "" : w);
            o->percontact = std::strcmp(w, "contact") == 0;
            overdrachtgegeven = true;
        } else if (opties &&
                   (std::strcmp(a, "--kans") == 0 || std::strncmp(a, "--kans=", 7) == 0)) {
            if (optielijst("--kans", waarde(argc, argv, &i, 6), o->r.kansen, &o->r.aantalkansen,
                           melding, ruimte) != 0)
                return -1;
            kansen = true;
        } else if (opties &&
                   (std::strcmp(a, "--niveaus") == 0 || std::strncmp(a, "--niveaus=", 10) == 0)) {
            if (optielijst("--niveaus", waarde(argc, argv, &i, 9), o->r.niveaus,
                           &o->r.aantalniveaus, melding, ruimte) != 0)
                return -1;
            niveaus = true;
        } else if (opties && heet(a, "--grens")) {
            // Read once the persons are known, after the whole command line.
            grenswaarde = waarde(argc, argv, &i, 7);
            if (grenswaarde == nullptr)
                return meld(melding, ruimte, "--grens vraagt een uitbraakgrootte N");
            grens = true;
            o->grensgegeven = 1;
        } else if (opties && heet(a, "--personen")) {
            if (optiegetal("--personen", waarde(argc, argv, &i, 10), "een aantal personen",
                           MINPERSONEN, MAXPERSONEN, &o->personen, melding, ruimte) != 0)
                return -1;
            personen = true;
        } else if (opties && heet(a, "--gevallen")) {
            gevallenwaarde = waarde(argc, argv, &i, 10);
            if (gevallenwaarde == nullptr)
                return meld(melding, ruimte, "--gevallen vraagt een aantal eerste gevallen N");
        } else if (opties && heet(a, "--netwerk")) {
            o->netwerk = waarde(argc, argv, &i, 9);
            if (o->netwerk == nullptr || o->netwerk[0] == '\0')
                return meld(melding, ruimte, "--netwerk vraagt een BESTAND");
        } else if (opties && heet(a, "--toon")) {
            if (optielijst("--toon", waarde(argc, argv, &i, 6), o->toon, &o->aantaltoon, melding,
                           ruimte) != 0)
                return -1;
            toon = true;
        } else if (opties && heet(a, "--beperking")) {
            if (leesbeperkingen(waarde(argc, argv, &i, 11), o, melding, ruimte) != 0)
                return -1;
        } else if (opties && heet(a, "--behouden")) {
            if (optielijst("--behouden", waarde(argc, argv, &i, 10), o->behouden,
                           &o->aantalbehouden, melding, ruimte) != 0)
                return -1;
        } else if (opties && std::strcmp(a, "--voeg-samen") == 0) {
            samen = true;
            o->mappen = argv + i + 1;
            o->aantalmappen = argc - i - 1;
            break;
        } else if (opties &&
                   (std::strcmp(a, "--controleer") == 0 || std::strcmp(a, "--herkomst") == 0)) {
            o->herkomst = std::strcmp(a, "--herkomst") == 0;
            if (argc - i - 1 > 1)
                return meld(melding, ruimte, "%s neemt een MAP, niet meer: '%s'", a, argv[i + 2]);
            o->controle = i + 1 < argc ? argv[i + 1] : ".";
            break;
        } else if (opties && isoptie(a)) {
            return meld(melding, ruimte, "onbekende optie: '%s'", a);
        } else if (n < 2) {
            woorden[n++] = a;
        } else {
            return meld(melding, ruimte, "een argument te veel: '%s'", a);
        }
    }
    if (o->controle != nullptr) {
        // A check takes everything from the folder's files.
        const char *optie = o->herkomst ? "--herkomst" : "--controleer";
        if (n > 0 || kansen || niveaus || grens || werkers || o->hervat || personen ||
            gevallenwaarde != nullptr || o->netwerk != nullptr || o->aantalbeperkingen > 0 ||
            o->aantalbehouden > 0 || toon || o->herschik ||
            overdrachtgegeven)
            return meld(melding, ruimte, "%s neemt alleen een MAP, geen andere argumenten", optie);
        if (o->controle[0] == '\0')
            return meld(melding, ruimte, "%s: MAP is een lege naam", optie);
        return 0;
    }
    if (samen) {
        // A join takes its seconds, chances, levels and cut from the parts.
        if (n > 0 || kansen || niveaus || grens || werkers || o->hervat || personen ||
            gevallenwaarde != nullptr || o->netwerk != nullptr || o->aantalbeperkingen > 0 ||
            o->aantalbehouden > 0 || toon || o->herschik ||
            overdrachtgegeven)
            return meld(melding, ruimte,
                        "--voeg-samen neemt alleen mappen, geen andere argumenten");
        if (o->aantalmappen == 0)
            return meld(melding, ruimte, "--voeg-samen vraagt minstens een MAP");
        return 0;
    }
    if ((o->aantalbeperkingen > 0) != (o->aantalbehouden > 0))
        return meld(melding, ruimte, o->aantalbeperkingen > 0
                                         ? "--beperking vraagt --behouden LIJST: de delen die "
                                           "behouden blijven"
                                         : "--behouden vraagt --beperking NAAM[,NAAM...]");
    if (personen && o->netwerk != nullptr)
        return meld(melding, ruimte, "--personen en --netwerk sluiten elkaar uit: het netwerk "
                                     "uit het bestand heeft zijn eigen personen");
    // With --netwerk the persons are known once the file is read: the cut and the first cases
    // are held to them then (houdbijpersonen), and here only to the most there can be.
    int32_t bovengrens = o->netwerk == nullptr ? o->personen : MAXPERSONEN;
    if (grenswaarde != nullptr && optiegetal("--grens", grenswaarde, "een uitbraakgrootte", 1,
                                             bovengrens, &o->grens, melding, ruimte) != 0)
        return -1;
    if (gevallenwaarde != nullptr &&
        optiegetal("--gevallen", gevallenwaarde, "een aantal eerste gevallen", 1, bovengrens,
                   &o->gevallen, melding, ruimte) != 0)
        return -1;
    if (n == 0)
        return meld(melding, ruimte, "EERSTE, de eerste seconde, ontbreekt");
    const char *namen[2] = {"EERSTE", "AANTAL"};
    int64_t *waarden[2] = {&o->eerste, &o->aantal};
    for (int k = 0; k < n; k++) {
        int r = getal(woorden[k], waarden[k]);
        if (r == 0)
            return meld(melding, ruimte, "%s is geen geheel getal van 0 of meer: '%s'", namen[k],
                        woorden[k]);
        if (r < 0)
            return meld(melding, ruimte, "%s is te groot: '%s'", namen[k], woorden[k]);
    }
    if (o->aantal == 0)
        return meld(melding, ruimte, "AANTAL moet minstens 1 zijn: '%s'", woorden[1]);
    if (o->aantal - 1 > INT64_MAX - o->eerste)
        return meld(melding, ruimte, "de laatste seconde, EERSTE + AANTAL - 1, is groter dan %lld",
                    static_cast<long long>(INT64_MAX));
    // The runs are numbered over seconds and chances in one 64-bit count.
    if (o->aantal > INT64_MAX / o->r.aantalkansen)
        return meld(melding, ruimte, "AANTAL keer het aantal kansen is te groot");
    // Chances are runs of their own and come out in ascending order, whatever order they were
    // given in; levels are the sweep, whose order the draws follow.
    std::sort(o->r.kansen, o->r.kansen + o->r.aantalkansen);
    for (int32_t t = 0; t < o->aantaltoon; t++)
        if (std::find(o->r.kansen, o->r.kansen + o->r.aantalkansen, o->toon[t]) ==
            o->r.kansen + o->r.aantalkansen)
            return meld(melding, ruimte, "--toon: %d is geen kans van de reeks (--kans)",
                        o->toon[t]);
    if (!werkers)
        o->werkers = processoren();
    return 0;
}
