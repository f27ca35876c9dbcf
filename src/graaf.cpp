// graaf.cpp: the population's records, building the random contact network and thinning it,
// and the random source that every draw of the model comes from.
//
// maakgraaf, initgraaf, verbind and reduceer are the model's own operations on its own tables.
// A slot holds its partner's number, and whether two persons are in contact is read from the
// slots of one of them: at most 20 numbers in one record, in place of a table of every pair of
// persons, which would grow with the square of the population. tests/letterlijk.cpp holds the
// straightforward forms, and the equivalence tests hold these to them. The random source hands
// out std::rand()'s results in their order, from a store filled ahead (vul).
#include "graaf.hpp"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The store of the model's 5000 persons, and of any population until maakgraaf needs more.
int32_t eigentrekking[VOORRAAD];
uint8_t eigenbesmettend[VOORRAAD];

} // namespace

int32_t personen;
persoon *lijst;
persoon *eerste;
int32_t voorraad = VOORRAAD;
int32_t *trekking = eigentrekking;
uint8_t *besmettend = eigenbesmettend;
int32_t trekpos;
int32_t trekeind;
int32_t kansgrens = BESMETGRENS;

namespace {

constexpr int32_t MAXPOGINGEN = 2500;           // attempts in a row without a contact end a turn
constexpr int32_t BUURT = 6;                    // persons above it pick neighbours 0..5 back
constexpr int32_t BUURTKANS = 50;               // a draw modulo 100 below it picks a neighbour
constexpr int32_t DOELGRENS = 2 * GEMCONTACTEN; // targets are drawn modulo this
static_assert(2 * static_cast<int64_t>(MAXPERSONEN) <= INT32_MAX,
              "the store holds twice the persons' draws, counted in 32 bits");

// The first empty slot of p, or MAXCONTACTEN when all are occupied.
int32_t eerstevrij(const persoon *p) {
    int32_t j = 0;
    while (j < MAXCONTACTEN && p->contacten[j] != LEEG)
        j++;
    return j;
}

// Whether p holds person b in one of its slots. All 20 are read: a fixed count of compares,
// which the compiler does side by side, and right whatever holes the slots have.
bool houdt(const persoon *p, int32_t b) {
    bool ja = false;
    for (int32_t q : p->contacten)
        ja |= q == b;
    return ja;
}

// Gives the store room for n results, keeping the ones that wait; false when there is none.
bool vergrootvoorraad(int32_t n) {
    if (n <= voorraad)
        return true;
    int32_t *t = static_cast<int32_t *>(std::malloc(sizeof *t * static_cast<size_t>(n)));
    uint8_t *b = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(n)));
    if (t == nullptr || b == nullptr) {
        std::free(t);
        std::free(b);
        return false;
    }
    std::memcpy(t, trekking, sizeof *t * static_cast<size_t>(trekeind));
    std::memcpy(b, besmettend, static_cast<size_t>(trekeind));
    trekking = t;
    besmettend = b;
    voorraad = n;
    return true;
}

} // namespace

void maakgraaf(int32_t n) {
    if (eerste != nullptr)
        return;
    assert(n >= MINPERSONEN && n <= MAXPERSONEN);
    // One block for all records: no allocation per person, and nothing between them.
    lijst = static_cast<persoon *>(std::malloc(sizeof(persoon) * static_cast<size_t>(n)));
    if (lijst == nullptr || !vergrootvoorraad(2 * n)) {
        std::free(lijst);
        lijst = nullptr;
        errno = ENOMEM;
        return;
    }
    personen = n;
    eerste = &lijst[0];
}

void initgraaf() {
    for (int32_t i = 0; i < personen; i++) {
        persoon *p = &lijst[i];
        p->besmet = 0;
        p->bezocht = 0;
        for (int32_t j = 0; j < MAXCONTACTEN; j++)
            p->contacten[j] = LEEG;
    }
}

void verbind_persoon(int32_t i) {
    persoon *p = &lijst[i];
    int32_t doel = trek() % DOELGRENS;
    if (doel == 0)
        doel = 1;
    if (doel > MAXCONTACTEN)
        doel = MAXCONTACTEN;

    int32_t voortgang = 0;
    int32_t pogingen = 0;
    while (voortgang < doel) {
        if (++pogingen > MAXPOGINGEN)
            return;
        int32_t r = trek() % 100;
        int32_t b = (r < BUURTKANS && i > BUURT) ? i - trek() % BUURT : trek() % personen;
        persoon *q = &lijst[b];
        // Contacts are mutual, so "b is one of i's partners" is "i is one of b's" as well.
        if (b == i || q->contacten[MAXCONTACTEN - 1] != LEEG || houdt(p, b))
            continue;

        // Every occupied slot passed over counts as progress: this is the model's rule.
        int32_t j = eerstevrij(p);
        voortgang += j;
        if (j == MAXCONTACTEN)
            return;
        p->contacten[j] = b;
        int32_t k = eerstevrij(q);
        assert(k < MAXCONTACTEN); // b's last slot is empty, so there is a free one
        q->contacten[k] = i;
        pogingen = 0;
        voortgang++;
    }
}

void verbind() {
    for (int32_t i = 0; i < personen; i++)
        verbind_persoon(i);
}

void reduceer(int32_t procent) {
    for (int32_t i = 0; i < personen; i++) {
        persoon *p = &lijst[i];
        for (int32_t j = 0; j < MAXCONTACTEN; j++) {
            if (trek() % 100 < procent)
                break;
            int32_t q = p->contacten[j];
            if (q == LEEG)
                break;
            persoon *partner = &lijst[q];
            for (int32_t k = 0; k < MAXCONTACTEN; k++) {
                if (partner->contacten[k] == i) {
                    partner->contacten[k] = LEEG;
                    break;
                }
            }
            p->contacten[j] = LEEG;
        }
    }
}

int64_t aantalcontacten() {
    int64_t slots = 0;
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            slots += q != LEEG;
    return slots / 2;
}

void zaai(unsigned zaad) {
    std::srand(zaad);
    trekpos = trekeind = 0;
}

void vul(int32_t nodig) {
    assert(nodig <= voorraad);
    int32_t over = trekeind - trekpos;
    if (over >= nodig)
        return;
    std::memmove(trekking, trekking + trekpos, sizeof trekking[0] * static_cast<size_t>(over));
    std::memmove(besmettend, besmettend + trekpos, static_cast<size_t>(over));
    // Held in locals: std::rand() might change any global as far as the compiler knows, and
    // would have them read again after every call.
    int32_t *t = trekking;
    uint8_t *b = besmettend;
    const int32_t grens = kansgrens, tot = voorraad;
    for (int32_t k = over; k < tot; k++) {
        t[k] = std::rand();
        b[k] = t[k] % 100 < grens;
    }
    trekpos = 0;
    trekeind = voorraad;
}

int32_t trek() {
    if (trekpos == trekeind)
        vul(1);
    return trekking[trekpos++];
}
