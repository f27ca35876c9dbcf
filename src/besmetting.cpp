// besmetting.cpp: infection cascades over the contact slots and the mean outbreak size.
//
// besmet_hulp, besmet_reset and aantalbesmet are the model's own forms and work on the person
// records. groeisnelheid gives what 5000 times besmet_reset, besmet_hulp and aantalbesmet
// give, draw for draw, but walks a compact copy of the slots that it derives from the records
// and writes the last outbreak's flags back. tests/letterlijk.cpp holds the straightforward
// form, and the equivalence tests hold this one to it.
#include "besmetting.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A draw below this infects: 100 * KANS in single precision is 36.54, so 0..36 do.
constexpr float DREMPEL = 100.0f * KANS;

// The first whole draw at or above DREMPEL. Draws are whole numbers, so "below DREMPEL" and
// "below BESMETGRENS" are the same test, and the second spares a conversion per draw.
constexpr int32_t ondergrens() {
    int32_t r = 0;
    while (static_cast<float>(r) < DREMPEL)
        r++;
    return r;
}
constexpr int32_t BESMETGRENS = ondergrens();
static_assert(BESMETGRENS == 37, "a reached person is infected with a chance of 37 in 100");

// One person's chance of infection: takes one draw and tells whether it infects.
bool trekbesmet() {
    return std::rand() % 100 < BESMETGRENS;
}

// The sweep runs 5000 outbreaks per network. Run literally, each would be preceded by a
// clearing pass and followed by a counting pass over all 5000 records, and would walk the
// records' 20 slots, holes and all. The copy below gives the same walk, draw for draw, at a
// fraction of the cost: the records stay the truth, the copy is made from them at the start
// of groeisnelheid, and the flags of its last outbreak are written back to them at the end.

// Each person's partners by number in slot order, holes left out: an empty slot takes no
// draw, so leaving it out changes no draw and no visit.
int16_t buren[PERSONEN][MAXCONTACTEN];
int8_t aantalburen[PERSONEN];
static_assert(PERSONEN - 1 <= INT16_MAX, "buren holds person numbers in 16 bits");
static_assert(MAXCONTACTEN <= INT8_MAX, "aantalburen counts partners in 8 bits");

// Outbreak k of a sweep marks a person visited or infected by writing k here, so nothing has
// to be cleared between outbreaks; 0 is none. 5000 outbreaks fit in 16 bits.
uint16_t bezoek[PERSONEN];
uint16_t besmetting[PERSONEN];
static_assert(PERSONEN <= UINT16_MAX, "outbreak stamps 1..PERSONEN must fit in 16 bits");

// An infected person on the walk's path, with the partners it has still to pass it on to.
struct stap {
    int16_t nr;    // person number
    uint32_t open; // bit j: partner buren[nr][j] was unvisited when last looked at
};
// The walk's path: one step per infected person on the current chain, so at most PERSONEN.
stap pad[PERSONEN];
static_assert(MAXCONTACTEN <= 32, "stap::open has a bit per partner in 32 bits");

void maakburen() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        int8_t n = 0;
        for (const persoon *q : lijst[i]->contacten)
            if (q != nullptr)
                buren[i][n++] = static_cast<int16_t>(nummer(q));
        aantalburen[i] = n;
    }
}

// The partners of p not yet visited in outbreak k, as bits in slot order. Built without a
// branch per partner: whether one is visited is a coin toss the processor cannot predict,
// and a mispredicted branch costs about as much as the rest of a step.
uint32_t onbezocht(int32_t p, uint16_t k) {
    uint32_t open = 0;
    for (int32_t j = 0; j < aantalburen[p]; j++)
        open |= static_cast<uint32_t>(bezoek[buren[p][j]] != k) << j;
    return open;
}

// Outbreak k from person eerstegeval on the copy, as besmet_hulp walks it from cleared flags:
// pre-order, partners in slot order, visited before the draw. Returns the number infected.
// A partner's bit is looked at again when its turn comes, since the walk through earlier
// partners may have visited it in between; bits only ever go from unvisited to visited.
int32_t uitbraak(int32_t eerstegeval, uint16_t k) {
    bezoek[eerstegeval] = k;
    if (!trekbesmet())
        return 0;
    besmetting[eerstegeval] = k;
    int32_t aantal = 1;
    int32_t diepte = 0;
    int32_t p = eerstegeval;
    uint32_t open = onbezocht(p, k);
    for (;;) {
        if (open == 0) {
            if (diepte == 0)
                return aantal;
            diepte--;
            p = pad[diepte].nr;
            open = pad[diepte].open;
            continue;
        }
        int32_t q = buren[p][__builtin_ctz(open)]; // the lowest slot still open
        open &= open - 1;                          // taken now
        if (bezoek[q] == k)
            continue;
        bezoek[q] = k;
        if (!trekbesmet())
            continue;
        besmetting[q] = k;
        aantal++;
        pad[diepte++] = stap{static_cast<int16_t>(p), open};
        p = q;
        open = onbezocht(q, k);
    }
}

// The number of persons whose flag vlag (besmet or bezocht) is 1.
int32_t aantalmet(int32_t persoon::*vlag) {
    int32_t n = 0;
    for (int32_t i = 0; i < PERSONEN; i++)
        if (lijst[i]->*vlag == 1)
            n++;
    return n;
}

} // namespace

void besmet_hulp(persoon *p) {
    if (p == nullptr || p->bezocht == 1)
        return;
    // Visited before the draw, so a person whose draw failed is passed over when reached again.
    p->bezocht = 1;
    if (!trekbesmet())
        return;
    p->besmet = 1;
    // Recursion depth is the length of the chain of infected persons, at most 5000 frames of
    // a pointer and a counter each: far within any usual stack.
    for (int32_t j = 0; j < MAXCONTACTEN; j++)
        besmet_hulp(p->contacten[j]);
}

void besmet_reset() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        lijst[i]->besmet = 0;
        lijst[i]->bezocht = 0;
    }
}

int32_t aantalbesmet() {
    return aantalmet(&persoon::besmet);
}

int32_t gemiddelde(int32_t som) {
    float gem = static_cast<float>(som) / static_cast<float>(PERSONEN);
    return static_cast<int32_t>(std::round(static_cast<double>(gem)));
}

int32_t groeisnelheid() {
    maakburen();
    std::memset(bezoek, 0, sizeof bezoek);
    std::memset(besmetting, 0, sizeof besmetting);
    int32_t som = 0;
    for (int32_t i = 0; i < PERSONEN; i++)
        som += uitbraak(i, static_cast<uint16_t>(i + 1));
    // What besmet_reset and the walk from person 4999 would have left on the records.
    for (int32_t i = 0; i < PERSONEN; i++) {
        lijst[i]->besmet = besmetting[i] == PERSONEN;
        lijst[i]->bezocht = bezoek[i] == PERSONEN;
    }
    return gemiddelde(som);
}

void zoekuitbraak() {
    while (aantalbesmet() == 0) {
        if (aantalmet(&persoon::bezocht) == PERSONEN)
            return;
        besmet_hulp(lijst[std::rand() % PERSONEN]);
    }
}
