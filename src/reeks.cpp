// reeks.cpp: brasmolint-reeks: brasmolint's sweep for a series of clock seconds, in worker
// processes, with what one run's mean hides: contacts kept, and the large outbreaks.
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bestand.hpp"
#include "meting.hpp"

namespace {

constexpr char REEKSBESTAND[] = "brasmolint-reeks.tsv"; // the series' rows, in the current folder
constexpr int UIT_FOUT = 1;                             // exit status of a run that failed
constexpr int UIT_GEBRUIK = 2;                          // exit status of bad input
constexpr char GEBRUIK[] = "gebruik: brasmolint-reeks [-j N] EERSTE [AANTAL]";

// One second of the series: what each contact level of its sweep gave.
struct run {
    meting m[NIVEAUS];
};

// A worker process and what it has delivered so far. Worker w runs the seconds w, w + W,
// w + 2W, ... of the series (W workers), in that order, and writes each run down its pipe.
struct werker {
    pid_t pid;        // the process; 0 once it has been waited for
    int fd;           // the pipe's reading end; -1 once it is at its end
    int64_t volgende; // the series index of the next run it delivers
    size_t ontvangen; // bytes of that run read so far
};

// Reports that naam could not be given the action wat, with errno's reason, and exits.
[[noreturn]] void fout(const char *wat, const char *naam) {
    std::fprintf(stderr, "brasmolint-reeks: kan %s niet %s: %s\n", naam, wat, std::strerror(errno));
    std::exit(UIT_FOUT);
}

// Reports bad input, with the usage line, and exits with UIT_GEBRUIK before anything is done.
[[noreturn]] __attribute__((format(printf, 1, 2))) void verkeerd(const char *formaat, ...) {
    std::va_list ap;
    va_start(ap, formaat);
    std::fputs("brasmolint-reeks: ", stderr);
    std::vfprintf(stderr, formaat, ap);
    va_end(ap);
    std::fprintf(stderr, "\n%s\n", GEBRUIK);
    std::exit(UIT_GEBRUIK);
}

void hulp() {
    std::printf("%s\n\n", GEBRUIK);
    std::printf("Doet de sweep van brasmolint voor elk van de AANTAL kloksecondes EERSTE,\n"
                "EERSTE + 1, ... (AANTAL is 1 als het ontbreekt), met dezelfde trekkingen als een\n"
                "brasmolint-run die in die seconde start. Schrijft per seconde en contactniveau\n"
                "een regel naar %s en geeft per niveau een samenvatting over de reeks.\n\n"
                "  -j N        N werkprocessen (standaard: het aantal processoren)\n"
                "  -h, --help  deze uitleg\n\n"
                "De seconde van een tijdstip: date -d '2026-03-01 12:00:00 UTC' +%%s\n",
                REEKSBESTAND);
}

// Reads s as a whole number from 0 to INT64_MAX, in decimal digits only. Returns 1 when it
// is one, 0 when s is not a whole number of 0 or more, -1 when it is one but too large.
int getal(const char *s, int64_t *n) {
    if (*s == '\0')
        return 0;
    int64_t v = 0;
    for (const char *c = s; *c != '\0'; c++) {
        if (*c < '0' || *c > '9')
            return 0;
        int d = *c - '0';
        if (v > (INT64_MAX - d) / 10) {
            while (*++c != '\0')
                if (*c < '0' || *c > '9')
                    return 0;
            return -1;
        }
        v = 10 * v + d;
    }
    *n = v;
    return 1;
}

// What the command line asks for.
struct opdracht {
    int64_t eerste;  // the first second
    int64_t aantal;  // how many seconds
    int64_t werkers; // worker processes asked for
};

opdracht lees(int argc, char **argv) {
    opdracht o{0, 1, sysconf(_SC_NPROCESSORS_ONLN)};
    if (o.werkers < 1)
        o.werkers = 1;
    const char *woorden[2] = {nullptr, nullptr}; // EERSTE and AANTAL as given
    int n = 0;
    bool opties = true;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (opties && (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0)) {
            hulp();
            std::exit(std::fflush(stdout) == 0 ? 0 : UIT_FOUT);
        } else if (opties && std::strcmp(a, "--") == 0) {
            opties = false;
        } else if (opties && std::strncmp(a, "-j", 2) == 0) {
            const char *w = a[2] != '\0' ? a + 2 : (i + 1 < argc ? argv[++i] : nullptr);
            if (w == nullptr)
                verkeerd("-j vraagt een aantal werkprocessen N");
            int r = getal(w, &o.werkers);
            if (r == 0 || (r > 0 && o.werkers < 1))
                verkeerd("N van -j is geen positief geheel getal: '%s'", w);
            if (r < 0)
                verkeerd("N van -j is te groot: '%s'", w);
        } else if (opties && a[0] == '-' && a[1] != '\0') {
            verkeerd("onbekende optie: '%s'", a);
        } else if (n < 2) {
            woorden[n++] = a;
        } else {
            verkeerd("een argument te veel: '%s'", a);
        }
    }
    if (n == 0)
        verkeerd("EERSTE, de eerste seconde, ontbreekt");
    const char *namen[2] = {"EERSTE", "AANTAL"};
    int64_t *waarden[2] = {&o.eerste, &o.aantal};
    for (int k = 0; k < n; k++) {
        int r = getal(woorden[k], waarden[k]);
        if (r == 0)
            verkeerd("%s is geen geheel getal van 0 of meer: '%s'", namen[k], woorden[k]);
        if (r < 0)
            verkeerd("%s is te groot: '%s'", namen[k], woorden[k]);
    }
    if (o.aantal == 0)
        verkeerd("AANTAL moet minstens 1 zijn: '%s'", woorden[1]);
    if (o.aantal - 1 > INT64_MAX - o.eerste)
        verkeerd("de laatste seconde, EERSTE + AANTAL - 1, is groter dan %lld",
                 static_cast<long long>(INT64_MAX));
    return o;
}

