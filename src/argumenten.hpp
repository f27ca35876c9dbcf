// argumenten.hpp: the command line of brasmolint-reeks: whole numbers, lists, the series asked for.
#ifndef ARGUMENTEN_HPP
#define ARGUMENTEN_HPP

#include <cstddef>
#include <cstdint>

#include "beperking.hpp"
#include "meting.hpp"

// The usage, one line per form, each ended by a line end.
extern const char GEBRUIK[];

constexpr int UIT_GEBRUIK = 2; // the exit status of bad input

// Reports bad input on standard error, the message and then the usage, and exits with
// UIT_GEBRUIK: for a series before anything is done, for a join before anything is written.
[[noreturn]] void verkeerd(const char *melding);

// What the command line asks for.
struct opdracht {
    int64_t eerste;       // the first second
    int64_t aantal;       // how many seconds
    int64_t werkers;      // worker processes: as asked, or the processors this process may use
    rooster r;            // the chances and levels
    int32_t hervat;       // 1: continue an interrupted series from its progress file
    int32_t hulp;         // 1: only the explanation is asked for
    int32_t aantalmappen; // with --voeg-samen: how many part folders; 0 for a series
    char **mappen;        // those folders, as given
    int32_t versie;       // 1: only the version line is asked for
    const char *controle; // with --controleer or --herkomst: the folder to check ("." when none
                          // is given); nullptr otherwise
    int32_t herkomst;     // 1: with --herkomst, the check prints its record's line
    int32_t grens;        // the size from which an outbreak is large: GROOTGRENS or --grens; for
                          // a network of fewer persons than GROOTGRENS without --grens, its
                          // persons (houdbijpersonen)
    int32_t personen;     // --personen: the model's builder for that many persons; PERSONEN
    int32_t gevallen;     // --gevallen: first cases drawn per run and level; 0 for every person
    const char *netwerk;  // --netwerk: the file of the network to run on; nullptr for none
    int32_t grensgegeven; // 1: the cut was given (--grens)
    int32_t toon[MAXKANSEN]; // with --toon: the chances whose tables the console shows in full
    int32_t aantaltoon;      // how many; 0 without --toon
    int32_t beperkingen[AANTALBEPERKINGEN]; // --beperking: the strategies, in the order given
    int32_t aantalbeperkingen;              // how many; 0 without --beperking
    int32_t behouden[MAXNIVEAUS];           // --behouden: the shares kept in %, in that order
    int32_t aantalbehouden;                 // how many; 0 without --behouden
    int32_t herschik;     // 1: --herschik: each level's network rewired after thinning
    int32_t percontact;   // 1: --overdracht contact: outbreaks pass on per contact
};

// Reads the decimal digits at *s as a whole number from 0 to hoogste and moves *s past them:
// digits only, no sign or space, and never wrapped. Returns 1 when there is such a number, 0
// when *s holds no digit, -1 when the digits make a number above hoogste (*s is then past
// them all, *n untouched). The one reader of whole numbers, for the command line and (through
// leesbestandsgetal) for the files; the caller checks what follows.
int leesgetal(const char **s, int64_t hoogste, int64_t *n);

// As leesgetal, for a number in a file, which this program writes without a leading zero: 0
// itself, but no 01 or 00, for which it returns 0 with *s unmoved. The one reader of whole
// numbers in the series' files and the progress file.
int leesbestandsgetal(const char **s, int64_t hoogste, int64_t *n);

// Reads s as a whole number from 0 to INT64_MAX, in decimal digits only. Returns 1 when it is
// one, 0 when s is not a whole number of 0 or more, -1 when it is one but too large.
int getal(const char *s, int64_t *n);

// Reads a list of whole numbers from 0 to 100: numbers and ranges A-B or A-B:STAP, separated
// by commas, no value twice. Puts them in waarden in the order given and their number in
// *aantal. Returns 0, or -1 with a message in melding (ruimte bytes) when s is no such list.
int leeslijst(const char *s, int32_t *waarden, int32_t *aantal, char *melding, size_t ruimte);

// Reads the command line into o. Returns 0, or -1 with a message naming the argument at fault
// in melding (ruimte bytes). Without -j, o->werkers is the number of processors this process
// may run on. With --netwerk, --grens and --gevallen are held to the persons only once the
// file is read: by houdbijpersonen.
int leesopdracht(int argc, char **argv, opdracht *o, char *melding, size_t ruimte);

// Holds the cut and the first cases of o to the persons of the network read for --netwerk; the
// default cut becomes the persons where there are fewer.
// Returns 0, or -1 with a message in melding (ruimte bytes).
int houdbijpersonen(opdracht *o, int32_t personen, char *melding, size_t ruimte);

#endif
