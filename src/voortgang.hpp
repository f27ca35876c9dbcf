// voortgang.hpp: the progress file of a running series, from which an interrupted one resumes.
#ifndef VOORTGANG_HPP
#define VOORTGANG_HPP

#include <climits>
#include <cstddef>
#include <cstdint>

#include <sys/stat.h>

#include "argumenten.hpp"
#include "meting.hpp"
#include "werkers.hpp"

// Beside the series file while the series runs; removed once its files are in place.
inline constexpr char VOORTGANGBESTAND[] = "brasmolint-reeks.voortgang";

// What voortgang_open found.
constexpr int VOORTGANG_NIEUW = 0; // no earlier progress: the series starts from its first run
constexpr int VOORTGANG_OUD = 1;   // progress of an interrupted series is there
constexpr int VOORTGANG_BEZET = 2; // another series, or a join, is running in this folder
constexpr int VOORTGANG_FOUT = -1; // it could not be opened: errno is set

// Opens the progress file, making it when it is not there, and locks it for this series. The
// lock is the folder's: a second series, or a join, is refused while this one holds it. It is
// taken on the file that has the name once the lock is had, never on one that another series
// removed in the meantime.
int voortgang_open();

// Whether the progress file in folder map, whose path it puts in pad (PATH_MAX bytes), holds a
// whole run: 1 when it does (a series runs there or was interrupted, and the files beside it are
// not yet, or no longer, its own), 0 when there is none or it holds none, -1 with errno set when
// it cannot be read (EFTYPE_GEENBESTAND, st filled, when it is not a regular file).
int voortgang_heeftruns(const char *map, char *pad, struct stat *st);

// Takes the folder's lock for a join: that of the progress file, made when it is not there, so
// that no series starts here while the join writes its files, and no join runs while a series
// does. In a folder where no file can be made and none is there, no series can run either: the
// join goes on without a lock. Returns VOORTGANG_NIEUW, VOORTGANG_BEZET or VOORTGANG_FOUT (errno
// set). The lock lasts until the program ends; at its end, normal or by exit, the progress file
// is removed when it is still empty (the join's own), and a stopping signal must call
// voortgang_laatslot for the same.
int voortgang_slot();

// Gives up the join's lock as the end of the program does: removes the progress file that the
// join holds when it is empty. Only async-signal-safe calls, for bestand_bijsignaal.
void voortgang_laatslot();

// Replays the progress of an interrupted series o: checks that it belongs to o's arguments and
// was begun under this program's generator and model version (herkomst.hpp), and hands each
// whole record to klaar, run 0 first, in order, as draai does: the levels, then the
// strategies' rows (bijrijen, in the order of beperkingplan, which beperking_begin set before);
// a record cut off at the end, by a kill in the middle of writing it, is removed from the file.
// Returns the number of runs replayed, or -1 with what is wrong (and where) in melding, ruimte
// bytes; errno is 0 when the file is not what it should be and set when it could not be read.
int64_t voortgang_hervat(const opdracht *o, klaarfunctie klaar, char *melding, size_t ruimte);

// Starts the progress file of series o afresh. Returns 0, or -1 with errno set.
int voortgang_begin(const opdracht *o);

// Adds run j's record, whole, in one write: u holds its levels, then its strategies' rows as
// draai hands them over (bijrijen, in the order of beperkingplan). Returns 0, or -1 with errno
// set.
int voortgang_noteer(const opdracht *o, int64_t j, const niveauuitslag *u);

// Puts what was written on the disk once it has waited for that half a minute. Returns 0,
// or -1 with errno set.
int voortgang_tik();

// Removes the progress file this series holds, not another file that was put under its name
// since: the series' files are in place. Returns 0, or -1 with errno set.
int voortgang_weg();

#endif
