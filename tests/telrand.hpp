// telrand.hpp: exact counting of the draws, for the programs linked with -Wl,--wrap=rand.
#ifndef TELRAND_HPP
#define TELRAND_HPP

// How many std::rand() results the model has used since the last seeding (zaai).
long getrokken();

#endif
