// samenvoegen.hpp: joining series run apart into the files one series over all their seconds gives.
#ifndef SAMENVOEGEN_HPP
#define SAMENVOEGEN_HPP

#include <cstdint>
#include <cstdio>

// 1 while brasmolint-reeks checks a folder rather than joining parts: a file that is refused is
// then reported in one line, without the usage, for it is no mistake in the command line.
extern int32_t alleencontrole;

// Joins the series in the folders mappen[0 .. aantal - 1], given in any order, into the files of
// the current folder, as one series over the union of their seconds writes them, and shows its
// summary. Every part is checked whole before an output file is opened. Returns 0; a part that is
// refused ends the program with status 2 (message and usage) before anything is written, and an
// output that cannot be written ends it with status 1, the old files left as they were.
int voegsamen(char **mappen, int32_t aantal);

// The join's first pass over the parts mappen[0 .. aantal - 1]: reads and checks every part
// whole (its cut, which becomes grootgrens, each file's header, its rows and their order, the
// distribution's counts against the series file), sets up the summary's tables for their grid
// (telrooster) and counts their distributions, and refuses a second that is in two parts. A part
// that is refused ends the program with status 2.
void leesdelen(char **mappen, int32_t aantal);

// The join's second pass, after leesdelen: counts the parts' rows into the summary's tables in
// order of second, as a series counts its runs, and writes them to uit unless it is nullptr.
void teldelen(std::FILE *uit);

// Checks file bestand of part d (mappen[d] of leesdelen) against verwacht, the lines it must
// hold, its header first, each with its line end: refuses, with status 2, the first line that
// differs, naming the column, and a file with a line more or less.
void vergelijkdeel(int32_t d, const char *bestand, const char *verwacht);

#endif
