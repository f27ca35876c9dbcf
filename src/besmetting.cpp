// besmetting.cpp: infection cascades over the contact slots and the mean outbreak size.
//
// besmet_hulp, besmet_reset and aantalbesmet are the model's own forms and work on the person
// records. veeg runs the outbreaks of a sweep on a network in the form of netwerk.hpp, any
// network, and gives what that many times besmet_reset, besmet_hulp and aantalbesmet give on
// the records, draw for draw; groeisnelheid makes that network from the records and writes the
// last outbreak's flags back. tests/letterlijk.cpp holds the straightforward form, and the
// equivalence tests hold this one to it.
#include "besmetting.hpp"

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

std::vector<int32_t> grootte;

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

const uint8_t *randklaar(int32_t nodig) {
    vul(nodig);
    return besmettend + trekpos;
}

void randgenomen(int32_t n) {
    trekpos += n;
}

// The sweep runs an outbreak from every first case. Run literally, each would be preceded by a
// clearing pass and followed by a counting pass over all persons, and would walk the records'
// 20 slots, holes and all. The network's rows give the same walk, draw for draw, at a fraction
// of the cost: no holes, and stamps in place of flags.

// Outbreak k of a sweep marks a person visited or infected by writing k here, so nothing has
// to be cleared between outbreaks; 0 is none. Both hold a place for the network's geenbuur
// too, which nothing writes.
std::vector<uint32_t> bezoek;
std::vector<uint32_t> besmetting;

// The generation count marks a person of outbreak k that it has given a generation by setting
// this bit of its stamp: k | GETELD then equals no stamp of an outbreak, so the infected set
// still to be counted is exactly the stamps equal to k, and one load tells both. The walk only
// writes stamps, never reads these, and the flags written back at the end look at the stamp
// without the bit.
constexpr uint32_t GETELD = 0x80000000u;
static_assert(MAXPERSONEN < GETELD, "outbreak stamps must leave the counted bit free");

// An infected person on the walk's path: the rest of its row, still to be taken.
struct stap {
    const uint32_t *volgende; // the next partner to take
    const uint32_t *einde;    // one past the last partner
};
// The walk's path: one step per infected person on the current chain, so at most the persons.
// Left uninitialised: only as much of it is touched, and so takes memory, as the longest
// chain needs.
std::unique_ptr<stap[]> pad;
int32_t padplaatsen;

// Outbreak k from person eerstegeval on n, as besmet_hulp walks it from cleared flags:
// pre-order, partners in row order, visited before the draw. t points at the next draw's
// infection bit, of which at least one per person and one more wait; *genomen becomes the
// number of draws taken. Returns the number infected.
//
// Whether a partner was visited and whether its draw infects are coin tosses that the
// processor cannot predict, so the step does not branch on the first: it writes the stamp
// whatever it was and moves to the next draw only for a partner not visited before. The one
// branch left per partner is "infected, so descend", taken for about 37 in 100 new partners.
// Kept out of veeg (noinline) so that the walk's state has the registers to itself; inlined,
// the compiler keeps part of it on the stack.
__attribute__((noinline)) int32_t uitbraak(const netwerk &n, int32_t eerstegeval, uint32_t k,
                                           const uint8_t *t, int32_t *genomen) {
    const uint8_t *begin = t;
    const rijkop *rijen = n.rijen.data();
    const uint32_t *buur = n.buur.data();
    uint32_t *bezocht = bezoek.data();
    bezocht[eerstegeval] = k;
    if (*t++ == 0) {
        *genomen = 1;
        return 0;
    }
    besmetting[eerstegeval] = k;
    int32_t aantal = 1;
    stap *top = pad.get();
    const uint32_t *p = buur + rijen[eerstegeval].begin;
    const uint32_t *einde = p + rijen[eerstegeval].aantal;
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
            __builtin_prefetch(buur + rijen[q].begin); // the row a descent would take next
            uintptr_t nieuw = bezocht[q] != k;
            bezocht[q] = k;
            uintptr_t besmet = *t & nieuw;
            t += nieuw;
            if (__builtin_expect(besmet != 0, 0)) {
                besmetting[q] = k;
                aantal++;
                // A row with nothing left is not pushed, which spares its pop and a
                // mispredicted end of its loop; the push itself does not branch.
                *top = stap{p, einde};
                top += p != einde;
                rijkop r = rijen[q];
                p = buur + r.begin;
                einde = p + r.aantal;
            }
        } while (p != einde);
        if (top == pad.get())
            break;
        top--;
        p = top->volgende;
        einde = top->einde;
    }
    *genomen = static_cast<int32_t>(t - begin);
    return aantal;
}

