// herkomst.hpp: where a series' results came from: the record beside its files, the lines of
// it that the progress file keeps, and the parts' records that a join reads and merges.
#ifndef HERKOMST_HPP
#define HERKOMST_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "argumenten.hpp"
#include "netwerkbestand.hpp"

// The record, written beside the series' files, whole or not at all, as they are.
inline constexpr char HERKOMSTBESTAND[] = "brasmolint-reeks.json";

// Notes the command line as given, the moment the series (or join) begins and the machine it
// runs on, and works out the generator's fingerprint. Call first in main, before any run.
void herkomst_begin(int argc, char **argv);

// Notes the grid and the seconds of series o.
void herkomst_reeks(const opdracht *o);

// The lines of the progress file's header that say where its runs come from: the model
// version, the generator (fingerprint and C library), and when and on which machine the series
// began.
std::string herkomst_kopregels();

// Reads those lines from f, the progress file of a series being resumed, after line *regel;
// counts the lines in *regel and their bytes in *bytes. Returns 0 when they are this program's
// model version and generator (and notes when and where the series began, for the record), 1
// when the file ends before they are whole (it holds no run), or -1 with the refusal in melding
// (ruimte bytes) naming the line at fault: one not as this program writes it (a number with a
// sign or a leading zero, a fingerprint, library, moment or host name of another form), both
// generators or model versions where they differ, or that the file is of a version that noted
// neither.
int herkomst_leeskop(std::FILE *f, int64_t *regel, int64_t *bytes, char *melding, size_t ruimte);

// For a join: notes a stretch of seconds, van to tot, of the part being read. Returns 0, or -1
// with errno ENOMEM when there is no memory for it.
int herkomst_stuk(int64_t van, int64_t tot);

// What a series' record says of the population its runs were of.
struct bevolking {
    int32_t personen;    // the persons of its network
    int32_t gevallen;    // the first cases of each run and level
    std::string netwerk; // the fingerprint of its network of one's own; "" for the model's
    int32_t herschik;    // 1: its networks were rewired after thinning (--herschik)
    int32_t percontact;  // 1: its outbreaks passed on per contact (--overdracht contact)
    int32_t herschikbeperkingen = 0; // 1: its strategies' rows were rewired too; 0 where it has
                                     // none, or a version that rewired the levels alone made them
    // 1: per contact, of a version that counted the generations along all contacts between
    // infected persons, not along those that passed it on: its R columns are not the
    // transmissions'.
    int32_t oudegeneraties = 0;
};

// For a join: reads the record in folder map of the next part, before any of its files, and
// puts in *grens the cut by which its large outbreaks were counted and in *wie its population:
// the record's, or GROOTGRENS and the model's 5000 for a part without a record, of a version
// that knew no other. Every field is held to the form
// this program writes it in, the seconds to their own first, last and count, those of unknown
// origin to the seconds. Returns 0, 1 when the
// part has no record, or -1 with the refusal in melding (ruimte bytes): a record that cannot be
// read (errno set; ENOMEM for one larger than 64 MB or than memory holds), that is not a regular
// file or is not one as this program writes it (errno 0).
int herkomst_leesdeel(const char *map, int32_t *grens, bevolking *wie, char *melding,
                      size_t ruimte);

// The population of the part herkomst_leesdeel read last, as its record says: its persons and
// first cases in *wie, and in *bestand the last part of the name of its network's file ("" for
// the model's network). False when the part had no record: the model's 5000.
bool herkomst_deelbevolking(bevolking *wie, std::string *bestand);

// For a join: holds the record herkomst_leesdeel read to the part's stretches, noted since, to
// its grid r (the part's series file's) and to the files a series of that grid writes, and
// merges it into the join's. A part without a record is joined as one of unknown origin: its
// seconds are listed under herkomst_onbekend. Returns 0, or -1 with the refusal in melding
// (ruimte bytes) and errno 0: a record whose seconds, chances, levels or files are not those of
// the part's series file, or whose model version or generator is not that of the first part
// with a record (both named); or -1 with errno ENOMEM when there is no memory for it.
int herkomst_deel(const rooster *r, char *melding, size_t ruimte);

// For a check of one folder, after herkomst_deel accepted its part: what the part's record says
// of where its results came from, as one line of tab-separated fields: the program and its
// version, the model version, the first and the last second, how many seconds, how many of
// them are of unknown origin, the C library, the generator's fingerprint and the cut of the
// large outbreaks; "?" for what the record does not know. "" when the part has no record.
std::string herkomst_regel();

// Notes the network of one's own that the series runs on: its file as named, what was read of
// it, and its fingerprint (netwerk.hpp), for the record.
void herkomst_netwerk(const char *bestand, const ingelezen &n, uint64_t afdruk);

// For a join: notes the grid the parts share.
void herkomst_rooster(const rooster *r);

// The command line the record of the part herkomst_leesdeel read last was written by, as given;
// none when the part had no record.
std::vector<std::string> herkomst_deelargumenten();

// Opens the record for writing. Returns 0, or -1 with errno set.
int herkomst_open();

// Writes the record, naming the aantal files namen written beside it, and puts it in place.
// Returns 0, or -1 with errno set.
int herkomst_sluit(const char *const *namen, int32_t aantal);

#endif
