// controle.hpp: checking a series' folder: its files read as a join reads them, its summaries
// recomputed.
#ifndef CONTROLE_HPP
#define CONTROLE_HPP

#include <cstdint>

// Checks the series in folder map: reads its series file and its distribution with the join's
// readers and every check they make, recomputes each other file of the series from them (the
// summary; with several chances the critical chances) and compares it with the file there, to
// the last decimal. When all hold, prints one line saying so, or with herkomst 1 instead the
// line of its record (herkomst_regel), and returns 0; a file that fails ends the program with
// status 2 and one line naming the file and the line.
int controleer(const char *map, int32_t herkomst);

// Checks the series in folder map as controleer does, but prints nothing when it holds: for a
// program that goes on to use what the check read (telrooster, the tables of samenvatting.hpp,
// herkomst_regel). Returns how many of a series' output files it has; a file that fails ends
// the program as in controleer.
int32_t controleerstil(const char *map);

#endif
