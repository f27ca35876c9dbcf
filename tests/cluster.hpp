// cluster.hpp: a Slurm cluster of one node for the tests, started and stopped by the test itself,
// and how the tests submit to it.
#ifndef CLUSTER_HPP
#define CLUSTER_HPP

#include <functional>
#include <string>
#include <sys/types.h>

#include "hulp.hpp"

// The Slurm script in the source tree, brasmolint-reeks as built, and the folder that holds it.
extern const std::string SLURM;
extern const std::string REEKS;
extern const std::string PROGRAMMAS;

// A running cluster: munged, slurmctld and slurmd as this process's children, everything they
// read and write in one temporary folder but the munge socket, talking over loopback ports.
struct cluster {
    std::string map;     // the folder: slurm.conf, munge key, state, spool and logs
    std::string sokmap;  // the munge socket's folder, one that every user can reach
    std::string conf;    // its slurm.conf; SLURM_CONF names it while the cluster runs
    int cpus = 0;        // CPUs of its one node
    pid_t munged = 0;    // the munge daemon, 0 when not started or stopped
    pid_t slurmctld = 0; // the controller, likewise
    pid_t slurmd = 0;    // the node's daemon, likewise
};

// Why no cluster can be started here: not root, or a program of munge or Slurm missing (a
// failure under CI as heeft() makes it). "" when one can.
std::string clusterontbreekt();

// The array jobs of the cluster take tasks 0 to MAXARRAY - 1 (its MaxArraySize).
constexpr int MAXARRAY = 101;

// Starts the daemons with a fresh key and configuration in a fresh temporary folder (the munge
// socket's folder in BRASMOLINT_SOKMAP where that is set, else in /tmp), makes
// this process the child subreaper, so that whatever the jobs leave behind ends up as its
// child, sets SLURM_CONF for the clients, and waits until the node takes jobs. Returns "" or
// what went wrong, with the daemons' logs; c then holds whatever was started, for stopcluster.
std::string startcluster(cluster &c);

// Cancels every job, waits until they are gone, stops the daemons, and then kills and reaps
// every process left as a child of this one, all by pid. Safe on a half-started cluster.
void stopcluster(cluster &c);

// Polls klaar every tenth of a second until it holds (true) or the seconds run out (false).
bool wachttot(const std::function<bool()> &klaar, int seconden);

// Field veld of Slurm's record of job (scontrol show job), "" when there is none.
std::string jobveld(const std::string &job, const std::string &veld);

// Runs brasmolint-slurm (or script) in map with PATH set to pad.
afloop dienin(const std::string &map, const std::string &pad, const std::string &argumenten,
              const std::string &script = SLURM);

// PATH with the programs' folder first, as for a user who built them and submits.
std::string metprogrammas();

#endif
