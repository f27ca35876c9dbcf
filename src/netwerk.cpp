// netwerk.cpp: making the network the outbreaks walk, from the model's records or a list of
// contacts.
#include "netwerk.hpp"

#include <cassert>

#include "graaf.hpp"

namespace {

// Gives n's rows their places for the partner counts in n->rijen[i].aantal: each row padded
// to whole blocks, all of buur set to geenbuur, the counts set back to 0 for the caller's fill.
void plaatsrijen(netwerk *n) {
    uint64_t plaats = 0;
    int64_t helften = 0;
    for (rijkop &r : n->rijen) {
        r.begin = static_cast<uint32_t>(plaats);
        helften += r.aantal;
        plaats += (r.aantal + BLOK - 1) / BLOK * BLOK;
        r.aantal = 0;
    }
    // Places are counted in 32 bits: 10 million persons with 20 partners each take a fifth.
    assert(plaats <= UINT32_MAX);
    n->geenbuur = static_cast<uint32_t>(n->personen);
    n->buur.assign(plaats, n->geenbuur);
    n->contacten = helften / 2;
}

// Puts partner q at the end of row i.
void voegtoe(netwerk *n, int32_t i, int32_t q) {
    rijkop &r = n->rijen[i];
    n->buur[r.begin + r.aantal++] = static_cast<uint32_t>(q);
}

} // namespace

void netwerk_vangraaf(netwerk *n) {
    n->personen = personen;
    n->rijen.assign(static_cast<size_t>(personen), rijkop{0, 0});
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            n->rijen[i].aantal += q != LEEG;
    plaatsrijen(n);
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            if (q != LEEG)
                voegtoe(n, i, q);
}

void netwerk_vancontacten(netwerk *n, int32_t aantalpersonen, const contact *c, int64_t aantal) {
    n->personen = aantalpersonen;
    n->rijen.assign(static_cast<size_t>(aantalpersonen), rijkop{0, 0});
    for (int64_t e = 0; e < aantal; e++) {
        assert(c[e][0] != c[e][1]);
        n->rijen[c[e][0]].aantal++;
        n->rijen[c[e][1]].aantal++;
    }
    plaatsrijen(n);
    for (int64_t e = 0; e < aantal; e++) {
        voegtoe(n, c[e][0], c[e][1]);
        voegtoe(n, c[e][1], c[e][0]);
    }
}

uint32_t hoogstegraad(const netwerk &n) {
    uint32_t hoogste = 0;
    for (const rijkop &r : n.rijen)
        hoogste = r.aantal > hoogste ? r.aantal : hoogste;
    return hoogste;
}
