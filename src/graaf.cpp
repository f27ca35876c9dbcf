// graaf.cpp: the population's records, building the random contact network and thinning it,
// and the random source that every draw of the model comes from.
//
// maakgraaf, initgraaf, verbind and reduceer are the model's own operations on its own tables.
// Two derived helpers make them cheap and change no result: a table from record address to
// person number (in place of a search through lijst), and a log of the matrix cells a build
// sets (so that the next build clears those instead of the whole matrix). tests/letterlijk.cpp
// holds the straightforward forms, and the equivalence tests hold these to them. The random
// source hands out std::rand()'s results in their order, from a store filled ahead (vul).
#include "graaf.hpp"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

persoon *lijst[PERSONEN];
persoon *eerste;
int32_t (*verbonden)[PERSONEN];
int32_t trekking[VOORRAAD];
uint8_t besmettend[VOORRAAD];
int32_t trekpos;
int32_t trekeind;
int32_t kansgrens = BESMETGRENS;

namespace {

constexpr int32_t MAXPOGINGEN = 2500;           // attempts in a row without a contact end a turn
constexpr int32_t BUURT = 6;                    // persons above it pick neighbours 0..5 back
constexpr int32_t BUURTKANS = 50;               // a draw modulo 100 below it picks a neighbour
constexpr int32_t DOELGRENS = 2 * GEMCONTACTEN; // targets are drawn modulo this
constexpr uintptr_t GROTEPAGINA = 1 << 21;      // the size of the system's large pages

// Open addressing from record address to person number: finding a partner's number costs a
// probe or two instead of a search through lijst. A table of six and a half times the
// population keeps the probe runs short.
constexpr int NUMMERBITS = 15;
constexpr uint32_t NUMMERMASKER = (1u << NUMMERBITS) - 1;
int16_t nummertabel[1 << NUMMERBITS]; // person number + 1; 0 marks a free place
static_assert(PERSONEN + 1 <= INT16_MAX, "nummertabel holds person number + 1 in 16 bits");
static_assert(2 * PERSONEN <= (1 << NUMMERBITS),
              "nummer's probe loop ends only at a free place: the table must stay at most half "
              "full, or the probe runs grow long and, once it is full, never end");

// A matrix cell by its row and column.
struct cel {
    int16_t x; // row person
    int16_t y; // column person
};

// The cells set since the last build began, so that the next one clears these instead of all
// 100 MB of the matrix, ten times a run.
// A build fills each slot at most once and sets one cell per slot filled, so the log holds
// all of its cells. Only turns run outside verbind, with no initgraaf and build in between,
// can set more; aantalgezet then passes MAXGEZET and the next build clears the whole matrix.
constexpr int32_t MAXGEZET = PERSONEN * MAXCONTACTEN;
cel gezet[MAXGEZET];
int32_t aantalgezet;
static_assert(PERSONEN - 1 <= INT16_MAX, "cel holds person numbers in 16 bits");

// The first place to look for record p in nummertabel.
uint32_t plaats(const persoon *p) {
    // Fibonacci hashing: the multiplication carries every bit of the address into the top
    // bits, so records that lie a fixed stride apart still spread over the whole table.
    uint64_t a = reinterpret_cast<uintptr_t>(p);
    return static_cast<uint32_t>((a * 0x9E3779B97F4A7C15ull) >> (64 - NUMMERBITS));
}

void maaknummertabel() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        uint32_t h = plaats(lijst[i]);
        while (nummertabel[h] != 0)
            h = (h + 1) & NUMMERMASKER;
        nummertabel[h] = static_cast<int16_t>(i + 1);
    }
}

