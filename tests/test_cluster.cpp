// test_cluster.cpp: brasmolint-slurm on a real Slurm cluster of one node that the tests start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cluster.hpp"
#include "hulp.hpp"
#include "versie.hpp"

namespace {

constexpr int WACHTTIJD = 60; // seconds a small series may take on the test cluster, generously

// What the join writes, each exactly as one series over all the parts' seconds would; the
// last one only for a series of more than one chance.
const char *const SAMENGEVOEGD[] = {"brasmolint-reeks.tsv", "brasmolint-verdeling.tsv",
                                    "brasmolint-reeks-samenvatting.tsv", "brasmolint-kritiek.tsv"};

// The series the cluster runs in parts: 7 seconds, in parts of 3, 2 and 2, at two chances, so
// that the options reach every part and a part has a few runs to be interrupted in.
const std::string SERIE = "1772366400 7 3";
const std::string REEKSOPTIES = "--kans 30,37";

// The job number that the submission printed after "wat: job ", "" when it printed none.
std::string jobnummer(const std::string &uit, const std::string &wat) {
    size_t plek = uit.find(wat + ": job ");
    if (plek == std::string::npos)
        return "";
    plek += wat.size() + 6;
    return uit.substr(plek, uit.find_first_not_of("0123456789", plek) - plek);
}

// Whether Slurm holds job as ended, in whatever way.
bool afgelopen(const std::string &job) {
    std::string toestand = jobveld(job, "JobState");
    for (const char *bezig :
         {"", "PENDING", "RUNNING", "COMPLETING", "CONFIGURING", "REQUEUED", "SUSPENDED"})
        if (toestand == bezig)
            return false;
    return true;
}

// What a test that waited in vain shows: the queue and the submission's logs.
std::string stand(const std::string &uit) {
    return uitvoervan(
        "squeue 2>&1; cd '" + uit +
        "' && tail -n 20 brasmolint-slurm-samenvoegen.log deel*/brasmolint-slurm.log 2>&1");
}

// PATH without the folders of system programs, as a non-login shell has it, while it lives.
struct zondersbin {
    std::string oud = std::getenv("PATH");
    zondersbin() {
        setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    }
    ~zondersbin() {
        setenv("PATH", oud.c_str(), 1);
    }
};

// A cluster of its own for every test, stopped whatever the test did. The daemons are found
// where Debian puts them although the PATH lacks those folders.
class Cluster : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reden = clusterontbreekt();
        if (!reden.empty())
            GTEST_SKIP() << reden;
        ASSERT_EQ(startcluster(c), "");
    }
    void TearDown() override {
        stopcluster(c);
    }

    zondersbin pad;
    cluster c;
};

} // namespace

TEST(Clusterdaemons, AreFoundWhereDebianPutsThemWhenThePathLacksThatFolder) {
    if (geteuid() != 0 || access("/usr/sbin/munged", X_OK) != 0)
        GTEST_SKIP() << "needs root and munged in /usr/sbin, as Debian installs it";
    zondersbin pad;
    EXPECT_EQ(clusterontbreekt(), "");
}

