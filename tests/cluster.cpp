// cluster.cpp: a Slurm cluster of one node for the tests, started and stopped by the test itself,
// and how the tests submit to it.
//
// The daemons look for their configuration, key, socket and state in fixed places under /etc,
// /run and /var; every one of those is named here instead, inside one temporary folder (the
// socket in a folder of its own under /tmp, which every user can reach), so that the cluster
// touches nothing of the machine's and two of them can run side by side.
// The daemons run in the foreground as children of the test and are killed when it dies, and
// the test is the child subreaper, so the job steps that slurmd detaches come to it as well:
// nothing the cluster starts can outlive the test unnoticed.
#include "cluster.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hulp.hpp"

const std::string SLURM = BRASMOLINT_SLURM;
const std::string REEKS = BRASMOLINT_REEKS;
const std::string PROGRAMMAS = BRASMOLINT_PROGRAMMAS;

namespace {

constexpr int MAXCPUS = 4;       // CPUs of the node at most: room for two parts side by side
constexpr int GEHEUGEN = 500;    // MB the node offers; the tests ask for none, any machine has it
constexpr int STARTTIJD = 60;    // seconds the daemons may take to take jobs
constexpr int STOPTIJD = 30;     // seconds a daemon, or the jobs together, may take to stop
constexpr char NODE[] = "proef"; // the node's name, and its partition's

// Two distinct free TCP ports on the loopback address, bound at the same time to port 0 and
// closed again for the daemons. Empty when the system gives none.
std::vector<int> vrijepoorten() {
    std::vector<int> poorten;
    int fd[2] = {-1, -1};
    for (int &s : fd) {
        s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            break;
        poorten.push_back(ntohs(a.sin_port));
    }
    for (int s : fd)
        if (s >= 0)
            close(s);
    if (poorten.size() != 2)
        poorten.clear();
    return poorten;
}

// Starts argv with standard input from /dev/null and standard output and error in log, in a
// session of its own, to get SIGKILL when this process dies. Returns its pid, 0 on failure.
pid_t begin(const std::vector<std::string> &argv, const std::string &log) {
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t ouder = getpid();
    std::fflush(nullptr);
    pid_t p = fork();
    if (p != 0)
        return p < 0 ? 0 : p;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != ouder) // the test died before the line above could take effect
        _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int uit = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || uit < 0 || dup2(in, 0) < 0 || dup2(uit, 1) < 0 || dup2(uit, 2) < 0)
        _exit(127);
    setsid();
    execvp(args[0], args.data());
    _exit(127);
}

// Whether pid has ended; reaps it and sets it to 0 if so.
bool geeindigd(pid_t &pid) {
    if (pid == 0)
        return true;
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD))
        pid = 0;
    return pid == 0;
}

// Stops pid with SIGTERM, or with SIGKILL when that takes too long, and reaps it.
void stop(pid_t &pid) {
    if (pid == 0)
        return;
    kill(pid, SIGTERM);
    if (!wachttot([&] { return geeindigd(pid); }, STOPTIJD)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
}

// The pids of this process's children, zombies included, from /proc.
std::vector<pid_t> kinderen() {
    std::vector<pid_t> v;
    DIR *d = opendir("/proc");
    if (d == nullptr)
        return v;
    while (dirent *e = readdir(d)) {
        pid_t pid = std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        std::string stat = lees("/proc/" + std::string(e->d_name) + "/stat");
        size_t haakje = stat.rfind(')');
        char toestand = 0;
        int ouder = 0;
        if (haakje != std::string::npos &&
            std::sscanf(stat.c_str() + haakje + 1, " %c %d", &toestand, &ouder) == 2 &&
            ouder == getpid())
            v.push_back(pid);
    }
    closedir(d);
    return v;
}

// The last lines of every daemon's log, for a message about a cluster that did not come up.
std::string logboeken(const cluster &c) {
    return uitvoervan("cd '" + c.map + "/log' && tail -n 15 * 2>&1");
}

// Where daemon naam is: on the PATH, or else in /usr/sbin or /sbin, where Debian puts the
// daemons and which the PATH of a non-login shell lacks. "" when in none.
std::string daemonpad(const std::string &naam) {
    std::string pad = uitvoervan("command -v '" + naam + "' 2>/dev/null");
    if (!pad.empty() && pad.back() == '\n')
        pad.pop_back();
    for (const char *map : {"/usr/sbin/", "/sbin/"})
        if (pad.empty() && access((map + naam).c_str(), X_OK) == 0)
            pad = map + naam;
    return pad;
}

std::string sinfo() {
    return uitvoervan("sinfo -h -n " + std::string(NODE) + " -o %t 2>/dev/null");
}

} // namespace

