// graaf.hpp: the population, its contact network, the model's constants and its random source.
#ifndef GRAAF_HPP
#define GRAAF_HPP

#include <cstddef>
#include <cstdint>

// Model constants, fixed at build time.
constexpr int32_t PERSONEN = 5000;   // persons in the model's population
constexpr int32_t MAXCONTACTEN = 20; // contact slots per person
constexpr int32_t GEMCONTACTEN = 14; // nominal mean of daily contacts; sets the target bound
constexpr float KANS = 0.3654f;      // infection chance of a reached person (as 100 * KANS)
constexpr double R0 = 2.2;           // basic reproduction number; printed only
constexpr double B = 0.000261;       // the model's b; printed only

// The populations a series may build in place of the model's 5000 (--personen). Person numbers,
// outbreak stamps with a flag bit beside them, and the draws an outbreak takes all fit in 31
// bits far above the top.
constexpr int32_t MINPERSONEN = 100;
constexpr int32_t MAXPERSONEN = 10000000;
constexpr int32_t LEEG = -1; // an empty contact slot

// One person of the population. A slot holds the partner's number, its place in lijst: at 88
// bytes a record, a million persons take less memory than 5000 did with a matrix of all pairs.
struct persoon {
    int32_t contacten[MAXCONTACTEN]; // partners' numbers; LEEG is an empty slot
    int32_t besmet;                  // 1: infected in the current outbreak, else 0
    int32_t bezocht;                 // 1: reached by the current outbreak (draw taken), else 0
};

// The persons of the population: PERSONEN, or what maakgraaf was given. 0 before maakgraaf.
extern int32_t personen;
// Person i's record at lijst[i], for i below personen; made once by maakgraaf.
extern persoon *lijst;
// Person 0's record once all records exist; nullptr before (or after a failed maakgraaf).
extern persoon *eerste;

// Allocates the records of n persons (MINPERSONEN to MAXPERSONEN; the model's 5000 unless
// given) and the random source's store, once: a later call changes nothing. When an allocation
// fails it frees what it took, leaves lijst and eerste empty and errno set; callers test eerste.
void maakgraaf(int32_t n = PERSONEN);

// Empties every record: all slots empty, both flags 0.
void initgraaf();

// Builds a new random network on records emptied by initgraaf. Per person in order of number:
// one draw for the target, then two per attempt (r, then the neighbour offset or the partner,
// the latter modulo personen).
void verbind();

// Person i's turn of the build: draws a target (0 counts as 1, above 20 as 20) and records
// contacts until the running sum of i's contact count after each new contact reaches it, or
// until MAXPOGINGEN attempts in a row were rejected, or a partner passes while i is full. A
// partner is rejected when it is i, holds 20 contacts, or is one of i's partners already.
void verbind_persoon(int32_t i);

// Thins the network: each person's walk removes contacts from slot 0 on, taking one draw per
// slot visited and stopping at a draw below procent, at an empty slot or after slot 19.
// Each removal empties both persons' slots; nothing is compacted.
void reduceer(int32_t procent);

// The number of contacts in the network: occupied slots over two, since every contact is held
// on both sides.
int64_t aantalcontacten();

// The random source. Every draw of the model is the next std::rand() result, in the order
// the model gives. The results are taken ahead, in a tight loop, into one process-wide store
// and read from it in order: the same numbers in the same order, without a call per draw
// where the walk needs them. Results taken ahead and never read change nothing.
constexpr int32_t VOORRAAD = 1 << 14; // results the store holds at the least
constexpr int32_t BESMETGRENS = 37;   // a draw % 100 below this infects (100 * KANS = 36.54)
// The results the store holds: VOORRAAD, or twice the persons when that is more, so that an
// outbreak's draws (one per person at the most) always fit, and a refill, which moves what
// is left, comes after at least as many draws as it moves.
extern int32_t voorraad;
extern int32_t *trekking;   // the results taken ahead
extern uint8_t *besmettend; // 1 where trekking % 100 < kansgrens, else 0
// The infection chance in whole percent: a draw % 100 below it infects. The model's own
// BESMETGRENS unless a series sets another chance. Set it before zaai: the store's infection
// bits are worked out when the results are taken ahead.
extern int32_t kansgrens;
extern int32_t trekpos;  // the next result to read
extern int32_t trekeind; // one past the last result taken

// Seeds the random source with std::srand(zaad) and forgets the results taken ahead. All
// seeding goes through here.
void zaai(unsigned zaad);

// Makes sure at least nodig (at most voorraad) results wait in the store: afterwards
// trekpos + nodig <= trekeind. Takes results ahead only when fewer wait.
void vul(int32_t nodig);

// The next draw: the next std::rand() result.
int32_t trek();

#endif