TEST_F(Cluster, ThreePartsGiveTheFilesOfOneSeriesAlsoWhenAPartIsRequeued) {
    std::string map = tijdelijkemap();
    std::string uit = map + "/uit";
    std::string cpus = std::to_string(std::min(2, c.cpus));
    afloop a =
        dienin(map, metprogrammas(),
               "-m uit " + SERIE + " --cpus-per-task=" + cpus + " --time=10 -- " + REEKSOPTIES);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string delen = jobnummer(a.uit, "Delen"), samen = jobnummer(a.uit, "Samenvoegen");
    ASSERT_NE(delen, "") << a.uit;
    ASSERT_NE(samen, "") << a.uit;
    EXPECT_NE(a.uit.find("\nUitkomst in: " + uit + "\n"), std::string::npos) << a.uit;

    // Slurm puts part 1 back in the queue once its progress file holds a whole run (a record
    // ends in a line "klaar j" and its CRC), and the part goes on from there. Should the part be
    // done by then, it is requeued done and must do nothing.
    std::string taak = delen + "_1";
    ASSERT_TRUE(wachttot(
        [&] {
            return lees(uit + "/deel1/brasmolint-reeks.voortgang").find("\nklaar ") !=
                       std::string::npos ||
                   afgelopen(taak);
        },
        WACHTTIJD))
        << stand(uit);
    std::system(("scontrol requeue " + taak + " 2>/dev/null").c_str());

    afloop lokaal = voeruit(tijdelijkemap(), "'" + REEKS + "' " + REEKSOPTIES + " 1772366400 7");
    ASSERT_TRUE(goedafgelopen(lokaal)) << lokaal.fout;
    ASSERT_TRUE(wachttot([&] { return afgelopen(samen); }, WACHTTIJD)) << stand(uit);
    std::string samenlog = lees(uit + "/brasmolint-slurm-samenvoegen.log");
    ASSERT_EQ(jobveld(samen, "JobState"), "COMPLETED") << samenlog << stand(uit);
    for (const char *f : SAMENGEVOEGD) {
        std::string s = lees(uit + "/" + f);
        EXPECT_NE(s, "") << f;
        EXPECT_TRUE(s == lees(lokaal.map + "/" + f)) << f << " differs from the local series";
    }
    EXPECT_NE(samenlog.find("brasmolint-slurm: klaar; de uitkomst staat in " + uit + "\n"),
              std::string::npos)
        << samenlog;
    // The join's record knows where every part came from: all seven seconds, from the parts'
    // records, the requeued one's included.
    std::string record = lees(uit + "/brasmolint-reeks.json");
    EXPECT_NE(record.find("\"aantal\": 7,"), std::string::npos) << record;
    EXPECT_NE(record.find("\"herkomst_onbekend\": [],"), std::string::npos) << record;
    // The sbatch options reach both jobs, and the CPUs Slurm gives a part are its workers.
    EXPECT_EQ(jobveld(delen + "_2", "TimeLimit"), "00:10:00");
    EXPECT_EQ(jobveld(samen, "TimeLimit"), "00:10:00");
    EXPECT_EQ(jobveld(delen + "_2", "NumCPUs"), cpus);
    std::string log2 = lees(uit + "/deel2/brasmolint-slurm.log");
    EXPECT_NE(log2.find("deel 2: seconden 1772366403 tot en met 1772366404 met " + cpus +
                        " werkprocessen, poging 1\n"),
              std::string::npos)
        << log2;

    // The join drew with the build's brasmolint-teken, found on the PATH as brasmolint-reeks is.
    if (heeft("gnuplot")) {
        EXPECT_TRUE(bestaat(uit + "/brasmolint-reeks.png")) << samenlog;
    }

    // The same series again, from a bin folder as installed, none of it on the PATH, where
    // brasmolint-teken fails as it does without gnuplot: every part is done already and does
    // nothing, and the join gives the same files, without pictures.
    std::string bin = tijdelijkemap();
    ASSERT_EQ(std::system(("cd '" + bin + "' && cp '" + SLURM + "' . && ln -s '" + REEKS +
                           "' . && printf '#!/bin/sh\\necho \"teken: gnuplot ontbreekt\" >&2\\n"
                           "exit 1\\n' > brasmolint-teken && chmod +x brasmolint-teken")
                              .c_str()),
              0);
    afloop b = dienin(map, "/usr/sbin:/usr/bin:/sbin:/bin",
                      "-m uit " + SERIE + " --cpus-per-task=" + cpus + " -- " + REEKSOPTIES,
                      bin + "/brasmolint-slurm");
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    EXPECT_EQ(b.uit.rfind("Opnieuw ingediend:", 0), 0u) << b.uit;
    std::string samen2 = jobnummer(b.uit, "Samenvoegen");
    ASSERT_TRUE(wachttot([&] { return afgelopen(samen2); }, WACHTTIJD)) << stand(uit);
    samenlog = lees(uit + "/brasmolint-slurm-samenvoegen.log");
    EXPECT_EQ(jobveld(samen2, "JobState"), "COMPLETED") << samenlog;
    EXPECT_NE(samenlog.find("teken: gnuplot ontbreekt\nbrasmolint-slurm: geen plaatjes (zie "
                            "hierboven); de bestanden zijn wel samengevoegd\n"),
              std::string::npos)
        << samenlog;
    for (int k = 1; k <= 3; k++) {
        std::vector<std::string> r =
            regels(lees(uit + "/deel" + std::to_string(k) + "/brasmolint-slurm.log"));
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back(), "brasmolint-slurm: deel " + std::to_string(k) + " is al klaar");
    }
    for (const char *f : SAMENGEVOEGD)
        EXPECT_TRUE(lees(uit + "/" + f) == lees(lokaal.map + "/" + f)) << f;
}

