// eindig.hpp: the picture of finite size: the critical chance of series of several populations,
// rewired or not, what each series gives it, and which series it refuses to set side by side.
#ifndef EINDIG_HPP
#define EINDIG_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "gnuplot.hpp"
#include "meting.hpp"

// Of the levels every series has, the picture draws at most this many: each is three lines
// (the model, rewired, theory), and more would hide the gap they show.
constexpr size_t MAXEINDIGNIVEAUS = 3;

// Bytes a text of a series' record keeps for the foot line, its end included; a longer one is
// cut, as a title cuts a long name.
constexpr size_t EINDIGTEKST = 96;

// One level's critical chance, as the series' file of critical chances writes it.
struct eindigpunt {
    int32_t niveau; // the contact level
    double kans;    // the critical chance in %; NaN where it lies outside the series' chances
    double laag;    // its 95 % interval in %; NaN where there is none
    double hoog;
    double theorie; // the theory's critical chance in %; NaN where no chance lets outbreaks
                    // take off
};

// What the picture takes of one series. A plain record: a child process fills it in memory it
// shares with the program, as the series is read by its check, which ends its process on a
// refusal.
struct eindigreeks {
    const char *map;      // the series' folder, as given
    int32_t personen;     // the persons of its network
    int32_t grens;        // the cut from which it counts an outbreak large
    int32_t kansen;       // its chances: with one it has no critical chance
    int32_t eerstekans;   // the first of them, in %
    int64_t runs;         // its runs per chance: its seconds
    bool eigennetwerk;    // it ran on a network read from a file (--netwerk)
    bool herschik;        // its networks were rewired after thinning (--herschik)
    bool percontact;      // its outbreaks passed on per contact (--overdracht contact)
    int32_t aantalpunten; // its levels, in punten, highest first
    eindigpunt punten[MAXNIVEAUS];
    char programma[EINDIGTEKST];   // the program and version its record names; "onbekend" (in
                                   // the language chosen) without one, as the fields below
    char modelversie[EINDIGTEKST]; // the model version it names
    char generator[EINDIGTEKST];   // the C library and the fingerprint of its rand()
};
static_assert(std::is_trivially_copyable<eindigreeks>::value,
              "a child process fills it in shared memory, byte for byte");

// In a child process: checks the series in folder map as leesreeks does (a refusal ends the
// process with the check's line on standard error) and fills *r from it and its record.
void leeseindig(const char *map, eindigreeks *r);

// Why the series r (two or more) cannot be drawn side by side, naming the folders; "" when
// they can. Refused, in this order: a series on a network from a file (the picture is of the
// model's builder at several populations), a series of one chance (it has no critical chance),
// a series passing it on otherwise than the first or counting by another cut (their critical
// chances differ for that alone), two of the same persons rewired alike, and series without a
// level in common. Other grids of chances, seconds and first cases are drawn side by side.
std::string eindigweigering(const std::vector<eindigreeks> &r);

// The levels the picture draws: those every series of r has, highest first; of more than
// MAXEINDIGNIVEAUS the highest, the middle one and the lowest.
std::vector<int32_t> eindigniveaus(const std::vector<eindigreeks> &r);

// Levels as a list, "100, 10".
std::string niveaulijst(const std::vector<int32_t> &niveaus);

// n with the thousands marked as the chosen language marks them: 100.000 or 100,000.
std::string duizendtallen(int64_t n);

// The whole of gnuplot's input for brasmolint-eindig in format f from the series r, which
// eindigweigering accepts: per level drawn, the critical chance with its 95 % interval
// against the persons on a logarithmic axis, a line for the series rewired and one for those
// not, each ordered by persons, and the theory's line from the series' own figures.
std::string eindigbeeld(const std::vector<eindigreeks> &r, formaat f);

#endif
