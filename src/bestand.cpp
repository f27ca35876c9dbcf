// bestand.cpp: output files written to a temporary file beside them and renamed into place.
//
// A run can fail or be killed at any moment. Writing straight into the results would leave
// them half-written, and would destroy an earlier run's results as soon as the run starts.
// So each file is written in full to a temporary file, and a single rename puts it in place
// once it has been written and closed without error. What a run leaves is then, per file,
// the old file or the complete new one; a killed run may leave a temporary file as well,
// which a run that fails cleanly, or is stopped by Ctrl-C, a kill or a logout, removes.
#include "bestand.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary files not yet put in place, for removal at exit or on a stopping signal.
// A signal handler reads this table, so entries are plain pointers set and cleared whole.
constexpr int MAXLOPEND = 4; // files a program has open at once, at most
const char *volatile lopend[MAXLOPEND];

void ruimop() {
    for (const char *volatile &t : lopend)
        if (t != nullptr)
            unlink(t);
}

// Removes the temporary files, then dies of the signal as it would have without us.
void gestopt(int sig) {
    ruimop();
    std::signal(sig, SIG_DFL);
    raise(sig);
}

void onthoud(const char *tijdelijk) {
    static bool geregeld = false;
    if (!geregeld) {
        geregeld = true;
        std::atexit(ruimop);
        struct sigaction nieuw {};
        nieuw.sa_handler = gestopt;
        sigemptyset(&nieuw.sa_mask);
        for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
            struct sigaction oud {};
            // A signal the caller chose to ignore stays ignored.
            if (sigaction(sig, nullptr, &oud) == 0 && oud.sa_handler != SIG_IGN)
                sigaction(sig, &nieuw, nullptr);
        }
    }
    for (const char *volatile &t : lopend)
        if (t == nullptr) {
            t = tijdelijk;
            return;
        }
}

void vergeet(const char *tijdelijk) {
    for (const char *volatile &t : lopend)
        if (t == tijdelijk)
            t = nullptr;
}

// Removes b's temporary file, if any, and takes it off the table, keeping errno.
void verwijder(bestand *b) {
    if (b->tijdelijk[0] == '\0')
        return;
    int reden = errno;
    unlink(b->tijdelijk);
    vergeet(b->tijdelijk);
    errno = reden;
}

// The permission bits fopen would give a new file: all read and write bits less the umask.
mode_t nieuwemodus() {
    mode_t masker = umask(0);
    umask(masker);
    return 0666 & ~masker;
}

// Opens b's file itself for writing, emptied, as fopen(naam, "w") does.
int inplaats(bestand *b) {
    b->tijdelijk[0] = '\0';
    b->f = std::fopen(b->naam, "w");
    return b->f != nullptr ? 0 : -1;
}

} // namespace

int bestand_open(bestand *b, const char *naam) {
    b->naam = naam;
    b->tijdelijk[0] = '\0';
    struct stat st;
    bool bestaat = lstat(naam, &st) == 0;
    if (bestaat && (!S_ISREG(st.st_mode) || st.st_nlink > 1))
        return inplaats(b);
    if (std::snprintf(b->tijdelijk, sizeof b->tijdelijk, "%s.XXXXXX", naam) >=
        static_cast<int>(sizeof b->tijdelijk)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = mkstemp(b->tijdelijk);
    // A folder that takes no new file may still hold one that can be written: in place, then.
    if (fd == -1 && bestaat && (errno == EACCES || errno == EPERM))
        return inplaats(b);
    if (fd == -1)
        return -1;
    onthoud(b->tijdelijk);
    mode_t modus = bestaat ? st.st_mode & 07777 : nieuwemodus();
    if (fchmod(fd, modus) != 0 || (b->f = fdopen(fd, "w")) == nullptr) {
        int reden = errno;
        close(fd);
        errno = reden;
        verwijder(b);
        return -1;
    }
    return 0;
}

int bestand_sluit(bestand *b) {
    if (b->tijdelijk[0] == '\0') {
        int r = std::fclose(b->f);
        b->f = nullptr;
        return r == 0 ? 0 : -1;
    }
    // fsync: after a crash of the machine the renamed file must hold its bytes, not nothing.
    // A file system that cannot sync (EINVAL) has nothing to report.
    if (std::fflush(b->f) != 0 || (fsync(fileno(b->f)) != 0 && errno != EINVAL)) {
        bestand_verwerp(b);
        return -1;
    }
    int r = std::fclose(b->f);
    b->f = nullptr;
    if (r != 0 || rename(b->tijdelijk, b->naam) != 0) {
        verwijder(b);
        return -1;
    }
    vergeet(b->tijdelijk);
    return 0;
}

void bestand_verwerp(bestand *b) {
    int reden = errno;
    if (b->f != nullptr)
        std::fclose(b->f);
    b->f = nullptr;
    errno = reden;
    verwijder(b);
}
