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
// persons, about 310. Fitted to the runs of grids of chances 0 to 60 with a worker on each of
// 8 and of 15 processors, as a series runs by default: a person infected costs 6 to 10 millionths
// of a build there, one reached 3 (on one processor alone 5 and 4, as the walk through the
// contacts waits on the memory most when all workers do it at once). The runs themselves
// correct the rate once costly ones are in; the ratio of the two stays as it is.
constexpr double PERBEREIKTE = 3.3e-6; // a person reached, in builds
constexpr double PERBESMETTE = 9.0e-6; // a person infected, besides its reaching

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

// Whether the runs noted tell what outbreaks cost here, and not only what builds do: every
// chance has runs noted; or their outbreaks added up to at least as many builds as their
// levels; or no chance of the grid has
// outbreaks that cost as much as its builds, as its runs gave them or as theory predicts, so
// that their cost hardly counts. Before that the estimate rests on the ratio of the two that
// PERBEREIKTE and PERBESMETTE assume, which a loaded machine, where short runs get a processor
// sooner than long ones, can put out by a factor of two.
bool schatting_gegrond();

// The seconds until the last of the runs van .. tot - 1, not yet given out, is done, where run
// j takes duur[j % aantalkansen] seconds and goes to whichever of the werkers workers is free
// first, a worker being free after vrij[w] seconds (0 for one that is free now). Runs beyond
// the last few thousand are not followed one by one: handed out so, many runs leave the workers
// free within one run of each other, so their work is spread over the workers evenly, and the
// last ones are followed. Changes vrij.
double resttijd(int64_t van, int64_t tot, int32_t aantalkansen, const double *duur, double *vrij,
                int64_t werkers);

#endif
