// besmetting.hpp: outbreaks on the contact network and the mean outbreak size.
#ifndef BESMETTING_HPP
#define BESMETTING_HPP

#include "graaf.hpp"

// Runs an outbreak from p on the flags as they stand, clearing nothing. A person not yet
// visited is marked visited and takes one draw; 0..36 infects it, and an infected person
// passes the outbreak on through its slots 0..19 in order, depth first. p may be nullptr.
void besmet_hulp(persoon *p);

// Clears both flags of every person.
void besmet_reset();

// The number of persons whose besmet is 1.
int32_t aantalbesmet();

// Size of the outbreak from person i in the last groeisnelheid, for readers that want more
// than the mean.
extern int32_t grootte[PERSONEN];

// The mean outbreak size over the 5000 first cases of the current network: the sum of the
// outbreak sizes divided by PERSONEN in single precision and rounded half away from zero.
// Leaves the flags as the outbreak from person 4999 left them, and each size in grootte.
int32_t groeisnelheid();

// groeisnelheid, with the generations of every outbreak counted as well: after each outbreak,
// from the infected set it leaves, the persons at each breadth-first distance from its first
// case along infected persons (the first case is generation 0). The same draws, results and
// flags as groeisnelheid. alle[g] gains each outbreak's persons of generation g, groot[g] those
// of the outbreaks that infected grens or more; both hold PERSONEN places, and are added to,
// not cleared.
int32_t groeisnelheid_generaties(int32_t *alle, int32_t *groot, int32_t grens);

// The rounded single-precision mean of a sum of PERSONEN outbreak sizes.
int32_t gemiddelde(int32_t som);

// Makes sure at least one person is infected: while nobody is, draws a person and starts an
// outbreak there, on the flags as they stand. Draws nothing when someone already is, and gives
// up when everybody has been visited, since no further outbreak could infect anyone then.
void zoekuitbraak();

#endif