TEST_F(Cluster, ANetworkOfOnesOwnReachesEveryPartByItsFullPath) {
    // Given by a name relative to where the series is handed in, the file must reach parts that
    // run in folders of their own; the joined files are a local series' on the same network,
    // and the joined record names the network.
    std::string map = tijdelijkemap();
    std::string uit = map + "/uit";
    std::ofstream(map + "/club.txt") << "# a small club\n1 2\n2 3\n3 1\n3 4\n4 5\n5 6\n6 4\n"
                                        "6 7\n7 1\n2 5\n";
    const std::string opties = "--netwerk club.txt --gevallen 5 --kans 30,70 --grens 3";
    // No more processors a part than the node has, as few as the machine may give it.
    const std::string cpus = std::to_string(std::min(2, c.cpus));
    afloop a = dienin(map, metprogrammas(),
                      "-m uit 1772366400 4 2 --cpus-per-task=" + cpus + " --time=10 -- " + opties);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string samen = jobnummer(a.uit, "Samenvoegen");
    ASSERT_NE(samen, "") << a.uit;
    ASSERT_TRUE(wachttot([&] { return afgelopen(samen); }, WACHTTIJD)) << stand(uit);
    std::string samenlog = lees(uit + "/brasmolint-slurm-samenvoegen.log");
    ASSERT_EQ(jobveld(samen, "JobState"), "COMPLETED") << samenlog << stand(uit);
    std::string lokaal = tijdelijkemap();
    ASSERT_EQ(std::system(("cp '" + map + "/club.txt' '" + lokaal + "'").c_str()), 0);
    afloop l = voeruit(lokaal, "'" + REEKS + "' " + opties + " 1772366400 4");
    ASSERT_TRUE(goedafgelopen(l)) << l.fout;
    for (const char *f : SAMENGEVOEGD) {
        std::string s = lees(uit + "/" + f);
        EXPECT_NE(s, "") << f;
        EXPECT_TRUE(s == lees(lokaal + "/" + f)) << f << " differs from the local series";
    }
    std::string record = lees(uit + "/brasmolint-reeks.json");
    EXPECT_NE(record.find("\"bestand\": \"" + map + "/club.txt\""), std::string::npos) << record;
    EXPECT_NE(record.find("\"gevallen\": 5"), std::string::npos) << record;
}

