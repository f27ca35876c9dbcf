// graaf.hpp: the population, its contact network, the model's constants and its random source.
#ifndef GRAAF_HPP
#define GRAAF_HPP

#include <cstddef>
#include <cstdint>

// Model constants, fixed at build time.
constexpr int32_t PERSONEN = 5000;   // persons in the population
constexpr int32_t MAXCONTACTEN = 20; // contact slots per person
constexpr int32_t GEMCONTACTEN = 14; // nominal mean of daily contacts; sets the target bound
constexpr float KANS = 0.3654f;      // infection chance of a reached person (as 100 * KANS)
constexpr double R0 = 2.2;           // basic reproduction number; printed only
constexpr double B = 0.000261;       // the model's b; printed only

// One person of the population.
struct persoon {
    persoon *contacten[MAXCONTACTEN]; // partners' records; nullptr is an empty slot
    int32_t besmet;                   // 1: infected in the current outbreak, else 0
    int32_t bezocht;                  // 1: reached by the current outbreak (draw taken), else 0
};

// Person i's record; filled once by maakgraaf and never changed afterwards.
extern persoon *lijst[PERSONEN];
// Person 0's record once all records and the matrix exist; nullptr before (or after a failed
// maakgraaf).
extern persoon *eerste;
// The contact matrix, PERSONEN by PERSONEN cells, reserved by maakgraaf (nullptr before).
// Cell [x][y] is 1 exactly when x holds y in its slots. Only verbind sets cells, and it clears
// just the cells it set in its previous build: whoever sets a cell by hand clears it again.
extern int32_t (*verbonden)[PERSONEN];
constexpr size_t MATRIXGROOTTE = sizeof(int32_t[PERSONEN][PERSONEN]); // the matrix's bytes

// Allocates the 5000 records and the matrix, once: a later call changes nothing. When an
// allocation fails it frees what it took, leaves lijst, eerste and verbonden empty and errno
// set; callers test eerste.
void maakgraaf();

// Empties every record: all slots empty, both flags 0. Leaves the matrix as it is.
void initgraaf();

// Builds a new random network on records emptied by initgraaf. Per person in order of number:
// one draw for the target, then two per attempt (r, then the neighbour offset or the partner).
void verbind();

// Person i's turn of the build: draws a target (0 counts as 1, above 20 as 20) and records
// contacts until the running sum of i's contact count after each new contact reaches it, or
// until MAXPOGINGEN attempts in a row were rejected, or a partner passes while i is full.
void verbind_persoon(int32_t i);

// Thins the network: each person's walk removes contacts from slot 0 on, taking one draw per
// slot visited and stopping at a draw below procent, at an empty slot or after slot 19.
// Each removal empties both persons' slots and both matrix cells; nothing is compacted.
void reduceer(int32_t procent);

// The number of contacts in the network: occupied slots over two, since every contact is held
// on both sides.
int32_t aantalcontacten();

// The number of the person whose record p is (its position in lijst); p must be one of the
// table's records. Constant time, through a table that maakgraaf builds.
int32_t nummer(const persoon *p);

// The random source. Every draw of the model is the next std::rand() result, in the order
// the model gives. The results are taken ahead, in a tight loop, into one process-wide store
// and read from it in order: the same numbers in the same order, without a call per draw
// where the walk needs them. Results taken ahead and never read change nothing.
constexpr int32_t VOORRAAD = 1 << 14; // results the store holds
constexpr int32_t BESMETGRENS = 37;   // a draw % 100 below this infects (100 * KANS = 36.54)
extern int32_t trekking[VOORRAAD];    // the results taken ahead
extern uint8_t besmettend[VOORRAAD];  // 1 where trekking % 100 < kansgrens, else 0
// The infection chance in whole percent: a draw % 100 below it infects. The model's own
// BESMETGRENS unless a series sets another chance. Set it before zaai: the store's infection
// bits are worked out when the results are taken ahead.
extern int32_t kansgrens;
extern int32_t trekpos;  // the next result to read
extern int32_t trekeind; // one past the last result taken

// Seeds the random source with std::srand(zaad) and forgets the results taken ahead. All
// seeding goes through here.
void zaai(unsigned zaad);

// Makes sure at least nodig (at most VOORRAAD) results wait in the store: afterwards
// trekpos + nodig <= trekeind. Takes results ahead only when fewer wait.
void vul(int32_t nodig);

// The next draw: the next std::rand() result.
int32_t trek();

#endif
