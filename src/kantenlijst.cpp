// kantenlijst.cpp: the edge-list reader, as fast as reading the file.
//
// An edge list is what a large network comes as. It is read in blocks that stay in the cache;
// a line's names are looked up some lines after it was read, so that their places can be
// fetched from memory meanwhile. A name written as a plain whole number is looked up in a
// table indexed by its value, any other name by hash.
#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "netwerklezing.hpp"

namespace {

// Bytes of the buffer past those read: a line end after a last line without one, and what
// leesnaam reads past that.
constexpr size_t NALOOP = 1 + sizeof(uint64_t);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "cijfersvooraan reads 8 bytes as a little-endian word");

// The kinds of byte in an edge list.
enum tekensoort : uint8_t {
    NAAMTEKEN,  // part of a name
    BLANCO,     // between names: a space, a tab, or the CR of a CR LF line end
    REGELEINDE, // '\n'
};

constexpr std::array<uint8_t, 256> tekensoorten() {
    std::array<uint8_t, 256> s{};
    s[' '] = s['\t'] = s['\r'] = BLANCO;
    s['\n'] = REGELEINDE;
    return s;
}
constexpr std::array<uint8_t, 256> SOORT = tekensoorten();

inline uint8_t soortvan(char c) {
    return SOORT[static_cast<unsigned char>(c)];
}

constexpr size_t MAXGETALCIJFERS = 18; // a name of more digits is looked up as text
constexpr int64_t MINGETALGRENS = 1 << 16;
constexpr int64_t BYTESPERGETAL = 8; // file bytes per entry that the table of numbers may take
constexpr uint64_t GETALRESERVE = 1 << 26; // entries of it reserved at most, to grow in place
constexpr size_t VOORUIT = 16;             // lines read before their names are looked up

// A name other than a plain number, in the table of names.
struct naamplek {
    uint64_t hash;   // of its text
    size_t begin;    // where its text starts in namen::tekst
    uint32_t lengte; // its length in bytes
    int32_t persoon; // its person; -1 for an empty place
};

// The names of an edge list seen so far, each with its person. A name is its text: a whole
// number written plainly (no sign, no leading zero) is looked up by its value, as no other text
// names the same number; any other name, "007" among them, by its text.
struct namen {
    std::vector<int32_t> vangetal; // [v]: the person named v, or -1; grows as larger ones come
    uint64_t getalgrens;           // numbers from here on are names like any other
    std::vector<naamplek> tabel;   // open addressing, a power of two long, at most half full
    size_t bezet;                  // names in tabel
    std::vector<char> tekst;       // their text, end to end: the blocks they came in are reused
    int32_t aantal;                // persons so far
    int32_t max;                   // persons allowed
};

// Doubles nm's table of names, placing each anew.
void groei(namen &nm) {
    std::vector<naamplek> oud(2 * nm.tabel.size(), naamplek{0, 0, 0, -1});
    oud.swap(nm.tabel);
    size_t masker = nm.tabel.size() - 1;
    for (const naamplek &p : oud)
        if (p.persoon >= 0) {
            size_t i = p.hash & masker;
            while (nm.tabel[i].persoon >= 0)
                i = (i + 1) & masker;
            nm.tabel[i] = p;
        }
}

// A new person, or -1 when nm has all it may take.
inline int32_t nieuwpersoon(namen &nm) {
    return nm.aantal < nm.max ? nm.aantal++ : -1;
}

// A name of an edge list as read, not yet looked up.
struct naam {
    const char *begin, *eind; // its text, in the block read
    uint64_t getal; // its value when a plain whole number below the limit, else UINT64_MAX
};

// A contact line as read, its names not yet looked up.
struct contactregel {
    naam a, b;
    int64_t regel; // its line
};

// Makes nm's table of numbers reach the number v, which is below its limit.
void reikttot(namen &nm, uint64_t v) {
    assert(v < nm.getalgrens);
    if (v >= nm.vangetal.size())
        nm.vangetal.resize(
            std::min<uint64_t>(nm.getalgrens, std::max<uint64_t>(v + 1, 2 * nm.vangetal.size())),
            -1);
}

