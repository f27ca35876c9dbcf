// besmetting.cpp: infection cascades over the contact slots and the mean outbreak size.
//
// besmet_hulp, besmet_reset and aantalbesmet are the model's own forms and work on the person
// records. groeisnelheid gives what 5000 times besmet_reset, besmet_hulp and aantalbesmet
// give, draw for draw, but walks a compact copy of the slots that it derives from the records
// and writes the last outbreak's flags back. tests/letterlijk.cpp holds the straightforward
// form, and the equivalence tests hold this one to it.
#include "besmetting.hpp"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>

int32_t grootte[PERSONEN];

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
static_assert(BESMETGRENS == ondergrens(), "BESMETGRENS must be the first draw at or above 100 * "
                                           "KANS: a reached person is infected with 37 in 100");

// One person's chance of infection: takes one draw and tells whether it infects, at the chance
// kansgrens.
bool trekbesmet() {
    return trek() % 100 < kansgrens;
}

// The sweep runs 5000 outbreaks per network. Run literally, each would be preceded by a
// clearing pass and followed by a counting pass over all 5000 records, and would walk the
// records' 20 slots, holes and all. The copy below gives the same walk, draw for draw, at a
// fraction of the cost: the records stay the truth, the copy is made from them at the start
// of groeisnelheid, and the flags of its last outbreak are written back to them at the end.

// The generation count reads rows in blocks of BLOK places, past aantal up to the block's end;
// the places after the partners hold GEENBUUR, a number that is nobody's: its stamp stays 0.
constexpr int32_t BLOK = 4;
constexpr uint16_t GEENBUUR = PERSONEN;
static_assert(MAXCONTACTEN % BLOK == 0, "a row's last block must end within the row");

// Person p's partners by number in slot order, holes left out: an empty slot takes no draw,
// so leaving it out changes no draw and no visit. The walk reads the first aantal places, the
// generation count whole blocks. One row is one 64-byte cache line, so a descent to a partner
// costs at most one miss.
struct alignas(64) rij {
    uint16_t buur[MAXCONTACTEN]; // the partners' numbers, then GEENBUUR to the row's end
    uint16_t aantal;             // how many places of buur hold partners
};
static_assert(PERSONEN <= UINT16_MAX, "rij holds person numbers and GEENBUUR in 16 bits");
static_assert(sizeof(rij) == 64, "a row must fill one cache line exactly");
rij rijen[PERSONEN];

// Outbreak k of a sweep marks a person visited or infected by writing k here, so nothing has
// to be cleared between outbreaks; 0 is none. 5000 outbreaks fit in 16 bits. besmetting has a
// place for GEENBUUR too, which nothing writes.
uint16_t bezoek[PERSONEN];
uint16_t besmetting[PERSONEN + 1];
static_assert(PERSONEN <= UINT16_MAX, "outbreak stamps 1..PERSONEN must fit in 16 bits");

// The generation count marks a person of outbreak k that it has given a generation by setting
// this bit of its stamp: k | GETELD then equals no stamp of an outbreak, so the infected set
// still to be counted is exactly the stamps equal to k, and one load tells both. The walk only
// writes stamps, never reads these, and the flags written back at the end look at the stamp
// without the bit.
constexpr uint16_t GETELD = 0x8000;
static_assert(PERSONEN < GETELD, "outbreak stamps must leave the counted bit free");

// An infected person on the walk's path: the rest of its row, still to be taken.
struct stap {
    const uint16_t *volgende; // the next partner to take
    const uint16_t *einde;    // one past the last partner
};
// The walk's path: one step per infected person on the current chain, so at most PERSONEN.
stap pad[PERSONEN];

void maakrijen() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        uint16_t n = 0;
        for (const persoon *q : lijst[i]->contacten)
            if (q != nullptr)
                rijen[i].buur[n++] = static_cast<uint16_t>(nummer(q));
        rijen[i].aantal = n;
        while (n < MAXCONTACTEN)
            rijen[i].buur[n++] = GEENBUUR;
    }
}

