// netwerkbestand.cpp: reading a contact network from a file, each format by its own reader.
//
// Every reader gives the persons in order of first appearance and every contact line as read;
// ontdubbel then drops self-contacts and repeats for all formats alike, so that each counts its
// drops in the same way. DOT is read with Graphviz's cgraph.
#include "netwerkbestand.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <graphviz/cgraph.h>

#include "bestand.hpp"

// cgraph's scanner (flex, prefix aag) starts each file in the state the previous one left it
// in: with the bytes it had read past the graph's end, which it counts as lines of the next
// file and after a second graph in one file would parse as part of it, and after a file that
// ends inside a comment, inside that comment for every later read. Its own reset is exported
// but not declared in cgraph.h.
extern "C" int aaglex_destroy(void);

namespace {

constexpr size_t KOPGROOTTE = 4096; // first bytes looked at to tell the format
constexpr size_t BLOK = 1 << 20;    // bytes read at a time; the buffer fits a core's cache
constexpr int64_t MAXCONTACTREGELS = UINT32_MAX; // contact lines ontdubbel can number
static_assert(MAXCONTACTREGELS <= SIZE_MAX, "ontdubbel numbers contact lines in uint32_t");

constexpr char LIJST[] = "lijst";
constexpr char GRAPHML[] = "graphml";
constexpr char DOT[] = "dot";

// One reading of a file.
struct lezing {
    const char *pad;     // the file, for messages
    int fd;              // open on it
    int64_t maxpersonen; // persons taken at most
    char *melding;       // where a refusal's message goes
    size_t grootte;      // its size in bytes
};

// Puts "PAD:REGEL: reason" (regel > 0) or "PAD: reason" in l's message; returns 2.
__attribute__((format(printf, 3, 4))) int weiger(const lezing &l, int64_t regel,
                                                 const char *formaat, ...) {
    char reden[512];
    std::va_list ap;
    va_start(ap, formaat);
    std::vsnprintf(reden, sizeof reden, formaat, ap);
    va_end(ap);
    if (regel > 0)
        std::snprintf(l.melding, l.grootte, "%s:%lld: %s", l.pad, static_cast<long long>(regel),
                      reden);
    else
        std::snprintf(l.melding, l.grootte, "%s: %s", l.pad, reden);
    return 2;
}

// Refuses a file that cannot be read, with the system's reason.
int onleesbaar(const lezing &l) {
    return weiger(l, 0, "kan het bestand niet lezen: %s", std::strerror(errno));
}

// Refuses more than the persons allowed, at regel (0 for none).
int teveelpersonen(const lezing &l, int64_t regel) {
    return weiger(l, regel, "meer dan %lld personen", static_cast<long long>(l.maxpersonen));
}

// The lines of l's file: its line ends, and one more for a last line without one.
int tellines(const lezing &l, int64_t *regels) {
    std::vector<char> buffer(BLOK);
    char *blok = buffer.data();
    *regels = 0;
    char laatste = '\n';
    for (off_t plek = 0;;) {
        ssize_t k = pread(l.fd, blok, BLOK, plek);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return onleesbaar(l);
        if (k == 0)
            break;
        *regels += std::count(blok, blok + k, '\n');
        laatste = blok[k - 1];
        plek += k;
    }
    *regels += laatste != '\n';
    return 0;
}

// A stream on l's file from its start, for a library's reader; closed with fclose, which
// leaves l.fd open.
std::FILE *stroom(const lezing &l) {
    int fd = dup(l.fd);
    std::FILE *f = fd == -1 ? nullptr : fdopen(fd, "r");
    if (f == nullptr && fd != -1)
        close(fd);
    return f;
}

// What cgraph said while reading: its messages come here instead of standard error. cgraph
// hands a message over in pieces: "Error" or "Warning", ": ", then the text.
struct dotberichten {
    bool fout;       // an error was reported
    bool infout;     // the pieces coming now belong to the first error
    char eerste[256]; // the first error's text
};
dotberichten dotbericht;

int vangdot(char *stuk) {
    dotberichten &b = dotbericht;
    if (std::strcmp(stuk, "Error") == 0) {
        b.infout = !b.fout;
        b.fout = true;
    } else if (std::strcmp(stuk, "Warning") == 0) {
        b.infout = false;
    } else if (b.infout && std::strcmp(stuk, ": ") != 0) {
        size_t n = std::strlen(b.eerste);
        std::snprintf(b.eerste + n, sizeof b.eerste - n, "%s", stuk);
        b.eerste[std::strcspn(b.eerste, "\n")] = '\0';
    }
    return 0;
}

// The line cgraph's syntax error names ("... in line N ..."), or 0.
int64_t dotregel(const char *tekst) {
    const char *p = std::strstr(tekst, " in line ");
    return p != nullptr ? std::strtoll(p + 9, nullptr, 10) : 0;
}

// Whether s is a whole number as brasmolint.dot names its nodes: digits only.
bool geheelgetal(const char *s) {
    if (*s == '\0')
        return false;
    for (; *s != '\0'; s++)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

// Takes g's nodes as persons, in the order the file first named them, with their infected
// mark, and its edges as contacts in the order of their lines, as written.
int neemdot(const lezing &l, Agraph_t *g, ingelezen *n) {
    if (agnnodes(g) > l.maxpersonen)
        return teveelpersonen(l, 0);
    n->personen = agnnodes(g);
    n->besmet.assign(static_cast<size_t>(n->personen), 0);
    Agsym_t *kleur = agattr(g, AGNODE, const_cast<char *>("fillcolor"), nullptr);
    // A node's sequence number counts the nodes made before it, and an edge's the edges, in
    // the order the file named them.
    std::vector<int32_t> persoon;
    std::vector<Agedge_t *> kanten;
    int32_t i = 0;
    for (Agnode_t *k = agfstnode(g); k != nullptr; k = agnxtnode(g, k), i++) {
        if (!geheelgetal(agnameof(k)))
            return weiger(l, 0,
                          "knoop \"%s\" heeft een naam die geen getal is, waar getallen "
                          "verwacht worden",
                          agnameof(k));
        if (AGSEQ(k) >= persoon.size())
            persoon.resize(std::max<size_t>(AGSEQ(k) + 1, 2 * persoon.size()), -1);
        persoon[AGSEQ(k)] = i;
        n->besmet[i] = kleur != nullptr && strcasecmp(agxget(k, kleur), "red") == 0;
        for (Agedge_t *e = agfstout(g, k); e != nullptr; e = agnxtout(g, e))
            kanten.push_back(e);
    }
    std::sort(kanten.begin(), kanten.end(),
              [](Agedge_t *a, Agedge_t *b) { return AGSEQ(a) < AGSEQ(b); });
    n->contacten.reserve(kanten.size());
    for (Agedge_t *e : kanten)
        n->contacten.push_back({persoon[AGSEQ(agtail(e))], persoon[AGSEQ(aghead(e))]});
    return 0;
}

// Reads l's file with cgraph into an undirected graph that is not strict, whatever its header
// says (agconcat keeps the graph it is given), so that every edge line stays an edge and
// ontdubbel counts the repeats as in the other formats.
int leesdot(const lezing &l, ingelezen *n) {
    int r = tellines(l, &n->regels);
    if (r != 0)
        return r;
    std::FILE *f = stroom(l);
    if (f == nullptr)
        return onleesbaar(l);
    dotbericht = dotberichten{};
    agerrlevel_t oudniveau = agseterr(AGWARN); // every message to vangdot, none to stderr
    agusererrf oudvang = agseterrf(vangdot);
    agreadline(1);
    Agraph_t *g = agopen(const_cast<char *>("netwerk"), Agundirected, nullptr);
    Agraph_t *gelezen = g != nullptr ? agconcat(g, f, nullptr) : nullptr;
    std::fclose(f);
    aaglex_destroy();
    agseterrf(oudvang);
    agseterr(oudniveau);
    if (gelezen == nullptr) {
        // After a syntax error the parser has closed g itself; a file holding no graph at all
        // (only comments, or one left open) leaves it to us.
        if (!dotbericht.fout) {
            if (g != nullptr)
                agclose(g);
            return weiger(l, 0, "geen DOT-graaf gevonden");
        }
        return weiger(l, dotregel(dotbericht.eerste), "geen volledige DOT-graaf (%s)",
                      dotbericht.eerste);
    }
    r = neemdot(l, g, n);
    agclose(g);
    return r;
}

// Keeps of n's contacts each one's first line, in order, dropping self-contacts (counted in
// zelf) and contacts listed before in either direction (in dubbel). The contacts are put in
// buckets by their lower person, in order, so that one pass over each bucket with a stamp per
// higher person finds the repeats: no allocation per contact, and the stamps' array is the
// only one reached at random.
int ontdubbel(const lezing &l, ingelezen *n) {
    std::vector<std::array<int32_t, 2>> &c = n->contacten;
    if (static_cast<int64_t>(c.size()) > MAXCONTACTREGELS)
        return weiger(l, 0, "meer dan %lld contactregels", static_cast<long long>(MAXCONTACTREGELS));
    auto zelf = std::remove_if(c.begin(), c.end(),
                               [](const std::array<int32_t, 2> &k) { return k[0] == k[1]; });
    n->zelf = c.end() - zelf;
    c.erase(zelf, c.end());

    std::vector<uint32_t> begin(static_cast<size_t>(n->personen) + 1, 0);
    for (const std::array<int32_t, 2> &k : c)
        begin[std::min(k[0], k[1]) + 1]++;
    for (int32_t p = 0; p < n->personen; p++)
        begin[p + 1] += begin[p];
    struct plek {
        int32_t hoger;    // the contact's higher person
        uint32_t contact; // its place in c
    };
    std::vector<plek> bak(c.size());
    std::vector<uint32_t> vrij(begin.begin(), begin.end() - 1);
    for (uint32_t i = 0; i < c.size(); i++) {
        const std::array<int32_t, 2> &k = c[i];
        bak[vrij[std::min(k[0], k[1])]++] = {std::max(k[0], k[1]), i};
    }
    std::vector<int32_t> stempel(static_cast<size_t>(n->personen), -1);
    std::vector<uint8_t> herhaald(c.size(), 0);
    for (int32_t p = 0; p < n->personen; p++)
        for (uint32_t j = begin[p]; j < begin[p + 1]; j++) {
            herhaald[bak[j].contact] = stempel[bak[j].hoger] == p;
            stempel[bak[j].hoger] = p;
        }
    size_t houd = 0;
    for (size_t i = 0; i < c.size(); i++)
        if (!herhaald[i])
            c[houd++] = c[i];
    n->dubbel = static_cast<int64_t>(c.size() - houd);
    c.resize(houd);
    return 0;
}

// Whether c may continue a DOT name without quotes.
bool naamteken(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80) != 0;
}

// Skips the blanks and line ends from p on, up to e.
const char *wit(const char *p, const char *e) {
    while (p < e && std::isspace(static_cast<unsigned char>(*p)))
        p++;
    return p;
}

// Skips the word w at p, case aside, when it is one there; else returns p.
const char *sleutelwoord(const char *p, const char *e, const char *w) {
    size_t k = std::strlen(w);
    if (static_cast<size_t>(e - p) >= k && strncasecmp(p, w, k) == 0 &&
        (e - p == static_cast<ptrdiff_t>(k) || !naamteken(p[k])))
        return p + k;
    return p;
}

// Whether the text from p to e opens a DOT graph: "strict" if there, "graph" or "digraph",
// a name if there, then "{". An edge list whose first person is called graph is none.
bool dotkop(const char *p, const char *e) {
    p = wit(sleutelwoord(p, e, "strict"), e);
    const char *na = sleutelwoord(p, e, "graph");
    if (na == p && (na = sleutelwoord(p, e, "digraph")) == p)
        return false;
    p = wit(na, e);
    if (p < e && *p == '"') // a quoted name
        return true;
    while (p < e && naamteken(*p))
        p++;
    p = wit(p, e);
    return p < e && *p == '{';
}

// Whether pad's name ends in one of the extensions, case aside.
bool extensie(const char *pad, std::initializer_list<const char *> extensies) {
    const char *punt = std::strrchr(pad, '.');
    if (punt == nullptr || std::strchr(punt, '/') != nullptr)
        return false;
    for (const char *x : extensies)
        if (strcasecmp(punt, x) == 0)
            return true;
    return false;
}

// The format of a file by its first bytes kop (n of them), else by its name pad; nullptr when
// neither tells.
const char *formaatvan(const char *kop, size_t n, const char *pad) {
    const char *e = kop + n;
    const char *p = wit(kop, e);
    if (dotkop(p, e))
        return DOT;
    if (extensie(pad, {".dot", ".gv"}))
        return DOT;
    return nullptr;
}

// Reads l's file into n in its format.
int lees(const lezing &l, ingelezen *n) {
    char kop[KOPGROOTTE];
    ssize_t k;
    while ((k = pread(l.fd, kop, sizeof kop, 0)) < 0 && errno == EINTR) {
    }
    if (k < 0)
        return onleesbaar(l);
    if (k == 0)
        return weiger(l, 0, "het bestand is leeg");
    n->formaat = formaatvan(kop, static_cast<size_t>(k), l.pad);
    if (n->formaat == nullptr)
        return weiger(l, 0, "geen netwerk in een bekend formaat");
    int r = leesdot(l, n);
    if (r == 0)
        r = ontdubbel(l, n);
    if (r == 0 && n->contacten.empty())
        r = weiger(l, 0, "het netwerk heeft geen contacten");
    return r;
}

} // namespace

int leesnetwerk(const char *pad, int64_t maxpersonen, ingelezen *n, char *melding,
                size_t grootte) {
    *n = ingelezen{};
    lezing l{pad, -1, std::min<int64_t>(maxpersonen, INT32_MAX), melding, grootte};
    struct stat st;
    l.fd = bestand_openlezen(pad, &st);
    if (l.fd == -1) {
        if (errno == EISDIR)
            return weiger(l, 0, "is een map, geen bestand");
        if (errno == EFTYPE_GEENBESTAND && st.st_mode != 0)
            return weiger(l, 0, "is geen gewoon bestand maar %s", bestand_soort(&st));
        return onleesbaar(l);
    }
    int r;
    try {
        r = lees(l, n);
    } catch (const std::bad_alloc &) {
        r = weiger(l, 0, "te weinig geheugen om het netwerk te lezen");
    }
    close(l.fd);
    if (r != 0)
        *n = ingelezen{};
    return r;
}
