// dot.hpp: the Graphviz snapshot of the contact network and its infected persons.
#ifndef DOT_HPP
#define DOT_HPP

// The snapshot's file, in the current directory.
inline constexpr char DOTBESTAND[] = "brasmolint.dot";

// Writes the network as a strict undirected DOT graph to DOTBESTAND, created or emptied: a
// node per person, red when infected and green otherwise, and an edge line per occupied slot,
// so every contact twice. Returns 0, or -1 with errno set when the file could not be created,
// written or closed; the file is closed in every case.
int dot();

#endif
