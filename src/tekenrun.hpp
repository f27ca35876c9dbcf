// tekenrun.hpp: the pictures of a run of brasmolint: the mean outbreak size per contact level,
// and the marked outbreak in the network of its snapshot.
#ifndef TEKENRUN_HPP
#define TEKENRUN_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "gnuplot.hpp"

// The results table of a run, in the current folder.
inline constexpr char UITKOMSTENBESTAND[] = "brasmolint.tsv";

// Whether input file naam of a run can be read as the program writes it: there, a readable
// regular file, not empty, with LF line ends; puts its content in *inhoud. Notes what is wrong
// otherwise; voor names the picture it is for.
bool bruikbaar(const char *naam, const std::string &voor, std::string *inhoud);

// One row of the results table.
struct uitkomst {
    int64_t aantal;  // persons
    int64_t contact; // the contact level in %
    int64_t besmet;  // the mean outbreak size
};

// Reads inhoud as the results table brasmolint writes: its header, then ten rows of three whole
// numbers. Returns whether it is one, its rows in *rijen.
bool leesuitkomsten(const std::string &inhoud, std::vector<uitkomst> *rijen);

// The foot line of a run's pictures: brasmolint keeps no record, so only what drew them.
std::string runvoet();

// Draws the pictures of the run in the current folder in format f, each from its file: the
// curve from the results table, the network from the snapshot. Notes what it could not draw.
void tekenrun(formaat f);

#endif
