// samenvoegen.hpp: joining series run apart into the files one series over all their seconds gives.
#ifndef SAMENVOEGEN_HPP
#define SAMENVOEGEN_HPP

#include <cstdint>

// Joins the series in the folders mappen[0 .. aantal - 1] into the current folder and shows
// the summary. Returns the exit status: 0, 1 when a file could not be written, 2 when a part
// is refused (nothing is then written).
int voegsamen(char **mappen, int32_t aantal);

#endif
