// statistiek.cpp: counts, quantiles and intervals for the summary of a series.
#include "statistiek.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <boost/math/distributions/students_t.hpp>
#include <boost/multiprecision/cpp_int.hpp>

namespace {

// The value at rank r (from 0) of the values counted in t, as if they were sorted; NaN past
// the last rank, where there is no value, so that a reader who goes there gets no number.
double oprang(const telling *t, int64_t r) {
    assert(r >= 0);
    int64_t onder = 0;
    for (int32_t v = 0; v < t->lengte; v++) {
        onder += t->aantal[v];
        if (r < onder)
            return v;
    }
    return std::nan("");
}

using heel = boost::multiprecision::cpp_int;

// A fraction of whole numbers of any size, for a sum that must be exact.
struct breuk {
    heel teller; // above the line
    heel noemer; // below it, above 0
};

// 1000 times the mean over runs runs of the ratios of v, exactly, rounded half away from zero
// to a whole number. Sorts v by noemer: the ratios of one noemer add up in integers, and the
// fractions of different ones are added in pairs, so that no sum carries more digits than the
// product of its noemers.
int64_t exacttienden(std::vector<verhouding> &v, int64_t runs) {
    std::sort(v.begin(), v.end(),
              [](const verhouding &a, const verhouding &b) { return a.noemer < b.noemer; });
    std::vector<breuk> termen;
    for (size_t i = 0; i < v.size();) {
        int64_t som = 0;
        size_t j = i;
        for (; j < v.size() && v[j].noemer == v[i].noemer; j++)
            som += v[j].teller;
        if (v[i].noemer > 0)
            termen.push_back(breuk{heel(som), heel(v[i].noemer)});
        i = j;
    }
    if (termen.empty())
        return 0;
    while (termen.size() > 1) {
        size_t helft = 0;
        for (size_t i = 0; i < termen.size(); i += 2, helft++)
            termen[helft] = i + 1 < termen.size()
                                ? breuk{termen[i].teller * termen[i + 1].noemer +
                                            termen[i + 1].teller * termen[i].noemer,
                                        termen[i].noemer * termen[i + 1].noemer}
                                : termen[i];
        termen.resize(helft);
    }
    // floor(1000 S / runs + 1/2) for S = teller / noemer, the sum being at least 0.
    const breuk &s = termen[0];
    heel tienden = (2000 * s.teller + runs * s.noemer) / (2 * runs * s.noemer);
    return static_cast<int64_t>(tienden);
}

} // namespace

double procentgemiddelde(const verhouding *const *lijsten, const int64_t *lengtes, int32_t aantal) {
    long double som = 0;
    int64_t runs = 0;
    for (int32_t j = 0; j < aantal; j++)
        for (int64_t i = 0; i < lengtes[j]; i++) {
            const verhouding &r = lijsten[j][i];
            som += r.noemer > 0 ? static_cast<long double>(r.teller) / r.noemer : 0;
            runs++;
        }
    assert(runs > 0);
    long double tienden = 1000 * som / static_cast<long double>(runs);
    // Each ratio is off by at most half a unit in the last place and so is each partial sum,
    // all of them at most runs: the tenths are off by less than 1000 (runs + 2) units, counted
    // here at twice that.
    long double fout = 1000 * static_cast<long double>(runs + 2) * LDBL_EPSILON;
    long double rest = tienden - std::floor(tienden);
    if (std::fabs(rest - 0.5L) > fout)
        return static_cast<double>(std::floor(tienden + 0.5L)) / 10;
    std::vector<verhouding> alle;
    for (int32_t j = 0; j < aantal; j++)
        alle.insert(alle.end(), lijsten[j], lijsten[j] + lengtes[j]);
    return static_cast<double>(exacttienden(alle, runs)) / 10;
}

int tel(telling *t, int32_t waarde, int64_t keer) {
    assert(waarde >= 0);
    if (waarde >= t->lengte) {
        // At least doubled, so that counting values one larger each time stays cheap.
        int32_t lengte = waarde + 1 > 2 * t->lengte ? waarde + 1 : 2 * t->lengte;
        void *nieuw = std::realloc(t->aantal, sizeof *t->aantal * static_cast<size_t>(lengte));
        if (nieuw == nullptr) {
            errno = ENOMEM;
            return -1;
        }
        t->aantal = static_cast<int64_t *>(nieuw);
        std::memset(t->aantal + t->lengte, 0,
                    sizeof *t->aantal * static_cast<size_t>(lengte - t->lengte));
        t->lengte = lengte;
    }
    t->aantal[waarde] += keer;
    t->totaal += keer;
    return 0;
}

void vergeet(telling *t) {
    std::free(t->aantal);
    *t = telling{nullptr, 0, 0};
}

