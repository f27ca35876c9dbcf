// proefcluster.cpp: brasmolint-proefcluster, a Slurm cluster of one node to try brasmolint-slurm
// on.
//
// It is the tests' own cluster (cluster.cpp), so that what a user tries is what the tests check:
// it starts the daemons, runs a shell (or the command given) with SLURM_CONF naming the cluster,
// and stops the cluster, its jobs and everything it made once that shell ends.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cluster.hpp"
#include "versie.hpp"

namespace {

constexpr char GEBRUIK[] =
    "gebruik: brasmolint-proefcluster [-h | --version | [--] OPDRACHT [ARGUMENT...]]";
constexpr int UIT_GEBRUIK = 2; // the exit status of bad arguments, as the other programs'

// Says what went wrong and ends with status 1.
[[noreturn]] void fout(const std::string &melding) {
    std::fprintf(stderr, "brasmolint-proefcluster: %s\n", melding.c_str());
    std::exit(1);
}

// Refuses the arguments: the message, the usage, status 2.
[[noreturn]] void verkeerd(const std::string &melding) {
    std::fprintf(stderr, "brasmolint-proefcluster: %s\n%s\n", melding.c_str(), GEBRUIK);
    std::exit(UIT_GEBRUIK);
}

void hulp() {
    std::printf(
        "%s\n\n"
        "Start het Slurm-cluster van de tests, een knoop op deze machine, om brasmolint-slurm op\n"
        "te proberen: munged, slurmctld en slurmd als root op poorten van loopback, een knoop\n"
        "proef met zoveel CPU's als dit proces mag gebruiken (hoogstens 4), alles wat ze\n"
        "bewaren in een tijdelijke map. Draait daarin een shell ($SHELL, anders bash) of\n"
        "OPDRACHT, met SLURM_CONF naar dat cluster, en annuleert daarna de jobs die er nog\n"
        "zijn, stopt de daemons en ruimt de map op. Afloopstatus: die van de shell of\n"
        "OPDRACHT; 1 als het cluster niet start, 2 bij verkeerde argumenten.\n\n"
        "  -h, --help  deze uitleg\n"
        "  --version   de versie\n",
        GEBRUIK);
}

// Handles -h and --version, which start nothing, and refuses what is not a command; returns
// the index in argv where the command begins (argc for none).
int leesargumenten(int argc, char **argv) {
    if (argc < 2)
        return argc;
    const char *a = argv[1];
    bool hulpvraag = std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0;
    bool versievraag = std::strcmp(a, "--version") == 0;
    if ((hulpvraag || versievraag) && argc > 2)
        verkeerd("een argument te veel na " + std::string(a) + ": '" + argv[2] + "'");
    if (hulpvraag)
        hulp();
    else if (versievraag)
        std::printf("brasmolint-proefcluster %s\n", VERSIE);
    if (hulpvraag || versievraag) {
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            fout(std::string("kan standaarduitvoer niet schrijven: ") + std::strerror(errno));
        std::exit(0);
    }
    if (std::strcmp(a, "--") == 0)
        return 2;
    if (a[0] == '-' && a[1] != '\0')
        verkeerd("onbekende optie: '" + std::string(a) + "'");
    return 1;
}

} // namespace

// Runs the command given (by default $SHELL, or bash) on a fresh cluster and ends with its
// status.
int main(int argc, char **argv) {
    int begin = leesargumenten(argc, argv);
    std::vector<char *> opdracht(argv + begin, argv + argc);
    const char *shell = std::getenv("SHELL");
    std::string standaard = shell != nullptr && *shell != '\0' ? shell : "bash";
    if (opdracht.empty())
        opdracht.push_back(const_cast<char *>(standaard.c_str()));
    opdracht.push_back(nullptr);

    std::string reden = clusterontbreekt();
    if (!reden.empty())
        fout(reden);
    cluster c;
    std::string mislukt = startcluster(c);
    if (!mislukt.empty()) {
        stopcluster(c);
        fout(mislukt);
    }
    std::printf("brasmolint-proefcluster: knoop proef met %d CPU's; SLURM_CONF=%s\n", c.cpus,
                c.conf.c_str());
    if (begin == argc)
        std::printf("brasmolint-proefcluster: een shell met dit cluster; exit stopt het, met de "
                    "jobs die er nog zijn\n");
    std::fflush(stdout);

    // As system() does: Ctrl-C is for the shell and its commands, not for the cluster under it.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    pid_t p = fork();
    if (p == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGQUIT, SIG_DFL);
        execvp(opdracht[0], opdracht.data());
        std::fprintf(stderr, "brasmolint-proefcluster: kan %s niet starten\n", opdracht[0]);
        _exit(127);
    }
    int status = 0;
    if (p < 0 || waitpid(p, &status, 0) != p)
        status = 1 << 8;
    stopcluster(c);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
