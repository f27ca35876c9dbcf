// meting.hpp: what a series of runs measures of each run's sweep.
#ifndef METING_HPP
#define METING_HPP

#include <cstdint>

#include "graaf.hpp"

constexpr int32_t HOOGSTE = 100;              // the largest chance (in %) or contact level
constexpr int32_t MAXNIVEAUS = HOOGSTE + 1;   // contact levels of a sweep: each of 0..100 once
constexpr int32_t MAXKANSEN = HOOGSTE + 1;    // infection chances of a series: each once
constexpr int32_t GROOTGRENS = PERSONEN / 50; // the default cut: infecting 2 % is large
static_assert(GROOTGRENS == 100, "a large outbreak infects at least 100 of the 5000");

// The size from which an outbreak counts as large, 1 to PERSONEN: GROOTGRENS unless a series
// asks for another or the parts of a join have another. Set once, before any run is measured or
// any file is read; every count of large outbreaks, and every check of one, uses it.
extern int32_t grootgrens;

// The grid of a series: every second of it is run once per chance, each run sweeping the levels.
struct rooster {
    int32_t kansen[MAXKANSEN];   // the infection chances in whole percent, ascending
    int32_t aantalkansen;        // how many of kansen are used
    int32_t niveaus[MAXNIVEAUS]; // the contact levels, in sweep order
    int32_t aantalniveaus;       // how many of niveaus are used
};

// The model's own grid: the chance 37 and the levels 10, 20, ..., 100.
rooster eigenrooster();

// What one contact level of a run gives.
struct meting {
    int32_t gebouwd;       // contacts of the network as verbind built it
    int32_t over;          // contacts left after reduceer
    int32_t besmet;        // the mean outbreak size, as groeisnelheid returns it
    int32_t besmetsom;     // the 5000 outbreak sizes added up (at most 5000 * 5000)
    int32_t groot;         // first cases whose outbreak was large
    int32_t grootsom;      // the sizes of those outbreaks added up
    int32_t graadkwadraat; // the squares of the 5000 persons' contact counts after reduceer
    int32_t eerstebesmet;  // first cases infected by their own draw
    int32_t generatie1;    // persons of generation 1, over the 5000 outbreaks
    int32_t generatie2;    // persons of generation 2, over the 5000 outbreaks
};
static_assert(static_cast<int64_t>(PERSONEN) * MAXCONTACTEN * MAXCONTACTEN <= INT32_MAX,
              "graadkwadraat holds the sum of the squares of 5000 contact counts");
static_assert(static_cast<int64_t>(PERSONEN) * PERSONEN <= INT32_MAX,
              "a generation's persons over 5000 outbreaks fit in 32 bits");

// One contact level of a run with the sizes of its 5000 outbreaks, as a worker hands it over.
struct niveauuitslag {
    meting m;                          // the level's measurement
    int32_t verdeling[PERSONEN + 1];   // verdeling[g]: first cases whose outbreak infected g
    int32_t graden[MAXCONTACTEN + 1];  // graden[d]: persons with d contacts after reduceer
    int32_t generaties[PERSONEN];      // generaties[g]: persons of generation g, all outbreaks
    int32_t grootgeneraties[PERSONEN]; // the same over the large outbreaks only
};

// The number of large outbreaks in grootte (of grootgrens or more), and their sizes added up.
void telgroot(int32_t *groot, int32_t *som);

// The sweep of a brasmolint run started in second seconde, with the infection chance kans (in
// whole percent) in place of the model's 37 and the levels niveaus[0..aantal-1] in that order
// in place of 10, 20, ..., 100: seeded as that run is, so with the model's chance and levels
// every draw is the run's own. Measures each level into u without a draw of its own: the
// contact counts after thinning, the sizes and the generations of the 5000 outbreaks, those of
// the large ones by grootgrens. The final outbreak search and the snapshot, which come after the
// sweep, are left out. Requires maakgraaf to have succeeded. Leaves kansgrens at kans.
void meetrun(int64_t seconde, int32_t kans, const int32_t *niveaus, int32_t aantal,
             niveauuitslag *u);

#endif
