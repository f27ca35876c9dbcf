// samenvatting.hpp: what a series adds up per chance and level, and the summary drawn from it.
#ifndef SAMENVATTING_HPP
#define SAMENVATTING_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "meting.hpp"
#include "statistiek.hpp"

// What the runs of one chance and level add up to. Every sum is an exact integer, so the figures
// do not depend on the order in which the runs are counted; the runs' own figures that the
// bootstrap and the share kept need are kept in the order counted, of their seconds, in which
// both a series and a join count them.
struct optelling {
    int64_t runs;              // runs counted
    verhouding *behouden;      // each run's contacten_over of contacten_gebouwd, runs of them
    int32_t *klein;            // each run's besmet_som - groot_som: the small outbreaks' sizes
    int32_t *groten;           // each run's groot_n
    int64_t ruimte;            // places in behouden, klein and groten
    int64_t besmetsom;         // the runs' besmet_som added up
    int128 besmetkwadraat;     // their squares added up
    int64_t groot;             // the runs' groot_n added up
    int64_t grootsom;          // the runs' groot_som added up
    int128 grootkwadraat;      // the squares of groot_n added up
    int128 kruis;              // groot_n * groot_som added up
    int128 grootsomkwadraat;   // the squares of groot_som added up
    telling besmet;            // the runs' besmet_n, for their quantiles
    telling verdeling;         // first cases per outbreak size
    int64_t graadkwadraat;     // the runs' graad_kwadraat_som added up
    int64_t eerstebesmet;      // their eerste_besmet
    int64_t generatie1;        // their generatie1_som
    int64_t generatie2;        // their generatie2_som
    int128 generatie1kwadraat; // the squares of generatie1_som added up
    int128 generatiekruis;     // generatie1_som * generatie2_som added up
    int128 generatie2kwadraat; // the squares of generatie2_som added up
    telling generaties;        // persons per generation, all outbreaks
    telling grootgeneraties;   // persons per generation, the large outbreaks
    telling graden;            // persons per contact count after thinning
    int64_t driehoeken;        // the runs' driehoeken added up; GEENDRIEHOEKEN where a run's
                               // are unknown
    int64_t tripels;           // their connected triples, sum d (d - 1) / 2, added up
};

// A stretch of consecutive seconds counted.
struct stuk {
    int64_t van; // its first second
    int64_t tot; // its last second
};

// The grid being added up, one optelling per chance and level: chance index k and level index
// l at optellingen[k * telrooster.aantalniveaus + l]. Set up by begintelling.
extern rooster telrooster;
extern optelling *optellingen;
// The seconds counted, as stretches in ascending order.
extern stuk *stukken;
extern int64_t aantalstukken;

// Sets up the tables for a series over the grid r, all counts 0, freeing those of a series set
// up before. Returns 0, or -1 with errno set when there is no memory for them.
int begintelling(const rooster *r);

// Notes that the runs of seconde are counted; seconds come in ascending order. Returns 0, or
// -1 with errno set when there is no memory.
int telseconde(int64_t seconde);

// Counts one run's row of chance index k and level index l. Returns 0, or -1 with errno set.
int telrij(int32_t k, int32_t l, const meting *m);

// Counts aantal first cases of chance index k and level index l whose outbreak infected
// grootte persons. Returns 0, or -1 with errno set.
int telverdeling(int32_t k, int32_t l, int32_t grootte, int64_t aantal);

// Counts, for chance index k and level index l, besmet persons of generation generatie over
// all outbreaks and groot over the large ones. Returns 0, or -1 with errno set.
int telgeneratie(int32_t k, int32_t l, int32_t generatie, int64_t besmet, int64_t groot);

// Counts aantal persons of chance index k and level index l with graad contacts. Returns 0,
// or -1 with errno set.
int telgraad(int32_t k, int32_t l, int32_t graad, int64_t aantal);

// The decimals of the summary's R figures (reerste, rgemeten, rgemetenci, rtheorie) and of its
// transitivity; every other figure has one. R moves by hundredths from level to level, which one
// decimal would hide.
constexpr int RDECIMALEN = 3;

// The summary's figures of one chance and level; NaN where a figure does not exist. The shares,
// means and ratios of whole numbers (behouden, besmetgem, grootkans, grootgem, reerste,
// rgemeten) are rounded as the files write them, half away from zero from their exact values:
// to one decimal (tiende), R to RDECIMALEN (duizendste); the other figures are as computed.
struct cijfers {
    double behouden;  // mean share of contacts kept, in %
    double besmetgem; // mean outbreak size over all first cases
    double besmetci;  // half-width of its 95 % t interval over the runs
    double p10;       // 10th percentile of the runs' besmet_n
    double mediaan;   // their median
    double p90;       // their 90th percentile
    double grootkans; // share of first cases starting a large outbreak, in %
    double grootlaag; // its Wilson 95 % interval at the runs' design effect, in %
    double groothoog;
    double grootgem;         // mean size of the large outbreaks
    double grootci;          // half-width of its 95 % interval, runs as clusters
    double reerste;          // what an infected first case infects: generation 1 over first cases
    double rgemeten;         // what a case of generation 1 infects: generation 2 over generation 1
    double rgemetenci;       // half-width of its 95 % interval, runs as clusters
    double rtheorie;         // R in theory, from the level's pooled contact counts
    double grootkanstheorie; // the take-off chance in theory, in %
    double grootgemtheorie;  // the size of a large outbreak in theory
    double transitiviteit;   // 3 triangles over the connected triples, pooled over the runs,
                             // at RDECIMALEN decimals
};

