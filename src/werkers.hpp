// werkers.hpp: worker processes that run a series' runs side by side, handed back in order.
#ifndef WERKERS_HPP
#define WERKERS_HPP

#include <cstddef>
#include <cstdint>

#include "meting.hpp"

// A series' runs are numbered from 0: run j is the sweep of second eerste + j / aantalkansen at
// the chance kansen[j % aantalkansen] of its grid.

// What a worker measures of a run besides its levels: bijrijen entries more, measured by
// bijmeting(second, chance, u) after the run's sweep and handed over after its levels, in
// the same form; klaar gets them after the levels too. None unless set before draai.
extern int32_t bijrijen;
extern void (*bijmeting)(int64_t seconde, int32_t kans, niveauuitslag *u);

// Receives run j's levels, for every run in order of number. Returns 0, or -1 (errno set) to
// stop the series.
using klaarfunctie = int (*)(int64_t j, const niveauuitslag *u);

// Why draai stopped early.
constexpr int WERK_SYSTEEM = 1; // a system call failed: errno is set, werkwat says what
constexpr int WERK_MISLUKT = 2; // a worker ended before handing back its run: werkrun, werkstatus
constexpr int WERK_KLAAR = 3;   // klaar or tik asked to stop (errno as they left it)

extern const char *werkwat; // with WERK_SYSTEEM: what could not be done, e.g. "starten"
extern int64_t werkrun;     // with WERK_MISLUKT: the run the worker was on, -1 when none
extern int werkstatus;      // with WERK_MISLUKT: its wait status

// Runs the runs van .. tot - 1 of the series of grid r from second eerste in at most werkers
// worker processes, each running one run at a time and given the next as it hands one back,
// and calls klaar for each in order of number. Shows on standard error how far the series is
// and how long the rest will take (schatting.hpp): on a terminal as runs come in, elsewhere a
// line a minute. Calls tik at least once a second, and stops as the klaarfunctie does
// when tik returns -1. The model must be reserved
// (maakgraaf) before: the workers inherit it. Returns 0, or why it stopped, with every worker
// ended and waited for.
int draai(const rooster *r, int64_t eerste, int64_t van, int64_t tot, int64_t werkers,
          klaarfunctie klaar, int (*tik)());

// Ends every worker still running and waits for it: none outlives a failed series.
void stopwerkers();

// Kills every worker still running and waits for it: for the handler of a stopping signal,
// as it uses nothing but kill and waitpid. (The workers die with the parent anyway, but a
// worker holds the model's memory, the kernel only tells it once the parent is gone, and one
// that is not waited for stays a zombie until its new parent waits.)
void doodwerkers();

// The time in seconds on the monotonic clock, which no setting of the date moves.
double monotoon();

// Writes all n bytes of buf to fd, in as many pieces as it takes; false when that fails.
bool schrijfalles(int fd, const void *buf, size_t n);

#endif