// The person named x, new when the name is; -1 when that would be one person too many. A
// number x must be in reach of nm's table (reikttot).
inline int32_t persoon(namen &nm, const naam &x) {
    if (x.getal != UINT64_MAX) {
        int32_t &p = nm.vangetal[x.getal];
        if (p < 0)
            p = nieuwpersoon(nm);
        return p;
    }
    std::string_view tekst(x.begin, static_cast<size_t>(x.eind - x.begin));
    uint64_t h = std::hash<std::string_view>{}(tekst);
    size_t masker = nm.tabel.size() - 1;
    size_t i = h & masker;
    for (;; i = (i + 1) & masker) {
        const naamplek &p = nm.tabel[i];
        if (p.persoon < 0)
            break;
        if (p.hash == h && p.lengte == tekst.size() &&
            std::memcmp(nm.tekst.data() + p.begin, tekst.data(), tekst.size()) == 0)
            return p.persoon;
    }
    int32_t nieuw = nieuwpersoon(nm);
    if (nieuw < 0)
        return -1;
    nm.tabel[i] = naamplek{h, nm.tekst.size(), static_cast<uint32_t>(tekst.size()), nieuw};
    nm.tekst.insert(nm.tekst.end(), x.begin, x.eind);
    if (2 * ++nm.bezet > nm.tabel.size())
        groei(nm);
    return nieuw;
}

// Looks up the names of line r and adds its contact to n, or counts it as a self-contact:
// dropped here, the list need not be moved up after it. Returns 0, or 2 with l's message.
inline int neemregel(const netwerklezing &l, const contactregel &r, namen &nm, ingelezen *n) {
    int32_t x = persoon(nm, r.a);
    int32_t y = x >= 0 ? persoon(nm, r.b) : -1;
    if (y < 0)
        return teveelpersonen(l, r.regel);
    if (x == y)
        n->zelf++;
    else
        n->contacten.push_back({x, y});
    return 0;
}

// Readies the lookup of name x: makes the table of numbers reach it, and fetches its place.
inline void bereidvoor(namen &nm, const naam &x) {
    if (x.getal == UINT64_MAX)
        return;
    if (x.getal >= nm.vangetal.size())
        reikttot(nm, x.getal);
    __builtin_prefetch(&nm.vangetal[x.getal], 1);
}