// Sets cell [x][y] and notes it for the next build's clearing.
void zet(int32_t x, int32_t y) {
    verbonden[x][y] = 1;
    if (aantalgezet < MAXGEZET)
        gezet[aantalgezet] = cel{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    aantalgezet++;
}

// The first empty slot of p, or MAXCONTACTEN when all are occupied.
int32_t eerstevrij(const persoon *p) {
    int32_t j = 0;
    while (j < MAXCONTACTEN && p->contacten[j] != nullptr)
        j++;
    return j;
}

// Reserves the matrix, all cells 0, on a large-page boundary, and sets verbonden; false when
// the system has no room. Fresh anonymous memory reads as zeros and takes no memory until it
// is written, as a static array would, but a limit on address space now gives an error to
// report instead of a process that cannot even start.
bool reserveermatrix() {
    void *blok = mmap(nullptr, MATRIXGROOTTE + GROTEPAGINA, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (blok == MAP_FAILED)
        return false;
    // Up to 2 MB of the block before or after the matrix is never touched, so costs nothing.
    uintptr_t begin = (reinterpret_cast<uintptr_t>(blok) + GROTEPAGINA - 1) & ~(GROTEPAGINA - 1);
    verbonden = reinterpret_cast<int32_t(*)[PERSONEN]>(begin);
    // The builds touch cells all over the matrix: in 2 MB pages its first touch costs 50 page
    // faults instead of 24,000. Only advice: where the system has no such pages nothing changes.
    madvise(verbonden, MATRIXGROOTTE, MADV_HUGEPAGE);
    return true;
}

} // namespace

void maakgraaf() {
    if (eerste != nullptr)
        return;
    int32_t gemaakt = 0;
    while (gemaakt < PERSONEN &&
           (lijst[gemaakt] = static_cast<persoon *>(std::malloc(sizeof(persoon)))) != nullptr)
        gemaakt++;
    // The matrix last: nothing after it can fail, so it is never given back.
    if (gemaakt < PERSONEN || !reserveermatrix()) {
        for (int32_t k = 0; k < gemaakt; k++) {
            std::free(lijst[k]);
            lijst[k] = nullptr;
        }
        errno = ENOMEM;
        return;
    }
    maaknummertabel();
    eerste = lijst[0];
}

void initgraaf() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        persoon *p = lijst[i];
        p->besmet = 0;
        p->bezocht = 0;
        for (int32_t j = 0; j < MAXCONTACTEN; j++)
            p->contacten[j] = nullptr;
    }
}

void verbind_persoon(int32_t i) {
    persoon *p = lijst[i];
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
        int32_t b = (r < BUURTKANS && i > BUURT) ? i - trek() % BUURT : trek() % PERSONEN;
        persoon *q = lijst[b];
        if (b == i || q->contacten[MAXCONTACTEN - 1] != nullptr || verbonden[i][b] == 1 ||
            verbonden[b][i] == 1)
            continue;

        // Every occupied slot passed over counts as progress: this is the model's rule.
        int32_t j = eerstevrij(p);
        voortgang += j;
        if (j == MAXCONTACTEN)
            return;
        p->contacten[j] = q;
        zet(i, b);
        int32_t k = eerstevrij(q);
        assert(k < MAXCONTACTEN); // b's last slot is empty, so there is a free one
        q->contacten[k] = p;
        zet(b, i);
        pogingen = 0;
        voortgang++;
    }
}

void verbind() {
    if (aantalgezet > MAXGEZET)
        std::memset(verbonden, 0, MATRIXGROOTTE);
    else
        for (int32_t k = 0; k < aantalgezet; k++)
            verbonden[gezet[k].x][gezet[k].y] = 0;
    aantalgezet = 0;
    for (int32_t i = 0; i < PERSONEN; i++)
        verbind_persoon(i);
}

void reduceer(int32_t procent) {
    for (int32_t i = 0; i < PERSONEN; i++) {
        persoon *p = lijst[i];
        for (int32_t j = 0; j < MAXCONTACTEN; j++) {
            if (trek() % 100 < procent)
                break;
            persoon *q = p->contacten[j];
            if (q == nullptr)
                break;
            for (int32_t k = 0; k < MAXCONTACTEN; k++) {
                if (q->contacten[k] == p) {
                    q->contacten[k] = nullptr;
                    break;
                }
            }
            int32_t n = nummer(q);
            verbonden[n][i] = 0;
            p->contacten[j] = nullptr;
            verbonden[i][n] = 0;
        }
    }
}

int32_t aantalcontacten() {
    int32_t slots = 0;
    for (const persoon *p : lijst)
        for (const persoon *q : p->contacten)
            slots += q != nullptr;
    return slots / 2;
}

int32_t nummer(const persoon *p) {
    uint32_t h = plaats(p);
    while (nummertabel[h] != 0 && lijst[nummertabel[h] - 1] != p)
        h = (h + 1) & NUMMERMASKER;
    assert(nummertabel[h] != 0); // p is a record of the table
    return nummertabel[h] - 1;
}

void zaai(unsigned zaad) {
    std::srand(zaad);
    trekpos = trekeind = 0;
}

void vul(int32_t nodig) {
    assert(nodig <= VOORRAAD);
    int32_t over = trekeind - trekpos;
    if (over >= nodig)
        return;
    std::memmove(trekking, trekking + trekpos, sizeof trekking[0] * over);
    std::memmove(besmettend, besmettend + trekpos, sizeof besmettend[0] * over);
    for (int32_t k = over; k < VOORRAAD; k++) {
        trekking[k] = std::rand();
        besmettend[k] = trekking[k] % 100 < kansgrens;
    }
    trekpos = 0;
    trekeind = VOORRAAD;
}

int32_t trek() {
    if (trekpos == trekeind)
        vul(1);
    return trekking[trekpos++];
}
