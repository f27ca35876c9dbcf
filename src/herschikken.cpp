// herschikken.cpp: rewiring a network by double swaps that keep every person's contact count.
#include "herschikken.hpp"

#include <cassert>
#include <random>
#include <unordered_set>

#include "generator.hpp"

namespace {

// A contact as one number, its lower person first: the same for either direction.
uint64_t sleutel(int32_t a, int32_t b) {
    assert(a >= 0 && b >= 0);
    return a < b ? static_cast<uint64_t>(a) << 32 | static_cast<uint32_t>(b)
                 : static_cast<uint64_t>(b) << 32 | static_cast<uint32_t>(a);
}

// The swaps of herschik, drawn from g.
void herschikvan(std::vector<contact> *c, std::mt19937_64 g) {
    std::vector<contact> &e = *c;
    const uint64_t m = e.size();
    if (m < 2)
        return;
    std::unordered_set<uint64_t> staat;
    staat.reserve(m);
    for (const contact &k : e)
        staat.insert(sleutel(k[0], k[1]));
    for (uint64_t poging = 0; poging < HERSCHIKRONDEN * m; poging++) {
        const uint64_t i = g() % m, j = g() % m;
        const bool om = g() % 2 != 0;
        if (i == j)
            continue;
        const int32_t a = e[i][0], b = e[i][1];
        const int32_t x = om ? e[j][1] : e[j][0], y = om ? e[j][0] : e[j][1];
        // a-y and x-b: neither with itself nor a contact that stands (which is also what a
        // swap of two contacts sharing a person would give).
        if (a == y || x == b || staat.count(sleutel(a, y)) || staat.count(sleutel(x, b)))
            continue;
        staat.erase(sleutel(a, b));
        staat.erase(sleutel(x, y));
        staat.insert(sleutel(a, y));
        staat.insert(sleutel(x, b));
        e[i] = contact{a, y};
        e[j] = contact{x, b};
    }
}

} // namespace

void herschik(std::vector<contact> *c, int64_t seconde, int32_t kans, int32_t niveau) {
    herschikvan(c, eigenstroom(seconde, kans, niveau, HERSCHIKSTROOM));
}

void herschik(std::vector<contact> *c, int64_t seconde, int32_t kans, int32_t behouden,
              int32_t beperking) {
    herschikvan(c, eigenstroom(seconde, kans, behouden, beperking, HERSCHIKSTROOM));
}