// How many of the 8 bytes w, as loaded from memory (little-endian: the first byte lowest), are
// digits before the first that is not one. A byte is a digit when its high half is 3 and its
// low half at most 9; each test leaves bits in the high half of a byte that fails it, and
// neither carries into the next byte.
inline int cijfersvooraan(uint64_t w) {
    uint64_t geen = ((w & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
                    (((w & 0x0F0F0F0F0F0F0F0Fu) + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u);
    return geen == 0 ? 8 : __builtin_ctzll(geen) / 8;
}

// The value of the first k digits (1 to 8) of w, as loaded by cijfersvooraan, in three
// multiplications instead of a dependent one per digit. The digits' values are shifted to the
// top, the bytes below them becoming leading zeros (a borrow from a byte past the digits goes
// out at the top); then neighbours are joined into numbers of two digits, and those into one
// of eight.
inline uint64_t waardevan(uint64_t w, int k) {
    uint64_t x = (w - 0x3030303030303030u) << (8 * (8 - k));
    x = x * 10 + (x >> 8);
    return (((x & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
            (((x >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
           32;
}

// Reads a name from p on, up to the first blank or line end, with its value when it is a whole
// number written plainly (no sign, no leading zero) below grens; returns where it ends. Reads
// up to 8 bytes from p on, which the buffer must hold.
inline const char *leesnaam(const char *p, uint64_t grens, naam *x) {
    x->begin = p;
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    int k = cijfersvooraan(w);
    uint64_t v = 0;
    if (k > 0 && k < 8) {
        v = waardevan(w, k);
        p += k;
    } else {
        for (unsigned cijfer; (cijfer = static_cast<unsigned char>(*p) - '0') <= 9; p++)
            v = 10 * v + cijfer; // wraps for a name too long to be a number, checked below
    }
    size_t cijfers = static_cast<size_t>(p - x->begin);
    bool getal = soortvan(*p) != NAAMTEKEN && cijfers <= MAXGETALCIJFERS &&
                 (cijfers == 1 || *x->begin != '0') && v < grens;
    while (soortvan(*p) == NAAMTEKEN)
        p++;
    x->eind = p;
    x->getal = getal ? v : UINT64_MAX;
    return p;
}

// Reads the whole lines from p to e (e[-1] is a line end) into n's contacts, counting them on
// from *regel. The names of a line are looked up VOORUIT lines after it was read: the places
// in the table of numbers are at random in memory larger than the cache, and the reading of
// the lines in between hides the wait for them. Returns 0, or 2 with l's message, which for a
// line with one name comes once the lines before it are taken, so that a refusal names the
// first line at fault.
int lijstregels(const netwerklezing &l, const char *p, const char *e, namen &nm, int64_t *regel,
                ingelezen *n) {
    assert(p < e && e[-1] == '\n');
    contactregel wacht[VOORUIT]; // lines read, in turn, whose names are not yet looked up
    size_t gelezen = 0, genomen = 0;
    int64_t r = *regel; // in a register: the stores to wacht might otherwise change it
    int64_t eennaam = 0;
    const uint64_t grens = nm.getalgrens;
    for (; p < e; p++) {
        ++r;
        while (soortvan(*p) == BLANCO)
            p++;
        if (*p == '#' || *p == '%')
            p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(e - p)));
        if (*p == '\n')
            continue;
        contactregel &c = wacht[gelezen % VOORUIT];
        if (gelezen - genomen == VOORUIT) { // its place is taken by the oldest line waiting
            int fout = neemregel(l, c, nm, n);
            if (fout != 0)
                return fout;
            genomen++;
        }
        p = leesnaam(p, grens, &c.a);
        while (soortvan(*p) == BLANCO)
            p++;
        if (*p == '\n') {
            eennaam = r;
            break;
        }
        p = leesnaam(p, grens, &c.b);
        if (*p != '\n') // further columns: a weight, a time
            p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(e - p)));
        c.regel = r;
        bereidvoor(nm, c.a);
        bereidvoor(nm, c.b);
        gelezen++;
    }
    *regel = r;
    for (; genomen < gelezen; genomen++) {
        int fout = neemregel(l, wacht[genomen % VOORUIT], nm, n);
        if (fout != 0)
            return fout;
    }
    if (eennaam > 0)
        return weigerbestand(l, eennaam, "een regel met één naam, waar een contact er twee heeft");
    return 0;
}

} // namespace

// The file is read block by block; a line longer than a block makes the block grow.
int leeskantenlijst(const netwerklezing &l, int64_t grootte, ingelezen *n) {
    namen nm{};
    nm.getalgrens = static_cast<uint64_t>(std::max(MINGETALGRENS, grootte / BYTESPERGETAL));
    nm.tabel.assign(1024, naamplek{0, 0, 0, -1});
    nm.vangetal.reserve(std::min(nm.getalgrens, GETALRESERVE));
    grotepaginas(nm.vangetal.data(), nm.vangetal.capacity() * sizeof(int32_t));
    nm.max = static_cast<int32_t>(l.maxpersonen);
    // A line of two numbers and a tab holds 8 bytes or more: rarely a second allocation.
    n->contacten.reserve(static_cast<size_t>(grootte / 8));
    grotepaginas(n->contacten.data(), n->contacten.capacity() * sizeof n->contacten[0]);
    std::vector<char> buffer(LEESBLOK + NALOOP);
    size_t ruimte = LEESBLOK; // bytes the buffer takes from the file
    size_t gevuld = 0;
    int64_t regel = 0;
    for (bool einde = false; !einde;) {
        ssize_t k = read(l.fd, buffer.data() + gevuld, ruimte - gevuld);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return bestandonleesbaar(l);
        gevuld += static_cast<size_t>(k);
        einde = k == 0;
        if (einde && gevuld > 0 && buffer[gevuld - 1] != '\n')
            buffer[gevuld++] = '\n';
        const char *laatste = static_cast<const char *>(memrchr(buffer.data(), '\n', gevuld));
        if (laatste == nullptr) {
            if (gevuld == ruimte) {
                ruimte *= 2;
                buffer.resize(ruimte + NALOOP);
            }
            continue;
        }
        size_t heel = static_cast<size_t>(laatste - buffer.data()) + 1;
        int r = lijstregels(l, buffer.data(), buffer.data() + heel, nm, &regel, n);
        if (r != 0)
            return r;
        std::memmove(buffer.data(), buffer.data() + heel, gevuld - heel);
        gevuld -= heel;
    }
    n->regels = regel;
    n->personen = nm.aantal;
    return 0;
}
