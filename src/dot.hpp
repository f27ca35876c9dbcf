// dot.hpp: the Graphviz snapshot of the contact network and its infected persons.
#ifndef DOT_HPP
#define DOT_HPP

// The snapshot's file, in the current directory.
inline constexpr char DOTBESTAND[] = "brasmolint.dot";

// What dot returns when it fails.
constexpr int DOT_AANMAKEN = -1;  // the file could not be created
constexpr int DOT_SCHRIJVEN = -2; // it could not be written, closed or put in place

// Writes the network as a strict undirected DOT graph to DOTBESTAND: a node per person, red
// when infected and green otherwise, and an edge line per occupied slot, so every contact
// twice. The file appears whole or not at all (bestand.hpp). Returns 0, or DOT_AANMAKEN or
// DOT_SCHRIJVEN with errno set; a failed write leaves the old file as it was.
int dot();

#endif
