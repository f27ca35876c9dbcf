// theorie.hpp: what percolation theory predicts of outbreaks from a network's contact counts.
#ifndef THEORIE_HPP
#define THEORIE_HPP

#include <cstdint>

// An outbreak here is site percolation on the thinned network: each person reached is infected
// with chance T and passes it on to all its contacts; or, passed on per contact, bond
// percolation: the first case is infected, and each contact passes it on with chance T. Both
// have the same R and the same u; the first case takes off with the chance it is infected
// times 1 - G0(u): T (1 - G0(u)) per person, 1 - G0(u) per contact. For a random network with the
// degree distribution p_k (the share of persons with k contacts), G0(x) = sum p_k x^k and G1(x) =
// G0'(x) / G0'(1), theory gives the figures below. aantal[k] is the number of persons with k
// contacts, for k below lengte.

// What theory predicts at infection chance T (a fraction) for the counts aantal.
struct voorspelling {
    double r;         // T (<k^2> - <k>) / <k>: what one case reached along a contact infects
    double u;         // the smallest root in [0, 1] of u = 1 - T + T G1(u)
    double grootkans; // eerste (1 - G0(u)): the chance that one first case starts a large
                      // outbreak, and the share of the population such an outbreak reaches
};

// The prediction at chance T for first cases infected with the chance eerste (T per person, 1
// per contact); every figure NaN where nobody has a contact (or no one counted).
void voorspel(const int64_t *aantal, int32_t lengte, double T, double eerste, voorspelling *v);

// The mean number of persons that the outbreak of one first case infects at chance T, in a
// population of personen with the counts aantal: a first case starts a large outbreak with the
// chance S = grootkans, which then reaches S personen; the outbreaks that stay small add
// T (G0(u) + G0'(u) T G1(u) / (1 - T G1'(u))). Theory's small outbreaks grow without bound at the
// critical chance, a finite population's do not: 1 - T G1'(u) is taken as at least
// personen^(-1/3), where the mean cluster of a finite random network levels off there. T where
// nobody has a contact: the first case alone.
double verwachtegrootte(const int64_t *aantal, int32_t lengte, double T, double personen);

// The critical chance <k> / (<k^2> - <k>), as a fraction; NaN where <k^2> <= <k>, where no
// chance lets an outbreak take off.
double kritiekekans(const int64_t *aantal, int32_t lengte);

#endif