// Outbreak k from person eerstegeval on the copy, as besmet_hulp walks it from cleared flags:
// pre-order, partners in slot order, visited before the draw. t points at the next draw's
// infection bit in the store, which holds at least one draw per person; *genomen becomes the
// number of draws taken. Returns the number infected.
//
// Whether a partner was visited and whether its draw infects are coin tosses that the
// processor cannot predict, so the step does not branch on the first: it writes the stamp
// whatever it was and moves to the next draw only for a partner not visited before. The one
// branch left per partner is "infected, so descend", taken for about 37 in 100 new partners.
// Kept out of groeisnelheid (noinline) so that the walk's state has the registers to itself;
// inlined, the compiler keeps part of it on the stack.
__attribute__((noinline)) int32_t uitbraak(int32_t eerstegeval, uint16_t k, const uint8_t *t,
                                           int32_t *genomen) {
    const uint8_t *begin = t;
    bezoek[eerstegeval] = k;
    if (*t++ == 0) {
        *genomen = 1;
        return 0;
    }
    besmetting[eerstegeval] = k;
    int32_t aantal = 1;
    stap *top = pad;
    const uint16_t *p = rijen[eerstegeval].buur;
    const uint16_t *einde = p + rijen[eerstegeval].aantal;
    if (p == einde) {
        *genomen = 1;
        return 1;
    }
    // The loop's body is entered from the top only with a partner left: the first row is
    // checked above and a row is pushed only with one. A descent's row is checked by the
    // loop's condition, so an empty one is left at once.
    for (;;) {
        do {
            // Pointer-wide values: the compiler then needs no widening between the compare,
            // the mask and the step, and keeps the step at one compare and one flag.
            uintptr_t q = *p++;
            __builtin_prefetch(&rijen[q]); // the row a descent would take next
            uintptr_t nieuw = bezoek[q] != k;
            bezoek[q] = k;
            uintptr_t besmet = *t & nieuw;
            t += nieuw;
            if (__builtin_expect(besmet != 0, 0)) {
                besmetting[q] = k;
                aantal++;
                // A row with nothing left is not pushed, which spares its pop and a
                // mispredicted end of its loop; the push itself does not branch.
                *top = stap{p, einde};
                top += p != einde;
                p = rijen[q].buur;
                einde = p + rijen[q].aantal;
            }
        } while (p != einde);
        if (top == pad)
            break;
        top--;
        p = top->volgende;
        einde = top->einde;
    }
    *genomen = static_cast<int32_t>(t - begin);
    return aantal;
}

// The persons of the breadth-first count: a generation's persons, then the next one's after
// them. Each infected person enters once, so PERSONEN places do, and one more for the place
// past the last that the count writes whatever it keeps; and VOORUIT more for the look ahead,
// which may read past the queue's end: what stands there is an earlier person's number (or 0),
// a harmless guess for a prefetch.
constexpr int32_t VOORUIT = 6; // how many rows ahead the count fetches
uint16_t wachtrij[PERSONEN + 1 + VOORUIT];

// One generation's candidates for the next: every partner of its persons that was infected and
// not counted yet, as often as it was met. Each is a partner in a slot of a row, and the row's
// person is counted once, so no more than all slots, and one place for the write past the last.
uint16_t kandidaat[PERSONEN * MAXCONTACTEN + 1];

