// beperking.hpp: restriction strategies that keep a share of a network's contacts, each by a rule.
#ifndef BEPERKING_HPP
#define BEPERKING_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "netwerk.hpp"

// The strategies by number. wandeling is the model's own walk, which the series runs as its
// sweep; the others thin a network by beperk.
constexpr int32_t WANDELING = 0;   // the model's walk, by its levels
constexpr int32_t WILLEKEURIG = 1; // K contacts chosen uniformly
constexpr int32_t PLAFOND = 2;     // a random contact of a busiest person goes, until K remain
constexpr int32_t HECHTST = 3;     // the K contacts whose persons share the most partners
constexpr int32_t DRUKST = 4;      // the busiest persons lose all their contacts, until K remain
constexpr int32_t AANTALBEPERKINGEN = 5;

// Their names, as the command line and the files give them, by number.
extern const char *const BEPERKINGNAMEN[AANTALBEPERKINGEN];

// The number of the strategy called naam (the first lengte characters of it), or -1.
int32_t beperkingnummer(const char *naam, size_t lengte);

// The contacts a share of procent % keeps of contacten: round(procent / 100 × contacten), halves
// rounded up.
int64_t behoudaantal(int64_t contacten, int32_t procent);

// For every contact e of vol, the network before thinning made from a list (netwerk_vancontacten,
// so that vol.nummer is filled), the number of persons that are partners of both its persons:
// (*gemeen)[e]. Work of the order of the sum of the squared contact counts: counted once per
// network and read by every share of hechtst.
void telgemeen(const netwerk &vol, std::vector<int32_t> *gemeen);

// Keeps exactly behoudaantal(vol.contacten, procent) of the contacts c of vol (made from them
// by netwerk_vancontacten) by the rule of strategy beperking (WILLEKEURIG to DRUKST) and puts
// them in behouden, in the order of c. Every choice among equals draws from the generator of
// its own (eigentrek), which the caller seeds; gemeen is telgemeen's count of vol, read by
// HECHTST only.
//  - WILLEKEURIG: K of the contacts, each set of K equally likely (eigensteekproef).
//  - PLAFOND: while more than K remain, one of the persons holding the most contacts now is
//    drawn, then one of its contacts, which goes.
//  - HECHTST: the contacts in order of gemeen, most first, equals in an order drawn at random;
//    the first K stay, so bridges (0 partners in common) go first.
//  - DRUKST: one of the persons holding the most contacts now is drawn, and its contacts go one
//    at a time, in an order drawn at random, until it has none; then the next, until K remain,
//    so the last one keeps what exactly K needs.
void beperk(int32_t beperking, const netwerk &vol, const contact *c,
            const std::vector<int32_t> &gemeen, int32_t procent, std::vector<contact> *behouden);

#endif