double kwantiel(const telling *t, double p) {
    assert(t->totaal > 0 && p >= 0 && p <= 1);
    double rang = static_cast<double>(t->totaal - 1) * p;
    int64_t onder = static_cast<int64_t>(std::floor(rang));
    double deel = rang - static_cast<double>(onder);
    double laag = oprang(t, onder);
    // On a rank itself, the last one (p = 1) among them, there is no next value to take a share
    // of; off a rank, the next one exists.
    if (deel == 0)
        return laag;
    return laag + deel * (oprang(t, onder + 1) - laag);
}

double tkwantiel(int64_t vrijheidsgraden, double p) {
    assert(vrijheidsgraden >= 1);
    boost::math::students_t verdeling(static_cast<double>(vrijheidsgraden));
    return boost::math::quantile(verdeling, p);
}

double gemiddeldeinterval(int64_t n, int64_t som, int128 kwadraten, double deler) {
    if (n < 2)
        return std::nan("");
    // n (n - 1) s^2 = n sum x^2 - (sum x)^2, exact in integers: no cancellation to lose
    // digits to, however alike the values.
    int128 teller = static_cast<int128>(n) * kwadraten - static_cast<int128>(som) * som;
    double variantie = static_cast<double>(teller) /
                       (static_cast<double>(n) * static_cast<double>(n - 1) * deler * deler);
    return tkwantiel(n - 1, 0.975) * std::sqrt(variantie / static_cast<double>(n));
}

void wilson(int64_t k, int64_t n, double neff, double *laag, double *hoog) {
    assert(n > 0 && k >= 0 && k <= n && neff > 0);
    double nn = neff;
    double p = static_cast<double>(k) / static_cast<double>(n);
    double z2 = Z95 * Z95;
    double noemer = 1 + z2 / nn;
    double midden = (p + z2 / (2 * nn)) / noemer;
    double half = Z95 * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / noemer;
    // At k = 0 and k = n the bound is 0 or 1 exactly, where rounding would put it a hair off:
    // a hair below 0 prints as -0.0.
    *laag = k == 0 ? 0.0 : midden - half;
    *hoog = k == n ? 1.0 : midden + half;
}

double ratiointerval(int64_t n, int64_t sx, int64_t sy, int128 sxx, int128 sxy, int128 syy) {
    if (n < 2 || sx == 0)
        return std::nan("");
    // sum (y - R x)^2 = sum y^2 - 2 R sum xy + R^2 sum x^2. The three sums are exact; long
    // double carries the rest with 64 bits, far more than the residual's share of sum y^2
    // (about one in a thousand here) needs.
    long double r = static_cast<long double>(sy) / static_cast<long double>(sx);
    long double rest = static_cast<long double>(syy) - 2 * r * static_cast<long double>(sxy) +
                       r * r * static_cast<long double>(sxx);
    if (rest < 0) // all y_i = R x_i, but for rounding
        rest = 0;
    long double nn = static_cast<long double>(n);
    long double se = std::sqrt(rest / (nn * (nn - 1))) / (static_cast<long double>(sx) / nn);
    return tkwantiel(n - 1, 0.975) * static_cast<double>(se);
}

double ontwerpeffect(int64_t n, int64_t som, int128 kwadraten, int64_t per) {
    if (n < 2)
        return std::nan("");
    int128 gevallen = static_cast<int128>(n) * per;
    if (som == 0 || som == gevallen)
        return 1;
    // s^2 / (p (1 - p) / per) = (n sum x^2 - (sum x)^2) n per / ((n - 1) sum x (n per - sum x)),
    // both sides exact in integers: no cancellation in the spread, however alike the runs.
    int128 spreiding = static_cast<int128>(n) * kwadraten - static_cast<int128>(som) * som;
    long double teller = static_cast<long double>(spreiding) * static_cast<long double>(gevallen);
    long double noemer = static_cast<long double>(n - 1) * static_cast<long double>(som) *
                         static_cast<long double>(gevallen - som);
    double d = static_cast<double>(teller / noemer);
    return d > 1 ? d : 1;
}

namespace {

// teller / noemer in whole units of 1 / schaal, rounded half away from zero, as the double
// nearest to that decimal.
double afgerond(int128 teller, int128 noemer, int32_t schaal) {
    assert(noemer > 0);
    int128 t = teller < 0 ? -teller : teller;
    // floor(schaal t / noemer + 1/2), in integers: the nearest unit, a half upwards, away from 0.
    int128 eenheden = (2 * schaal * t + noemer) / (2 * noemer);
    double x = static_cast<double>(eenheden) / schaal;
    return teller < 0 && eenheden != 0 ? -x : x;
}

} // namespace

double tiende(int128 teller, int128 noemer) {
    return afgerond(teller, noemer, 10);
}

double duizendste(int128 teller, int128 noemer) {
    return afgerond(teller, noemer, 1000);
}

double tiende(long double x) {
    // std::round takes halves away from zero; the tenths are whole, and exact as a double.
    return static_cast<double>(std::round(10 * x)) / 10;
}
