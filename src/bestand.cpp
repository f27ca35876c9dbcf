// bestand.cpp: output files written to a temporary file beside them and renamed into place.
//
// A run can fail or be killed at any moment. Writing straight into the results would leave
// them half-written, and would destroy an earlier run's results as soon as the run starts.
// So each file is written in full to a temporary file, and a single rename puts it in place
// once it has been written, synced and closed without error. What a run leaves is then, per
// file, the old file or the complete new one. The temporary files not yet in place are kept in
// a table that a normal exit and every signal that would end the process empty first; only
// SIGKILL, a crash or the machine going down can leave one behind.
#include "bestand.hpp"

#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MAXLINKS = 40; // symbolic links followed in a row, as many as Linux follows

// The signals, besides the real-time ones, whose default action ends the process and that
// come from outside it: a kill, a logout, Ctrl-C or Ctrl-\, a timer, a CPU-time limit, a
// reader that went away. Their handler removes the temporary files and dies of the signal.
// Left out on purpose are the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS
// and SIGABRT, which assert raises): they report a fault of the program itself, after which
// the table is not to be trusted, a core dump should show the state as the fault left it, and
// AddressSanitizer keeps its own handlers for the first ones to report the fault. SIGXFSZ is
// ignored instead (see bestand_begin).
constexpr int STOPSEINEN[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
                              SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};

// The temporary files not yet put in place. A signal handler reads this table, so entries
// are plain pointers set and cleared whole, each into its bestand's own tijdelijk.
const char *volatile lopend[MAXLOPEND];
volatile pid_t eigenaar;    // the process that set the handling up, and owns the table
void (*volatile bijstop)(); // run by the handler after the clean-up; nullptr for none
bool gezet[NSIG];           // the signals whose disposition regel changed
bool geregeld;              // whether regel has run in this process (since bestand_kind)
bool bijexit;               // whether opexit is registered; a child inherits the registration

void ruimop() {
    for (const char *volatile &t : lopend)
        if (t != nullptr)
            unlink(t);
}

// At exit: a child that inherited the registration leaves the parent's files alone.
void opexit() {
    if (getpid() == eigenaar)
        ruimop();
}

// Removes the temporary files, runs the caller's stop function, then dies of the signal as it
// would have without us. All signals are blocked while it runs (sa_mask), so unblocking this
// one after re-raising it ends the process here, before any other.
void gestopt(int sig) {
    if (getpid() == eigenaar) {
        ruimop();
        void (*stop)() = bijstop;
        if (stop != nullptr)
            stop();
    }
    std::signal(sig, SIG_DFL);
    raise(sig);
    sigset_t dit;
    sigemptyset(&dit);
    sigaddset(&dit, sig);
    sigprocmask(SIG_UNBLOCK, &dit, nullptr);
}

