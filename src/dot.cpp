// dot.cpp: writing the contact network with its infected persons as a Graphviz graph.
#include "dot.hpp"

#include <cctype>
#include <cstdio>
#include <strings.h>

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

// v as a DOT value: bare where it is a name that is no keyword, or a whole or decimal
// number; else quoted.
std::string dotwaarde(const std::string &v) {
    bool naam = !v.empty() && (std::isalpha(static_cast<unsigned char>(v[0])) || v[0] == '_');
    bool getal = !v.empty() && v.find_first_not_of("0123456789.") == std::string::npos &&
                 v.front() != '.' && v.back() != '.' && v.find('.') == v.rfind('.');
    for (char c : v)
        naam = naam && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    for (const char *woord : {"node", "edge", "graph", "digraph", "subgraph", "strict"})
        naam = naam && strcasecmp(v.c_str(), woord) != 0;
    if (naam || getal)
        return v;
    std::string q = "\"";
    for (char c : v)
        q += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return q + "\"";
}

std::string dotattribuutvan(const dotattribuut &a) {
    return a.naam + "=" + (a.html ? "<" + a.waarde + ">" : dotwaarde(a.waarde));
}

} // namespace

bool schrijfdotgraaf(std::FILE *f, const std::vector<dotattribuut> &graaf,
                     const std::vector<dotknoop> &knopen,
                     const std::vector<std::array<int32_t, 2>> &contacten) {
    if (std::fputs("strict graph {\n", f) == EOF)
        return false;
    for (const dotattribuut &a : graaf)
        if (std::fprintf(f, "%s;\n", dotattribuutvan(a).c_str()) < 0)
            return false;
    if (std::fputs("\n", f) == EOF)
        return false;
    for (const dotknoop &k : knopen) {
        std::string regel = dotwaarde(k.naam);
        for (size_t i = 0; i < k.attributen.size(); i++)
            regel += (i == 0 ? " [" : ", ") + dotattribuutvan(k.attributen[i]);
        regel += k.attributen.empty() ? "\n" : "]\n";
        if (std::fputs(regel.c_str(), f) == EOF)
            return false;
    }
    if (std::fputs("\n", f) == EOF)
        return false;
    for (const std::array<int32_t, 2> &c : contacten)
        if (std::fprintf(f, "%d -- %d\n", c[0], c[1]) < 0)
            return false;
    return std::fputs("\n}\n", f) != EOF;
}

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
