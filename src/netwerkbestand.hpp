// netwerkbestand.hpp: a contact network read from a file: an edge list, GraphML or brasmolint.dot.
#ifndef NETWERKBESTAND_HPP
#define NETWERKBESTAND_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A network read from a file: persons numbered 0 .. personen - 1 in order of first appearance.
struct ingelezen {
    int64_t regels;     // lines in the file
    int32_t personen;   // persons: every name in a contact, and nodes without contacts (GraphML, DOT)
    std::vector<std::array<int32_t, 2>> contacten; // each contact once, in the order of its first line, as first written (a, b); no self-contacts
    int64_t dubbel;     // contacts dropped as listed before (in either direction)
    int64_t zelf;       // self-contacts dropped
    const char *formaat; // "lijst", "graphml" or "dot"
    std::vector<uint8_t> besmet; // DOT only: 1 for a node filled red (an infected person of brasmolint.dot), else 0; empty for the other formats
};

// Reads the network in file pad, refusing more than maxpersonen persons. Returns 0, or 2 with a
// Dutch message in melding (grootte bytes) that names the file and, where it has one, the line:
// "PAD:REGEL: ...". Writes nothing anywhere.
//
// The format is told by the file's first bytes (`<?xml` or `<graphml`: GraphML; the keywords
// `strict`, `graph` or `digraph` before a `{`: DOT), else by its extension (.graphml; .dot or
// .gv), else it is an edge list. In an edge list a person's name is its text: "7" and "07" are
// two persons, and a name seen only in a self-contact is a person without contacts. A GraphML
// or DOT file is read as undirected, whatever it says; igraph gives the contacts of an
// undirected GraphML with the earlier person first. In DOT every node name must be a whole
// number, as in brasmolint.dot.
//
// Refused: a file that cannot be opened or read, a folder, anything but a regular file (never
// waited on), an empty file, an edge-list line with one name, a GraphML or DOT file that breaks
// off or is no such file, a DOT node whose name is not a whole number, a network without
// contacts, more than maxpersonen persons (at most INT32_MAX are ever taken), and more contact
// lines than the reader counts (UINT32_MAX). Not for two threads at once: igraph and cgraph
// keep state of their own, and a large edge list is searched for repeats in a few threads.
int leesnetwerk(const char *pad, int64_t maxpersonen, ingelezen *n, char *melding, size_t grootte);

#endif
