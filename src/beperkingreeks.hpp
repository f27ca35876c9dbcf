// beperkingreeks.hpp: the restriction strategies in a series: every second's first network
// thinned by each strategy and share, its outbreaks measured, counted, written and shown.
#ifndef BEPERKINGREEKS_HPP
#define BEPERKINGREEKS_HPP

#include <cstdint>
#include <cstdio>

#include "argumenten.hpp"
#include "meting.hpp"
#include "samenvatting.hpp"

// The files of the strategies, beside the series' own.
inline constexpr char BEPERKINGBESTAND[] = "brasmolint-beperking.tsv"; // a row per run and share
inline constexpr char BEPERKINGGRADENBESTAND[] = "brasmolint-beperking-graden.tsv";
inline constexpr char BEPERKINGSAMENVATTINGBESTAND[] = "brasmolint-beperking-samenvatting.tsv";
inline constexpr char BEPERKINGKRITIEKBESTAND[] = "brasmolint-beperking-kritiek.tsv";
inline constexpr char BEPERKINGVERSCHILBESTAND[] = "brasmolint-beperking-verschil.tsv";

// What a series asks of the strategies.
struct beperkingsplan {
    int32_t beperkingen[AANTALBEPERKINGEN]; // the strategies that thin (not wandeling), in the
                                            // order asked
    int32_t aantal;                         // how many; 0 for none
    int32_t behouden[MAXNIVEAUS];           // the shares kept in %, ascending
    int32_t aantalbehouden;                 // how many
    int32_t wandeling;                      // 1: the model's walk is shown beside them
};
extern beperkingsplan beperkingplan;

// Sets the plan from o's --beperking and --behouden, and has every worker measure the
// strategies' rows of each run after its levels (bijmeting, werkers.hpp): aantal times
// aantalbehouden of them, strategy by strategy, share by share. Sets up the tables that count
// them for rr's chances. Returns 0, or -1 with errno set when there is no memory.
int beperking_begin(const opdracht *o, const rooster *rr);

// A worker's measurement of the strategies' rows of the run of second seconde at chance kans
// (in %), into u[0 .. aantal * aantalbehouden - 1]. The network is that second's first of the
// model (the one its sweep builds for its first level, rand() seeded by the second) or the
// series' network of one's own; each strategy and share thins it (beperk) and the outbreaks run
// on what is left, every draw from the generator of its own seeded from (seconde, kans, share,
// strategy), so that the model's draws stay its own and each row can be made again alone. With
// reeksherschik, what is left is rewired (herschik) before its outbreaks, from a stream of that
// key; they pass on as reeksoverdracht says.
void meetbeperkingen(int64_t seconde, int32_t kans, niveauuitslag *u);

// Opens the strategies' files and writes their headers. Returns 0, or -1 with errno set, *wat
// the action and *naam the file that failed.
int beperking_open(const char **wat, const char **naam);

// Counts the strategies' rows u of the run of second seconde at chance index k and writes them to
// the strategies' series file. Returns 0, or -1 with errno set, *wat and *naam as above.
int beperking_tel(int64_t seconde, int32_t k, const niveauuitslag *u, const char **wat,
                  const char **naam);

// Writes the rows of the other files from what was counted and puts every file in place.
// Returns 0, or -1 as beperking_open does.
int beperking_sluit(const char **wat, const char **naam);

// Writes per chance a table of the strategies against the shares kept and the sentence naming
// the strategy that keeps outbreaks rare with the most contacts kept.
void beperking_toon(std::FILE *f);

// Writes where the strategies' files were saved, after the series' own (toonbestanden).
void beperking_toonbestanden(std::FILE *f);

// Checks the strategies' files in folder map after controleerstil read the series there: reads
// every row of brasmolint-beperking.tsv (leesbeperkingrij), which must hold each second and
// chance of the series with the same strategies and shares in order, and the contact counts,
// which must agree with the rows' contacten_over and graad_kwadraat_som, and holds every other
// strategies' file to what they give, to the last decimal. Returns 0 where the folder has no
// strategies' files, 1 where they hold; a file that fails ends the program with status 2 and one
// line naming the file and the line.
int32_t beperking_controleer(const char *map);

// The join's first pass over the strategies' files of part d (from 0, in order) in folder map,
// whose series file holds the n stretches of seconds st, in order: part 0 says whether the
// parts have them and sets the plan and the tables; every part's rows are read whole and held
// to its seconds and the plan, and its contact counts to its rows and counted. Refuses (exit
// status 2, one line naming both) a part with them beside one without, and a part of other
// strategies or shares than part 0's. Returns whether the part has them.
int32_t beperking_leesdeel(int32_t d, const char *map, const stuk *st, int64_t n);

// The join's second pass: counts the rows of seconds van to tot of part d (read by
// beperking_leesdeel), in order, whichever part holds them, and writes them to the strategies'
// series file, opened by beperking_open.
void beperking_teldeel(int32_t d, const char *map, int64_t van, int64_t tot);

// Writes the row m of strategy beperking at chance kans and share behouden (in %) of second
// seconde as the strategies' series file has it, its line end included. Returns a negative
// number when the write failed.
int schrijfbeperkingrij(std::FILE *f, int64_t seconde, int32_t beperking, int32_t kans,
                        int32_t behouden, const meting *m);

// Reads regel (without its line end) as a row of the strategies' series file, with the checks
// of leesmeting. Returns nullptr, or what is wrong with it.
const char *leesbeperkingrij(const char *regel, int64_t *seconde, int32_t *beperking,
                             int32_t *kans, int32_t *behouden, meting *m);

#endif