TEST_F(Cluster, AFailedPartCancelsTheJoinAndNothingIsJoined) {
    std::string map = tijdelijkemap();
    std::string uit = map + "/uit";
    // More parts than this cluster's array jobs take, as its controller says: refused before
    // anything is made.
    afloop veel = dienin(map, metprogrammas(),
                         "-m veel 1772366400 200 " + std::to_string(MAXARRAY) + " --hold");
    ASSERT_TRUE(WIFEXITED(veel.status));
    EXPECT_EQ(WEXITSTATUS(veel.status), 2) << veel.fout;
    EXPECT_EQ(regels(veel.fout).at(0),
              "brasmolint-slurm: DELEN (" + std::to_string(MAXARRAY) +
                  ") is meer dan een array-job van Slurm kan houden: hoogstens " +
                  std::to_string(MAXARRAY - 1) + " (MaxArraySize " + std::to_string(MAXARRAY) +
                  " van dit cluster)");
    EXPECT_EQ(inhoudvan(map), "");
    // Held, so that part 2 can be broken before it starts: its series file is a folder, so its
    // series cannot put the file in place.
    afloop a = dienin(map, metprogrammas(), "-m uit 1772366400 3 3 --cpus-per-task=1 --hold");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string delen = jobnummer(a.uit, "Delen"), samen = jobnummer(a.uit, "Samenvoegen");
    ASSERT_NE(samen, "") << a.uit;
    ASSERT_EQ(std::system(("mkdir '" + uit + "/deel2/brasmolint-reeks.tsv'").c_str()), 0);
    ASSERT_EQ(std::system(("scontrol release " + delen + "," + samen).c_str()), 0);

    ASSERT_TRUE(wachttot(
        [&] {
            return afgelopen(samen) && afgelopen(delen + "_1") && afgelopen(delen + "_2") &&
                   afgelopen(delen + "_3");
        },
        WACHTTIJD))
        << stand(uit);
    EXPECT_EQ(jobveld(samen, "JobState"), "CANCELLED");
    EXPECT_EQ(jobveld(samen, "Reason"), "DependencyNeverSatisfied");
    EXPECT_EQ(jobveld(delen + "_2", "JobState"), "FAILED");
    EXPECT_EQ(jobveld(delen + "_1", "JobState"), "COMPLETED");
    EXPECT_EQ(inhoudvan(uit), "brasmolint-slurm-deel.sh\nbrasmolint-slurm-samenvoegen.log\n"
                              "brasmolint-slurm-samenvoegen.sh\nbrasmolint-slurm.reeks\n"
                              "deel1\ndeel2\ndeel3\n")
        << "something was joined";
    std::string melding =
        "brasmolint-slurm: deel 2 (" + uit + "/deel2, job " + delen +
        "_2) is mislukt: brasmolint-reeks gaf status 1; er wordt niet samengevoegd\n";
    std::string samenlog = lees(uit + "/brasmolint-slurm-samenvoegen.log");
    EXPECT_EQ(samenlog, melding);
    std::string log2 = lees(uit + "/deel2/brasmolint-slurm.log");
    EXPECT_NE(log2.find(melding), std::string::npos) << log2;
}

// The cluster a user can try brasmolint-slurm on: the command runs with the node up and
// SLURM_CONF naming it, its status is the program's, and afterwards nothing of it is left, not
// even a job still running when the command ended. Its temporary folder is inside one that
// only its owner may enter, as a TMPDIR in root's home is.
TEST(Proefcluster, RunsTheCommandOnANodeThatTakesJobsAndLeavesNothing) {
    std::string reden = clusterontbreekt();
    if (!reden.empty())
        GTEST_SKIP() << reden;
    std::string prive = tijdelijkemap();
    ASSERT_EQ(std::system(("chmod 700 '" + prive + "' && mkdir '" + prive + "/tmp'").c_str()), 0);
    // The munge socket's folder in one of this test's own, which every user can reach, so that
    // what it leaves there is told from what other clusters on the machine make in /tmp.
    char sokken[] = "/tmp/brasmolint-proef.XXXXXX";
    ASSERT_NE(mkdtemp(sokken), nullptr);
    ASSERT_EQ(chmod(sokken, 0755), 0);
    struct weg {
        const char *pad;
        ~weg() {
            std::system(("rm -rf '" + std::string(pad) + "'").c_str());
        }
    } opruimen{sokken};
    afloop a =
        voeruit(tijdelijkemap(),
                "BRASMOLINT_SOKMAP='" + std::string(sokken) + "' TMPDIR='" + prive + "/tmp' '" +
                    BRASMOLINT_PROEFCLUSTER +
                    "' sh -c 'sinfo -h -o %t; echo \"$SLURM_CONF\"; ls \"$BRASMOLINT_SOKMAP\"; "
                    "sbatch -Q -o /dev/null --wrap \"sleep 300\" && for i in $(seq 600); do "
                    "squeue -h -t R | grep -q . && break; sleep 0.1; done; exit 3'");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 3) << a.fout;
    std::vector<std::string> r = regels(a.uit);
    ASSERT_EQ(r.size(), 4u) << a.uit << a.fout;
    EXPECT_EQ(r[1], "idle");
    EXPECT_EQ(r[3].rfind("brasmolint-munge.", 0), 0u) << "the socket's folder: " << r[3];
    std::string conf = r[2];
    EXPECT_EQ(r[0].rfind("brasmolint-proefcluster: knoop proef met ", 0), 0u) << r[0];
    EXPECT_NE(r[0].find("; SLURM_CONF=" + conf), std::string::npos) << r[0];
    std::string map = conf.substr(0, conf.rfind('/'));
    EXPECT_EQ(map.rfind(prive + "/tmp/", 0), 0u) << map;
    EXPECT_FALSE(bestaat(map)) << map;
    EXPECT_EQ(inhoudvan(sokken), "") << "the munge socket's folder is left";
    // No daemon or job of it is left: none names its folder on its command line.
    for (const std::string &pid : regels(uitvoervan("ls /proc | grep -x '[0-9]*'")))
        EXPECT_EQ(lees("/proc/" + pid + "/cmdline").find(map), std::string::npos) << pid;
}

