// beeldtaak.hpp: a picture drawn by a tool (gnuplot, sfdp) in a process of its own and put in
// place whole, and the problems met on the way, which are reported together.
#ifndef BEELDTAAK_HPP
#define BEELDTAAK_HPP

#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>

#include "bestand.hpp"

// The folder the program works in, as messages name it.
std::string werkmap();

// Notes something that could not be drawn.
void meld(const std::string &probleem);

// What meld noted, in order.
const std::vector<std::string> &meldingen();

// Forgets what meld noted: for a child process that reports its own problems only.
void vergeetmeldingen();

// Whether tool is on the PATH. The first time one is missing, notes so, naming its Debian
// package.
bool nodig(const char *tool, const char *pakket);

// Notes process kind, which this one started, so that a stopping signal ends it too;
// vergeetproces once it has been waited for. At most MAXLOPEND at once, as many as pictures.
void volgproces(pid_t kind);
void vergeetproces(pid_t kind);

// Stops every process noted at once with SIGTERM, so that one of this program removes its own
// temporary files as this one does, and waits for them: what a stopping signal runs
// (bestand_bijsignaal), so it calls only async-signal-safe functions.
void stopprocessen();

// In a child of fork: forgets the processes its parent noted, which are not its own.
void vergeetprocessen();

// A picture being drawn.
struct beeldtaak {
    const char *wat;   // what it is, for the report ("Reeks")
    std::string beeld; // its file name
    std::string tool;  // the program that draws it
    pid_t kind;        // the tool's process; 0 when none was started
    bestand b;         // the picture's temporary file, the tool's standard output
    std::FILE *fout;   // the tool's standard error, an unnamed temporary file
};

// Starts drawing picture beeld (wat says what it is) by running argumenten, the tool first:
// it reads invoer on its standard input and writes the picture to its standard output, which
// goes to a temporary file beside beeld, so that no byte of the picture reaches the terminal.
// Several may draw at once. Returns whether the tool was started; if not, the reason is noted.
bool begintaak(beeldtaak *t, const char *wat, const std::string &beeld,
               const std::vector<std::string> &argumenten, const std::string &invoer);

// Waits for the tool of t, which begintaak started. When it succeeded and wrote something,
// puts the picture in place over the old one and says so on standard output; otherwise
// removes the temporary file, leaves the old picture as it was and notes why, with the last
// line the tool wrote on its standard error. Returns whether the picture is in place.
bool eindtaak(beeldtaak *t);

#endif