// Calls doe for every signal that gestopt handles.
void elkstopsein(void (*doe)(int sig)) {
    for (int sig : STOPSEINEN)
        doe(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
        doe(sig);
}

// Whether sig has its default action: the process neither ignores nor handles it. What the
// caller chose (nohup, trap '' HUP, a handler of its own) is left as it was.
bool standaard(int sig) {
    struct sigaction oud {};
    return sigaction(sig, nullptr, &oud) == 0 && (oud.sa_flags & SA_SIGINFO) == 0 &&
           oud.sa_handler == SIG_DFL;
}

// Gives sig to gestopt, where it has its default action.
void vang(int sig) {
    assert(sig < NSIG);
    if (!standaard(sig))
        return;
    struct sigaction nieuw {};
    nieuw.sa_handler = gestopt;
    sigfillset(&nieuw.sa_mask);
    gezet[sig] = sigaction(sig, &nieuw, nullptr) == 0;
}

// Sets up the handling of stopping signals and of SIGXFSZ, once per process.
void regel() {
    if (geregeld)
        return;
    geregeld = true;
    eigenaar = getpid();
    if (!bijexit) {
        bijexit = true;
        std::atexit(opexit);
    }
    elkstopsein(vang);
    // Past a limit on file size a write fails with EFBIG once SIGXFSZ is ignored, and that
    // failure gets the program's message; its default action kills without a word. Any file,
    // standard output included, may meet the limit, so it stays ignored to the end.
    if (standaard(SIGXFSZ))
        gezet[SIGXFSZ] = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

void onthoud(const char *tijdelijk) {
    for (const char *volatile &t : lopend)
        if (t == nullptr) {
            t = tijdelijk;
            return;
        }
    assert(!"more temporary files open at once than MAXLOPEND");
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

// The length of pad's folder part, up to and including its last '/'; 0 when it has none.
size_t maplengte(const char *pad) {
    const char *streep = std::strrchr(pad, '/');
    return streep != nullptr ? static_cast<size_t>(streep - pad) + 1 : 0;
}

// Follows naam's symbolic links into doel (PATH_MAX bytes): the file they end at, as seen from
// the current folder, whether it exists or not. A link's relative target is taken from the
// link's own folder. Returns 0, or -1 with errno ELOOP or ENAMETOOLONG.
int volglinks(const char *naam, char *doel) {
    if (std::strlen(naam) >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::strcpy(doel, naam);
    for (int k = 0; k <= MAXLINKS; k++) {
        char inhoud[PATH_MAX];
        ssize_t n = readlink(doel, inhoud, sizeof inhoud);
        if (n == -1) // no link (EINVAL) or no file yet: doel is where the chain ends
            return 0;
        size_t map = inhoud[0] == '/' ? 0 : maplengte(doel);
        if (static_cast<size_t>(n) >= sizeof inhoud || map + static_cast<size_t>(n) >= PATH_MAX) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(doel + map, inhoud, static_cast<size_t>(n));
        doel[map + static_cast<size_t>(n)] = '\0';
    }
    errno = ELOOP;
    return -1;
}

// Whether a rename over doel, which st describes, would be refused: in a sticky folder (such
// as /tmp) only the file's owner, the folder's owner or a privileged process may replace a
// file. Root is taken to be privileged, as it is unless its capabilities were taken away.
bool kleefmap(const char *doel, const struct stat &st) {
    uid_t ik = geteuid();
    if (ik == 0 || st.st_uid == ik)
        return false;
    char map[PATH_MAX] = ".";
    size_t n = maplengte(doel);
    if (n > 0) {
        std::memcpy(map, doel, n);
        map[n] = '\0';
    }
    struct stat m;
    return stat(map, &m) == 0 && (m.st_mode & S_ISVTX) != 0 && m.st_uid != ik;
}

// Closes fd after a failure, keeping errno; returns -1, for the caller to return.
int opgeven(int fd) {
    int reden = errno;
    close(fd);
    errno = reden;
    return -1;
}

// Whether the existing file pad can be opened for writing; it is left as it was.
bool schrijfbaar(const char *pad) {
    int fd = open(pad, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd == -1)
        return false;
    close(fd);
    return true;
}

// Opens b's file itself for writing and empties it, as fopen(naam, "w") does, but only once
// it holds the file's lock: a run that writes it already holds that until its close. Where
// the file system has no locks the file is written unlocked. A character device (/dev/null, a
// terminal) keeps no content for two runs to mix, and locking it would make every run that
// writes there wait for the others, so it is not locked.
int inplaats(bestand *b) {
    b->tijdelijk[0] = '\0';
    int fd = open(b->doel, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd == -1)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0)
        return opgeven(fd);
    while (!S_ISCHR(st.st_mode) && flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if ((S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) || (b->f = fdopen(fd, "w")) == nullptr)
        return opgeven(fd);
    return 0;
}

} // namespace

int bestand_begin() {
    for (int fd = 0; fd <= 2; fd++)
        // open takes the lowest free descriptor, which is fd: the ones below it are open.
        if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR | O_NOCTTY) == -1)
            return -1;
    regel();
    return 0;
}

int bestand_open(bestand *b, const char *naam) {
    regel();
    b->f = nullptr;
    b->naam = naam;
    b->tijdelijk[0] = '\0';
    if (volglinks(naam, b->doel) != 0)
        return -1;
    struct stat st;
    bool bestaat = lstat(b->doel, &st) == 0;
    if (bestaat && (!S_ISREG(st.st_mode) || st.st_nlink > 1 || kleefmap(b->doel, st)))
        return inplaats(b);
    if (bestaat && !schrijfbaar(b->doel))
        return -1;
    if (std::snprintf(b->tijdelijk, sizeof b->tijdelijk, "%s.XXXXXX", b->doel) >=
        static_cast<int>(sizeof b->tijdelijk)) {
        b->tijdelijk[0] = '\0';
        errno = ENAMETOOLONG;
        return -1;
    }
    // No signal between the file's creation and its entry in the table, or it would stay.
    sigset_t alle, oud;
    sigfillset(&alle);
    sigprocmask(SIG_BLOCK, &alle, &oud);
    int fd = mkostemp(b->tijdelijk, O_CLOEXEC);
    if (fd != -1)
        onthoud(b->tijdelijk);
    int reden = errno;
    sigprocmask(SIG_SETMASK, &oud, nullptr);
    if (fd == -1) {
        b->tijdelijk[0] = '\0';
        // A folder that takes no new file may still hold one that can be written: in place.
        if (bestaat && (reden == EACCES || reden == EPERM))
            return inplaats(b);
        errno = reden;
        return -1;
    }
    mode_t modus = bestaat ? st.st_mode & 07777 : nieuwemodus();
    if (fchmod(fd, modus) != 0 || (b->f = fdopen(fd, "w")) == nullptr) {
        opgeven(fd);
        verwijder(b);
        return -1;
    }
    return 0;
}

int bestand_sluit(bestand *b) {
    if (b->tijdelijk[0] == '\0') {
        int r = std::fclose(b->f); // releases the lock too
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
    if (r != 0 || rename(b->tijdelijk, b->doel) != 0) {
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

void bestand_bijsignaal(void (*stop)()) {
    bijstop = stop;
}

void bestand_kind() {
    for (const char *volatile &t : lopend)
        t = nullptr;
    bijstop = nullptr;
    for (int sig = 1; sig < NSIG; sig++)
        if (gezet[sig]) {
            std::signal(sig, SIG_DFL);
            gezet[sig] = false;
        }
    geregeld = false;
}

int bestand_openlezen(const char *naam, struct stat *st) {
    *st = {}; // so that a failed open leaves no kind to name
    int fd = open(naam, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1)
        return -1;
    if (fstat(fd, st) != 0)
        return opgeven(fd);
    if (!S_ISREG(st->st_mode)) {
        errno = S_ISDIR(st->st_mode) ? EISDIR : EFTYPE_GEENBESTAND;
        return opgeven(fd);
    }
    int vlaggen = fcntl(fd, F_GETFL);
    if (vlaggen == -1 || fcntl(fd, F_SETFL, vlaggen & ~O_NONBLOCK) != 0)
        return opgeven(fd);
    return fd;
}

const char *bestand_soort(const struct stat *st) {
    if (S_ISFIFO(st->st_mode))
        return "een named pipe";
    if (S_ISCHR(st->st_mode) || S_ISBLK(st->st_mode))
        return "een apparaat";
    if (S_ISSOCK(st->st_mode))
        return "een socket";
    return "geen bestand";
}
