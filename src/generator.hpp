// generator.hpp: the draws of what the model itself does not do (a network of one's own, first
// cases drawn, strategies): std::mt19937_64, seeded from the key of the row it makes.
#ifndef GENERATOR_HPP
#define GENERATOR_HPP

#include <cstdint>
#include <random>
#include <vector>

#include "besmetting.hpp"

// The generator's name, as the record gives it.
inline constexpr char GENERATORNAAM[] = "std::mt19937_64";

// Seeds the generator for the row of second seconde, chance kans and level niveau (or share,
// or whatever the row's third key is), and forgets what was taken ahead: the same key gives the
// same draws whatever ran before, in whichever process. Outbreaks then infect a reached person
// when a draw modulo 100 is below kans.
void eigenzaai(int64_t seconde, int32_t kans, int32_t niveau);

// The same for the row of a restriction strategy (beperking.hpp) at a share kept: a key of
// four, so that no strategy's row draws what a level of the same second and chance draws.
void eigenzaai(int64_t seconde, int32_t kans, int32_t behouden, int32_t beperking);

// A generator of its own for the row of that key, in stream stroom (1 or more): apart from the
// row's own draws, which eigenzaai seeds, so that what draws from it takes none of theirs.
std::mt19937_64 eigenstroom(int64_t seconde, int32_t kans, int32_t niveau, uint32_t stroom);

// The same for the row of a restriction strategy, by the key of four of its eigenzaai.
std::mt19937_64 eigenstroom(int64_t seconde, int32_t kans, int32_t behouden, int32_t beperking,
                            uint32_t stroom);

// The next draw modulo bound (1 or more). 2^64 is no multiple of most bounds, but the bias of
// the remainder is below one in 10^16 for any bound of this program.
uint64_t eigentrek(uint64_t bound);

// Draws aantal of the persons 0 .. personen - 1 without replacement, each set of them equally
// likely (Floyd's method: one draw per person chosen), and puts them in gekozen in order of
// number.
void eigensteekproef(int32_t personen, int32_t aantal, std::vector<int32_t> *gekozen);

// The outbreaks' source on this generator, at the chance of the last eigenzaai.
extern const trekbron EIGENBRON;

#endif
