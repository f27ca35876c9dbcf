// dot.cpp: writing the contact network with its infected persons as a Graphviz graph.
#include "dot.hpp"

#include <cstdio>

#include "bestand.hpp"
#include "graaf.hpp"

namespace {

// Writes the whole graph to f; returns false as soon as a write fails.
bool schrijfgraaf(FILE *f) {
    if (std::fputs("strict graph {\n\n", f) == EOF)
        return false;
    for (int32_t i = 0; i < personen; i++) {
        bool besmet = lijst[i].besmet == 1;
        if (std::fprintf(f, "%i [label=\"%c #%i\", style=filled, fillcolor=%s]\n", i,
                         besmet ? 'X' : '~', i, besmet ? "red" : "green") < 0)
            return false;
    }
    if (std::fputs("\n", f) == EOF)
        return false;
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            if (q != LEEG && std::fprintf(f, "%i -- %i\n", i, q) < 0)
                return false;
    return std::fputs("\n}\n", f) != EOF;
}

} // namespace

int dot() {
    bestand b;
    if (bestand_open(&b, DOTBESTAND) != 0)
        return DOT_AANMAKEN;
    if (!schrijfgraaf(b.f)) {
        bestand_verwerp(&b);
        return DOT_SCHRIJVEN;
    }
    return bestand_sluit(&b) == 0 ? 0 : DOT_SCHRIJVEN;
}
