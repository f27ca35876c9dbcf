// bestand.hpp: output files that appear whole or not at all, what a stopped run leaves, and
// files opened to read.
#ifndef BESTAND_HPP
#define BESTAND_HPP

#include <cerrno>
#include <climits>
#include <cstdio>

#include <sys/stat.h>

// Temporary files a program may have open at once: a stopping signal removes these many. A
// series with restriction strategies writes twelve.
constexpr int MAXLOPEND = 16;

// An output file being written.
struct bestand {
    std::FILE *f;             // the stream to write to; nullptr once closed
    const char *naam;         // the file's name as the caller gave it, for messages
    char doel[PATH_MAX];      // the file written: naam with its symbolic links followed
    char tijdelijk[PATH_MAX]; // the temporary file beside doel, or "" when written in place
};

// Call at the start of main, after any check that standard output is open (which this call
// would hide) and before any file is opened. Opens each of descriptors 0, 1 and 2 that is
// closed on /dev/null, so that no file opened later gets one of them and receives messages
// meant for the terminal. Also sets up what bestand_open would set up at its first call: the
// handling of stopping signals, and SIGXFSZ ignored for the rest of the program, so that a
// limit on file size makes a write fail with EFBIG, which the caller reports, instead of
// killing the program without a word. Returns 0, or -1 with errno set when /dev/null could not
// be opened.
int bestand_begin();

// Opens naam for writing, following its symbolic links to the file they end at, doel.
//
// Replaced: when doel is a regular file with a single link, or does not exist yet, the stream
// goes to a new temporary file beside doel, with a name no other run can pick, that
// bestand_sluit renames over doel. So a link stays a link, and a replaced file keeps all of
// its mode bits, set-user-ID, set-group-ID and sticky included. An existing doel is first
// opened for writing and left as it is, so that one that cannot be written (immutable,
// append-only, read-only) fails here rather than at the rename.
//
// Written in place, emptied as fopen(naam, "w") would: a file with several links or one that
// is not a regular file (a device, a pipe), which a rename would cut off; and an existing file
// in a folder that takes no new file, or in a sticky folder where the rename would be refused.
// It is emptied only once the run holds an exclusive flock on it, kept until the close, so
// that concurrent runs write it one after the other; a character device such as /dev/null,
// which keeps nothing for runs to mix, is not locked. A failed run can leave it partial.
//
// Returns 0, or -1 with errno set when the file could not be opened or created.
//
// From the first call on (or from bestand_begin), a signal whose default action ends the
// process (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
// SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals) first removes the
// temporary files not yet in place, then runs the function given to bestand_bijsignaal, and
// then ends the process by that same signal, as its default action would have. A signal the
// process ignored, or handled itself, when the handling was set up is left as it was. A normal
// exit removes the temporary files too. The crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS, SIGABRT) are left alone, and SIGKILL cannot be caught: those can leave a
// temporary file behind.
int bestand_open(bestand *b, const char *naam);

// Closes b. When every byte reached the file, and for a temporary file reached the disk
// (fsync), the temporary file is renamed over doel: doel then holds either its old content or
// all of the new, never part. Returns 0, or -1 with errno set when the last bytes could not be
// written, synced, closed or put in place; a temporary file is then removed and doel left as
// it was.
int bestand_sluit(bestand *b);

// Gives b up after a failed write: closes it and removes the temporary file, keeping errno.
void bestand_verwerp(bestand *b);

// Has stop run by the handler of a stopping signal, after the temporary files are removed and
// before the process dies of the signal; nullptr for none. stop runs inside a signal handler,
// so it may only call async-signal-safe functions (kill, waitpid, write, ...). Not run at a
// normal exit.
void bestand_bijsignaal(void (*stop)());

// Call first thing in a child of fork that goes on running this program rather than exec'ing
// another. Forgets the parent's temporary files and its bestand_bijsignaal function, and gives
// the signals set up above the dispositions the program started with, so that the child never
// removes the parent's files nor runs its clean-up, and a stopping signal ends it at once. Even
// before the call the handler touches nothing in any process but the one that set it up, so a
// signal between fork and this call does no harm either. Afterwards the child may write
// bestand files of its own.
void bestand_kind();

// The errno of bestand_openlezen for a file that is there but is no regular file.
constexpr int EFTYPE_GEENBESTAND = EINVAL;

// Opens naam for reading without waiting (O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC; a
// named pipe would otherwise wait for a writer for ever), fstat's it into *st, and refuses
// anything but a regular file. Returns the descriptor, blocking again, or -1 with errno set:
// the open's or fstat's errno, EISDIR for a folder, and EFTYPE_GEENBESTAND for a named pipe,
// device, socket or other non-regular file, whose kind bestand_soort(st) names in Dutch. *st
// is cleared first, so that after a failed open it names no kind (st_mode 0).
int bestand_openlezen(const char *naam, struct stat *st);

// What kind of file st is, for a message about one that is not a regular file: "een named
// pipe", "een apparaat", "een socket" or "geen bestand".
const char *bestand_soort(const struct stat *st);

#endif
