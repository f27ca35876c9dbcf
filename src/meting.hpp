// meting.hpp: what a series of runs measures of each run's sweep, and its summaries.
#ifndef METING_HPP
#define METING_HPP

#include <cstdint>

#include "graaf.hpp"

constexpr int32_t NIVEAUS = 10;               // contact levels of a sweep: 10, 20, ..., 100
constexpr int32_t GROOTGRENS = PERSONEN / 50; // an outbreak infecting this many (2 %) is large
static_assert(GROOTGRENS == 100, "a large outbreak infects at least 100 of the 5000");

// What one contact level of a run gives.
struct meting {
    int32_t gebouwd;  // contacts of the network as verbind built it
    int32_t over;     // contacts left after reduceer
    int32_t besmet;   // the mean outbreak size, as groeisnelheid returns it
    int32_t groot;    // first cases whose outbreak was large
    int32_t grootsom; // the sizes of those outbreaks added up (at most 5000 * 5000)
};

// The contact level of level k of a sweep (k from 0 to NIVEAUS - 1): 10, 20, ..., 100.
int32_t niveau(int32_t k);

// The number of large outbreaks in grootte, and their sizes added up.
void telgroot(int32_t *groot, int32_t *som);

// The sweep of a brasmolint run started in second seconde: seeded as that run is, so every
// draw is the run's own, and measured at each of the NIVEAUS levels without a draw of its own.
// The final outbreak search and the snapshot, which come after the sweep, are left out.
// Requires maakgraaf; returns false when maakgraaf could not allocate the persons.
bool meetrun(int64_t seconde, meting m[NIVEAUS]);

// The p-th quantile (p from 0 to 1) of the n values in oplopend, sorted ascending, interpolated
// linearly between ranks as numpy's and R's defaults do: at rank (n - 1) * p.
double kwantiel(const double *oplopend, int64_t n, double p);

#endif
