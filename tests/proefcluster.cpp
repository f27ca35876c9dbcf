// proefcluster.cpp: brasmolint-proefcluster, a Slurm cluster of one node to try brasmolint-slurm
// on.
//
// It is the tests' own cluster (cluster.cpp), so that what a user tries is what the tests check:
// it starts the daemons, runs a shell (or the command given) with SLURM_CONF naming the cluster,
// and stops the cluster, its jobs and everything it made once that shell ends.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cluster.hpp"

namespace {

// Says what went wrong and ends with status 1.
[[noreturn]] void fout(const std::string &melding) {
    std::fprintf(stderr, "brasmolint-proefcluster: %s\n", melding.c_str());
    std::exit(1);
}

} // namespace

// Runs argv[1..] (by default $SHELL, or bash) on a fresh cluster and ends with its status.
int main(int argc, char **argv) {
    std::vector<char *> opdracht(argv + 1, argv + argc);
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
    if (argc == 1)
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
