// controle.cpp: --controleer and --herkomst: a series' folder checked with the join's readers.
//
// Nothing here reads a file itself. The series file and the distribution go through the join's
// two passes, on the folder as its one part, so every check a join makes is made here too, and
// a check added to the join is made here as well. The files a series computes from them are
// written anew into memory, by the series' own functions, and the join's reader compares them
// with the folder's files line by line: so a figure that differs in its last decimal is found.
#include "controle.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "argumenten.hpp"
#include "beperkingreeks.hpp"
#include "herkomst.hpp"
#include "reeksbestand.hpp"
#include "samenvatting.hpp"
#include "samenvoegen.hpp"

namespace {

// Prints the line that says the series in folder hier holds, naming the uit - 1 files it
// recomputed.
void klopt(const char *hier, int32_t uit) {
    int64_t seconden = 0;
    for (int64_t s = 0; s < aantalstukken; s++)
        seconden += stukken[s].tot - stukken[s].van + 1;
    std::printf("De reeks in %s klopt: %lld seconde%s, %d kans%s, %d niveau%s", hier,
                static_cast<long long>(seconden), seconden == 1 ? "" : "n", telrooster.aantalkansen,
                telrooster.aantalkansen == 1 ? "" : "en", telrooster.aantalniveaus,
                telrooster.aantalniveaus == 1 ? "" : "s");
    // The cut by which the files were read; the default goes unsaid.
    if (grootgrens != GROOTGRENS)
        std::printf(", grens %d", grootgrens);
    std::putchar(';');
    for (int32_t i = 1; i < uit; i++)
        std::printf("%s%s", i == 1 ? " " : i + 1 == uit ? " en " : ", ", UITNAMEN[i]);
    std::printf(" %s wat %s geeft\n", uit > 2 ? "zijn" : "is", REEKSBESTAND);
}

// 1 when the last check found the strategies' files and they held.
int32_t beperkingengecontroleerd;

// How messages name folder map.
const char *noem(const char *map) {
    return std::strcmp(map, ".") == 0 ? "deze map" : map;
}

} // namespace

int32_t controleerstil(const char *map) {
    alleencontrole = 1;
    const char *hier = noem(map);
    // leesdelen takes a join's argument vector; it only reads the names.
    char *mappen[1] = {const_cast<char *>(map)};
    leesdelen(mappen, 1);
    teldelen(nullptr);
    const int32_t uit = aantaluitvoer(telrooster.aantalkansen);
    for (int32_t i = 1; i < AANTALUIT; i++) {
        if (i >= uit) {
            // A file a series of these chances does not write belongs to another series.
            char pad[PATH_MAX];
            struct stat st;
            std::snprintf(pad, sizeof pad, "%s/%s", map, UITNAMEN[i]);
            if (lstat(pad, &st) == 0) {
                std::fprintf(stderr,
                             "brasmolint-reeks: %s hoort bij een andere reeks: de reeks in %s "
                             "heeft maar een kans (%d %%)\n",
                             pad, hier, telrooster.kansen[0]);
                std::exit(UIT_GEBRUIK);
            }
            continue;
        }
        char *tekst = nullptr;
        size_t lengte = 0;
        std::FILE *f = open_memstream(&tekst, &lengte);
        if (f == nullptr || schrijfbestand(i, f) != 0 || std::fclose(f) != 0) {
            errno = errno == 0 ? ENOMEM : errno;
            reeksfout("reserveren", "het geheugen voor de controle");
        }
        vergelijkdeel(0, UITNAMEN[i], tekst);
        std::free(tekst);
    }
    beperkingengecontroleerd = beperking_controleer(map);
    return uit;
}

int controleer(const char *map, int32_t herkomst) {
    const int32_t uit = controleerstil(map);
    if (herkomst)
        std::fputs(herkomst_regel().c_str(), stdout);
    else
        klopt(noem(map), uit);
    if (!herkomst && beperkingengecontroleerd)
        std::printf("De beperkingen in %s kloppen: %s, %s, %s en %s zijn wat %s geeft\n",
                    noem(map), BEPERKINGGRADENBESTAND, BEPERKINGSAMENVATTINGBESTAND,
                    BEPERKINGKRITIEKBESTAND, BEPERKINGVERSCHILBESTAND, BEPERKINGBESTAND);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        reeksfout("schrijven", "standaarduitvoer");
    return 0;
}
