// hulp.hpp: what the tests share: draw bookkeeping, hand-built networks, temporary folders.
#ifndef HULP_HPP
#define HULP_HPP

#include <functional>
#include <string>
#include <vector>

#include "graaf.hpp"
#include "telrand.hpp"

// The first n draws after zaai(zaad); leaves the random source seeded with zaad again.
std::vector<int> trekkingen(unsigned zaad, int n);

// The first seed from 1 on whose first n draws satisfy past.
unsigned zoekzaad(int n, const std::function<bool(const std::vector<int> &)> &past);

// An empty network: the records exist, every slot is empty, both flags 0 and the matrix 0.
void leegnetwerk();

// Records the contact x - y in the first empty slot of each and in both matrix cells.
void koppel(int32_t x, int32_t y);

// Whether person x holds person y in one of its slots.
bool houdt(int32_t x, int32_t y);

// Checks, as gtest expectations, what every reader relies on: contacts are mutual, nobody
// holds itself or a partner twice, and cell [x][y] is 1 exactly when x holds y. Returns the
// number of occupied slots.
long controleernetwerk();

// A copy of every person's slots, to compare a network before and after an operation.
std::vector<persoon *> slotsvan();

// A fresh network built under zaad on a cleared matrix, whatever earlier tests set by hand.
void bouw(unsigned zaad);

// The number of occupied slots of person i.
int aantalcontacten(int32_t i);

// A fresh empty folder under the system's temporary folder, removed when the tests end.
std::string tijdelijkemap();

// The whole content of a file ("" when it cannot be read).
std::string lees(const std::string &pad);

// Whether these tests run in CI: CI is set to a true value (1, true, yes, on, y).
bool inci();

// Whether a program the test needs is installed. CI installs them all, so there a missing one
// is a failure; elsewhere the caller skips.
bool heeft(const char *programma);

// What a shell command prints on standard output.
std::string uitvoervan(const std::string &opdracht);

#endif