// The figures of o, which counts at least one run, a cell of the grid being added up.
void reken(const optelling *o, cijfers *c);

// The figures of o, which counts at least one run, at the chance kans (in %) for its theory: for
// tables of cells of their own, as the restriction strategies' (beperkingreeks.hpp).
void rekenbij(const optelling *o, int32_t kans, cijfers *c);

// Counts one run's row into o, a cell of the grid (telrij) or of a table of its own. Returns 0,
// or -1 with errno set.
int telin(optelling *o, const meting *m);

// x with decimalen decimals, or "NA" where it does not exist, in buf.
const char *decimaal(char buf[32], double x, int decimalen = 1);

// Writes the n figures x as the rest of a row, each after a tab with decimalen[i] decimals (one
// each where decimalen is nullptr), and ends the row. Returns 0, or -1 when a write failed.
int schrijfrest(std::FILE *f, const double *x, size_t n, const int *decimalen = nullptr);

// Frees what o holds and empties it.
void vergeetoptelling(optelling *o);

// Writes the figures of c from the vanaf-th on (0: behouden, 1: besmetgem, ...) as the summary
// file's columns from behouden_p on give them: each after a tab, NA where it does not exist, and
// ends the row. Returns 0, or -1 when a write failed.
int schrijfcijfers(std::FILE *f, const cijfers *c, int32_t vanaf);

// The peak along an axis x[0 .. n - 1] (ascending) of the mean size of the outbreaks that stayed
// small, sommen[k] / aantallen[k] (0 where none did): the index of the first with the highest
// mean, compared exactly. Where it lies inside, gives in *top the vertex of the parabola through
// the peak and its two neighbours by the three-point formula for uneven steps; on the edge,
// which does not show where the peak is, leaves *top alone.
int32_t piekvan(const int32_t *x, int32_t n, const int64_t *sommen, const int64_t *aantallen,
                long double *top);

// The bootstrap 95 % interval of that vertex along x[0 .. n - 1] (n from 3 to MAXNIVEAUS) for
// the cells cellen[0 .. n - 1], each of as many runs (2 or more, in the order of their seconds):
// HERSTEEKPROEVEN times the runs drawn with replacement, each draw of std::mt19937_64 seeded
// with BOOTSTRAPZAAD modulo their number, so that every axis gets the same resamples; the
// vertex of each resample, x's edge for a peak that lies there; the interval is the vertex of
// all runs plus and minus t with runs - 1 degrees of freedom times the standard deviation of
// those, at one decimal. NaN where more than 1 / RANDDELER of them lie on the edge, or the
// vertex of all runs does.
void bootstrapas(const optelling *const *cellen, const int32_t *x, int32_t n, double *laag,
                 double *hoog);

// The bootstrap of the critical chance: resamples of the seconds, drawn with replacement by a
// generator of its own (never std::rand), so that a series and a join give the same interval.
constexpr int32_t HERSTEEKPROEVEN = 1000;    // resamples
constexpr uint64_t BOOTSTRAPZAAD = 20260301; // the generator's fixed seed
constexpr int32_t RANDDELER = 40;            // more than 1 / 40 (2.5 %) of the
                                             // resamples on the edge: no interval

// Where outbreaks stop taking off at one level, over the chances of the grid.
struct kritiek {
    double behouden;  // the level's mean share of contacts kept over all runs, in %
    double kans;      // the critical chance in %, one decimal: the vertex of the parabola through
                      // the chance at which the outbreaks that stayed small are largest on
                      // average and its two neighbours; NaN where that peak lies on the grid's edge
    double laag;      // its bootstrap 95 % interval, in %; NaN with one run, with kans NaN, and
    double hoog;      // where more than 2.5 % of the resamples put the peak on the edge
    double grootkans; // the share of large outbreaks at the grid's chance nearest kans (the lower
                      // of two as near), in %; NaN with kans NaN
    double theorie;   // the critical chance in theory from the contact counts of all chances,
                      // in %; NaN where no chance lets outbreaks take off
};

// The critical chance of level index l. The bootstrap is worked out for all levels at once, at
// the first call after a row was counted. Every chance and level counts as many runs.
void rekenkritiek(int32_t l, kritiek *c);

// Write the rows (not the headers) of the distribution file, the files of generations and
// contact counts, the summary file and the file of critical chances. Each returns 0, or -1 with
// errno set when a write failed.
int schrijfverdeling(std::FILE *f);
int schrijfgeneraties(std::FILE *f);
int schrijfgraden(std::FILE *f);
int schrijfsamenvatting(std::FILE *f);
int schrijfkritiek(std::FILE *f);

// Writes the summary for a reader: which seconds, with several chances the critical chances,
// tables whose columns line up, and what the columns mean. The tables are, per chance, the
// summary's figures and those of R and of theory; with several chances one compact table per
// chance instead, the files holding the rest. The caller checks f for write errors.
void toon(std::FILE *f);

// toon, with the tables of the aantal chances kansen in full and no others; as toon where
// aantal is 0.
void toon(std::FILE *f, const int32_t *kansen, int32_t aantal);

#endif
