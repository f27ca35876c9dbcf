// versie.hpp: which program made a result: its version, the model's version, and the random
// generator the numbers come from.
#ifndef VERSIE_HPP
#define VERSIE_HPP

#include <cstddef>

// The version of this build: the project's, with git describe where the build had a work tree,
// for instance "1.0.0 (git c57b4fa)". Written at build time by cmake/versie.cmake.
extern const char VERSIE[];

// The model's version: raised whenever a change alters any number the programs write for a
// given second. Results of two model versions are never mixed.
constexpr int MODELVERSIE = 2;

// The first results of std::rand() after std::srand(1) that make up the fingerprint.
constexpr int VINGERAFDRUKLENGTE = 4;

// The generator's fingerprint: the first VINGERAFDRUKLENGTE results of std::rand() after
// std::srand(1), in hexadecimal, separated by blanks ("6b8b4567 327b23c6 643c9869 66334873" for
// glibc's). Another C library gives other numbers for the same second, and another
// fingerprint. Drawn in a child process, so that no draw of this process moves, whatever it
// was in the middle of; worked out once and kept. "onbekend" when the child could not be had.
const char *vingerafdruk();

// The C library that std::rand() comes from: "glibc 2.36" (gnu_get_libc_version), or
// "onbekend" where the library does not say.
const char *cbibliotheek();

// Writes the version line of programma to standard output, "brasmolint 1.0.0 (git c57b4fa),
// modelversie 2, rand van glibc 2.36: 6b8b4567 327b23c6 643c9869 66334873", and returns
// whether it reached it.
bool toonversie(const char *programma);

#endif
