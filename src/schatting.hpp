// schatting.hpp: how long the rest of a series takes, from the work of each chance's runs.
#ifndef SCHATTING_HPP
#define SCHATTING_HPP

#include <cstdint>

#include "meting.hpp"

// A run's work is counted in builds: a build is what one level costs where nobody is infected
// (the network built, thinned and counted, and a draw for each of the 5000 first cases), much
// the same at every chance and level. An outbreak adds to it per person it reaches, whose draw
// it takes, and per person it infects, whose contacts it walks and whose generation it counts;
// at chance T it reaches about 1 / T persons for each it infects. So a level at chance 0 is one
// build, and one at chance 100 and level 100, where each of the 5000 outbreaks infects all 5000
// persons, about 280. (Fitted to the times of single levels on one processor, chances 5 to 100
// and levels 0 to 100, within 20 % of each, and raised by a quarter: with a worker on every
// processor each waits longer on the memory, the outbreaks more than the builds, by 1.2 to 1.5
// on a machine of 15. The runs themselves correct it once costly ones are in.)
constexpr double PERBEREIKTE = 5.1e-6; // a person reached, in builds
constexpr double PERBESMETTE = 6.1e-6; // a person infected, besides its reaching

// The builds that the outbreaks of one level add at chance kans (in %) where they infected
// besmet persons.
double uitbraakbouwen(int32_t kans, double besmet);

// Starts the estimate for a series over grid r, with nothing known yet.
void schatting_begin(const rooster *r);

// Notes a run of chance index k, which took duur seconds and whose levels gave u (as many as
// the grid has). The first run noted also gives theory the contact counts of every level.
void schatting_noteer(int32_t k, const niveauuitslag *u, double duur);

// The seconds a run of chance index k is expected to take: its levels' builds and its
// outbreaks' builds, at the seconds per build and per outbreak build that fit the runs noted
// (the two held equal until costly runs are in). Its outbreaks' builds are those of its
// chance's runs noted, or, for a chance none of whose runs is in yet, what theory predicts for
// it (verwachtegrootte, from the contact counts of the first run noted). 0 before any run is
// noted.
double schatting_duur(int32_t k);

// The seconds until the last of the runs van .. tot - 1, not yet given out, is done, where run
// j takes duur[j % aantalkansen] seconds and goes to whichever of the werkers workers is free
// first, a worker being free after vrij[w] seconds (0 for one that is free now). Runs beyond
// the last few thousand are not followed one by one: handed out so, many runs leave the workers
// free within one run of each other, so their work is spread over the workers evenly, and the
// last ones are followed. Changes vrij.
double resttijd(int64_t van, int64_t tot, int32_t aantalkansen, const double *duur, double *vrij,
                int64_t werkers);

#endif
