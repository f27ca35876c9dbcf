// besmetting.hpp: outbreaks on a contact network and the mean outbreak size.
#ifndef BESMETTING_HPP
#define BESMETTING_HPP

#include <cstdint>
#include <vector>

#include "graaf.hpp"
#include "netwerk.hpp"

// Runs an outbreak from p on the flags as they stand, clearing nothing. A person not yet
// visited is marked visited and takes one draw; 0..36 infects it, and an infected person
// passes the outbreak on through its slots 0..19 in order, depth first. p may be nullptr.
// Recursive, one frame per infected person on a chain: for the model's 5000, not for millions.
void besmet_hulp(persoon *p);

// Clears both flags of every person.
void besmet_reset();

// The number of persons whose besmet is 1.
int32_t aantalbesmet();

// Where the draws of a sweep's outbreaks come from: one infection bit per draw (1 infects), in
// the order the draws are taken. Each source is one process-wide sequence.
struct trekbron {
    const uint8_t *(*klaar)(int32_t nodig); // makes nodig bits wait and gives the first of them
    void (*genomen)(int32_t n);             // the first n bits given were taken
};
// The model's source: std::rand() through the store of graaf, at the chance kansgrens.
extern const trekbron RANDBRON;

// How an outbreak passes on. persoon, the model's: each person reached is infected with the
// chance, once, and passes it on to all its contacts (site percolation). contact: the first
// case is infected, and each contact of an infected person passes it on with the chance,
// independently (bond percolation, as SIR with a fixed infectious period).
enum class overdracht : int32_t { persoon = 0, contact = 1 };

// Size of the outbreak from the c-th first case of the last sweep, for readers that want more
// than the mean.
extern std::vector<int32_t> grootte;

// Runs an outbreak on n from each of the aantal first cases gevallen[c] in turn (from persons
// 0 .. aantal - 1 in order when gevallen is nullptr), each as besmet_hulp runs it from cleared
// flags: visited before the draw, partners in row order, depth first; its draws from bron.
// Puts each size in grootte[c] and returns their sum. With alle given, counts every outbreak's
// generations too, from the infected set it leaves: the persons at each breadth-first distance
// from its first case along infected persons (the first case is generation 0). alle[g] gains
// each outbreak's persons of generation g, groot[g] those of the outbreaks that infected grens
// or more; both grow as far as needed and are added to, not cleared. The same draws and sizes
// with the generations as without.
//
// With wijze overdracht::contact each outbreak passes on per contact, breadth first: the first
// case is generation 0, the persons of generation g take their partners in the order they were
// infected and each in row order, and a partner not yet infected takes one draw and, when it
// infects, joins generation g + 1. A generation is then who infected whom: the distance along
// the contacts that passed it on, not along all contacts between infected persons.
int64_t veeg(const netwerk &n, const int32_t *gevallen, int32_t aantal, const trekbron &bron,
             std::vector<int64_t> *alle, std::vector<int64_t> *groot, int32_t grens,
             overdracht wijze = overdracht::persoon);

// Reserves what the sweeps of the records need for that many persons, each with at most
// MAXCONTACTEN contacts, so that no sweep runs out of memory halfway: false, with errno ENOMEM,
// when there is no room.
bool reserveersweep(int32_t aantal);

// The mean outbreak size over every person of the model's records as first case: veeg on the
// records' network from each person in order with the model's draws, the sum divided by the
// persons in single precision and rounded half away from zero. Leaves the flags as the
// outbreak from the last person left them, and each size in grootte.
int32_t groeisnelheid();

// groeisnelheid, with the generations of every outbreak counted as veeg counts them.
int32_t groeisnelheid_generaties(std::vector<int64_t> *alle, std::vector<int64_t> *groot,
                                 int32_t grens);

// The mean of a sum of gevallen outbreak sizes, in single precision as the model takes it, and
// rounded half away from zero.
int32_t gemiddelde(int64_t som, int64_t gevallen);

// Makes sure at least one person is infected: while nobody is, draws a person and starts an
// outbreak there, on the flags as they stand. Draws nothing when someone already is, and gives
// up when everybody has been visited, since no further outbreak could infect anyone then.
void zoekuitbraak();

#endif
