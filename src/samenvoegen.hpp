// samenvoegen.hpp: joining series run apart into the files one series over all their seconds gives.
#ifndef SAMENVOEGEN_HPP
#define SAMENVOEGEN_HPP

#include <cstdint>

// Joins the series in the folders mappen[0 .. aantal - 1], given in any order, into the files of
// the current folder, as one series over the union of their seconds writes them, and shows its
// summary. Every part is checked whole before an output file is opened. Returns 0; a part that is
// refused ends the program with status 2 (message and usage) before anything is written, and an
// output that cannot be written ends it with status 1, the old files left as they were.
int voegsamen(char **mappen, int32_t aantal);

#endif
