// dot.cpp: writing the contact network with its infected persons as a Graphviz graph.
#include "dot.hpp"

#include <cctype>
#include <cerrno>
#include <new>
#include <cstdio>
#include <strings.h>

#include "bestand.hpp"
#include "graaf.hpp"

namespace {

// The snapshot's nodes and contacts, made ahead by dot_reserveer. Their texts are short enough
// to lie in the strings themselves: filling them in for a snapshot allocates nothing.
std::vector<dotknoop> knopen;
std::vector<std::array<int32_t, 2>> contacten;

// Writes the records' network to f through the graph writer: a node per person, marked by its
// infection, and a contact per occupied slot, so every contact twice. Returns false as soon as
// a write fails.
bool schrijfgraaf(FILE *f) {
    if (static_cast<int32_t>(knopen.size()) != personen && !dot_reserveer())
        return false;
    contacten.clear();
    for (int32_t i = 0; i < personen; i++) {
        bool besmet = lijst[i].besmet == 1;
        std::vector<dotattribuut> &a = knopen[i].attributen;
        a[0].waarde[0] = besmet ? 'X' : '~';
        a[2].waarde = besmet ? "red" : "green";
        for (int32_t q : lijst[i].contacten)
            if (q != LEEG)
                contacten.push_back({i, q});
    }
    return schrijfdotgraaf(f, {}, knopen, contacten);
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

bool dot_reserveer() {
    try {
        knopen.clear();
        knopen.reserve(static_cast<size_t>(personen));
        for (int32_t i = 0; i < personen; i++)
            knopen.push_back({std::to_string(i),
                              {{"label", "~ #" + std::to_string(i), 0},
                               {"style", "filled", 0},
                               {"fillcolor", "green", 0}}});
        contacten.reserve(static_cast<size_t>(personen) * MAXCONTACTEN);
    } catch (const std::bad_alloc &) {
        knopen.clear();
        errno = ENOMEM;
        return false;
    }
    return true;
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
