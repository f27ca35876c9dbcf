// meting.hpp: what a series of runs measures of each run's sweep.
#ifndef METING_HPP
#define METING_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "besmetting.hpp"
#include "graaf.hpp"
#include "netwerk.hpp"

constexpr int32_t HOOGSTE = 100;              // the largest chance (in %) or contact level
constexpr int32_t MAXNIVEAUS = HOOGSTE + 1;   // contact levels of a sweep: each of 0..100 once
constexpr int32_t MAXKANSEN = HOOGSTE + 1;    // infection chances of a series: each once
constexpr int32_t GROOTGRENS = PERSONEN / 50; // the default cut: infecting 2 % is large
static_assert(GROOTGRENS == 100, "a large outbreak infects at least 100 of the 5000");

// The population of a series: the persons of its network, the first cases of each run and
// level, and the most contacts a person can hold. The model's 5000, 5000 and MAXCONTACTEN unless
// a series asks for others or the parts of a join have others. Set once, before any run is
// measured or any file is read; every bound of a file's figure, and every count of first
// cases, uses them.
extern int32_t reekspersonen;
extern int32_t reeksgevallen;
extern int32_t reeksgraad;

// The size from which an outbreak counts as large, 1 to reekspersonen: GROOTGRENS unless a series
// asks for another or the parts of a join have another. Set once, before any run is measured or
// any file is read; every count of large outbreaks, and every check of one, uses it.
extern int32_t grootgrens;

// The grid of a series: every second of it is run once per chance, each run sweeping the levels.
struct rooster {
    int32_t kansen[MAXKANSEN];   // the infection chances in whole percent, ascending
    int32_t aantalkansen;        // how many of kansen are used
    int32_t niveaus[MAXNIVEAUS]; // the contact levels, in sweep order
    int32_t aantalniveaus;       // how many of niveaus are used
};

// The model's own grid: the chance 37 and the levels 10, 20, ..., 100.
rooster eigenrooster();

// What one contact level of a run gives. In 64 bits: a million first cases infect more persons
// in all than 32 bits count.
struct meting {
    int64_t gebouwd;       // contacts of the network as built (or read)
    int64_t over;          // contacts left after thinning
    int64_t besmet;        // the mean outbreak size, rounded as groeisnelheid rounds it
    int64_t besmetsom;     // the first cases' outbreak sizes added up
    int64_t groot;         // first cases whose outbreak was large
    int64_t grootsom;      // the sizes of those outbreaks added up
    int64_t graadkwadraat; // the squares of the persons' contact counts after thinning, added up
    int64_t eerstebesmet;  // first cases infected by their own draw
    int64_t generatie1;    // persons of generation 1, over all outbreaks
    int64_t generatie2;    // persons of generation 2, over all outbreaks
    int64_t driehoeken;    // triangles of the network after thinning; GEENDRIEHOEKEN for a row
                           // of a version that counted none
};
constexpr int64_t GEENDRIEHOEKEN = -1;

// One contact level of a run with the sizes of its outbreaks, as a worker hands it over. The
// tables reach as far as their last entry that is not 0, and no further: a large population
// has few sizes, contact counts and generations of the many it could have.
struct niveauuitslag {
    meting m;                              // the level's measurement
    std::vector<int64_t> verdeling;        // verdeling[g]: first cases whose outbreak infected g
    std::vector<int64_t> graden;           // graden[d]: persons with d contacts after thinning
    std::vector<int64_t> generaties;       // generaties[g]: persons of generation g, all outbreaks
    std::vector<int64_t> grootgeneraties;  // the same over the large outbreaks only, as long
};

// Appends u to buf in the form a worker hands its levels over in: the measurement as it lies
// in memory, then each table as its length and the places that are not 0 with their values.
void pakin(const niveauuitslag &u, std::string *buf);

// Reads a level packed by pakin from p, at most up to eind, into u. Returns the place after
// it, or nullptr when what stands there is no packed level.
const char *pakuit(const char *p, const char *eind, niveauuitslag *u);

// The number of large outbreaks in grootte (of grootgrens or more), and their sizes added up.
void telgroot(int64_t *groot, int64_t *som);

// A network of one's own that a series runs on, read before the workers start.
struct bestandsnetwerk {
    std::vector<contact> contacten; // every contact once, in the order the file gave them
    netwerk vol;                    // made from them: before thinning, with the list's places
};
// The series' network of one's own; nullptr when the model builds one for every level.
extern bestandsnetwerk *reeksnetwerk;

// The first cases of a network of that many persons: nullptr for every person, in order, or
// reeksgevallen of them drawn by eigensteekproef from the generator of its own, in a table that
// the next call reuses.
const int32_t *trekgevallen(int32_t personen);

// Measures the network n, thinned already, into u, its contacts as built left to the caller
// (u->m.gebouwd): the contact counts and triangles, the outbreaks from the first cases
// eerstegevallen (trekgevallen) passed on as reeksoverdracht says, with their draws from bron,
// their sizes and generations, those of the large ones by grootgrens.
struct trekbron;
void meetnetwerk(const netwerk &n, const trekbron &bron, const int32_t *eerstegevallen,
                 niveauuitslag *u);

// 1: every level's network is rewired after thinning (--herschik, herschikken.hpp), 0: not.
// Set once, before any run is measured or any file is read.
extern int32_t reeksherschik;

// How every outbreak of the series passes on (besmetting.hpp): overdracht::persoon, the
// model's, unless --overdracht contact. Set once, before any run is measured or any file is
// read; the theory's figures follow it.
extern overdracht reeksoverdracht;

// The sweep of a brasmolint run started in second seconde, with the infection chance kans (in
// whole percent) in place of the model's 37 and the levels niveaus[0..aantal-1] in that order
// in place of 10, 20, ..., 100: seeded as that run is, so with the model's chance and levels
// every draw is the run's own. Measures each level into u without a draw of its own: the
// contact counts after thinning, the sizes and the generations of the outbreaks, those of the
// large ones by grootgrens. The final outbreak search and the snapshot, which come after the
// sweep, are left out. Requires maakgraaf to have succeeded. Leaves kansgrens at kans.
//
// With reeksgevallen below the persons, the first cases of each level are that many persons,
// drawn without replacement and taken in order of number. With reeksnetwerk, each level thins
// the network of one's own as the model's walk thins its own, and the outbreaks take their
// draws, the thinning's and the first cases' from the generator of their own, seeded from the
// second, the chance and the level (generator.hpp); rand() is not drawn at all then. With
// reeksherschik, the thinned network is rewired before it is measured, from a stream of its own,
// and its outbreaks take their draws from the generator of its own; on the model's network the
// outbreaks of the network as thinned take their rand() draws first, so that every level is
// thinned as without the rewiring.
void meetrun(int64_t seconde, int32_t kans, const int32_t *niveaus, int32_t aantal,
             niveauuitslag *u);

#endif
