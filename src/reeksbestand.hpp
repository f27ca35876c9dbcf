// reeksbestand.hpp: the files of a series: their names, headers and rows, written and read back.
#ifndef REEKSBESTAND_HPP
#define REEKSBESTAND_HPP

#include <cstdint>
#include <cstdio>

#include "bestand.hpp"
#include "meting.hpp"

// The files a series leaves in its folder.
inline constexpr char REEKSBESTAND[] = "brasmolint-reeks.tsv";           // a row per run and level
inline constexpr char VERDELINGBESTAND[] = "brasmolint-verdeling.tsv";   // outbreak sizes
inline constexpr char GENERATIESBESTAND[] = "brasmolint-generaties.tsv"; // persons per generation
inline constexpr char GRADENBESTAND[] = "brasmolint-graden.tsv";         // contact counts
inline constexpr char SAMENVATTINGBESTAND[] = "brasmolint-reeks-samenvatting.tsv"; // per level
inline constexpr char KRITIEKBESTAND[] = "brasmolint-kritiek.tsv"; // several chances only

// Their header lines, each with its line end.
extern const char REEKSKOP[];
extern const char VERDELINGKOP[];
extern const char GENERATIESKOP[];
extern const char GRADENKOP[];
extern const char SAMENVATTINGKOP[];
extern const char KRITIEKKOP[];

// The largest length of a line of any of these files, its line end included.
constexpr int MAXREGEL = 256;

// The exit status of a series or a join that could not do what it must.
constexpr int UIT_FOUT = 1;

// Reports on standard error that naam could not be given the action wat ("schrijven",
// "aanmaken", ...), with errno's reason, and exits with UIT_FOUT: brasmolint-reeks's one way
// to say so, for a series and a join alike. Exiting removes the temporary files, so the old
// files stay as they were.
[[noreturn]] void reeksfout(const char *wat, const char *naam);

// The output files of a series, and of a join, while they are written.
constexpr int UITREEKS = 0;        // the series file
constexpr int UITVERDELING = 1;    // the distribution
constexpr int UITGENERATIES = 2;   // the persons per generation
constexpr int UITGRADEN = 3;       // the contact counts
constexpr int UITSAMENVATTING = 4; // the summary
constexpr int UITKRITIEK = 5;      // the critical chances, with several chances only, always last
constexpr int AANTALUIT = 6;
static_assert(AANTALUIT <= MAXLOPEND,
              "a stopping signal must remove every output's temporary file");
extern bestand uitvoer[AANTALUIT];
extern const char *const UITNAMEN[AANTALUIT]; // their names, in the same order

// How many of the output files a series with aantalkansen chances writes: the first
// AANTALUIT - 1, and with several chances the critical chances too.
int32_t aantaluitvoer(int32_t aantalkansen);

// Opens the output files of a series with aantalkansen chances and writes their headers;
// flushing them tells at once whether they take writes, before hours of runs. Opens the record
// of their origin (herkomst.hpp) too. With one chance, a critical-chance file there, which
// sluituitvoer removes, must be one that can be removed. Returns 0, or -1 with errno set, *wat
// the action ("aanmaken", "schrijven", "verwijderen") and *naam the file that failed.
int openuitvoer(int32_t aantalkansen, const char **wat, const char **naam);

// Opens the n files namen[i] into b[i] (bestand_open) and writes and flushes each's header
// koppen[i]. Returns 0, or -1 with errno set, *wat the action and *naam the file that failed.
int openbestanden(bestand *b, const char *const *namen, const char *const *koppen, int32_t n,
                  const char **wat, const char **naam);

// Writes each file b[i]'s rows by rijen[i] (nullptr: none to add), then puts them in place in
// order. Returns 0, or -1 as openbestanden does.
int sluitbestanden(bestand *b, const char *const *namen, int (*const *rijen)(std::FILE *),
                   int32_t n, const char **wat, const char **naam);

// Writes the rows of the distribution, the summary and the critical chances from what was
// counted (samenvatting.hpp) and puts every file in place, the series file first and the record
// of their origin, which names them, last; then, with one chance, removes a critical-chance
// file of an earlier series. Returns 0, or -1 as openuitvoer does.
int sluituitvoer(const char **wat, const char **naam);

// Writes output file i (1 to aantaluitvoer - 1: not the series file) to f whole, its header
// and the rows of what was counted, as sluituitvoer writes them: for checking a series' files
// against what its series file gives. Returns 0, or -1 with errno set when a write failed.
int schrijfbestand(int32_t i, std::FILE *f);

// Writes where the files were saved, for standard output after the summary.
void toonbestanden(std::FILE *f);

// The series file's groot_gem of groot large outbreaks whose sizes add up to som, in buf: their
// mean size at one decimal, rounded half away from zero from the exact ratio (tiende), or "NA"
// where there are none, as the summary has it. Returns buf.
const char *grootgemiddelde(char buf[32], int64_t som, int64_t groot);

// Writes the series file's row of level niveau of the run of seconde at chance kans to f.
// Returns what fprintf returns.
int schrijfrij(std::FILE *f, int64_t seconde, int32_t kans, int32_t niveau, const meting *m);

// Writes the series file's columns of m, from contacten_gebouwd on, and ends the row: for rows
// of other files that hold a measurement after keys of their own. Returns what fprintf returns.
int schrijfmeting(std::FILE *f, const meting *m);

// Reads velden, the rest of a row from contacten_gebouwd on as schrijfmeting writes it (without
// the line end), into m, with the checks of leesrij. Returns nullptr, or what is wrong with it.
const char *leesmeting(const char *velden, meting *m);

// Reads regel (without its line end) as a row of the series file. Checks that every field is
// a whole number in its range and that the figures agree with each other (the mean and the
// large outbreaks' mean are those of the sums, and no large outbreak is smaller than
// grootgrens). Returns nullptr, or what is wrong with it.
const char *leesrij(const char *regel, int64_t *seconde, int32_t *kans, int32_t *niveau, meting *m);

// Reads regel (without its line end) as a row of the distribution file. Returns nullptr, or
// what is wrong with it.
const char *leesverdelingrij(const char *regel, int32_t *kans, int32_t *niveau, int32_t *grootte,
                             int64_t *aantal);

// Reads regel (without its line end) as a row of the file of generations: chance, level,
// generation, the persons of that generation over all outbreaks and over the large ones (at
// most as many). Returns nullptr, or what is wrong with it.
const char *leesgeneratierij(const char *regel, int32_t *kans, int32_t *niveau, int32_t *generatie,
                             int64_t *besmet, int64_t *groot);

// Reads regel (without its line end) as a row of the file of contact counts: chance, level,
// contact count (0 to MAXCONTACTEN) and how many persons had it (1 or more). Returns nullptr,
// or what is wrong with it.
const char *leesgraadrij(const char *regel, int32_t *kans, int32_t *niveau, int32_t *graad,
                         int64_t *aantal);

#endif
