// netwerklezing.hpp: what the readers of a network file share (netwerkbestand.cpp, and the
// edge-list reader in kantenlijst.cpp).
#ifndef NETWERKLEZING_HPP
#define NETWERKLEZING_HPP

#include <cstddef>
#include <cstdint>

#include "netwerkbestand.hpp"

constexpr size_t LEESBLOK = 1 << 20; // bytes read at a time; the buffer fits a core's cache

// One reading of a file.
struct netwerklezing {
    const char *pad;     // the file, for messages
    int fd;              // open on it, at its start
    int64_t maxpersonen; // persons taken at most, at most INT32_MAX
    char *melding;       // where a refusal's message goes
    size_t grootte;      // its size in bytes
};

// Puts "PAD:REGEL: reason" (regel > 0) or "PAD: reason", the reason as printf makes it, in
// l's message; returns 2.
__attribute__((format(printf, 3, 4))) int weigerbestand(const netwerklezing &l, int64_t regel,
                                                        const char *formaat, ...);

// Refuses a file that cannot be read, with errno's reason.
int bestandonleesbaar(const netwerklezing &l);

// Refuses more persons than l allows, at regel (0 for none).
int teveelpersonen(const netwerklezing &l, int64_t regel);

// Advises the system to put the n bytes from p, a large array about to be written, on 2 MB
// pages: their first touch then costs a page fault per 2 MB rather than per 4 kB, which in an
// array of contacts is a quarter of the reading's time. Only advice: where the system has no
// such pages nothing changes.
void grotepaginas(void *p, size_t n);

// Reads the edge list in l's file, of grootte bytes when it was opened, into n's persons,
// lines and contacts (every contact line, repeats included), counting the self-contacts in
// zelf. Returns 0, or 2 with l's message.
int leeskantenlijst(const netwerklezing &l, int64_t grootte, ingelezen *n);

#endif
