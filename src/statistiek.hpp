// statistiek.hpp: counts of whole values and the figures a series draws from them: quantiles,
// the mean's interval, the Wilson interval of a share, the ratio estimator's interval.
#ifndef STATISTIEK_HPP
#define STATISTIEK_HPP

#include <cstdint>

// GCC's 128-bit integers: sums of squares of outbreak sizes over millions of runs pass 64 bits.
// Kept exact, every figure depends only on which runs were counted, not on their order, so a
// series and a join of its parts give the same decimals.
using int128 = __int128;

constexpr double Z95 = 1.959964; // the normal distribution's 97.5 % point

// How often each whole value from 0 on occurred.
struct telling {
    int64_t *aantal; // aantal[v]: how often v occurred, for v below lengte; nullptr while empty
    int32_t lengte;  // places in aantal
    int64_t totaal;  // all occurrences added up
};

// Counts waarde (0 or more) keer times more, making room as larger values come. Returns 0, or
// -1 with errno set when there was no memory for the room.
int tel(telling *t, int32_t waarde, int64_t keer);

// Frees t's room and empties it.
void vergeet(telling *t);

// The p-th quantile (p from 0 to 1) of the values counted in t (at least one), interpolated
// linearly between ranks as numpy's and R's defaults do: at rank (totaal - 1) * p.
double kwantiel(const telling *t, double p);

// The p-th quantile of Student's t distribution with vrijheidsgraden (1 or more) degrees.
double tkwantiel(int64_t vrijheidsgraden, double p);

// The half-width of the 95 % t interval of the mean of n values x_i / deler, given the sum of
// the x_i and the sum of their squares. NaN (no interval) for fewer than two values.
double gemiddeldeinterval(int64_t n, int64_t som, int128 kwadraten, double deler);

// One run's ratio, as the share of contacts kept: teller of noemer, both whole numbers.
struct verhouding {
    int32_t teller; // of it
    int32_t noemer; // the whole; 0 gives the ratio 0
};

// 100 times the mean of the ratios of the aantal lists lijsten[j][0 .. lengtes[j] - 1] (at least
// one ratio in all), at one decimal, rounded half away from zero from the exact mean as tiende
// does. The sum in long double decides wherever it lies clearly off a half; within its rounding
// error of one, the exact sum of fractions decides.
double procentgemiddelde(const verhouding *const *lijsten, const int64_t *lengtes, int32_t aantal);

// The Wilson score 95 % interval of the share k / n (n at least 1), as fractions in [0, 1], at
// the effective sample size neff (above 0) in place of n: n itself where the k of n are
// independent, less where they come in clusters that are alike within.
void wilson(int64_t k, int64_t n, double neff, double *laag, double *hoog);

// The design effect of a share over n clusters of per cases each (the share som / (n per)):
// the variance of the clusters' shares x_i / per, given the sum of the x_i and of their squares,
// over the binomial variance p (1 - p) / per of a cluster of independent cases, at least 1; 1
// where the share is 0 or 1, NaN for fewer than two clusters.
double ontwerpeffect(int64_t n, int64_t som, int128 kwadraten, int64_t per);

// teller / noemer (noemer above 0) at one decimal, rounded half away from zero from the exact
// ratio, as the double nearest to that decimal: "%.1f" writes it back as that decimal. A
// double of the ratio would lie a hair off an exact half, and round it the wrong way.
double tiende(int128 teller, int128 noemer);

// teller / noemer (noemer above 0) at three decimals, rounded as tiende rounds at one: for the
// reproduction numbers, whose steps of 0.1 would hide what sets them apart.
double duizendste(int128 teller, int128 noemer);

// x at one decimal, rounded half away from zero, as tiende gives it: for figures that are
// computed, not ratios of whole numbers.
double tiende(long double x);

// The half-width of the 95 % interval of the ratio R = sum y / sum x over n clusters, from the
// ratio estimator's standard error sqrt(sum (y_i - R x_i)^2 / (n (n - 1))) / mean(x), given
// the sums of x, y, x^2, xy and y^2. NaN for fewer than two clusters or a sum of x of 0.
double ratiointerval(int64_t n, int64_t sx, int64_t sy, int128 sxx, int128 sxy, int128 syy);

#endif