// Writes all n bytes of buf to fd; false when that fails.
bool schrijfalles(int fd, const void *buf, size_t n) {
    const char *p = static_cast<const char *>(buf);
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// A worker's life: the runs begin, begin + stap, ... of the series, each down fd.
[[noreturn]] void werk(int fd, const opdracht &o, int64_t begin, int64_t stap) {
    for (int64_t i = begin; i < o.aantal; i += stap) {
        run r;
        if (!meetrun(o.eerste + i, r.m)) {
            std::fprintf(stderr,
                         "brasmolint-reeks: kan het geheugen voor de personen niet "
                         "reserveren: %s\n",
                         std::strerror(errno));
            _exit(UIT_FOUT);
        }
        if (!schrijfalles(fd, &r, sizeof r))
            _exit(UIT_FOUT);
    }
    // _exit: the parent's buffers and exit handlers are the parent's, not the worker's.
    _exit(0);
}

werker *werkers; // the worker processes
int64_t aantalwerkers;

// Ends every worker still running, so that none outlives a failed series.
void stopwerkers() {
    for (int64_t w = 0; w < aantalwerkers; w++)
        if (werkers[w].pid > 0) {
            kill(werkers[w].pid, SIGKILL);
            waitpid(werkers[w].pid, nullptr, 0);
            werkers[w].pid = 0;
        }
}

// Reports as fout does, after ending the workers, and exits.
[[noreturn]] void werkfout(const char *wat, const char *naam) {
    int reden = errno;
    stopwerkers();
    errno = reden;
    fout(wat, naam);
}

// Starts the workers; the parent keeps the reading ends.
void startwerkers(const opdracht &o) {
    aantalwerkers = o.werkers < o.aantal ? o.werkers : o.aantal;
    werkers =
        static_cast<werker *>(std::calloc(static_cast<size_t>(aantalwerkers), sizeof *werkers));
    if (werkers == nullptr)
        fout("reserveren", "het geheugen voor de werkprocessen");
    std::fflush(nullptr); // nothing buffered is written twice by the children
    for (int64_t w = 0; w < aantalwerkers; w++) {
        int p[2];
        if (pipe(p) != 0)
            werkfout("starten", "een werkproces");
        pid_t pid = fork();
        if (pid == 0) {
            close(p[0]);
            for (int64_t v = 0; v < w; v++)
                close(werkers[v].fd);
            werk(p[1], o, w, aantalwerkers);
        }
        int reden = errno;
        close(p[1]);
        if (pid < 0) {
            close(p[0]);
            errno = reden;
            werkfout("starten", "een werkproces");
        }
        werkers[w] = werker{pid, p[0], w, 0};
    }
}

// Reports a worker that stopped before delivering all its runs, and ends the series.
[[noreturn]] void mislukt(const opdracht &o, const werker &w, int status) {
    stopwerkers();
    long long seconde = static_cast<long long>(o.eerste + w.volgende);
    if (WIFSIGNALED(status))
        std::fprintf(stderr,
                     "brasmolint-reeks: de run van seconde %lld is mislukt: "
                     "werkproces afgebroken door signaal %d (%s)\n",
                     seconde, WTERMSIG(status), strsignal(WTERMSIG(status)));
    else
        std::fprintf(stderr,
                     "brasmolint-reeks: de run van seconde %lld is mislukt: "
                     "werkproces gestopt met status %d\n",
                     seconde, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::exit(UIT_FOUT);
}

// Shows on standard error, when it is a terminal, how far the series is and how long it will
// still take.
void voortgang(int64_t klaar, int64_t aantal, const timespec &begin) {
    timespec nu;
    clock_gettime(CLOCK_MONOTONIC, &nu);
    double verstreken = static_cast<double>(nu.tv_sec - begin.tv_sec) +
                        1e-9 * static_cast<double>(nu.tv_nsec - begin.tv_nsec);
    long long nog = static_cast<long long>(
        verstreken / static_cast<double>(klaar) * static_cast<double>(aantal - klaar) + 0.5);
    std::fprintf(stderr, "\r%lld van %lld runs klaar, nog ongeveer %lld:%02lld:%02lld ",
                 static_cast<long long>(klaar), static_cast<long long>(aantal), nog / 3600,
                 nog / 60 % 60, nog % 60);
    if (klaar == aantal)
        std::fputc('\n', stderr);
}

// Collects every worker's runs into runs, in series order, until all have ended.
void verzamel(const opdracht &o, run *runs) {
    bool tonen = isatty(STDERR_FILENO) == 1;
    timespec begin;
    clock_gettime(CLOCK_MONOTONIC, &begin);
    int64_t klaar = 0;
    pollfd *wacht =
        static_cast<pollfd *>(std::calloc(static_cast<size_t>(aantalwerkers), sizeof *wacht));
    if (wacht == nullptr)
        werkfout("reserveren", "het geheugen voor de werkprocessen");
    for (int64_t open = aantalwerkers; open > 0;) {
        for (int64_t w = 0; w < aantalwerkers; w++)
            wacht[w] = pollfd{werkers[w].fd, POLLIN, 0};
        if (poll(wacht, static_cast<nfds_t>(aantalwerkers), -1) < 0) {
            if (errno == EINTR)
                continue;
            werkfout("lezen", "de werkprocessen");
        }
        for (int64_t w = 0; w < aantalwerkers; w++) {
            werker &wk = werkers[w];
            if (wk.fd < 0 || wacht[w].revents == 0)
                continue;
            // Straight into the run's place: a pipe may hand over part of a run at a time.
            char *plek = reinterpret_cast<char *>(&runs[wk.volgende]) + wk.ontvangen;
            ssize_t k = read(wk.fd, plek, sizeof(run) - wk.ontvangen);
            if (k < 0 && errno == EINTR)
                continue;
            if (k > 0) {
                wk.ontvangen += static_cast<size_t>(k);
                if (wk.ontvangen == sizeof(run)) {
                    wk.ontvangen = 0;
                    wk.volgende += aantalwerkers;
                    if (tonen)
                        voortgang(++klaar, o.aantal, begin);
                }
                continue;
            }
            // The end of the pipe: the worker is done, or it failed.
            close(wk.fd);
            wk.fd = -1;
            open--;
            int status = 0;
            waitpid(wk.pid, &status, 0);
            wk.pid = 0;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || wk.volgende < o.aantal)
                mislukt(o, wk, status);
        }
    }
    std::free(wacht);
}

int vergelijk(const void *a, const void *b) {
    double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
    return (x > y) - (x < y);
}

// The mean size of groot large outbreaks whose sizes add up to som; 0 when there are none.
double grootgemiddelde(int64_t som, int64_t groot) {
    return groot > 0 ? static_cast<double>(som) / static_cast<double>(groot) : 0.0;
}

// The table on standard output: per level, the spread of the mean outbreak size over the
// series, the share of contacts kept, and the chance and mean size of a large outbreak.
void samenvatting(const opdracht &o, const run *runs) {
    double *besmet =
        static_cast<double *>(std::malloc(static_cast<size_t>(o.aantal) * sizeof *besmet));
    if (besmet == nullptr)
        fout("reserveren", "het geheugen voor de samenvatting");
    std::printf("Brasmolint-reeks: de sweep van brasmolint voor %lld seconde%s, van %lld tot en "
                "met %lld.\n\n",
                static_cast<long long>(o.aantal), o.aantal == 1 ? "" : "n",
                static_cast<long long>(o.eerste),
                static_cast<long long>(o.eerste + (o.aantal - 1)));
    std::printf(
        ">\tcontact\tbehouden\tbesmet_p10\tbesmet_med\tbesmet_p90\tgroot_kans\tgroot_gem\n");
    std::printf(">\t[%%]\t[%%]\t[n]\t[n]\t[n]\t[%%]\t[n]\n");
    for (int32_t k = 0; k < NIVEAUS; k++) {
        double behouden = 0;
        int64_t groot = 0, grootsom = 0;
        for (int64_t i = 0; i < o.aantal; i++) {
            const meting &m = runs[i].m[k];
            besmet[i] = m.besmet;
            behouden += m.gebouwd > 0 ? static_cast<double>(m.over) / m.gebouwd : 0;
            groot += m.groot;
            grootsom += m.grootsom;
        }
        std::qsort(besmet, static_cast<size_t>(o.aantal), sizeof *besmet, vergelijk);
        double n = static_cast<double>(o.aantal);
        std::printf(">\t%d\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\n", niveau(k), 100 * behouden / n,
                    kwantiel(besmet, o.aantal, 0.1), kwantiel(besmet, o.aantal, 0.5),
                    kwantiel(besmet, o.aantal, 0.9),
                    100 * static_cast<double>(groot) / (n * PERSONEN),
                    grootgemiddelde(grootsom, groot));
    }
    std::printf("\nbehouden: het deel van de contacten dat het dunnen overliet (gemiddeld);\n"
                "besmet: de gemiddelde uitbraakgrootte van een run, 10e percentiel, mediaan en\n"
                "90e percentiel over de reeks; groot_kans: de kans dat een eerste geval een grote\n"
                "uitbraak begint, van %d of meer besmetten; groot_gem: hun gemiddelde grootte.\n\n",
                GROOTGRENS);
    std::printf("Uitkomsten per seconde opgeslagen in: %s\n", REEKSBESTAND);
    std::free(besmet);
}

} // namespace