// The persons of the breadth-first count, and of the walk per contact: a generation's persons,
// then the next one's after them. Each infected person enters once, so the persons do, and one
// more for the place past the last that the count writes whatever it keeps; and VOORUIT more
// for the look ahead, which may read past the queue's end: what stands there is a person of an
// earlier outbreak of the sweep (or 0), a harmless guess for a prefetch.
constexpr int32_t VOORUIT = 6; // how many rows ahead the count fetches
std::vector<uint32_t> wachtrij;

// The generations of the last outbreak passed on per contact: lagen[g] persons infected in
// generation g, the first case alone in lagen[0]. At most one a person.
std::vector<int32_t> lagen;

// Adds aantal persons of generation g to (*alle)[g], and to (*groot)[g] unless groot is
// nullptr, growing them as needed.
void telgeneratie(std::vector<int64_t> *alle, std::vector<int64_t> *groot, size_t g,
                  int64_t aantal) {
    for (std::vector<int64_t> *doel : {alle, groot}) {
        if (doel == nullptr)
            continue;
        if (doel->size() <= g)
            doel->resize(g + 1);
        (*doel)[g] += aantal;
    }
}

// One generation's candidates for the next: every partner of its persons that was infected and
// not counted yet, as often as it was met. Taken in turns of at most KANDIDATEN, and at least
// a whole row of the busiest person: a generation of a large network can meet more partners
// than it is worth holding at once.
constexpr int32_t KANDIDATEN = 1 << 16;
std::vector<uint32_t> kandidaat;

// Keeps each candidate of c .. eind-of-candidates that is still uncounted in outbreak k: sets
// its counted bit and puts it at the queue's end eind; returns the new end. Without a branch,
// as in the walk: the next place is written whatever, and kept only for one not counted yet.
uint32_t *neemkandidaten(const uint32_t *c, const uint32_t *tot, uint32_t *eind, uint32_t k) {
    uint32_t *stempels = besmetting.data();
    for (; c < tot; c++) {
        uintptr_t q = *c;
        uint32_t stempel = stempels[q];
        *eind = static_cast<uint32_t>(q);
        eind += stempel == k;
        stempels[q] = stempel | GETELD;
    }
    return eind;
}

// Counts the generations of outbreak k on n, whose first case eerstegeval it infected, from
// the stamps it left: breadth first over the persons stamped k, each row walked once. Adds
// each generation's persons to (*alle)[g], and to (*groot)[g] unless groot is nullptr, growing
// them as needed. Leaves the counted persons' stamps k | GETELD. Kept out of the sweep
// (noinline) for the reason uitbraak is: the queue's ends and the stamp stay in registers.
//
// Each generation takes two passes, because a pass that both reads and writes the stamps is
// slow: the processor cannot tell a stamp's load from an earlier stamp's store to the same
// person in time, so it holds the loads back and the partners are taken one after another.
// The first pass only reads stamps: it notes every uncounted infected partner of the
// generation, duplicates and all. The second, over these few candidates, keeps each the first
// time and sets its counted bit. The first pass takes a row in whole blocks (geenbuur counts as
// no one), so that a row ends a loop on one of five block counts, not one of twenty-one
// lengths: a mispredicted end per row was much of the pass's time. On one network of level 100
// the count took 0.32 of the time of the sweep without it in one pass, 0.23 this way (the
// median of 30 pairs of sweeps, with and without, taken in turn).
__attribute__((noinline)) void telgeneraties(const netwerk &n, int32_t eerstegeval, uint32_t k,
                                             std::vector<int64_t> *alle,
                                             std::vector<int64_t> *groot) {
    const rijkop *rijen = n.rijen.data();
    const uint32_t *buur = n.buur.data();
    const uint32_t *stempels = besmetting.data();
    uint32_t *kand0 = kandidaat.data();
    // A turn of candidates ends once KANDIDATEN are noted: the next row, of at most the
    // busiest person's padded length, then still fits.
    const uint32_t *kandvol = kand0 + KANDIDATEN;
    wachtrij[0] = static_cast<uint32_t>(eerstegeval);
    besmetting[eerstegeval] = k | GETELD;
    const uint32_t *begin = wachtrij.data();
    uint32_t *eind = wachtrij.data() + 1;
    for (size_t g = 0; begin < eind; g++) {
        const uint32_t *laag = eind; // one past the last person of generation g
        telgeneratie(alle, groot, g, laag - begin);
        uint32_t *kand = kand0;
        for (; begin < laag; begin++) {
            // The queue says whose rows come next, and the rows are larger than the first-level
            // cache: the one VOORUIT places on is fetched while this one is walked. With every
            // processor running a worker, rows come from the shared cache more often than from
            // the core's own: six ahead made a 64-second series at 15 workers about 5 % faster
            // than two.
            // In two steps, since a row's place is read from its head: the head of the one
            // VOORUIT on, and the partners of the one half as far, whose head came before.
            __builtin_prefetch(&rijen[begin[VOORUIT]]);
            __builtin_prefetch(buur + rijen[begin[VOORUIT / 2]].begin);
            rijkop r = rijen[*begin];
            const uint32_t *rij = buur + r.begin;
            for (uint32_t j = 0; j < r.aantal; j += BLOK)
                for (uint32_t b = j; b < j + BLOK; b++) {
                    uintptr_t q = rij[b];
                    *kand = static_cast<uint32_t>(q);
                    kand += stempels[q] == k;
                }
            if (kand >= kandvol) {
                eind = neemkandidaten(kand0, kand, eind, k);
                kand = kand0;
            }
        }
        eind = neemkandidaten(kand0, kand, eind, k);
    }
}

