// hulp.hpp: what the tests share: draw bookkeeping, hand-built networks, temporary folders.
#ifndef HULP_HPP
#define HULP_HPP

#include <functional>
#include <string>
#include <vector>

#include "graaf.hpp"
#include "telrand.hpp"

// The first n draws after zaai(zaad); leaves the random source seeded with zaad again.
std::vector<int> trekkingen(unsigned zaad, int n);

// The first seed from 1 on whose first n draws satisfy past.
unsigned zoekzaad(int n, const std::function<bool(const std::vector<int> &)> &past);

// An empty network: the records exist, every slot is empty, both flags 0.
void leegnetwerk();

// Records the contact x - y in the first empty slot of each.
void koppel(int32_t x, int32_t y);

// Whether person x holds person y in one of its slots.
bool houdt(int32_t x, int32_t y);

// Checks, as gtest expectations, what every reader relies on: contacts are mutual, every
// partner is a person, and nobody holds itself or a partner twice. Returns the number of
// occupied slots.
long controleernetwerk();

// A copy of every person's slots, to compare a network before and after an operation.
std::vector<int32_t> slotsvan();

// A fresh network built under zaad, whatever earlier tests set by hand.
void bouw(unsigned zaad);

// The number of occupied slots of person i.
int contactenvan(int32_t i);

// A fresh empty folder under the system's temporary folder, removed when the tests end.
std::string tijdelijkemap();

// A copy of the file pad, executable by all, in a fresh folder that every user may enter, for a
// test that runs it as another user: the clone may lie under a folder that only its owner may
// enter, as /root is and as mktemp -d makes them, where that user could not reach the original.
std::string bereikbarekopie(const std::string &pad);

// The whole content of a file ("" when it cannot be read).
std::string lees(const std::string &pad);

// The files a series or a join writes: all six with several chances, the first five with one.
extern const char *const BESTANDEN[6];

// The files of a series or a join with restriction strategies, beside those.
extern const char *const BEPERKINGSBESTANDEN[5];

// Expects the files of BEPERKINGSBESTANDEN in folders a and b to be there and the same, byte for
// byte.
void zelfdebeperkingen(const std::string &a, const std::string &b);

// Expects the first aantal files of BESTANDEN in folders a and b to be there and the same, byte
// for byte.
void zelfdebestanden(const std::string &a, const std::string &b, size_t aantal);

// Whether these tests run in CI: CI is set to a true value (1, true, yes, on, y).
bool inci();

// Whether a program the test needs is installed. CI installs them all, so there a missing one
// is a failure; elsewhere the caller skips.
bool heeft(const char *programma);

// What a shell command prints on standard output.
std::string uitvoervan(const std::string &opdracht);

// Whether a file (or folder) pad is there.
bool bestaat(const std::string &pad);

// The names in folder map, hidden ones included, sorted, one a line.
std::string inhoudvan(const std::string &map);

// The lines of s, without their line ends.
std::vector<std::string> regels(const std::string &s);

// The fields of a tab-separated line.
std::vector<std::string> velden(const std::string &regel);

// Holds the tables a series shows on the console (the summary per chance) against the summary
// file's rows: every console row's cells against the columns of the file's row of its chance
// and level (an interval "x ± h" against the figure and its interval's column, "x [l-h]"
// against the figure and its two bounds), and every file row shown once. Returns "" when they
// agree, or what differs.
std::string consoleverschil(const std::string &console, const std::string &samenvatting);

// The dark pixels an SVG draws outside its canvas: rendered by rsvg-convert (as a PDF, which
// pdftoppm makes grey pixels) on the canvas widened by a quarter all round. -1 when it does not
// render.
long buitendoek(const std::string &pad);

// The rows of gnuplot's data block naam ("$naam << EOD" to "EOD") in gnuplot's input invoer,
// each split at its tabs; none where invoer holds no such block.
std::vector<std::vector<std::string>> gnuplotblok(const std::string &invoer,
                                                  const std::string &naam);

// libfaketime's preload library, "" where it is not installed.
std::string klokbibliotheek();

// A frozen clock for the command after it, as environment assignments to stand before the
// command (or after env), so that every run in it has the same seed: the time as it stands,
// staying put, for UTC. The library is preloaded into the command itself rather than started
// through the faketime program, which keeps a semaphore in /dev/shm named by its own pid: one
// killed leaves it there, and a later one given the same pid cannot start ("sem_open: File
// exists"). The command's own library makes its own, removes it when the command ends, and
// goes on without it where it finds one left. The command itself is the clock's process, so a
// signal sent to it reaches the program.
std::string klok(const std::string &tijd);

// A shell command that removes what libfaketime leaves in /dev/shm for process pid (a number
// or a shell expression such as "$p") when that process ends without its exit handlers, as
// one killed by a signal does; a later process given the same pid could not start otherwise.
std::string klokrestenweg(const std::string &pid);

// How a program ran.
struct afloop {
    int status;       // wait status of the shell that ran the program
    std::string uit;  // standard output
    std::string fout; // standard error
    std::string map;  // the folder it ran in
};

// Runs the shell command opdracht in map, capturing its output. na follows the command and the
// capturing redirections, so it may undo them (">&-").
afloop voeruit(const std::string &map, const std::string &opdracht, const std::string &na = "");

// Whether the program exited with status 0.
bool goedafgelopen(const afloop &a);

// The version of the source tree as it stands, which the scripts run from it say: the
// project's, with git describe where the tree is a git work tree. The build's (VERSIE) is the
// same when nothing changed since it was built.
std::string bronversie();

#endif
