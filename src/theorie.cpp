// theorie.cpp: percolation theory's take-off chance, reproduction number and critical chance
// from the generating functions of a degree distribution.
//
// The root u is found with Boost.Math's toms748_solve on f(u) = 1 - T + T G1(u) - u, on a
// bracket worked out from f's shape: f is convex on [0, 1] (G1 has no negative coefficient) and
// f(1) = 0. Where f'(1) = r - 1 <= 0 the convexity leaves no root below 1, so u = 1. Otherwise
// f falls from f(0) >= 0 to a minimum below 0 and rises to f(1) = 0: the minimum's place b,
// the root of the increasing f' found by bisection, brackets the smallest root in [0, b]. The
// fixed-point iteration from 0 finds the same root, but slows without bound near the critical
// chance, where a grid has many of its points.
#include "theorie.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>

namespace {

constexpr int BITS = 50;           // the bits of u the root finders are asked for
constexpr uintmax_t STAPPEN = 200; // the most steps they may take: far more than they need

// The degree distribution as shares, with its first two moments.
struct graden {
    const int64_t *aantal; // persons per contact count
    int32_t lengte;        // the counts of aantal
    double personen;       // all persons counted
    double k1;             // <k>
    double k2;             // <k^2>
};

graden momenten(const int64_t *aantal, int32_t lengte) {
    graden g{aantal, lengte, 0, 0, 0};
    for (int32_t k = 0; k < lengte; k++) {
        double n = static_cast<double>(aantal[k]);
        g.personen += n;
        g.k1 += k * n;
        g.k2 += static_cast<double>(k) * k * n;
    }
    if (g.personen > 0) {
        g.k1 /= g.personen;
        g.k2 /= g.personen;
    }
    return g;
}

// G0(x), and G0's first and second derivatives at x, as sums over the counts.
void afgeleiden(const graden &g, double x, double *g0, double *d1, double *d2) {
    *g0 = *d1 = *d2 = 0;
    double macht = 1;                  // x^k
    double vorige = 0, voorvorige = 0; // x^(k-1), x^(k-2)
    for (int32_t k = 0; k < g.lengte; k++) {
        double p = static_cast<double>(g.aantal[k]) / g.personen;
        *g0 += p * macht;
        *d1 += k * p * vorige;
        *d2 += k * (k - 1.0) * p * voorvorige;
        voorvorige = vorige;
        vorige = macht;
        macht *= x;
    }
}

} // namespace

void voorspel(const int64_t *aantal, int32_t lengte, double T, double eerste, voorspelling *v) {
    graden g = momenten(aantal, lengte);
    if (!(g.k1 > 0)) {
        v->r = v->u = v->grootkans = std::nan("");
        return;
    }
    v->r = T * (g.k2 - g.k1) / g.k1;
    // f(u) = 1 - T + T G1(u) - u and f'(u) = T G1'(u) - 1, G1 = G0' / <k>.
    auto f = [&](double u) {
        double g0, d1, d2;
        afgeleiden(g, u, &g0, &d1, &d2);
        return 1 - T + T * d1 / g.k1 - u;
    };
    auto helling = [&](double u) {
        double g0, d1, d2;
        afgeleiden(g, u, &g0, &d1, &d2);
        return T * d2 / g.k1 - 1;
    };
    double u = 1;
    if (v->r > 1 && f(0) <= 0) {
        u = 0; // T = 1 and nobody with one contact: every contact leads on
    } else if (v->r > 1 && helling(0) >= 0) {
        u = 0; // f rises from f(0) to f(1) = 0, so f(0) is 0 up to rounding
    } else if (v->r > 1) {
        boost::math::tools::eps_tolerance<double> genoeg(BITS);
        uintmax_t stappen = STAPPEN;
        std::pair<double, double> b =
            boost::math::tools::bisect(helling, 0.0, 1.0, genoeg, stappen);
        double minimum = b.first; // f' < 0 there, so f has not yet come back up
        if (f(minimum) < 0) {
            stappen = STAPPEN;
            std::pair<double, double> w =
                boost::math::tools::toms748_solve(f, 0.0, minimum, genoeg, stappen);
            u = (w.first + w.second) / 2;
        }
    }
    double g0, d1, d2;
    afgeleiden(g, u, &g0, &d1, &d2);
    v->u = u;
    // At u = 1 the shares may add up to a hair above 1: no outbreak takes off, exactly.
    v->grootkans = u == 1 ? 0 : std::max(0.0, eerste * (1 - g0));
}

double verwachtegrootte(const int64_t *aantal, int32_t lengte, double T, double personen) {
    graden g = momenten(aantal, lengte);
    if (!(g.k1 > 0))
        return T;
    voorspelling v;
    voorspel(aantal, lengte, T, T, &v);
    double g0, d1, d2;
    afgeleiden(g, v.u, &g0, &d1, &d2);
    double rest = std::max(1 - T * d2 / g.k1, std::cbrt(1 / personen));
    return v.grootkans * v.grootkans * personen + T * (g0 + d1 * T * (d1 / g.k1) / rest);
}

double kritiekekans(const int64_t *aantal, int32_t lengte) {
    graden g = momenten(aantal, lengte);
    if (!(g.k2 > g.k1))
        return std::nan("");
    return g.k1 / (g.k2 - g.k1);
}
