// generator.cpp: the draws of what the model itself does not do, from std::mt19937_64.
#include "generator.hpp"

#include <cassert>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::mt19937_64 generator;
int32_t kansgrenseigen; // a draw modulo 100 below it infects

// Infection bits taken ahead for the outbreaks, as the model's store holds them: twice what
// one outbreak may take, so that a refill moves at most as many bits as were taken since.
std::vector<uint8_t> bits;
size_t bitpos;
size_t biteind;

const uint8_t *eigenklaar(int32_t nodig) {
    size_t n = static_cast<size_t>(nodig);
    if (biteind - bitpos >= n)
        return bits.data() + bitpos;
    if (bits.size() < 2 * n)
        bits.resize(2 * n);
    size_t over = biteind - bitpos;
    std::memmove(bits.data(), bits.data() + bitpos, over);
    for (size_t k = over; k < bits.size(); k++)
        bits[k] = generator() % 100 < static_cast<uint64_t>(kansgrenseigen);
    bitpos = 0;
    biteind = bits.size();
    return bits.data();
}

void eigengenomen(int32_t n) {
    bitpos += static_cast<size_t>(n);
    assert(bitpos <= biteind);
}

} // namespace

const trekbron EIGENBRON = {eigenklaar, eigengenomen};

namespace {

// Seeds the generator from the key zaad, for outbreaks at the chance kans.
void zaaivan(std::seed_seq &zaad, int32_t kans) {
    generator.seed(zaad);
    kansgrenseigen = kans;
    bitpos = biteind = 0;
}

} // namespace

void eigenzaai(int64_t seconde, int32_t kans, int32_t niveau) {
    uint64_t s = static_cast<uint64_t>(seconde);
    std::seed_seq zaad{static_cast<uint32_t>(s), static_cast<uint32_t>(s >> 32),
                       static_cast<uint32_t>(kans), static_cast<uint32_t>(niveau)};
    zaaivan(zaad, kans);
}

void eigenzaai(int64_t seconde, int32_t kans, int32_t behouden, int32_t beperking) {
    uint64_t s = static_cast<uint64_t>(seconde);
    std::seed_seq zaad{static_cast<uint32_t>(s), static_cast<uint32_t>(s >> 32),
                       static_cast<uint32_t>(kans), static_cast<uint32_t>(behouden),
                       static_cast<uint32_t>(beperking)};
    zaaivan(zaad, kans);
}

std::mt19937_64 eigenstroom(int64_t seconde, int32_t kans, int32_t niveau, uint32_t stroom) {
    assert(stroom > 0);
    // A fifth word: a seed sequence of another length seeds another state.
    uint64_t s = static_cast<uint64_t>(seconde);
    std::seed_seq zaad{static_cast<uint32_t>(s), static_cast<uint32_t>(s >> 32),
                       static_cast<uint32_t>(kans), static_cast<uint32_t>(niveau), stroom};
    return std::mt19937_64(zaad);
}

std::mt19937_64 eigenstroom(int64_t seconde, int32_t kans, int32_t behouden, int32_t beperking,
                            uint32_t stroom) {
    assert(stroom > 0);
    // A sixth word: apart from the strategy's own draws and from every stream of a level.
    uint64_t s = static_cast<uint64_t>(seconde);
    std::seed_seq zaad{static_cast<uint32_t>(s),         static_cast<uint32_t>(s >> 32),
                       static_cast<uint32_t>(kans),      static_cast<uint32_t>(behouden),
                       static_cast<uint32_t>(beperking), stroom};
    return std::mt19937_64(zaad);
}

uint64_t eigentrek(uint64_t bound) {
    assert(bound > 0 && biteind == bitpos); // no bits taken ahead that this draw would skip
    return generator() % bound;
}

void eigensteekproef(int32_t personen, int32_t aantal, std::vector<int32_t> *gekozen) {
    assert(aantal >= 0 && aantal <= personen);
    std::vector<bool> in(static_cast<size_t>(personen), false);
    for (int32_t j = personen - aantal; j < personen; j++) {
        int32_t t = static_cast<int32_t>(eigentrek(static_cast<uint64_t>(j) + 1));
        in[in[t] ? j : t] = true;
    }
    gekozen->clear();
    for (int32_t i = 0; i < personen; i++)
        if (in[i])
            gekozen->push_back(i);
}
