// herschikken.hpp: a network's contacts rewired at random, every person keeping its number.
#ifndef HERSCHIKKEN_HPP
#define HERSCHIKKEN_HPP

#include <cstdint>
#include <vector>

#include "netwerk.hpp"

// Swaps tried per contact: enough for the network to forget who stood beside whom.
constexpr int64_t HERSCHIKRONDEN = 10;

// The stream of the rewiring's generator beside the row's own (generator.hpp): the thinning,
// the first cases and the outbreaks keep their draws whether a row is rewired or not.
constexpr uint32_t HERSCHIKSTROOM = 1;

// Rewires the contacts c by degree-preserving double swaps: HERSCHIKRONDEN times their number,
// two contacts a-b and x-y drawn at random (and a random one of x-y's two directions) become
// a-y and x-b, unless that makes a contact of a person with itself or one that stands already,
// in which case the contacts stay as they are. Every person keeps its number of contacts; the
// clustering of neighbours goes. The draws come from a generator seeded from the row's key,
// second seconde, chance kans and level niveau, in the stream HERSCHIKSTROOM.
void herschik(std::vector<contact> *c, int64_t seconde, int32_t kans, int32_t niveau);

// The same for the row of restriction strategy beperking at the share behouden (in %): its
// draws from the generator seeded from that row's key, in the stream HERSCHIKSTROOM.
void herschik(std::vector<contact> *c, int64_t seconde, int32_t kans, int32_t behouden,
              int32_t beperking);

#endif