// The explanation and the version start nothing, and a bad argument is refused before anything
// is started: daemons in front on the PATH that only note that they ran are never run. (Who is
// not root would otherwise be told that the cluster needs root.)
TEST(Proefcluster, HelpAndVersionStartNothing) {
    std::string nep = tijdelijkemap();
    for (const char *daemon : {"munged", "slurmctld", "slurmd"})
        ASSERT_EQ(std::system(("printf '#!/bin/sh\\necho %s >> \"%s/gestart\"\\nexit 1\\n' " +
                               std::string(daemon) + " '" + nep + "' > '" + nep + "/" + daemon +
                               "' && chmod +x '" + nep + "/" + daemon + "'")
                                  .c_str()),
                  0);
    const std::string gebruik =
        "gebruik: brasmolint-proefcluster [-h | --version | [--] OPDRACHT [ARGUMENT...]]\n";
    struct {
        const char *argumenten;
        int status;
        const char *uit;  // the start of standard output
        const char *fout; // standard error, less the usage line after a refusal
    } gevallen[] = {
        {"-h", 0, "", ""},
        {"--help", 0, "", ""},
        {"--version", 0, "brasmolint-proefcluster ", ""},
        {"-h sh", 2, "", "brasmolint-proefcluster: een argument te veel na -h: 'sh'\n"},
        {"--version x", 2, "", "brasmolint-proefcluster: een argument te veel na --version: 'x'\n"},
        {"--snel", 2, "", "brasmolint-proefcluster: onbekende optie: '--snel'\n"},
    };
    for (const auto &g : gevallen) {
        afloop a = voeruit(nep, "PATH='" + nep + "':\"$PATH\" '" + BRASMOLINT_PROEFCLUSTER + "' " +
                                    g.argumenten);
        ASSERT_TRUE(WIFEXITED(a.status)) << g.argumenten;
        EXPECT_EQ(WEXITSTATUS(a.status), g.status) << g.argumenten << ": " << a.fout;
        if (g.status == 0 && std::string(g.argumenten) == "--version") {
            EXPECT_EQ(a.uit, std::string(g.uit) + VERSIE + "\n");
        } else if (g.status == 0) {
            EXPECT_EQ(a.uit.rfind(gebruik + "\n", 0), 0u) << a.uit;
            EXPECT_NE(a.uit.find("  --version   de versie\n"), std::string::npos) << a.uit;
        }
        EXPECT_EQ(a.fout, g.status == 2 ? g.fout + gebruik : g.fout) << g.argumenten;
        EXPECT_FALSE(bestaat(nep + "/gestart")) << g.argumenten << ": " << lees(nep + "/gestart");
    }
    // A version that cannot be written fails, as the other programs' does.
    afloop vol =
        voeruit(nep, "'" + std::string(BRASMOLINT_PROEFCLUSTER) + "' --version", ">/dev/full");
    ASSERT_TRUE(WIFEXITED(vol.status));
    EXPECT_EQ(WEXITSTATUS(vol.status), 1) << vol.fout;
    EXPECT_EQ(vol.fout, "brasmolint-proefcluster: kan standaarduitvoer niet schrijven: No space "
                        "left on device\n");
}
