// bestand.hpp: output files that appear whole or not at all.
#ifndef BESTAND_HPP
#define BESTAND_HPP

#include <climits>
#include <cstdio>

// An output file being written.
struct bestand {
    std::FILE *f;             // the stream to write to; nullptr once closed
    const char *naam;         // the file's own name
    char tijdelijk[PATH_MAX]; // the temporary file beside it, or "" when written in place
};

// Opens naam for writing. When naam is a regular file with a single link, or does not exist,
// the stream goes to a new temporary file in the same folder, with a name no other run can
// pick, that bestand_sluit puts in naam's place; a replaced file's permission bits are kept.
// A symbolic link, a file with several links or anything else that is not a regular file is
// written in place, as fopen(naam, "w") does: replacing it would break the link or device. So
// is an existing file in a folder where no new file may be made.
// Returns 0, or -1 with errno set when the file could not be created.
int bestand_open(bestand *b, const char *naam);

// Closes b. When every byte reached the file, a temporary file is renamed over naam: naam
// holds either its old content or all of the new, never part. Returns 0, or -1 with errno
// set when the last bytes could not be written, closed or put in place; the temporary file
// is then removed and naam left as it was.
int bestand_sluit(bestand *b);

// Gives b up after a failed write: closes it and removes the temporary file, keeping errno.
void bestand_verwerp(bestand *b);

#endif