// Counts the generations of outbreak k, whose first case eerstegeval it infected, from the
// stamps it left: breadth first over the persons stamped k, each row walked once. Adds each
// generation's persons to alle[g], and to groot[g] unless groot is nullptr. Leaves the counted
// persons' stamps k | GETELD. Kept out of the sweep (noinline) for the reason uitbraak is: the
// queue's ends and the stamp stay in registers, not on the stack.
//
// Each generation takes two passes, because a pass that both reads and writes the stamps is
// slow: the processor cannot tell a stamp's load from an earlier stamp's store to the same
// person in time, so it holds the loads back and the partners are taken one after another.
// The first pass only reads stamps: it notes every uncounted infected partner of the
// generation, duplicates and all. The second, over these few candidates, keeps each the first
// time and sets its counted bit. The first pass takes a row in whole blocks (GEENBUUR counts as
// no one), so that a row ends a loop on one of five block counts, not one of twenty-one
// lengths: a mispredicted end per row was much of the pass's time. On one network of level 100
// the count took 0.32 of the time of the sweep without it in one pass, 0.23 this way (the
// median of 30 pairs of sweeps, with and without, taken in turn).
__attribute__((noinline)) void telgeneraties(int32_t eerstegeval, uint16_t k, int32_t *alle,
                                             int32_t *groot) {
    wachtrij[0] = static_cast<uint16_t>(eerstegeval);
    besmetting[eerstegeval] = k | GETELD;
    const uint16_t *begin = wachtrij;
    uint16_t *eind = wachtrij + 1;
    for (int32_t g = 0; begin < eind; g++) {
        const uint16_t *laag = eind; // one past the last person of generation g
        int32_t n = static_cast<int32_t>(laag - begin);
        alle[g] += n;
        if (groot != nullptr)
            groot[g] += n;
        // Without a branch, as in the walk: the next place is written whatever, and kept only
        // for an infected partner not counted yet.
        uint16_t *kand = kandidaat;
        for (; begin < laag; begin++) {
            // The queue says whose rows come next, and the table of rows is larger than the
            // first-level cache: the one VOORUIT places on is fetched while this one is walked.
            // With every processor running a worker, rows come from the shared cache more
            // often than from the core's own: six ahead made a 64-second series at 15 workers
            // about 5 % faster than two.
            __builtin_prefetch(&rijen[begin[VOORUIT]]);
            const rij &r = rijen[*begin];
            for (int32_t j = 0; j < r.aantal; j += BLOK)
                for (int32_t b = j; b < j + BLOK; b++) {
                    uintptr_t q = r.buur[b];
                    *kand = static_cast<uint16_t>(q);
                    kand += besmetting[q] == k;
                }
        }
        assert(kand - kandidaat <= PERSONEN * MAXCONTACTEN);
        for (const uint16_t *c = kandidaat; c < kand; c++) {
            uintptr_t q = *c;
            uint16_t stempel = besmetting[q];
            *eind = static_cast<uint16_t>(q);
            eind += stempel == k;
            besmetting[q] = stempel | GETELD;
        }
    }
}

// The sweep of groeisnelheid; with alle given, each outbreak's generations are counted too.
int32_t veeg(int32_t *alle, int32_t *groot, int32_t grens) {
    maakrijen();
    std::memset(bezoek, 0, sizeof bezoek);
    std::memset(besmetting, 0, sizeof besmetting);
    int32_t som = 0;
    for (int32_t i = 0; i < PERSONEN; i++) {
        // An outbreak takes at most one draw per person, so the walk never runs out of them.
        static_assert(VOORRAAD >= PERSONEN, "the store must hold a whole outbreak's draws");
        vul(PERSONEN);
        int32_t genomen = 0;
        uint16_t k = static_cast<uint16_t>(i + 1);
        grootte[i] = uitbraak(i, k, besmettend + trekpos, &genomen);
        som += grootte[i];
        trekpos += genomen;
        if (alle != nullptr && grootte[i] > 0)
            telgeneraties(i, k, alle, grootte[i] >= grens ? groot : nullptr);
    }
    // What besmet_reset and the walk from person 4999 would have left on the records.
    for (int32_t i = 0; i < PERSONEN; i++) {
        lijst[i]->besmet = (besmetting[i] & ~GETELD) == PERSONEN;
        lijst[i]->bezocht = bezoek[i] == PERSONEN;
    }
    return gemiddelde(som);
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
    return veeg(nullptr, nullptr, 0);
}

int32_t groeisnelheid_generaties(int32_t *alle, int32_t *groot, int32_t grens) {
    return veeg(alle, groot, grens);
}

void zoekuitbraak() {
    while (aantalbesmet() == 0) {
        if (aantalmet(&persoon::bezocht) == PERSONEN)
            return;
        besmet_hulp(lijst[trek() % PERSONEN]);
    }
}
