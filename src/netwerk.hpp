// netwerk.hpp: a network of persons and their contacts in the form the outbreaks walk it.
#ifndef NETWERK_HPP
#define NETWERK_HPP

#include <array>
#include <cstdint>
#include <vector>

// Rows are padded with GEENBUUR to a whole number of blocks of this many places, so that the
// generation count can take a row in whole blocks (besmetting.cpp says why).
constexpr int32_t BLOK = 4;

// Where a row stands in netwerk::buur.
struct rijkop {
    uint32_t begin;  // the row's first place in buur
    uint32_t aantal; // how many partners the row holds; the places up to the block's end after
                     // them hold the network's GEENBUUR
};

// One network of persons numbered 0 .. personen - 1: the model's after thinning, one read from
// a file, or one thinned by a strategy. Every contact stands in the rows of both its persons.
struct netwerk {
    int32_t personen;           // persons, with or without contacts
    std::vector<rijkop> rijen;  // person i's row
    std::vector<uint32_t> buur; // the rows' partners by number, in row order, each row padded
    uint32_t geenbuur;          // the padding: personen, a number that is nobody's
    int64_t contacten;          // contacts, each counted once
    std::vector<uint32_t> nummer; // made from a list: the list's place of the contact at each
                                  // place of buur (geenbuur in the padding); else empty
};

// A contact of two persons, by number.
using contact = std::array<int32_t, 2>;

// n made from the model's records as they stand: each person's partners in slot order, holes
// left out. An empty slot takes no draw in an outbreak, so leaving it out changes no draw.
void netwerk_vangraaf(netwerk *n);

// n for aantalpersonen persons from the contacts c[0 .. aantal - 1], each standing once (no
// self-contacts, none twice): each person's partners in the order of the list.
void netwerk_vancontacten(netwerk *n, int32_t aantalpersonen, const contact *c, int64_t aantal);

// Thins the network vol, made from the contacts c (netwerk_vancontacten), as the model's walk
// thins its own: each person in turn walks its partners in row order, taking a draw
// trek(100) for each and stopping at one below niveau, or at a contact an earlier walk
// removed (a hole, as an emptied slot is); every other contact it passes is removed. Puts the
// contacts kept in behouden, in the order of c.
void netwerk_dun(const netwerk &vol, const contact *c, int32_t niveau, uint64_t (*trek)(uint64_t),
                 std::vector<contact> *behouden);

// A fingerprint of a network: a 64-bit FNV-1a hash of its persons and its sorted list of
// contacts, each as its lower number first: the same for the same contacts in any order or
// direction, so that a series knows a part of another network.
uint64_t vingerafdruk(int32_t aantalpersonen, const contact *c, int64_t aantal);

// The contacts of n, each once as its lower person first, in row order, into c.
void netwerk_contacten(const netwerk &n, std::vector<contact> *c);

// The number of partners of the person with the most.
uint32_t hoogstegraad(const netwerk &n);

// The number of triangles of n: sets of three persons each in contact with the other two.
int64_t driehoeken(const netwerk &n);

#endif