int main(int argc, char **argv) {
    opdracht o = lees(argc, argv);
    // With descriptor 1 closed the series file would be opened on it, and the summary could
    // never be shown.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        fout("schrijven", "standaarduitvoer");

    run *runs = static_cast<run *>(std::calloc(static_cast<size_t>(o.aantal), sizeof(run)));
    if (runs == nullptr)
        fout("reserveren", "het geheugen voor de uitkomsten");
    bestand uit;
    if (bestand_open(&uit, REEKSBESTAND) != 0)
        fout("aanmaken", REEKSBESTAND);
    // Flushing the header tells at once whether the file takes writes, before the long series.
    if (std::fputs("seconde\tcontact_p\tcontacten_gebouwd\tcontacten_over\tbesmet_n\tgroot_n\t"
                   "groot_gem\n",
                   uit.f) == EOF ||
        std::fflush(uit.f) != 0)
        fout("schrijven", REEKSBESTAND);

    startwerkers(o);
    verzamel(o, runs);

    for (int64_t i = 0; i < o.aantal; i++)
        for (int32_t k = 0; k < NIVEAUS; k++) {
            const meting &m = runs[i].m[k];
            if (std::fprintf(uit.f, "%lld\t%d\t%d\t%d\t%d\t%d\t%.1f\n",
                             static_cast<long long>(o.eerste + i), niveau(k), m.gebouwd, m.over,
                             m.besmet, m.groot, grootgemiddelde(m.grootsom, m.groot)) < 0)
                fout("schrijven", REEKSBESTAND);
        }
    if (bestand_sluit(&uit) != 0)
        fout("schrijven", REEKSBESTAND);

    samenvatting(o, runs);
    std::free(runs);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        fout("schrijven", "standaarduitvoer");
    return 0;
}
