// netwerkbestand.cpp: reading a contact network from a file, each format by its own reader.
//
// Every reader gives the persons in order of first appearance and every contact line as read
// (the edge-list reader drops and counts the self-contacts itself); ontdubbel then drops
// self-contacts and repeats for all formats alike, so that each counts its drops in the same
// way. GraphML is read with igraph, DOT with Graphviz's cgraph, and the edge
// list by a reader of its own (kantenlijst.cpp).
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
#include <memory>
#include <new>
#include <string_view>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <graphviz/cgraph.h>
#include <igraph/igraph.h>

#include "bestand.hpp"
#include "netwerklezing.hpp"

// cgraph's scanner (flex, prefix aag) starts each file in the state the previous one left it
// in: with the bytes it had read past the graph's end, which it counts as lines of the next
// file and after a second graph in one file would parse as part of it, and after a file that
// ends inside a comment, inside that comment for every later read. Its own reset is exported
// but not declared in cgraph.h.
extern "C" int aaglex_destroy(void);

int weigerbestand(const netwerklezing &l, int64_t regel, const char *formaat, ...) {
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

int bestandonleesbaar(const netwerklezing &l) {
    return weigerbestand(l, 0, "kan het bestand niet lezen: %s", std::strerror(errno));
}

int teveelpersonen(const netwerklezing &l, int64_t regel) {
    return weigerbestand(l, regel, "meer dan %lld personen", static_cast<long long>(l.maxpersonen));
}

void grotepaginas(void *p, size_t n) {
    constexpr uintptr_t PAGINA = 2 << 20;
    uintptr_t b = (reinterpret_cast<uintptr_t>(p) + PAGINA - 1) & ~(PAGINA - 1);
    uintptr_t e = (reinterpret_cast<uintptr_t>(p) + n) & ~(PAGINA - 1);
    if (b < e)
        madvise(reinterpret_cast<void *>(b), e - b, MADV_HUGEPAGE);
}

namespace {

constexpr size_t KOPGROOTTE = 4096;              // first bytes looked at to tell the format
constexpr int64_t MAXCONTACTREGELS = UINT32_MAX; // contact lines ontdubbel can number
static_assert(MAXCONTACTREGELS <= SIZE_MAX, "ontdubbel numbers contact lines in uint32_t");
constexpr int32_t GROEPPERSONEN = 4096; // lower persons of one part in the search for repeats
constexpr ptrdiff_t KLEINEGROEP = 16;   // contacts of one person compared in pairs, not sorted
constexpr unsigned MAXDRADEN = 4;       // threads the search for repeats takes at most
// Contacts a thread of that search takes at least: for fewer, starting it costs more than it
// gains.
constexpr size_t CONTACTENPERDRAAD = 1 << 18;

constexpr char LIJST[] = "lijst";
constexpr char GRAPHML[] = "graphml";
constexpr char DOT[] = "dot";

// The lines of l's file: its line ends, and one more for a last line without one.
int tellines(const netwerklezing &l, int64_t *regels) {
    std::vector<char> buffer(LEESBLOK);
    char *blok = buffer.data();
    *regels = 0;
    char laatste = '\n';
    for (off_t plek = 0;;) {
        ssize_t k = pread(l.fd, blok, LEESBLOK, plek);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return bestandonleesbaar(l);
        if (k == 0)
            break;
        *regels += std::count(blok, blok + k, '\n');
        laatste = blok[k - 1];
        plek += k;
    }
    *regels += laatste != '\n';
    return 0;
}

// Counts the lines of l's file into n and opens *f, a stream on it from its start, for a
// library's reader, to be closed with fclose, which leaves l.fd open. Returns 0, or 2 with l's
// message.
int stroom(const netwerklezing &l, ingelezen *n, std::FILE **f) {
    int r = tellines(l, &n->regels);
    if (r != 0)
        return r;
    int fd = dup(l.fd);
    *f = fd == -1 ? nullptr : fdopen(fd, "r");
    if (*f != nullptr)
        return 0;
    r = bestandonleesbaar(l);
    if (fd != -1)
        close(fd);
    return r;
}

// What cgraph said while reading: its messages come here instead of standard error. cgraph
// hands a message over in pieces: "Error" or "Warning", ": ", then the text.
struct dotberichten {
    bool fout;        // an error was reported
    bool infout;      // the pieces coming now belong to the first error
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
int neemdot(const netwerklezing &l, Agraph_t *g, ingelezen *n) {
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
            return weigerbestand(l, 0,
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
int leesdot(const netwerklezing &l, ingelezen *n) {
    std::FILE *f;
    int r = stroom(l, n, &f);
    if (r != 0)
        return r;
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
            return weigerbestand(l, 0, "geen DOT-graaf gevonden");
        }
        return weigerbestand(l, dotregel(dotbericht.eerste), "onvolledige of onjuiste DOT (%s)",
                             dotbericht.eerste);
    }
    r = neemdot(l, g, n);
    agclose(g);
    return r;
}

// What igraph said last when it failed: its error handler is given no state of its own.
char igraphreden[256];

void bewaarigraphfout(const char *reden, const char *, int, igraph_error_t) {
    std::snprintf(igraphreden, sizeof igraphreden, "%s", reden);
    IGRAPH_FINALLY_FREE(); // what every error handler must do: free what igraph had made
}

void zwijgigraph(const char *, const char *, int) {}

// igraph's handlers of errors and warnings, which by default end the program or write to
// standard error, replaced by ours while it lives.
struct igraphstil {
    igraph_error_handler_t *fout = igraph_set_error_handler(bewaarigraphfout);
    igraph_warning_handler_t *waarschuwing = igraph_set_warning_handler(zwijgigraph);
    ~igraphstil() {
        igraph_set_error_handler(fout);
        igraph_set_warning_handler(waarschuwing);
    }
};

// A graph for igraph to read, destroyed with it once read.
struct igraphgraaf {
    igraph_t g;
    bool gelezen = false;
    ~igraphgraaf() {
        if (gelezen)
            igraph_destroy(&g);
    }
};

// Takes the persons and contacts of g, as igraph gives them: the vertices in the order the
// file named them, and the edges in the order of their lines.
int neemgraphml(const netwerklezing &l, const igraph_t *g, ingelezen *n) {
    if (igraph_vcount(g) > l.maxpersonen)
        return teveelpersonen(l, 0);
    n->personen = static_cast<int32_t>(igraph_vcount(g));
    n->contacten.resize(static_cast<size_t>(igraph_ecount(g)));
    for (igraph_integer_t e = 0; e < igraph_ecount(g); e++) {
        igraph_integer_t van, naar;
        igraph_edge(g, e, &van, &naar);
        n->contacten[e] = {static_cast<int32_t>(van), static_cast<int32_t>(naar)};
    }
    return 0;
}

// Reads l's file with igraph's GraphML reader, its first graph. igraph's messages are kept
// from standard error; a parse error's message starts with its line, "Line N: ".
int leesgraphml(const netwerklezing &l, ingelezen *n) {
    std::FILE *f;
    int r = stroom(l, n, &f);
    if (r != 0)
        return r;
    igraphstil stil;
    igraphgraaf graaf;
    igraph_error_t fout = igraph_read_graph_graphml(&graaf.g, f, 0);
    std::fclose(f);
    graaf.gelezen = fout == IGRAPH_SUCCESS; // after a failure the handler freed what was made
    if (graaf.gelezen)
        return neemgraphml(l, &graaf.g, n);
    if (fout == IGRAPH_ENOMEM)
        throw std::bad_alloc();
    long long regel = 0;
    int na = 0;
    const char *reden = igraphreden;
    if (std::sscanf(reden, "Line %lld: %n", &regel, &na) == 1 && na > 0)
        reden += na;
    return weigerbestand(l, regel, "onvolledige of onjuiste GraphML (%s)", reden);
}

// A contact in the search for repeats.
struct paar {
    int32_t lager, hoger; // its persons, the lower first
    uint32_t contact;     // its place in the list
};

// Marks as repeated (lager -1 in c) every contact of the group g .. e, one lower person's,
// whose higher person comes earlier in the group: the group is in list order. Groups hold a
// few contacts each, which are compared in pairs; a large one (a hub's) is sorted.
void markeerherhaald(paar *g, paar *e, std::vector<std::array<int32_t, 2>> &c) {
    if (e - g <= KLEINEGROEP) {
        for (paar *j = g + 1; j < e; j++)
            for (paar *i = g; i < j; i++)
                if (i->hoger == j->hoger) {
                    c[j->contact][0] = -1;
                    break;
                }
        return;
    }
    std::sort(g, e, [](const paar &x, const paar &y) {
        return x.hoger != y.hoger ? x.hoger < y.hoger : x.contact < y.contact;
    });
    for (paar *j = g + 1; j < e; j++)
        if (j->hoger == j[-1].hoger)
            c[j->contact][0] = -1;
}

// Keeps of c, in order, the contacts for which houd is true, called on each in turn; returns
// how many were dropped. Up to the first one dropped nothing is written.
template <typename F> int64_t schuifaan(std::vector<std::array<int32_t, 2>> &c, F houd) {
    size_t gehouden = 0;
    for (size_t i = 0; i < c.size(); i++)
        if (houd(c[i])) {
            if (gehouden != i)
                c[gehouden] = c[i];
            gehouden++;
        }
    int64_t weg = static_cast<int64_t>(c.size() - gehouden);
    c.resize(gehouden);
    return weg;
}

// Marks the repeats among the contacts of one part, b .. e, in list order: a counting sort by
// the lower person, whose counts fit the cache, makes each one's contacts a group. deel (room
// for e - b contacts) and groepbegin are room for the work.
void zoekherhaald(const paar *b, const paar *e, std::vector<std::array<int32_t, 2>> &c, paar *deel,
                  std::array<uint32_t, GROEPPERSONEN + 1> &groepbegin) {
    groepbegin.fill(0);
    for (const paar *p = b; p < e; p++)
        groepbegin[p->lager % GROEPPERSONEN + 1]++;
    for (size_t g = 0; g < GROEPPERSONEN; g++)
        groepbegin[g + 1] += groepbegin[g];
    for (const paar *p = b; p < e; p++)
        deel[groepbegin[p->lager % GROEPPERSONEN]++] = *p;
    // Each place now holds the end of its group, which is where the next one starts.
    for (size_t g = 0, van = 0; g < GROEPPERSONEN; van = groepbegin[g++])
        markeerherhaald(deel + van, deel + groepbegin[g], c);
}

// Runs doe(t) for t = 0 .. draden - 1, all but the first in a thread of their own, and waits
// for them; one that cannot be started runs in this thread instead.
template <typename F> void overdraden(unsigned draden, F doe) {
    std::vector<std::thread> t;
    for (unsigned i = 1; i < draden; i++) {
        try {
            t.emplace_back(doe, i);
        } catch (const std::system_error &) {
            doe(i);
        }
    }
    doe(0u);
    for (std::thread &x : t)
        x.join();
}

// Keeps of n's contacts each one's first line, in order, dropping self-contacts (counted in
// zelf) and contacts listed before in either direction (in dubbel). A contact is a repeat
// when an earlier one has the same lower and higher person. The contacts are spread, in list
// order, over parts of GROEPPERSONEN lower persons each, which are written one stream per
// part, and each part is searched for repeats (zoekherhaald): no allocation per contact, and
// nothing reached at random beyond the cache but the few repeats. A large list is shared out
// over a few threads: each spreads its share of the contacts, after those of the threads
// before it, and then searches its share of the parts.
int ontdubbel(const netwerklezing &l, ingelezen *n) {
    std::vector<std::array<int32_t, 2>> &c = n->contacten;
    if (static_cast<int64_t>(c.size()) > MAXCONTACTREGELS)
        return weigerbestand(l, 0, "meer dan %lld contactregels",
                             static_cast<long long>(MAXCONTACTREGELS));
    n->zelf += schuifaan(c, [](const std::array<int32_t, 2> &k) { return k[0] != k[1]; });

    const size_t m = c.size();
    const unsigned draden = static_cast<unsigned>(std::clamp<size_t>(
        m / CONTACTENPERDRAAD, 1, std::min(MAXDRADEN, std::thread::hardware_concurrency())));
    const size_t delen = static_cast<size_t>(n->personen) / GROEPPERSONEN + 1;
    auto stuk = [m, draden](unsigned t) { return m * t / draden; }; // thread t's first contact
    auto deelvan = [](const std::array<int32_t, 2> &k) {
        return static_cast<size_t>(std::min(k[0], k[1]) / GROEPPERSONEN);
    };
    std::vector<uint32_t> vrij(draden * delen,
                               0); // [t * delen + d]: thread t's next place in part d
    overdraden(draden, [&](unsigned t) {
        for (size_t i = stuk(t); i < stuk(t + 1); i++)
            vrij[t * delen + deelvan(c[i])]++;
    });
    std::vector<uint32_t> deelbegin(delen + 1, 0);
    for (size_t d = 0, plek = 0; d < delen; d++) {
        deelbegin[d] = static_cast<uint32_t>(plek);
        for (unsigned t = 0; t < draden; t++) {
            size_t aantal = vrij[t * delen + d];
            vrij[t * delen + d] = static_cast<uint32_t>(plek);
            plek += aantal;
        }
    }
    deelbegin[delen] = static_cast<uint32_t>(m);

    std::unique_ptr<paar[]> verdeeld(new paar[m]); // not cleared: every place is written
    grotepaginas(verdeeld.get(), m * sizeof(paar));
    overdraden(draden, [&](unsigned t) {
        for (size_t i = stuk(t); i < stuk(t + 1); i++) {
            auto [x, y] = std::minmax(c[i][0], c[i][1]);
            verdeeld[vrij[t * delen + deelvan(c[i])]++] = paar{x, y, static_cast<uint32_t>(i)};
        }
    });
    // Each thread's room, made here: a thread must not fail for want of memory.
    uint32_t grootste = 0;
    for (size_t d = 0; d < delen; d++)
        grootste = std::max(grootste, deelbegin[d + 1] - deelbegin[d]);
    std::vector<std::vector<paar>> deel(draden, std::vector<paar>(grootste));
    overdraden(draden, [&](unsigned t) {
        std::array<uint32_t, GROEPPERSONEN + 1> groepbegin;
        for (size_t d = t; d < delen; d += draden)
            zoekherhaald(verdeeld.get() + deelbegin[d], verdeeld.get() + deelbegin[d + 1], c,
                         deel[t].data(), groepbegin);
    });
    n->dubbel = schuifaan(c, [](const std::array<int32_t, 2> &k) { return k[0] >= 0; });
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

// The format of a file by its first bytes kop (n of them), else by its name pad, else an edge
// list.
const char *formaatvan(const char *kop, size_t n, const char *pad) {
    const char *e = kop + n;
    const char *p = wit(kop, e);
    if (e - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) // a UTF-8 byte order mark
        p = wit(p + 3, e);
    std::string_view begin(p, static_cast<size_t>(e - p));
    if (begin.substr(0, 5) == "<?xml" || begin.substr(0, 8) == "<graphml")
        return GRAPHML;
    if (dotkop(p, e))
        return DOT;
    if (extensie(pad, {".graphml"}))
        return GRAPHML;
    if (extensie(pad, {".dot", ".gv"}))
        return DOT;
    return LIJST;
}

// Reads l's file into n in its format.
int lees(const netwerklezing &l, int64_t grootte, ingelezen *n) {
    char kop[KOPGROOTTE];
    ssize_t k;
    while ((k = pread(l.fd, kop, sizeof kop, 0)) < 0 && errno == EINTR) {
    }
    if (k < 0)
        return bestandonleesbaar(l);
    if (k == 0)
        return weigerbestand(l, 0, "het bestand is leeg");
    n->formaat = formaatvan(kop, static_cast<size_t>(k), l.pad);
    int r = n->formaat == DOT       ? leesdot(l, n)
            : n->formaat == GRAPHML ? leesgraphml(l, n)
                                    : leeskantenlijst(l, grootte, n);
    if (r == 0)
        r = ontdubbel(l, n);
    if (r == 0 && n->contacten.empty())
        r = weigerbestand(l, 0, "het netwerk heeft geen contacten");
    return r;
}

} // namespace

int leesnetwerk(const char *pad, int64_t maxpersonen, ingelezen *n, char *melding, size_t grootte) {
    *n = ingelezen{};
    netwerklezing l{pad, -1, std::clamp<int64_t>(maxpersonen, 0, INT32_MAX), melding, grootte};
    struct stat st;
    l.fd = bestand_openlezen(pad, &st);
    if (l.fd == -1) {
        if (errno == EISDIR)
            return weigerbestand(l, 0, "is een map, geen bestand");
        if (errno == EFTYPE_GEENBESTAND && st.st_mode != 0)
            return weigerbestand(l, 0, "is geen gewoon bestand maar %s", bestand_soort(&st));
        return bestandonleesbaar(l);
    }
    int r;
    try {
        r = lees(l, st.st_size, n);
    } catch (const std::bad_alloc &) {
        r = weigerbestand(l, 0, "te weinig geheugen om het netwerk te lezen");
    }
    close(l.fd);
    if (r != 0)
        *n = ingelezen{};
    return r;
}
