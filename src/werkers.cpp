// werkers.cpp: forking the workers, giving out runs one at a time, reading back their levels.
//
// Each worker has one socket to the parent: run numbers go out, one 8-byte number at a time,
// and the run's levels come back, packed (pakin), behind an 8-byte count of their bytes. A worker is given its next run when it hands one back, so
// quick and slow runs (low and high chances) keep every worker busy. Runs come back out of
// order; a window of slots holds those that wait for an earlier one, and no run more than the
// window beyond the first unfinished one is given out, which bounds its memory.
#include "werkers.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bestand.hpp"
#include "schatting.hpp"

const char *werkwat;
int64_t werkrun;
int32_t bijrijen;
void (*bijmeting)(int64_t seconde, int32_t kans, niveauuitslag *u);
int werkstatus;

namespace {

constexpr int64_t VENSTERPERWERKER = 4; // slots of the window per worker
constexpr int WACHTMS = 1000;           // the longest wait for a worker before tik is called
constexpr int WERKFD = 3;               // a worker's socket, the first after the standard ones
constexpr double TOONTIJD = 0.25;       // on a terminal: the progress shown at most this often
constexpr double REGELTIJD = 60;        // in a log: a line of progress this often

// A worker process and the run it is on.
struct werker {
    pid_t pid;        // the process; 0 once it has been waited for
    int fd;           // the parent's end of its socket; -1 once closed
    int64_t run;      // the run it is on; -1 while it has none
    size_t ontvangen; // bytes of that run's count and levels read so far
    int32_t open;     // 1 while it may be given runs; 0 once told there are no more
    double begin;     // when it was given its run, in seconds on the monotonic clock
    uint64_t lengte;  // the count of bytes its run's levels take, once read
};

// The most bytes a run's packed levels may take: far more than any run of ten million persons
// gives, and a bound for a count that a broken stream would make up.
constexpr uint64_t MAXRUNBYTES = uint64_t{1} << 34;

werker *ploeg;        // the workers
int64_t ploeggrootte; // how many

// Moves all n bytes at p through io, read or write, in as many pieces as it takes; false at
// the end of the stream or on an error.
template <typename Io> bool alles(Io io, char *p, size_t n) {
    while (n > 0) {
        ssize_t k = io(p, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Reads all n bytes into buf; false at the end of the stream or on an error.
bool leesalles(int fd, void *buf, size_t n) {
    return alles([fd](char *p, size_t m) { return read(fd, p, m); }, static_cast<char *>(buf), n);
}

// A worker's life: the runs it is given, each measured into u and sent back whole, until the
// parent says there are no more. _exit throughout: the buffers, exit handlers and temporary
// files are the parent's, not the worker's.
[[noreturn]] void werk(int fd, const rooster *r, int64_t eerste, pid_t ouder) {
    // A worker holds the model's memory and has no one to hand its runs to once the parent is
    // gone, however it ended, kill -9 included. The parent may have died before this call.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != ouder)
        _exit(1);
    try {
        std::vector<niveauuitslag> u(static_cast<size_t>(r->aantalniveaus + bijrijen));
        std::string buf;
        for (int64_t j; leesalles(fd, &j, sizeof j);) {
            int64_t seconde = eerste + j / r->aantalkansen;
            int32_t kans = r->kansen[j % r->aantalkansen];
            meetrun(seconde, kans, r->niveaus, r->aantalniveaus, u.data());
            if (bijrijen > 0)
                bijmeting(seconde, kans, u.data() + r->aantalniveaus);
            buf.assign(sizeof(uint64_t), '\0');
            for (const niveauuitslag &n : u)
                pakin(n, &buf);
            uint64_t lengte = buf.size() - sizeof lengte;
            std::memcpy(&buf[0], &lengte, sizeof lengte);
            if (!schrijfalles(fd, buf.data(), buf.size()))
                _exit(1);
        }
    } catch (const std::bad_alloc &) {
        _exit(1); // shows as a worker that stopped before handing back its run
    }
    _exit(0);
}

// Gives worker w run j. MSG_NOSIGNAL: a worker that died since its last run must show as a
// failed worker, at the end of its socket, not kill the parent by SIGPIPE.
bool geef(werker *w, int64_t j) {
    if (send(w->fd, &j, sizeof j, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof j))
        return errno == EPIPE || errno == ECONNRESET; // its end will show
    w->run = j;
    w->ontvangen = 0;
    w->lengte = 0;
    w->begin = monotoon();
    return true;
}

// Starts aantal workers, each with a socket of its own.
int start(const rooster *r, int64_t eerste, int64_t aantal) {
    ploeg = static_cast<werker *>(std::calloc(static_cast<size_t>(aantal), sizeof *ploeg));
    if (ploeg == nullptr) {
        errno = ENOMEM;
        werkwat = "reserveren";
        return WERK_SYSTEEM;
    }
    ploeggrootte = 0;
    pid_t ouder = getpid();
    std::fflush(nullptr); // nothing buffered is written twice by the children
    for (int64_t w = 0; w < aantal; w++) {
        int s[2];
        werkwat = "starten";
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, s) != 0)
            return WERK_SYSTEEM;
        pid_t pid = fork();
        if (pid == 0) {
            // The parent's temporary files and clean-up on a stopping signal are not the
            // worker's.
            bestand_kind();
            // The worker keeps its socket and the standard descriptors, nothing else: not the
            // other workers' sockets, and not the progress file, whose lock must go with the
            // parent, so that a series killed with -9 can be resumed at once.
            int eigen = s[1] == WERKFD ? s[1] : dup2(s[1], WERKFD);
            if (eigen != WERKFD || close_range(WERKFD + 1, ~0u, 0) != 0)
                _exit(1);
            werk(WERKFD, r, eerste, ouder);
        }
        int reden = errno;
        close(s[1]);
        if (pid < 0) {
            close(s[0]);
            errno = reden;
            return WERK_SYSTEEM;
        }
        ploeg[w] = werker{pid, s[0], -1, 0, 1, 0, 0};
        ploeggrootte++;
    }
    return 0;
}

// Waits for worker w, which has come to the end of its socket, and tells whether that was
// the end it was asked for.
bool afgelopen(werker *w) {
    close(w->fd);
    w->fd = -1;
    int status = 0;
    while (waitpid(w->pid, &status, 0) < 0 && errno == EINTR)
        ;
    w->pid = 0;
    if (w->run < 0 && w->open == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    werkrun = w->run;
    werkstatus = status;
    return false;
}

// How the progress is shown, and when it was last.
struct weergave {
    bool terminal;   // standard error is a terminal
    double laatst;   // when it was last shown, or the series began
    int64_t getoond; // the runs done when it was last shown; -1 before the first showing
};

// Shows on standard error how far the series of grid r is, gedaan of its runs to tot done (van
// of them before this series began) and those before volgende given out, and how long the rest
// will take: on a terminal as a line that the next showing overwrites, elsewhere (a log) as a
// line of its own. vrij has a place per worker.
void toonvoortgang(weergave *v, const rooster *r, int64_t van, int64_t gedaan, int64_t tot,
                   int64_t volgende, double *vrij) {
    double t = monotoon();
    v->laatst = t;
    v->getoond = gedaan;
    double duur[MAXKANSEN];
    for (int32_t k = 0; k < r->aantalkansen; k++)
        duur[k] = schatting_duur(k);
    for (int64_t w = 0; w < ploeggrootte; w++) {
        const werker &wk = ploeg[w];
        vrij[w] = wk.run >= 0 ? std::max(0.0, duur[wk.run % r->aantalkansen] - (t - wk.begin)) : 0;
    }
    long long nog = static_cast<long long>(
        resttijd(volgende, tot, r->aantalkansen, duur, vrij, ploeggrootte) + 0.5);
    char rest[64] = "";
    // Until as many runs are in as there are workers, the first came in while others were still
    // starting, faster than runs go with all of them at work; and until the runs tell what
    // outbreaks cost (schatting_gegrond), the cheap ones that come first say little about the
    // rest. The rest is told from then on, or once every run is given out, when only those in
    // hand are left.
    if ((gedaan - van >= ploeggrootte && schatting_gegrond()) || (volgende == tot && gedaan > van))
        std::snprintf(rest, sizeof rest, ", nog ongeveer %lld:%02lld:%02lld", nog / 3600,
                      nog / 60 % 60, nog % 60);
    std::fprintf(stderr, "%s%lld van %lld runs klaar met %lld werkproces%s%s%s",
                 v->terminal ? "\r" : "brasmolint-reeks: ", static_cast<long long>(gedaan),
                 static_cast<long long>(tot), static_cast<long long>(ploeggrootte),
                 ploeggrootte == 1 ? "" : "sen", rest, v->terminal ? " " : "\n");
    if (v->terminal && gedaan == tot)
        std::fputc('\n', stderr);
}

// Shows the progress when it is due: on a terminal once a run more is in, at most every
// TOONTIJD seconds but the first and the last at once; in a log every REGELTIJD seconds, and the
// last where an earlier line was written, so that a series shorter than that writes nothing.
void toonwaarnodig(weergave *v, const rooster *r, int64_t van, int64_t gedaan, int64_t tot,
                   int64_t volgende, double *vrij) {
    double sinds = monotoon() - v->laatst;
    bool nodig = v->terminal ? gedaan > std::max(v->getoond, van) &&
                                   (v->getoond < 0 || gedaan == tot || sinds >= TOONTIJD)
                             : sinds >= REGELTIJD || (gedaan == tot && v->getoond >= 0 &&
                                                      v->getoond < tot);
    if (nodig)
        toonvoortgang(v, r, van, gedaan, tot, volgende, vrij);
}

} // namespace

double monotoon() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

bool schrijfalles(int fd, const void *buf, size_t n) {
    // write takes the bytes as const; alles hands them over as they are.
    return alles([fd](char *p, size_t m) { return write(fd, p, m); },
                 const_cast<char *>(static_cast<const char *>(buf)), n);
}

void doodwerkers() {
    for (int64_t w = 0; ploeg != nullptr && w < ploeggrootte; w++)
        if (ploeg[w].pid > 0)
            kill(ploeg[w].pid, SIGKILL);
    // All killed first, then waited for, so that they die side by side. A worker the parent
    // does not wait for outlives it as a zombie of whoever adopts it, for good under a
    // reaper that never waits.
    for (int64_t w = 0; ploeg != nullptr && w < ploeggrootte; w++)
        if (ploeg[w].pid > 0) {
            while (waitpid(ploeg[w].pid, nullptr, 0) < 0 && errno == EINTR)
                ;
            ploeg[w].pid = 0;
        }
}

void stopwerkers() {
    doodwerkers();
    for (int64_t w = 0; w < ploeggrootte; w++)
        if (ploeg[w].fd >= 0) {
            close(ploeg[w].fd);
            ploeg[w].fd = -1;
        }
}

int draai(const rooster *r, int64_t eerste, int64_t van, int64_t tot, int64_t werkers,
          klaarfunctie klaar, int (*tik)()) {
    if (van >= tot)
        return 0;
    int64_t aantal = std::min(werkers, tot - van);
    int64_t venster = VENSTERPERWERKER * aantal;
    // A run's packed levels, as they come in, until their turn; and a run unpacked for klaar.
    std::vector<std::string> slots(static_cast<size_t>(venster));
    std::vector<double> duren(static_cast<size_t>(venster)); // the seconds each slot's run took
    std::vector<niveauuitslag> uitslag(static_cast<size_t>(r->aantalniveaus + bijrijen));
    char *binnen = static_cast<char *>(std::calloc(static_cast<size_t>(venster), 1));
    pollfd *wacht = static_cast<pollfd *>(std::calloc(static_cast<size_t>(aantal), sizeof *wacht));
    double *vrij = static_cast<double *>(std::calloc(static_cast<size_t>(aantal), sizeof *vrij));
    // Before anything can fail: isatty sets errno when it says no.
    weergave toon{isatty(STDERR_FILENO) == 1, monotoon(), -1};
    schatting_begin(r);
    int uit = 0;
    if (binnen == nullptr || wacht == nullptr || vrij == nullptr) {
        errno = ENOMEM;
        werkwat = "reserveren";
        uit = WERK_SYSTEEM;
    }
    if (uit == 0)
        uit = start(r, eerste, aantal);

    int64_t volgende = van, afgehandeld = van, gedaan = van;
    try {
    while (uit == 0 && afgehandeld < tot) {
        for (int64_t w = 0; w < ploeggrootte && uit == 0; w++) {
            werker *wk = &ploeg[w];
            if (wk->fd < 0 || wk->open == 0 || wk->run >= 0)
                continue;
            if (volgende < tot && volgende < afgehandeld + venster) {
                if (!geef(wk, volgende++)) {
                    werkwat = "aansturen";
                    uit = WERK_SYSTEEM;
                }
            } else if (volgende >= tot) {
                shutdown(wk->fd, SHUT_WR); // no more runs: it ends
                wk->open = 0;
            }
        }
        nfds_t n = 0;
        for (int64_t w = 0; w < ploeggrootte; w++)
            if (ploeg[w].fd >= 0)
                wacht[n++] = pollfd{ploeg[w].fd, POLLIN, 0};
        if (uit != 0)
            break;
        int klaarstaand = poll(wacht, n, WACHTMS);
        if (tik() != 0) {
            uit = WERK_KLAAR;
            break;
        }
        if (klaarstaand < 0 && errno == EINTR)
            continue;
        if (klaarstaand < 0) {
            werkwat = "lezen";
            uit = WERK_SYSTEEM;
            break;
        }
        for (int64_t w = 0, i = 0; w < ploeggrootte && uit == 0; w++) {
            werker *wk = &ploeg[w];
            if (wk->fd < 0 || wacht[i++].revents == 0)
                continue;
            // Straight into the run's count, then its slot: a socket may hand over part of a
            // run at a time.
            char leeg;
            char *plek = &leeg;
            size_t nodig = 1;
            if (wk->run >= 0 && wk->ontvangen < sizeof wk->lengte) {
                plek = reinterpret_cast<char *>(&wk->lengte) + wk->ontvangen;
                nodig = sizeof wk->lengte - wk->ontvangen;
            } else if (wk->run >= 0) {
                std::string &slot = slots[static_cast<size_t>(wk->run % venster)];
                plek = &slot[wk->ontvangen - sizeof wk->lengte];
                nodig = sizeof wk->lengte + slot.size() - wk->ontvangen;
            }
            ssize_t k = read(wk->fd, plek, nodig);
            if (k < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (k > 0 && wk->run < 0) { // nothing is owed by a worker without a run
                errno = EPROTO;
                werkwat = "lezen";
                uit = WERK_SYSTEEM;
            } else if (k > 0) {
                wk->ontvangen += static_cast<size_t>(k);
                if (wk->ontvangen == sizeof wk->lengte) {
                    if (wk->lengte == 0 || wk->lengte > MAXRUNBYTES) {
                        errno = EPROTO;
                        werkwat = "lezen";
                        uit = WERK_SYSTEEM;
                        break;
                    }
                    slots[static_cast<size_t>(wk->run % venster)].resize(wk->lengte);
                } else if (wk->ontvangen == sizeof wk->lengte + wk->lengte) {
                    binnen[wk->run % venster] = 1;
                    duren[static_cast<size_t>(wk->run % venster)] = monotoon() - wk->begin;
                    wk->run = -1;
                    gedaan++;
                    toonwaarnodig(&toon, r, van, gedaan, tot, volgende, vrij);
                }
            } else if (!afgelopen(wk)) {
                uit = WERK_MISLUKT;
            }
        }
        if (uit == 0)
            toonwaarnodig(&toon, r, van, gedaan, tot, volgende, vrij);
        for (; uit == 0 && afgehandeld < volgende && binnen[afgehandeld % venster]; afgehandeld++) {
            binnen[afgehandeld % venster] = 0;
            std::string &slot = slots[static_cast<size_t>(afgehandeld % venster)];
            const char *p = slot.data(), *eind = p + slot.size();
            for (size_t l = 0; p != nullptr && l < uitslag.size(); l++)
                p = pakuit(p, eind, &uitslag[l]);
            std::string().swap(slot);
            if (p != eind) {
                errno = EPROTO;
                werkwat = "lezen";
                uit = WERK_SYSTEEM;
            } else {
                schatting_noteer(static_cast<int32_t>(afgehandeld % r->aantalkansen),
                                 uitslag.data(), duren[static_cast<size_t>(afgehandeld % venster)]);
                if (klaar(afgehandeld, uitslag.data()) != 0)
                    uit = WERK_KLAAR;
            }
        }
    }
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        werkwat = "reserveren";
        uit = WERK_SYSTEEM;
    }
    int reden = errno;
    if (uit == 0) {
        // Every run is in: the workers end as their sockets close.
        for (int64_t w = 0; w < ploeggrootte; w++)
            if (ploeg[w].fd >= 0) {
                ploeg[w].open = 0;
                shutdown(ploeg[w].fd, SHUT_WR);
                char leeg;
                while (read(ploeg[w].fd, &leeg, 1) < 0 && errno == EINTR)
                    ;
                afgelopen(&ploeg[w]);
            }
    }
    stopwerkers();
    std::free(binnen);
    std::free(wacht);
    std::free(vrij);
    errno = reden;
    return uit;
}
