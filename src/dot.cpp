// dot.cpp: writing the contact network with its infected persons as a Graphviz graph.
#include "dot.hpp"

#include <cerrno>
#include <cstdio>

#include "graaf.hpp"

namespace {

// Writes the whole graph to f; returns false as soon as a write fails.
bool schrijfgraaf(FILE *f) {
    if (std::fputs("strict graph {\n\n", f) == EOF)
        return false;
    for (int32_t i = 0; i < PERSONEN; i++) {
        bool besmet = lijst[i]->besmet == 1;
        if (std::fprintf(f, "%i [label=\"%c #%i\", style=filled, fillcolor=%s]\n", i,
                         besmet ? 'X' : '~', i, besmet ? "red" : "green") < 0)
            return false;
    }
    if (std::fputs("\n", f) == EOF)
        return false;
    for (int32_t i = 0; i < PERSONEN; i++) {
        for (int32_t j = 0; j < MAXCONTACTEN; j++) {
            const persoon *q = lijst[i]->contacten[j];
            if (q != nullptr && std::fprintf(f, "%i -- %i\n", i, nummer(q)) < 0)
                return false;
        }
    }
    return std::fputs("\n}\n", f) != EOF;
}

} // namespace

int dot() {
    FILE *f = std::fopen(DOTBESTAND, "w");
    if (f == nullptr)
        return -1;
    bool goed = schrijfgraaf(f);
    int reden = errno;
    if (std::fclose(f) != 0) // the last buffered bytes could not be written
        return -1;
    if (!goed) {
        errno = reden;
        return -1;
    }
    return 0;
}
