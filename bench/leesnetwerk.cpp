// leesnetwerk.cpp: reads a network with leesnetwerk and prints what it found, to time the
// reader on its own (hyperfine) against other programs reading the same file.
//
//     leesnetwerk BESTAND
#include <cinttypes>
#include <climits>
#include <cstdio>

#include "netwerkbestand.hpp"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: leesnetwerk BESTAND\n");
        return 2;
    }
    ingelezen n;
    char melding[1024];
    if (leesnetwerk(argv[1], INT32_MAX, &n, melding, sizeof melding) != 0) {
        std::fprintf(stderr, "leesnetwerk: %s\n", melding);
        return 2;
    }
    std::printf("%s: %s, %" PRId64 " regels, %" PRId32 " personen, %zu contacten, %" PRId64
                " herhaald, %" PRId64 " naar zichzelf\n",
                argv[1], n.formaat, n.regels, n.personen, n.contacten.size(), n.dubbel, n.zelf);
    return 0;
}
