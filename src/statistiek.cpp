// statistiek.cpp: counts, quantiles and intervals for the summary of a series.
#include "statistiek.hpp"

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <boost/math/distributions/students_t.hpp>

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

} // namespace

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

void wilson(int64_t k, int64_t n, double *laag, double *hoog) {
    assert(n > 0 && k >= 0 && k <= n);
    double nn = static_cast<double>(n);
    double p = static_cast<double>(k) / nn;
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
