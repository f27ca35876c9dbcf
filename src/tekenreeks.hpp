// tekenreeks.hpp: what the series pictures show, taken from the series as the check read it,
// and the titles that say which series it is.
#ifndef TEKENREEKS_HPP
#define TEKENREEKS_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "beperkingcijfers.hpp"
#include "samenvatting.hpp"

// The chance the series pictures prefer: the model's own.
constexpr int32_t MODELKANS = BESMETGRENS;

// One level at the chance shown.
struct niveaurij {
    int32_t niveau;     // the contact level
    cijfers c;          // its summary's figures, as its file writes them (one decimal)
    const optelling *o; // what its runs added up: outbreak sizes, generations, large outbreaks
};

// One level's critical chance.
struct kritiekrij {
    int32_t niveau; // the contact level
    kritiek k;      // its figures, as the file of critical chances writes them
};

// One restriction strategy at the chance shown, as its files hold it.
struct beperkinglijn {
    int32_t beperking;              // its number (beperking.hpp)
    std::vector<cijfers> delen;     // per share kept (reeksgegevens::behouden): its summary
    kritiekdeel kritiek;            // its critical share kept
    std::vector<double> verschil;   // per share: its take-off chance minus willekeurig's,
                                    // paired by second [percentage points]; empty where none
    std::vector<double> verschilci; // and the half-width of its 95 % interval
};

// A series as its pictures see it.
struct reeksgegevens {
    int64_t runs;                 // runs per chance: the seconds of the series
    int64_t eerste;               // its first second
    int64_t laatste;              // its last second
    int64_t gaten;                // the seconds missing between the first and the last
    std::vector<int32_t> kansen;  // the infection chances, ascending
    std::vector<int32_t> niveaus; // the levels, in sweep order
    int32_t kans;                 // the chance the pictures but the map show (getoondekans)
    int32_t grens;                // the cut of a large outbreak the series was counted by
    std::vector<niveaurij> rijen; // every level at kans, by share of contacts kept
    // The chance of a large outbreak (groot_kans, as written) of chance index k and level
    // index l at grootkans[k][l].
    std::vector<std::vector<double>> grootkans;
    std::vector<kritiekrij> kritiek; // by share of contacts kept; empty with one chance
    std::vector<int32_t> behouden;   // the strategies' shares kept, ascending; none without them
    std::vector<beperkinglijn> beperkingen; // the strategies that thin, in the order asked
    bool wandeling;                         // the series asked for the model's walk beside them
    std::string voet;                       // the foot line: where the results came from
    std::string bevolking; // for a title: the network's file or the persons and the
                           // first cases where they are not the model's; else ""
    bool logschaal = false; // the generations on a logarithmic axis (--log)
};

// Checks the series in folder map as brasmolint-reeks --controleer does, with the same readers
// and checks, and fills g from what they read. A series that fails its check ends the process
// with the check's one line on standard error, naming its file in map: call it in a process of
// its own.
void leesreeks(reeksgegevens *g, const char *map);

// The fields of the line herkomst_regel gives of the record that leesreeks read, as a picture
// names them: the unknown ("?") as T::onbekend; HERKOMSTVELDEN of them, or none where the series
// has no record.
constexpr size_t HERKOMSTVELDEN = 10;
std::vector<std::string> herkomstvelden();

// The chance the series pictures show of chances (ascending): the model's own when there, else
// the nearest, of two as near the lower.
int32_t getoondekans(const std::vector<int32_t> &kansen);

// The series as a picture's title says it: its runs (per chance, with several), the seconds
// missing, then its first and last second as UTC, or in their place the network of one's own or
// the population where the series' is not the model's (bevolking).
std::string reekstitel(const reeksgegevens &g);

// How the chance shown relates to the series' chances and the model's own, for a title.
std::string kanstitel(const reeksgegevens &g);

// The line the program prints before the series pictures.
std::string reeksregel(const reeksgegevens &g);

#endif
