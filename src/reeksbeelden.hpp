// reeksbeelden.hpp: the gnuplot commands of each series picture, its layout and its data.
#ifndef REEKSBEELDEN_HPP
#define REEKSBEELDEN_HPP

#include <string>

#include "gnuplot.hpp"
#include "tekenreeks.hpp"

// Each gives the whole of gnuplot's input for one picture of series g in format f, its numbers
// in data blocks, writing the picture to standard output.

// brasmolint-reeks: per level at the chance shown, against the share of contacts kept, three
// panels: the mean outbreak size with its band and the runs' spread, the chance of a large
// outbreak with its band and the theory's, and the large outbreaks' mean size with its band.
std::string reeksbeeld(const reeksgegevens &g, formaat f);

// brasmolint-r: R measured, with its band, and R in theory against the share kept.
std::string rbeeld(const reeksgegevens &g, formaat f);

// brasmolint-verdeling: how often each outbreak size occurs, for a few levels.
std::string verdelingbeeld(const reeksgegevens &g, formaat f);

// brasmolint-generaties: the epidemic curve, per generation the persons newly infected in a
// large outbreak, for the same levels.
std::string generatiesbeeld(const reeksgegevens &g, formaat f);

// brasmolint-kaart: with several chances, the chance of a large outbreak over chance and share
// kept, with the critical chance of each level.
std::string kaartbeeld(const reeksgegevens &g, formaat f);

// brasmolint-beperking: with restriction strategies, at the chance shown, the chance of a large
// outbreak of each strategy with its band and its theory's against the share kept, the critical
// shares kept marked, the model's walk beside them where the series asked for it; below, each
// strategy's paired difference from willekeurig with its band.
std::string beperkingbeeld(const reeksgegevens &g, formaat f);

#endif