// Outbreak k from person eerstegeval on n passed on per contact: the first case is infected
// without a draw, and each contact of an infected person to a partner not infected yet takes a
// draw and infects that partner when it does. Breadth first: the persons of generation g, in
// the order they were infected, each take their partners in row order, and a partner one of
// them infects joins generation g + 1. Puts the generations' sizes in lagen. t and *genomen as
// for uitbraak; returns the number infected.
//
// A contact is drawn at most once, while one end is infected and the other not: when the first
// of its ends to be infected takes its row. Should that draw fail and the other end be infected
// later along another contact, that one's row finds the first end infected. So every contact
// between the infected and the rest is kept at the chance, independently of the others: the
// first case's part of the network with each contact kept at the chance (bond percolation). It
// takes a draw per contact at most, and reads one bit more. A person's generation is then its
// distance from the first case along the contacts that passed it on: the generations of the
// chain binomial, each generation's infected infecting the next one's, who infected whom.
// Breadth first because these come out as the walk goes; depth first, as uitbraak walks, a
// person is first reached along whichever chain the walk went down, not the shortest, and the
// generations would take a second pass, whose shortest ways along all contacts between the
// infected would count contacts that passed nothing on.
__attribute__((noinline)) int32_t uitbraakpercontact(const netwerk &n, int32_t eerstegeval,
                                                     uint32_t k, const uint8_t *t,
                                                     int32_t *genomen) {
    const uint8_t *begin = t;
    const rijkop *rijen = n.rijen.data();
    const uint32_t *buur = n.buur.data();
    uint32_t *stempels = besmetting.data();
    uint32_t *eerste = wachtrij.data();
    stempels[eerstegeval] = k;
    eerste[0] = static_cast<uint32_t>(eerstegeval);
    const uint32_t *volgende = eerste; // the next infected person to take its row
    uint32_t *eind = eerste + 1;       // one past the last person infected
    const uint32_t *laag = eind;       // one past the last person of the generation taken
    lagen.clear();
    lagen.push_back(1);
    for (; volgende < eind; volgende++) {
        if (volgende == laag) {
            lagen.push_back(static_cast<int32_t>(eind - laag));
            laag = eind;
        }
        // Rows fetched ahead as the count fetches them, and for its reason.
        __builtin_prefetch(&rijen[volgende[VOORUIT]]);
        __builtin_prefetch(buur + rijen[volgende[VOORUIT / 2]].begin);
        rijkop r = rijen[*volgende];
        for (const uint32_t *p = buur + r.begin, *einde = p + r.aantal; p != einde; p++) {
            // The walk's step: a draw only for a partner not infected, without a branch.
            uintptr_t q = *p;
            uintptr_t nieuw = stempels[q] != k;
            uintptr_t besmet = *t & nieuw;
            t += nieuw;
            if (besmet != 0) {
                stempels[q] = k;
                *eind++ = static_cast<uint32_t>(q);
            }
        }
    }
    *genomen = static_cast<int32_t>(t - begin);
    return static_cast<int32_t>(eind - eerste);
}

// Makes the sweep's tables fit a network of that many persons whose busiest person has
// hoogste partners, and clears the stamps. Allocates only what was not reserved before.
void maakklaar(int32_t aantal, uint32_t hoogste) {
    size_t plaatsen = static_cast<size_t>(aantal) + 1;
    bezoek.assign(plaatsen, 0);
    besmetting.assign(plaatsen, 0);
    if (padplaatsen < aantal) {
        pad.reset(new stap[static_cast<size_t>(aantal)]);
        padplaatsen = aantal;
    }
    // Cleared, so that the look ahead finds no person of a larger network swept before.
    wachtrij.assign(plaatsen + VOORUIT, 0);
    lagen.reserve(plaatsen);
    kandidaat.resize(KANDIDATEN + static_cast<size_t>((hoogste + BLOK - 1) / BLOK * BLOK));
    grootte.reserve(static_cast<size_t>(aantal));
}

} // namespace

