// letterlijk.hpp: the straightforward forms of the model's costly operations, step by step as
// the model describes them; the yardstick for the fast forms in the tests and the benchmark.
#ifndef LETTERLIJK_HPP
#define LETTERLIJK_HPP

#include <cstdint>
#include <vector>

namespace letterlijk {

// verbind, clearing the whole matrix first.
void verbind();

// reduceer, finding each partner's number by a search of lijst from position 0.
void reduceer(int32_t procent);

// groeisnelheid as 5000 times besmet_reset, besmet_hulp and aantalbesmet; fills grootte too.
int32_t groeisnelheid();

// The persons per generation of the outbreak whose flags stand on the records, from its first
// case eerstegeval: breadth first with a queue over the persons whose besmet is 1, each given
// its distance once. Empty when the first case is not infected.
std::vector<int64_t> generaties(int32_t eerstegeval);

// groeisnelheid_generaties as groeisnelheid above, each outbreak's generations counted by
// generaties and added to alle, and to groot for outbreaks of grens persons or more.
int32_t groeisnelheid_generaties(std::vector<int64_t> *alle, std::vector<int64_t> *groot,
                                 int32_t grens);

// dot, finding each partner's number by a search of lijst from position 0.
int dot();

// The run's model work from maakgraaf on: the sweep over the ten levels with the operations
// given, the final outbreak search and the snapshot. Returns the sum of the ten means.
int32_t doorloop(void (*verbind)(), void (*reduceer)(int32_t), int32_t (*groeisnelheid)(),
                 int (*dot)());

} // namespace letterlijk

#endif
