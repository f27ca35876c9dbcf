// letterlijk.hpp: the straightforward forms of the model's costly operations, step by step as
// the model describes them; the yardstick for the fast forms in the tests and the benchmark.
#ifndef LETTERLIJK_HPP
#define LETTERLIJK_HPP

#include <cstdint>

namespace letterlijk {

// verbind, clearing the whole matrix first.
void verbind();

// reduceer, finding each partner's number by a search of lijst from position 0.
void reduceer(int32_t procent);

// groeisnelheid as 5000 times besmet_reset, besmet_hulp and aantalbesmet; fills grootte too.
int32_t groeisnelheid();

// dot, finding each partner's number by a search of lijst from position 0.
int dot();

// The run's model work from maakgraaf on: the sweep over the ten levels with the operations
// given, the final outbreak search and the snapshot. Returns the sum of the ten means.
int32_t doorloop(void (*verbind)(), void (*reduceer)(int32_t), int32_t (*groeisnelheid)(),
                 int (*dot)());

} // namespace letterlijk

#endif
