// netwerk.cpp: making the network the outbreaks walk, from the model's records or a list of
// contacts.
#include "netwerk.hpp"

#include <algorithm>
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

// Adds the eight bytes of x to the FNV-1a hash h.
uint64_t hash(uint64_t h, uint64_t x) {
    for (int b = 0; b < 8; b++) {
        h ^= (x >> (8 * b)) & 0xff;
        h *= 0x100000001b3ull;
    }
    return h;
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
    n->nummer.assign(n->buur.size(), n->geenbuur);
    for (int64_t e = 0; e < aantal; e++)
        for (int kant = 0; kant < 2; kant++) {
            const rijkop &r = n->rijen[c[e][kant]];
            n->nummer[r.begin + r.aantal] = static_cast<uint32_t>(e);
            voegtoe(n, c[e][kant], c[e][1 - kant]);
        }
}

void netwerk_dun(const netwerk &vol, const contact *c, int32_t niveau, uint64_t (*trek)(uint64_t),
                 std::vector<contact> *behouden) {
    assert(vol.nummer.size() == vol.buur.size());
    std::vector<uint8_t> weg(static_cast<size_t>(vol.contacten), 0);
    for (const rijkop &r : vol.rijen)
        for (uint32_t j = r.begin; j < r.begin + r.aantal; j++) {
            if (trek(100) < static_cast<uint64_t>(niveau) || weg[vol.nummer[j]])
                break;
            weg[vol.nummer[j]] = 1;
        }
    behouden->clear();
    for (int64_t e = 0; e < vol.contacten; e++)
        if (!weg[e])
            behouden->push_back(c[e]);
}

uint64_t vingerafdruk(int32_t aantalpersonen, const contact *c, int64_t aantal) {
    std::vector<uint64_t> paren(static_cast<size_t>(aantal));
    for (int64_t e = 0; e < aantal; e++) {
        uint64_t a = static_cast<uint32_t>(std::min(c[e][0], c[e][1]));
        uint64_t b = static_cast<uint32_t>(std::max(c[e][0], c[e][1]));
        paren[e] = a << 32 | b;
    }
    std::sort(paren.begin(), paren.end());
    uint64_t h = hash(0xcbf29ce484222325ull, static_cast<uint64_t>(aantalpersonen));
    for (uint64_t p : paren)
        h = hash(h, p);
    return h;
}

void netwerk_contacten(const netwerk &n, std::vector<contact> *c) {
    c->clear();
    for (int32_t i = 0; i < n.personen; i++)
        for (uint32_t j = n.rijen[i].begin; j < n.rijen[i].begin + n.rijen[i].aantal; j++)
            if (static_cast<int32_t>(n.buur[j]) > i)
                c->push_back(contact{i, static_cast<int32_t>(n.buur[j])});
}

uint32_t hoogstegraad(const netwerk &n) {
    uint32_t hoogste = 0;
    for (const rijkop &r : n.rijen)
        hoogste = r.aantal > hoogste ? r.aantal : hoogste;
    return hoogste;
}

int64_t driehoeken(const netwerk &n) {
    // Each triangle u < v < w once: u's partners marked with u, then for every partner v above
    // u, the partners w above v that carry u's mark. That costs the sum over contacts of one
    // row, without sorting or searching a row; the rows need no order.
    std::vector<uint32_t> merk(static_cast<size_t>(n.personen), n.geenbuur);
    int64_t aantal = 0;
    for (uint32_t u = 0; u < static_cast<uint32_t>(n.personen); u++) {
        const rijkop &ru = n.rijen[u];
        for (uint32_t j = ru.begin; j < ru.begin + ru.aantal; j++)
            merk[n.buur[j]] = u;
        for (uint32_t j = ru.begin; j < ru.begin + ru.aantal; j++) {
            const uint32_t v = n.buur[j];
            if (v <= u)
                continue;
            const rijkop &rv = n.rijen[v];
            for (uint32_t k = rv.begin; k < rv.begin + rv.aantal; k++)
                aantal += n.buur[k] > v && merk[n.buur[k]] == u;
        }
    }
    return aantal;
}
