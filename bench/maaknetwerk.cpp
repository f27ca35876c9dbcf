// maaknetwerk.cpp: writes a random edge list, the same for the same seed, to time the readers on.
//
//     maaknetwerk BESTAND [CONTACTEN [PERSONEN [ZAAD]]]
//
// CONTACTEN lines (5,000,000 unless given) of two person numbers below PERSONEN (1,000,000),
// separated by a tab as SNAP writes them, each pair drawn at random from std::mt19937_64 seeded
// with ZAAD (1): its sequence is fixed by the C++ standard, so the file is the same on every
// machine. Among them a few lines a reader must drop: every HERHAALPERIODE-th line repeats an
// earlier contact the other way round and every ZELFPERIODE-th is a self-contact; a comment
// line heads the file and every COMMENTAARPERIODE-th contact line. Prints what it wrote.
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int64_t STANDAARDCONTACTEN = 5000000;
constexpr int64_t STANDAARDPERSONEN = 1000000;
constexpr int64_t HERHAALPERIODE = 1009; // a prime, so that repeats fall out of step with
constexpr int64_t ZELFPERIODE = 10007;   // self-contacts and with the comments
constexpr int64_t COMMENTAARPERIODE = 100000;
constexpr int64_t TERUG = 500; // how many lines back a repeat takes its contact from
constexpr int64_t MAXPERSONEN = INT32_MAX;

// The whole number in s, from min to max; exits with a message otherwise.
int64_t getal(const char *s, int64_t min, int64_t max, const char *wat) {
    int64_t v = 0;
    auto [eind, fout] = std::from_chars(s, s + std::strlen(s), v);
    if (fout != std::errc() || *eind != '\0' || v < min || v > max) {
        std::fprintf(stderr,
                     "maaknetwerk: %s moet een geheel getal van %" PRId64 " tot %" PRId64
                     " zijn, niet %s\n",
                     wat, min, max, s);
        std::exit(2);
    }
    return v;
}

// Appends "a\tb\n" to regel; returns the end.
char *contactregel(char *regel, uint64_t a, uint64_t b) {
    regel = std::to_chars(regel, regel + 20, a).ptr;
    *regel++ = '\t';
    regel = std::to_chars(regel, regel + 20, b).ptr;
    *regel++ = '\n';
    return regel;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "gebruik: maaknetwerk BESTAND [CONTACTEN [PERSONEN [ZAAD]]]\n");
        return 2;
    }
    int64_t contacten =
        argc > 2 ? getal(argv[2], 1, INT64_MAX / 2, "CONTACTEN") : STANDAARDCONTACTEN;
    int64_t personen = argc > 3 ? getal(argv[3], 2, MAXPERSONEN, "PERSONEN") : STANDAARDPERSONEN;
    uint64_t zaad = argc > 4 ? static_cast<uint64_t>(getal(argv[4], 0, INT64_MAX, "ZAAD")) : 1;
    std::FILE *f = std::fopen(argv[1], "w");
    if (f == nullptr) {
        std::fprintf(stderr, "maaknetwerk: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    std::fprintf(f,
                 "# willekeurig netwerk: %" PRId64 " contacten tussen %" PRId64
                 " personen, zaad %" PRIu64 "\n",
                 contacten, personen, zaad);
    std::mt19937_64 kans(zaad);
    std::vector<uint64_t> recent(2 * TERUG); // the last TERUG contacts, a and b
    int64_t herhaald = 0, zelf = 0;
    char regel[64];
    for (int64_t i = 0; i < contacten; i++) {
        if (i > 0 && i % COMMENTAARPERIODE == 0)
            std::fprintf(f, "# na %" PRId64 " contacten\n", i);
        uint64_t a = kans() % static_cast<uint64_t>(personen);
        uint64_t b = kans() % static_cast<uint64_t>(personen);
        if (i >= TERUG && i % HERHAALPERIODE == 0) { // the contact of TERUG lines back, reversed
            b = recent[2 * (i % TERUG)];
            a = recent[2 * (i % TERUG) + 1];
            herhaald++;
        } else if (i % ZELFPERIODE == ZELFPERIODE - 1) {
            b = a;
            zelf++;
        }
        recent[2 * (i % TERUG)] = a;
        recent[2 * (i % TERUG) + 1] = b;
        char *eind = contactregel(regel, a, b);
        std::fwrite(regel, 1, static_cast<size_t>(eind - regel), f);
    }
    if (std::fclose(f) != 0) {
        std::fprintf(stderr, "maaknetwerk: %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    std::printf("%s: %" PRId64 " contactregels tussen %" PRId64 " personen (zaad %" PRIu64
                "), waarvan %" PRId64 " herhaald en %" PRId64 " naar zichzelf\n",
                argv[1], contacten, personen, zaad, herhaald, zelf);
    return 0;
}
