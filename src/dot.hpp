// dot.hpp: the Graphviz snapshot of the contact network and its infected persons.
#ifndef DOT_HPP
#define DOT_HPP

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The snapshot's file, in the current directory.
inline constexpr char DOTBESTAND[] = "brasmolint.dot";

// What dot returns when it fails.
constexpr int DOT_AANMAKEN = -1;  // the file could not be created
constexpr int DOT_SCHRIJVEN = -2; // it could not be written, closed or put in place

// Makes ahead what dot needs of memory for the records' persons, so that a snapshot after the
// sweep cannot run out of it: false, with errno ENOMEM, when there is no room. dot makes it
// itself when it was not made for these persons.
bool dot_reserveer();

// Writes the network as a strict undirected DOT graph to DOTBESTAND: a node per person, red
// when infected and green otherwise, and an edge line per occupied slot, so every contact
// twice. The file appears whole or not at all (bestand.hpp). Returns 0, or DOT_AANMAKEN or
// DOT_SCHRIJVEN with errno set; a failed write leaves the old file as it was.
int dot();

// An attribute of a graph or a node: naam=waarde. The value is written bare where DOT takes it
// so (a name or a number), else in double quotes with its quotes and backslashes escaped; an
// HTML-like label (html 1) goes between < and > as it is, its markup the caller's.
struct dotattribuut {
    std::string naam;
    std::string waarde;
    int html; // 1: an HTML-like label
};

// A node of a graph to write.
struct dotknoop {
    std::string naam;                     // a person's number, or another name
    std::vector<dotattribuut> attributen; // written as [a=b, c=d]
};

// Writes to f a strict undirected graph laid out as DOTBESTAND is: the graph's attributes, one
// a line, then the nodes in order and, after a blank line, a line "A -- B" per contact between
// the nodes named A and B. Returns false as soon as a write fails.
bool schrijfdotgraaf(std::FILE *f, const std::vector<dotattribuut> &graaf,
                     const std::vector<dotknoop> &knopen,
                     const std::vector<std::array<int32_t, 2>> &contacten);

#endif