int64_t veeg(const netwerk &n, const int32_t *gevallen, int32_t aantal, const trekbron &bron,
             std::vector<int64_t> *alle, std::vector<int64_t> *groot, int32_t grens,
             overdracht wijze) {
    assert(aantal <= n.personen);
    maakklaar(n.personen, hoogstegraad(n));
    grootte.resize(static_cast<size_t>(aantal));
    const bool percontact = wijze == overdracht::contact;
    // An outbreak takes at most one draw per person (per contact: per contact of an infected
    // person, each counted at both ends, a bound twice what the walk takes), and the walk reads
    // the bit after its last draw whatever it takes (it does not branch on it): one more.
    const int64_t trekkingen = (percontact ? 2 * n.contacten : n.personen) + 1;
    assert(trekkingen <= INT32_MAX);
    int64_t som = 0;
    for (int32_t c = 0; c < aantal; c++) {
        int32_t eerstegeval = gevallen != nullptr ? gevallen[c] : c;
        const uint8_t *t = bron.klaar(static_cast<int32_t>(trekkingen));
        int32_t genomen = 0;
        uint32_t k = static_cast<uint32_t>(c) + 1;
        grootte[c] = percontact ? uitbraakpercontact(n, eerstegeval, k, t, &genomen)
                                : uitbraak(n, eerstegeval, k, t, &genomen);
        som += grootte[c];
        bron.genomen(genomen);
        if (alle == nullptr || grootte[c] == 0)
            continue;
        // Only now is it known whether the outbreak counts as large.
        std::vector<int64_t> *ookgroot = grootte[c] >= grens ? groot : nullptr;
        if (percontact)
            for (size_t g = 0; g < lagen.size(); g++)
                telgeneratie(alle, ookgroot, g, lagen[g]);
        else
            telgeneraties(n, eerstegeval, k, alle, ookgroot);
    }
    return som;
}

namespace {

// The network of the records' sweeps, made anew for each.
netwerk graafnetwerk;

// The number of persons whose flag vlag (besmet or bezocht) is 1.
int32_t aantalmet(int32_t persoon::*vlag) {
    int32_t n = 0;
    for (int32_t i = 0; i < personen; i++)
        if (lijst[i].*vlag == 1)
            n++;
    return n;
}

// The sweep of groeisnelheid on the records' network, with the generations when alle is given:
// every person a first case, in order of number. Writes back what besmet_reset and the walk
// from the last person would have left on the records.
int32_t veegrecords(std::vector<int64_t> *alle, std::vector<int64_t> *groot, int32_t grens) {
    netwerk_vangraaf(&graafnetwerk);
    int64_t som = veeg(graafnetwerk, nullptr, personen, RANDBRON, alle, groot, grens);
    uint32_t laatste = static_cast<uint32_t>(personen);
    for (int32_t i = 0; i < personen; i++) {
        lijst[i].besmet = (besmetting[i] & ~GETELD) == laatste;
        lijst[i].bezocht = bezoek[i] == laatste;
    }
    return gemiddelde(som, personen);
}

} // namespace

const trekbron RANDBRON = {randklaar, randgenomen};

void besmet_hulp(persoon *p) {
    if (p == nullptr || p->bezocht == 1)
        return;
    // Visited before the draw, so a person whose draw failed is passed over when reached again.
    p->bezocht = 1;
    if (!trekbesmet())
        return;
    p->besmet = 1;
    // Recursion depth is the length of the chain of infected persons, at most 5000 frames of
    // a pointer and a counter each in the model: far within any usual stack.
    for (int32_t q : p->contacten)
        besmet_hulp(q != LEEG ? &lijst[q] : nullptr);
}

void besmet_reset() {
    for (int32_t i = 0; i < personen; i++) {
        lijst[i].besmet = 0;
        lijst[i].bezocht = 0;
    }
}

int32_t aantalbesmet() {
    return aantalmet(&persoon::besmet);
}

int32_t gemiddelde(int64_t som, int64_t gevallen) {
    float gem = static_cast<float>(som) / static_cast<float>(gevallen);
    return static_cast<int32_t>(std::round(static_cast<double>(gem)));
}

bool reserveersweep(int32_t aantal) {
    try {
        maakklaar(aantal, MAXCONTACTEN);
        graafnetwerk.rijen.reserve(static_cast<size_t>(aantal));
        graafnetwerk.buur.reserve(static_cast<size_t>(aantal) * MAXCONTACTEN);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

int32_t groeisnelheid() {
    return veegrecords(nullptr, nullptr, 0);
}

int32_t groeisnelheid_generaties(std::vector<int64_t> *alle, std::vector<int64_t> *groot,
                                 int32_t grens) {
    return veegrecords(alle, groot, grens);
}

void zoekuitbraak() {
    while (aantalbesmet() == 0) {
        if (aantalmet(&persoon::bezocht) == personen)
            return;
        besmet_hulp(&lijst[trek() % personen]);
    }
}