bool wachttot(const std::function<bool()> &klaar, int seconden) {
    auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(seconden);
    while (!klaar()) {
        if (std::chrono::steady_clock::now() > einde)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string jobveld(const std::string &job, const std::string &veld) {
    std::string regel = " " + uitvoervan("scontrol -o show job '" + job + "' 2>/dev/null");
    size_t plek = regel.find(" " + veld + "=");
    if (plek == std::string::npos)
        return "";
    plek += veld.size() + 2;
    return regel.substr(plek, regel.find_first_of(" \n", plek) - plek);
}

std::string clusterontbreekt() {
    if (geteuid() != 0) {
        if (inci())
            ADD_FAILURE() << "not root, so the Slurm cluster cannot be started";
        return "needs root to start munged and the Slurm daemons";
    }
    for (const char *p : {"munged", "slurmctld", "slurmd"})
        if (daemonpad(p).empty()) {
            if (inci())
                ADD_FAILURE() << p << " is not installed";
            return std::string(p) + " is not installed (Debian packages slurm-wlm and munge)";
        }
    for (const char *p : {"sbatch", "squeue", "sinfo", "scontrol", "scancel"})
        if (!heeft(p))
            return std::string(p) + " is not installed (Debian package slurm-wlm)";
    return "";
}

std::string startcluster(cluster &c) {
    c.map = tijdelijkemap();
    c.conf = c.map + "/slurm.conf";
    // munged wants every folder above its socket searchable by all, which the temporary folder
    // of a user need not be (TMPDIR under a private home), so the socket has a folder of its
    // own under /tmp (or BRASMOLINT_SOKMAP); and it wants its key, log and seed in folders that
    // only root may write.
    const char *boven = std::getenv("BRASMOLINT_SOKMAP");
    std::string sjabloon =
        std::string(boven != nullptr ? boven : "/tmp") + "/brasmolint-munge.XXXXXX";
    std::vector<char> sokmap(sjabloon.begin(), sjabloon.end());
    sokmap.push_back('\0');
    if (mkdtemp(sokmap.data()) == nullptr)
        return "cannot make a folder for the munge socket in " + sjabloon;
    c.sokmap = sokmap.data();
    chmod(c.sokmap.c_str(), 0755);
    std::string sok = c.sokmap + "/munge.socket";
    for (const char *deel : {"munge", "staat", "spool", "log"})
        mkdir((c.map + "/" + deel).c_str(), 0700);
    if (std::system(("head -c 1024 /dev/urandom > '" + c.map + "/munge/munge.key' && chmod 600 '" +
                     c.map + "/munge/munge.key'")
                        .c_str()) != 0)
        return "cannot make a munge key";

    std::vector<int> poort = vrijepoorten();
    if (poort.empty())
        return "no free loopback ports";
    // slurmctld serves only where the host's short name is its SlurmctldHost.
    char naam[256] = "";
    gethostname(naam, sizeof naam - 1);
    std::string host = naam;
    host = host.substr(0, host.find('.'));
    // As many as this process may run on (as nproc counts), so never more than the machine has.
    cpu_set_t mag;
    c.cpus = sched_getaffinity(0, sizeof mag, &mag) == 0 ? std::min(MAXCPUS, CPU_COUNT(&mag)) : 1;
    std::ofstream(c.map + "/plugstack.conf");
    std::ofstream(c.conf)
        << "ClusterName=brasmolint\n"
        << "SlurmctldHost=" << host << "(127.0.0.1)\n"
        << "SlurmctldPort=" << poort[0] << "\nSlurmdPort=" << poort[1] << "\n"
        << "SlurmUser=root\nSlurmdUser=root\n"
        // A requeued job waits as long as a credential lives, and one second more, before
        // it may start again: slurmd refuses a job it killed until then. 5 s, not 120.
        << "AuthType=auth/munge\nCredType=cred/munge\nAuthInfo=socket=" << sok << ",cred_expire=5\n"
        << "StateSaveLocation=" << c.map << "/staat\nSlurmdSpoolDir=" << c.map << "/spool\n"
        << "SlurmctldPidFile=" << c.map << "/slurmctld.pid\nSlurmdPidFile=" << c.map
        << "/slurmd.pid\n"
        << "SlurmctldLogFile=" << c.map << "/log/slurmctld.log\nSlurmdLogFile=" << c.map
        << "/log/slurmd.log\n"
        << "PlugStackConfig=" << c.map << "/plugstack.conf\n"
        << "MailProg=/bin/true\n"
        // No cgroups, no accounting: what a container without systemd can run.
        << "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
        << "JobAcctGatherType=jobacct_gather/none\nAccountingStorageType=accounting_storage/none\n"
        << "JobCompType=jobcomp/none\nSwitchType=switch/none\nMpiDefault=none\n"
        << "SelectType=select/cons_tres\nSelectTypeParameters=CR_CPU\n"
        // Jobs start as soon as they may, not on the next of the scheduler's rounds.
        << "SchedulerParameters=batch_sched_delay=0,sched_interval=1\n"
        << "ReturnToService=2\nKillWait=5\n"
        // Not Slurm's default of 1001, so that a test can tell the controller's limit is read.
        << "MaxArraySize=" << MAXARRAY << "\n"
        << "NodeName=" << NODE << " NodeAddr=127.0.0.1 CPUs=" << c.cpus
        << " RealMemory=" << GEHEUGEN << " State=UNKNOWN\n"
        << "PartitionName=" << NODE << " Nodes=" << NODE
        << " Default=YES MaxTime=INFINITE State=UP\n";

    prctl(PR_SET_CHILD_SUBREAPER, 1);
    setenv("SLURM_CONF", c.conf.c_str(), 1);
    std::string log = c.map + "/log/";
    c.munged = begin(
        {daemonpad("munged"), "-F", "--socket=" + sok, "--key-file=" + c.map + "/munge/munge.key",
         "--pid-file=" + c.map + "/munge/munged.pid", "--log-file=" + c.map + "/munge/munged.log",
         "--seed-file=" + c.map + "/munge/munged.seed"},
        log + "munged.uit");
    struct stat st {};
    if (c.munged == 0 ||
        !wachttot([&] { return stat(sok.c_str(), &st) == 0 || geeindigd(c.munged); }, STARTTIJD) ||
        c.munged == 0)
        return "munged did not start:\n" + logboeken(c);
    c.slurmctld = begin({daemonpad("slurmctld"), "-D", "-f", c.conf}, log + "slurmctld.uit");
    c.slurmd = begin({daemonpad("slurmd"), "-D", "-N", NODE, "-f", c.conf}, log + "slurmd.uit");
    bool klaar = wachttot(
        [&] {
            return sinfo() == "idle\n" || c.slurmctld == 0 || c.slurmd == 0 ||
                   geeindigd(c.slurmctld) || geeindigd(c.slurmd);
        },
        STARTTIJD);
    if (!klaar || c.slurmctld == 0 || c.slurmd == 0)
        return "the Slurm node did not come up (sinfo: " + sinfo() + "):\n" + logboeken(c);
    return "";
}

void stopcluster(cluster &c) {
    if (c.slurmctld != 0) {
        std::system("squeue -h -o %A 2>/dev/null | xargs -r scancel 2>/dev/null");
        wachttot([] { return uitvoervan("squeue -h 2>&1") == ""; }, STOPTIJD);
    }
    stop(c.slurmd);
    stop(c.slurmctld);
    stop(c.munged);
    if (!c.sokmap.empty())
        std::system(("rm -rf '" + c.sokmap + "'").c_str());
    c.sokmap.clear();
    unsetenv("SLURM_CONF");
    // Whatever the jobs and daemons left has come to this process as subreaper.
    for (std::vector<pid_t> k = kinderen(); !k.empty(); k = kinderen()) {
        for (pid_t p : k)
            kill(p, SIGKILL);
        waitpid(-1, nullptr, 0);
    }
}

afloop dienin(const std::string &map, const std::string &pad, const std::string &argumenten,
              const std::string &script) {
    return voeruit(map, "PATH='" + pad + "' '" + script + "' " + argumenten);
}

std::string metprogrammas() {
    return PROGRAMMAS + ":" + std::getenv("PATH");
}
