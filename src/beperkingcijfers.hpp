// beperkingcijfers.hpp: the figures of the restriction strategies' files, from what a series or
// the check of its folder counted.
#ifndef BEPERKINGCIJFERS_HPP
#define BEPERKINGCIJFERS_HPP

#include <cstdint>

#include "samenvatting.hpp"

// A critical share kept: the vertex along the shares of the small outbreaks' mean, with its
// bootstrap interval, and the share at which R in theory crosses 1. NaN where each does not
// exist.
struct kritiekdeel {
    double behouden; // the vertex, in %, one decimal
    double laag;     // its bootstrap 95 % interval
    double hoog;
    double theorie; // where T (<k^2> - <k>) / <k> crosses 1, interpolated between the shares
};

// The figures of the strategies' files, from what was counted (by a series, or by the check's
// reading, beperking_controleer), for strategy index b of the plan at chance index k of the
// series and share index s, as the files write them before their rounding:
// - rekenbeperking: the summary's figures (a row of brasmolint-beperking-samenvatting.tsv);
// - rekenkritiekdeel: the critical share kept; the interval needs two runs or more, the vertex
//   three shares or more with the peak inside them;
// - rekenverschil: the difference from willekeurig paired by second, in take-off chance (%)
//   and mean size, each followed by the half-width of its 95 % t interval over the seconds;
//   false, and x untouched, for willekeurig itself or where it was not asked.
void rekenbeperking(int32_t k, int32_t b, int32_t s, cijfers *c);
void rekenkritiekdeel(int32_t k, int32_t b, kritiekdeel *c);
bool rekenverschil(int32_t k, int32_t b, int32_t s, double x[4]);

#endif
