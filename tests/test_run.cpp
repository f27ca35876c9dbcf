// test_run.cpp: whole runs of the real program in temporary folders.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "hulp.hpp"

namespace {

const std::string PROGRAMMA = BRASMOLINT_PROGRAMMA;
const std::string VERWACHT = BRASMOLINT_VERWACHT; // recorded outputs of fixed seeds

const std::string TIJD = "2026-03-01 12:00:00";

// The snapshots' SHA-256 of the runs at TIJD and five seconds later, and the first one's size.
const char MAART2026DOT[] = "eb5d9ad26f8237639766206c12046f054b617569c861a4b32569688cbf4876fb";
const char MAART2026PLUS5DOT[] = "6c32dd9e025dd48bc53bca1d6b74ae8ddee56c0f571ab0e806de106400a09775";
constexpr long MAART2026DOTGROOTTE = 747642;

// Runs brasmolint in map (see voeruit).
afloop draai(const std::string &map, const std::string &voor, const std::string &na = "") {
    return voeruit(map, voor + " '" + PROGRAMMA + "'", na);
}

// The inode of the file pad leads to, or of the open file fd; 0 when there is none.
ino_t inode(const std::string &pad) {
    struct stat st {};
    return stat(pad.c_str(), &st) == 0 ? st.st_ino : 0;
}

ino_t inode(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

bool islink(const std::string &pad) {
    struct stat st {};
    return lstat(pad.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// One run at TIJD, shared by the tests that only read what it printed and wrote.
class Run : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (std::system("command -v faketime >/dev/null") == 0)
            run = new afloop(draai(tijdelijkemap(), klok(TIJD)));
    }
    void SetUp() override {
        if (!heeft("faketime"))
            GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
        ASSERT_TRUE(goedafgelopen(*run)) << run->fout;
    }
    static afloop *run;
};
afloop *Run::run;

} // namespace

TEST_F(Run, PrintsTheTwentySixLines) {
    std::vector<std::string> r = regels(run->uit);
    ASSERT_EQ(r.size(), 26u) << run->uit;
    EXPECT_EQ(run->uit.back(), '\n');
    EXPECT_EQ(r[0], "Brasmolint Monte-Carlo graafmodelletje (netwerk)");
    EXPECT_EQ(r[1], "om het effect van contactbeperking te simuleren");
    EXPECT_EQ(r[2], "op de verspreiding van een virus. Niet realistisch!");
    EXPECT_FALSE(r[3].empty());
    std::vector<std::string> midden(r.begin() + 4, r.begin() + 14);
    EXPECT_EQ(midden,
              (std::vector<std::string>{
                  "", "5000 personen in totaal.",
                  "14 gemiddeld aantal dagelijkse contacten (zonder contactbeperking).",
                  "20 contacten maximaal per persoon.", "De R0 is 2.200000 en b is 0.000261.", "",
                  "Uitrekenen. Geduld...", "", ">\taantal\tcontact\tbesmet", ">\t[n]\t[%]\t[n]"}));
    for (int k = 0; k < 10; k++) {
        int aantal = -1, contact = -1, besmet = -1;
        char rest = 0;
        EXPECT_EQ(
            std::sscanf(r[14 + k].c_str(), ">\t%d\t%d\t%d%c", &aantal, &contact, &besmet, &rest), 3)
            << r[14 + k];
        EXPECT_EQ(aantal, 5000);
        EXPECT_EQ(contact, 10 * (k + 1));
        EXPECT_GE(besmet, 0);
    }
    EXPECT_EQ(r[24], "Uitkomsten opgeslagen in: brasmolint.tsv");
    EXPECT_EQ(r[25], "Graphviz opgeslagen in:   brasmolint.dot");
    EXPECT_EQ(run->fout, "");
}

TEST_F(Run, ResultsFileHoldsTheConsoleRows) {
    std::string tsv = lees(run->map + "/brasmolint.tsv");
    std::vector<std::string> t = regels(tsv);
    std::vector<std::string> c = regels(run->uit);
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(tsv.substr(0, 26), "aantal\tcontact_p\tbesmet_n\n");
    EXPECT_EQ(tsv.back(), '\n');
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(">\t" + t[1 + k], c[14 + k]);
}

TEST_F(Run, SnapshotIsAGraphOfEveryPersonAndContact) {
    std::string dot = lees(run->map + "/brasmolint.dot");
    std::vector<std::string> r = regels(dot);
    ASSERT_GT(r.size(), 5005u);
    EXPECT_EQ(dot.substr(0, 16), "strict graph {\n\n");
    EXPECT_EQ(dot.substr(dot.size() - 3), "\n}\n");
    long kanten = static_cast<long>(r.size()) - 5005;
    EXPECT_EQ(kanten % 2, 0);
    EXPECT_NE(dot.find("fillcolor=red]"), std::string::npos) << "no infected person shown";

    if (!heeft("gc"))
        GTEST_SKIP() << "Graphviz is not installed (apt-get install graphviz)";
    // Graphviz's own reader: one node per person, and a strict graph keeps one edge per contact.
    long knopen = 0, telling = 0;
    std::string gc = uitvoervan("gc -n -e '" + run->map + "/brasmolint.dot' 2>&1");
    ASSERT_EQ(std::sscanf(gc.c_str(), "%ld %ld", &knopen, &telling), 2) << gc;
    EXPECT_EQ(knopen, 5000);
    EXPECT_EQ(telling, kanten / 2);
}

// Runs in the same second as the shared one that must give the same output and files.
struct zelfdeseconde {
    const char *naam;
    const char *opzet; // shell command run in the folder first
    const char *na;    // what follows the program on its line
};

class Zelfde : public ::testing::TestWithParam<zelfdeseconde> {};

TEST_P(Zelfde, SameSecondSameOutputAndFiles) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    const zelfdeseconde g = GetParam();
    afloop a = draai(tijdelijkemap(), klok(TIJD));
    ASSERT_TRUE(goedafgelopen(a)) << "the run to compare with failed: " << a.fout;
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    bool link[2] = {islink(map + "/brasmolint.tsv"), islink(map + "/brasmolint.dot")};
    afloop b = draai(map, klok(TIJD), g.na);
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    EXPECT_EQ(b.uit, a.uit);
    EXPECT_EQ(b.fout, "");
    int k = 0;
    for (const char *bestand : {"/brasmolint.tsv", "/brasmolint.dot"}) {
        EXPECT_TRUE(lees(b.map + bestand) == lees(a.map + bestand)) << bestand << " differs";
        EXPECT_EQ(islink(b.map + bestand), link[k++]) << bestand << ": a link was replaced";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Run, Zelfde,
    ::testing::Values(zelfdeseconde{"Weer", "true", ""},
                      zelfdeseconde{"OudeBestandenGeleegd",
                                    "yes 5000 | head -n 100000 > brasmolint.tsv && "
                                    "yes '1 -- 2' | head -n 300000 > brasmolint.dot",
                                    ""},
                      // Written through the links, which stay links.
                      zelfdeseconde{
                          "BestandenAlsLink",
                          "mkdir elders && echo oud > elders/u && echo oud > elders/g && "
                          "ln -s elders/u brasmolint.tsv && ln -s elders/g brasmolint.dot",
                          ""}),
    [](const ::testing::TestParamInfo<zelfdeseconde> &i) { return std::string(i.param.naam); });

// Outputs recorded for fixed clocks; any change to a draw or a format shows here.
struct opname {
    const char *naam;
    const char *tijd;
    const char *dotsha256; // the snapshot's SHA-256
};

class Opname : public ::testing::TestWithParam<opname> {};

TEST_P(Opname, OutputIsByteForByteAsRecorded) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    const opname g = GetParam();
    afloop a = draai(tijdelijkemap(), klok(g.tijd));
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.uit, lees(VERWACHT + "/" + g.naam + ".uit"));
    EXPECT_EQ(lees(a.map + "/brasmolint.tsv"), lees(VERWACHT + "/" + g.naam + ".tsv"));
    std::string som = uitvoervan("sha256sum '" + a.map + "/brasmolint.dot'");
    EXPECT_EQ(som.substr(0, 64), g.dotsha256);
}

// maart2026 and the two others end in the outbreak search after the sweep; in maart2026plus5
// person 4999's outbreak took hold, so nothing is drawn after the sweep. 2040 lies past 2^31
// seconds, out of reach of a signed 32-bit clock.
INSTANTIATE_TEST_SUITE_P(
    Run, Opname,
    ::testing::Values(opname{"maart2026", "2026-03-01 12:00:00", MAART2026DOT},
                      opname{"maart2026plus5", "2026-03-01 12:00:05", MAART2026PLUS5DOT},
                      opname{"jaar2040", "2040-01-01 00:00:00",
                             "75049e7ac3ecad9b421fa1f64faa320a2f959e8016ab332e70a0a28a8fd1e9b5"},
                      opname{"jaar2001", "2001-09-09 01:46:40",
                             "b028b2844dca8a8d2ba9bef79cab0ba1af9c6d44c97718c1a286e3ed8c209e25"}),
    [](const ::testing::TestParamInfo<opname> &i) { return std::string(i.param.naam); });

// A run that cannot write what it must: a message naming the file, and a failing exit status.
struct storing {
    const char *naam;
    const char *opzet;   // shell command run in the folder first
    const char *voor;    // stands before the program on its line
    const char *na;      // follows the program and its redirections
    const char *melding; // the name the message gives
    bool uitkomsten;     // the results file is complete all the same
};

class Storing : public ::testing::TestWithParam<storing> {};

TEST_P(Storing, ReportsTheFileAndFails) {
    const storing g = GetParam();
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    afloop a = draai(map, g.voor, g.na);
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    std::vector<std::string> f = regels(a.fout);
    ASSERT_EQ(f.size(), 1u) << a.fout;
    EXPECT_EQ(f[0].rfind("brasmolint: kan ", 0), 0u) << f[0];
    EXPECT_NE(f[0].find(g.melding), std::string::npos) << f[0];
    if (g.uitkomsten) // (not read otherwise: it may be a link to /dev/full)
        EXPECT_EQ(regels(lees(a.map + "/brasmolint.tsv")).size(), 11u);
    else
        EXPECT_EQ(a.uit.find(">\t5000\t"), std::string::npos) << "swept without a results file";
}

INSTANTIATE_TEST_SUITE_P(
    Run, Storing,
    ::testing::Values(storing{"UitkomstenIsMap", "mkdir brasmolint.tsv", "", "",
                              "brasmolint.tsv niet aanmaken: Is a directory", false},
                      storing{"UitkomstenVol", "ln -s /dev/full brasmolint.tsv", "", "",
                              "brasmolint.tsv niet schrijven: No space left on device", false},
                      storing{"MapVerdwenen", "mkdir weg", "cd weg && rmdir ../weg &&", "",
                              "brasmolint.tsv niet aanmaken: No such file or directory", false},
                      storing{"SnapshotIsMap", "mkdir brasmolint.dot", "", "",
                              "brasmolint.dot niet aanmaken: Is a directory", true},
                      storing{"SnapshotVol", "ln -s /dev/full brasmolint.dot", "", "",
                              "brasmolint.dot niet schrijven: No space left on device", true},
                      storing{"UitvoerVol", "true", "", ">/dev/full",
                              "standaarduitvoer niet schrijven: No space left on device", true},
                      storing{"UitvoerDicht", "true", "", ">&-",
                              "standaarduitvoer niet schrijven: Bad file descriptor", false}),
    [](const ::testing::TestParamInfo<storing> &i) { return std::string(i.param.naam); });

// ---- results files appear whole or not at all ----

namespace {

const std::string OUDETSV = "aantal\tcontact_p\tbesmet_n\n5000\t10\t1\n"; // an earlier run's
const std::string OUDEDOT = "strict graph {\n\n0 [label=\"~ #0\"]\n\n\n}\n";

// A folder holding the files of an earlier run of another second.
std::string metoudebestanden() {
    std::string map = tijdelijkemap();
    for (auto [naam, inhoud] :
         {std::pair{"/brasmolint.tsv", &OUDETSV}, {"/brasmolint.dot", &OUDEDOT}}) {
        std::FILE *f = std::fopen((map + naam).c_str(), "w");
        std::fputs(inhoud->c_str(), f);
        std::fclose(f);
    }
    return map;
}

std::string sha256(const std::string &pad) {
    return uitvoervan("sha256sum '" + pad + "'").substr(0, 64);
}

// Checks that each file in map is the earlier run's or the complete one of the run at TIJD
// (or at TIJD + 5 s, where ookplus5), and that nothing else is there but temporary files
// beside them. Returns whether both files are still the old ones.
bool oudofheel(const std::string &map, const std::string &wanneer, bool ookplus5 = false) {
    std::string tsv = lees(map + "/brasmolint.tsv");
    bool oudetsv = tsv == OUDETSV;
    EXPECT_TRUE(oudetsv || tsv == lees(VERWACHT + "/maart2026.tsv") ||
                (ookplus5 && tsv == lees(VERWACHT + "/maart2026plus5.tsv")))
        << wanneer << ": brasmolint.tsv is partial:\n"
        << tsv;
    bool oudedot = lees(map + "/brasmolint.dot") == OUDEDOT;
    std::string som = sha256(map + "/brasmolint.dot");
    EXPECT_TRUE(oudedot || som == MAART2026DOT || (ookplus5 && som == MAART2026PLUS5DOT))
        << wanneer << ": brasmolint.dot is partial";
    for (const std::string &naam : regels(inhoudvan(map)))
        EXPECT_TRUE(naam == "brasmolint.tsv" || naam == "brasmolint.dot" ||
                    (naam.size() == 21 && (naam.rfind("brasmolint.tsv.", 0) == 0 ||
                                           naam.rfind("brasmolint.dot.", 0) == 0)))
            << wanneer << ": " << naam << " left behind";
    return oudetsv && oudedot;
}

} // namespace

// What killed clocks leave in /dev/shm, a semaphore and a shared memory object named by their
// pid, stops no run under the tests' clock, whatever pid it gets. In a pid namespace of its own
// the run's pids are small and known beforehand, and a /dev/shm of its own keeps the objects
// planted here from every process outside: one for each pid the run can get.
TEST(Heel, WhatKilledClocksLeftStopsNoRun) {
    if (geteuid() != 0 || !heeft("unshare") || !heeft("faketime"))
        GTEST_SKIP() << "needs root, unshare and faketime: a pid namespace and a /dev/shm of its own";
    // Two commands plant them all, so that the run's pid is still below 64.
    std::string semaforen, geheugens;
    for (int pid = 1; pid <= 64; pid++) {
        semaforen += " /dev/shm/sem.faketime_sem_" + std::to_string(pid);
        geheugens += " /dev/shm/faketime_shm_" + std::to_string(pid);
    }
    std::string planten = "mount -t tmpfs tmpfs /dev/shm && truncate -s 32" + semaforen +
                          " && truncate -s 8" + geheugens;
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "unshare --mount --pid --fork --mount-proc sh -c \"" + planten +
                                " && " + klok(TIJD) + " '" + PROGRAMMA + "'\"");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(lees(map + "/brasmolint.tsv"), lees(VERWACHT + "/maart2026.tsv"));
}

TEST(Heel, RunKilledAtAnyMomentLeavesOldOrCompleteFiles) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    // How long a whole run takes here, to spread the kills over it.
    auto begin = std::chrono::steady_clock::now();
    afloop heel = draai(metoudebestanden(), klok(TIJD));
    double duur = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_TRUE(goedafgelopen(heel)) << heel.fout;
    EXPECT_FALSE(oudofheel(heel.map, "a whole run"));
    EXPECT_EQ(lees(heel.map + "/brasmolint.tsv"), lees(VERWACHT + "/maart2026.tsv"));

    // KILL cannot be caught: a temporary file may stay. TERM and HUP are, and remove it. (INT
    // is ignored by a command the shell starts in the background.)
    struct {
        double deel; // of the run's time
        const char *sein;
    } stops[] = {{0.0, "KILL"},  {0.05, "KILL"}, {0.2, "KILL"}, {0.4, "KILL"},
                 {0.6, "KILL"},  {0.8, "KILL"},  {0.9, "KILL"}, {0.95, "KILL"},
                 {0.98, "KILL"}, {1.0, "KILL"},  {0.5, "TERM"}, {0.5, "HUP"}};
    for (auto g : stops) {
        std::string map = metoudebestanden();
        char wacht[32];
        std::snprintf(wacht, sizeof wacht, "%.3f", g.deel * duur);
        std::string opdracht = "cd '" + map + "' && { " + klok(TIJD) + " '" + PROGRAMMA +
                               "' >/dev/null 2>&1 & p=$!; sleep " + wacht + "; kill -" + g.sein +
                               " $p 2>/dev/null; wait; " + klokrestenweg("$p") + "; }";
        std::system(opdracht.c_str());
        std::string wanneer = std::string(g.sein) + " after " + wacht + " s";
        oudofheel(map, wanneer);
        if (std::string(g.sein) != "KILL") {
            EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n")
                << wanneer << ": a temporary file was left";
        }
    }
}

// A run whose files may grow only so far: it fails, names the file, and keeps the old one.
struct grens {
    const char *naam;
    long bytes;          // the limit on the size of any file the run writes
    const char *melding; // the message
    bool nieuwetsv;      // the results file was put in place before the failure
};

class Grens : public ::testing::TestWithParam<grens> {};

TEST_P(Grens, FileThatCannotGrowIsReportedAndTheOldOneKept) {
    if (!heeft("faketime") || !heeft("prlimit"))
        GTEST_SKIP() << "needs faketime and prlimit";
    const grens g = GetParam();
    std::string map = metoudebestanden();
    // The program ignores SIGXFSZ, so a write past the limit fails with EFBIG instead of
    // killing it.
    afloop a = draai(map, "prlimit --fsize=" + std::to_string(g.bytes) + " env " + klok(TIJD));
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, std::string("brasmolint: kan ") + g.melding + "\n");
    EXPECT_EQ(lees(map + "/brasmolint.dot"), OUDEDOT);
    EXPECT_EQ(lees(map + "/brasmolint.tsv"),
              g.nieuwetsv ? lees(VERWACHT + "/maart2026.tsv") : OUDETSV);
    EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n") << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Heel, Grens,
    ::testing::Values(
        // The header passes the early check; the rows, written at the close, do not.
        grens{"RijenPassenNiet", 100, "brasmolint.tsv niet schrijven: File too large", false},
        grens{"SnapshotEenByteTeKort", MAART2026DOTGROOTTE - 1,
              "brasmolint.dot niet schrijven: File too large", true}),
    [](const ::testing::TestParamInfo<grens> &i) { return std::string(i.param.naam); });

TEST(Heel, ClosedStandardOutputTouchesNoFile) {
    std::string map = metoudebestanden();
    afloop a = draai(map, "", ">&-");
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(lees(map + "/brasmolint.tsv"), OUDETSV);
    EXPECT_EQ(lees(map + "/brasmolint.dot"), OUDEDOT);
    EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n");
}

namespace {

// Checks that the run touched nothing in map: the earlier run's two files, and nothing else.
void onaangeroerd(const std::string &map, const std::string &wat) {
    EXPECT_EQ(lees(map + "/brasmolint.tsv"), OUDETSV) << wat;
    EXPECT_EQ(lees(map + "/brasmolint.dot"), OUDEDOT) << wat;
    EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n") << wat << ": a file was left";
}

// The temporary files under map, one a line ("" when there are none).
std::string tijdelijkeonder(const std::string &map) {
    return uitvoervan("find '" + map + "' -regex '.*/brasmolint\\.\\(tsv\\|dot\\)\\.[^./]*'");
}

} // namespace

// A command line and what it must give.
struct argumenten {
    const char *naam;
    const char *woorden; // the arguments, as the shell reads them
    const char *na;      // follows the program and its redirections
    int status;          // the exit status
    const char *fout;    // standard error, less the usage line that follows a refusal
};

class Argumenten : public ::testing::TestWithParam<argumenten> {};

TEST_P(Argumenten, HelpIsShownAndAnythingElseRefusedWithoutTouchingAFile) {
    const argumenten g = GetParam();
    std::string map = metoudebestanden();
    afloop a = voeruit(map, "'" + PROGRAMMA + "' " + g.woorden, g.na);
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), g.status);
    const std::string gebruik = "gebruik: brasmolint [-h | --version]\n";
    if (g.status == 0) {
        EXPECT_EQ(a.uit.rfind(gebruik + "\n", 0), 0u) << a.uit;
        EXPECT_NE(a.uit.find("-h, --help"), std::string::npos) << a.uit;
        EXPECT_EQ(a.fout, "");
    } else if (g.status == 2) {
        EXPECT_EQ(a.fout, std::string(g.fout) + "\n" + gebruik);
        EXPECT_EQ(a.uit, "");
    } else {
        EXPECT_EQ(a.fout, std::string(g.fout) + "\n");
    }
    onaangeroerd(map, g.woorden);
}

INSTANTIATE_TEST_SUITE_P(
    Run, Argumenten,
    ::testing::Values(
        argumenten{"KorteHulp", "-h", "", 0, ""}, argumenten{"LangeHulp", "--help", "", 0, ""},
        argumenten{"HulpMetEenWoord", "-h x", "", 2, "brasmolint: een argument te veel na -h: 'x'"},
        argumenten{"HulpMetEenOptie", "--help --snel", "", 2,
                   "brasmolint: een argument te veel na --help: '--snel'"},
        argumenten{"VersieMetEenWoord", "--version x", "", 2,
                   "brasmolint: een argument te veel na --version: 'x'"},
        argumenten{"VersieEnHulp", "--version -h", "", 2,
                   "brasmolint: een argument te veel na --version: '-h'"},
        argumenten{"HulpZonderUitvoer", "-h", ">&-", 1,
                   "brasmolint: kan standaarduitvoer niet schrijven: Bad file descriptor"},
        argumenten{"Woord", "x", "", 2, "brasmolint: onverwacht argument: 'x'"},
        argumenten{"WoordVoorHulp", "7 --help", "", 2, "brasmolint: onverwacht argument: '7'"},
        argumenten{"LeegWoord", "''", "", 2, "brasmolint: onverwacht argument: ''"},
        argumenten{"Streep", "-", "", 2, "brasmolint: onverwacht argument: '-'"},
        argumenten{"OnbekendeOptie", "--snel", "", 2, "brasmolint: onbekende optie: '--snel'"},
        argumenten{"HulpAlsEenOptie", "-help", "", 2, "brasmolint: onbekende optie: '-help'"}),
    [](const ::testing::TestParamInfo<argumenten> &i) { return std::string(i.param.naam); });

namespace {

// Starts brasmolint in map as a process of its own, with no shell or faketime in between, so
// that a signal sent to the pid reaches the program. genegeerd, when not 0, is a signal it
// inherits as ignored, as from nohup. Its output goes to the files uit and fout in log.
pid_t start(const std::string &map, const std::string &log, int genegeerd) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int uit = open((log + "/uit").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int fout = open((log + "/fout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(map.c_str()) != 0 || uit == -1 || fout == -1 || dup2(uit, 1) != 1 ||
        dup2(fout, 2) != 2)
        _exit(126);
    sigset_t geen;
    sigemptyset(&geen);
    sigprocmask(SIG_SETMASK, &geen, nullptr);
    for (int sig = 1; sig < NSIG; sig++)
        std::signal(sig, SIG_DFL);
    if (genegeerd != 0)
        std::signal(genegeerd, SIG_IGN);
    rlimit geenkern{0, 0}; // SIGQUIT and SIGXCPU would leave a core dump in the folder
    setrlimit(RLIMIT_CORE, &geenkern);
    execl(PROGRAMMA.c_str(), PROGRAMMA.c_str(), static_cast<char *>(nullptr));
    _exit(127);
}

bool schrijftuitkomsten(const std::string &map) {
    for (const std::string &naam : regels(inhoudvan(map)))
        if (naam.size() == 21 && naam.rfind("brasmolint.tsv.", 0) == 0)
            return true;
    return false;
}

} // namespace

// A signal sent to a run while it computes.
struct sein {
    const char *naam;
    int nummer;
    bool genegeerd; // the run inherits it as ignored
};

class Sein : public ::testing::TestWithParam<sein> {};

TEST_P(Sein, SignalMidRunRemovesTheTemporaryFileAndEndsTheRunByItself) {
    const sein g = GetParam();
    std::string map = metoudebestanden();
    std::string log = tijdelijkemap();
    pid_t pid = start(map, log, g.genegeerd ? g.nummer : 0);
    ASSERT_GT(pid, 0);
    // Stopped while its results are still in their temporary file, the run gets the signal
    // once it goes on: so it comes mid-run whatever the machine's speed.
    int s = 0;
    for (int ms = 0; !schrijftuitkomsten(map) && ms < 60000; ms++)
        usleep(1000);
    kill(pid, SIGSTOP);
    ASSERT_EQ(waitpid(pid, &s, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(s)) << "the run ended before it was stopped: " << lees(log + "/fout");
    bool bezig = schrijftuitkomsten(map);
    kill(pid, g.nummer);
    kill(pid, SIGCONT);
    ASSERT_EQ(waitpid(pid, &s, 0), pid);
    ASSERT_TRUE(bezig) << "stopped outside the sweep";

    // SIGXFSZ is ignored by the program itself, the others only when the caller chose so.
    if (g.genegeerd || g.nummer == SIGXFSZ) {
        EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "the signal stopped the run";
        EXPECT_EQ(regels(lees(map + "/brasmolint.tsv")).size(), 11u);
        std::string dot = lees(map + "/brasmolint.dot");
        EXPECT_TRUE(dot.rfind("strict graph {\n", 0) == 0 && dot.size() > 3 &&
                    dot.substr(dot.size() - 3) == "\n}\n")
            << "brasmolint.dot is not a whole snapshot";
        EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n");
    } else {
        EXPECT_TRUE(WIFSIGNALED(s) && WTERMSIG(s) == g.nummer)
            << "not ended by signal " << g.nummer << ": status " << s;
        onaangeroerd(map, g.naam);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heel, Sein,
    ::testing::Values(sein{"HUP", SIGHUP, false}, sein{"INT", SIGINT, false},
                      sein{"QUIT", SIGQUIT, false}, sein{"TERM", SIGTERM, false},
                      sein{"USR1", SIGUSR1, false}, sein{"USR2", SIGUSR2, false},
                      sein{"ALRM", SIGALRM, false}, sein{"PIPE", SIGPIPE, false},
                      sein{"XCPU", SIGXCPU, false}, sein{"VTALRM", SIGVTALRM, false},
                      sein{"PROF", SIGPROF, false}, sein{"XFSZ", SIGXFSZ, false},
                      sein{"HUPGenegeerd", SIGHUP, true}, sein{"INTGenegeerd", SIGINT, true}),
    [](const ::testing::TestParamInfo<sein> &i) { return std::string(i.param.naam); });

// Concurrent runs in one folder, its files laid out one way or another.
struct samen {
    const char *naam;
    const char *opzet; // shell command run in the folder first
    int ronden;        // rounds; a mix is a matter of chance, so more than one may be needed
    int gelijk;        // runs at once in a round, every other one five seconds later
    bool vervangen;    // the files the names lead to are replaced, not written in place
};

class Samen : public ::testing::TestWithParam<samen> {};

TEST_P(Samen, ConcurrentRunsEachLeaveOneRunsCompleteFiles) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    const samen g = GetParam();
    for (int ronde = 0; ronde < g.ronden; ronde++) {
        std::string map = metoudebestanden();
        ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
        bool link[2] = {islink(map + "/brasmolint.tsv"), islink(map + "/brasmolint.dot")};
        // Held open, the files before the runs keep their inodes from being given out again.
        int voor[2] = {open((map + "/brasmolint.tsv").c_str(), O_RDONLY),
                       open((map + "/brasmolint.dot").c_str(), O_RDONLY)};
        std::string opdracht = "cd '" + map + "' && fout=0 && pids= && for i in";
        for (int k = 0; k < g.gelijk; k++)
            opdracht += " " + std::to_string(k);
        opdracht += "; do if [ $((i % 2)) = 0 ]; then " + klok(TIJD) + " '" + PROGRAMMA +
                    "' >/dev/null & else " + klok("2026-03-01 12:00:05") + " '" + PROGRAMMA +
                    "' >/dev/null & fi; pids=\"$pids $!\"; done; "
                    "for p in $pids; do wait $p || fout=1; done; exit $fout";
        ASSERT_EQ(std::system(opdracht.c_str()), 0) << "round " << ronde;
        std::string wanneer = "round " + std::to_string(ronde);
        std::string tsv = lees(map + "/brasmolint.tsv"), dot = sha256(map + "/brasmolint.dot");
        EXPECT_TRUE(tsv == lees(VERWACHT + "/maart2026.tsv") ||
                    tsv == lees(VERWACHT + "/maart2026plus5.tsv"))
            << wanneer << ": brasmolint.tsv is no run's:\n"
            << tsv;
        EXPECT_TRUE(dot == MAART2026DOT || dot == MAART2026PLUS5DOT)
            << wanneer << ": brasmolint.dot is no run's";
        EXPECT_EQ(islink(map + "/brasmolint.tsv"), link[0]) << wanneer;
        EXPECT_EQ(islink(map + "/brasmolint.dot"), link[1]) << wanneer;
        EXPECT_EQ(inode(map + "/brasmolint.tsv") != inode(voor[0]), g.vervangen) << wanneer;
        EXPECT_EQ(inode(map + "/brasmolint.dot") != inode(voor[1]), g.vervangen) << wanneer;
        close(voor[0]);
        close(voor[1]);
        EXPECT_EQ(tijdelijkeonder(map), "") << wanneer << ": a temporary file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heel, Samen,
    ::testing::Values(samen{"EenMap", "true", 1, 4, true},
                      // Each file is replaced beside the link's target.
                      samen{"DoorLinks",
                            "mkdir elders && mv brasmolint.tsv elders/u && "
                            "mv brasmolint.dot elders/g && ln -s elders/u brasmolint.tsv && "
                            "ln -s g elders/dot && ln -s elders/dot brasmolint.dot",
                            2, 4, true},
                      // Written in place, one run after the other: a run holds the results
                      // file from before its sweep to its end, so the runs take turns.
                      samen{"HardeLinks",
                            "ln brasmolint.tsv ander.tsv && ln brasmolint.dot ander.dot", 1, 2,
                            false}),
    [](const ::testing::TestParamInfo<samen> &i) { return std::string(i.param.naam); });

// A file a run must write in place, as a user other than the files' owner.
struct inplaats {
    const char *naam;
    const char *opzet; // shell command run in the folder first, as root
};

class InPlaats : public ::testing::TestWithParam<inplaats> {};

TEST_P(InPlaats, FileThatCannotBeReplacedIsWrittenInPlace) {
    // Only root can hand the folder to one user and its files to another.
    if (geteuid() != 0 || !heeft("setpriv") || !heeft("faketime"))
        GTEST_SKIP() << "needs root, setpriv and faketime";
    const inplaats g = GetParam();
    std::string map = metoudebestanden();
    ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    // The program runs from a copy that nobody can reach wherever the clone lies.
    afloop a =
        voeruit(map, "setpriv --reuid=nobody --regid=nogroup --clear-groups env " + klok(TIJD) +
                         " '" + bereikbarekopie(PROGRAMMA) + "'");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(lees(map + "/brasmolint.tsv"), lees(VERWACHT + "/maart2026.tsv"));
    EXPECT_EQ(sha256(map + "/brasmolint.dot"), MAART2026DOT);
    EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n");
}

INSTANTIATE_TEST_SUITE_P(
    Heel, InPlaats,
    ::testing::Values(inplaats{"MapNeemtGeenNieuwBestand",
                               "chmod 755 . && chown nobody brasmolint.tsv brasmolint.dot"},
                      // Open to all, but only a file's owner (or the folder's) may replace it.
                      inplaats{"KleverigeMapMetBestandenVanEenAnder",
                               "chmod 1777 . && chmod 666 brasmolint.tsv brasmolint.dot"}),
    [](const ::testing::TestParamInfo<inplaats> &i) { return std::string(i.param.naam); });

namespace {

// Runs a shell command when it goes out of scope, however the test ends; "" is none.
struct opruimen {
    std::string opdracht; // the command
    ~opruimen() {
        if (!opdracht.empty())
            std::system(opdracht.c_str());
    }
};

// Whether the file system under map takes the immutable flag (ext4 does, tmpfs may not).
bool neemtvlaggen(const std::string &map) {
    std::string proef = "'" + map + "/proef'";
    return std::system(("touch " + proef + " && chattr +i " + proef + " 2>/dev/null && chattr -i " +
                        proef + " && rm " + proef)
                           .c_str()) == 0;
}

} // namespace

// A results file that exists but cannot be written.
struct onschrijfbaar {
    const char *naam;
    const char *opzet;   // shell command run in the folder first
    const char *voor;    // stands before the program on its line
    const char *terug;   // undoes opzet, so that the folder can be removed
    const char *melding; // the reason the message gives
};

class Onschrijfbaar : public ::testing::TestWithParam<onschrijfbaar> {};

TEST_P(Onschrijfbaar, FailsBeforeTheSweep) {
    const onschrijfbaar g = GetParam();
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for chattr and mount";
    // A folder on a file system that takes the flags: the system's temporary folder or, when
    // that is a tmpfs without them, one on the disk under the test's working folder.
    std::string map = metoudebestanden();
    opruimen weg{""};
    if (!neemtvlaggen(map)) {
        char sjabloon[] = "brasmolint.XXXXXX";
        char echt[PATH_MAX];
        ASSERT_NE(mkdtemp(sjabloon), nullptr);
        ASSERT_NE(realpath(sjabloon, echt), nullptr);
        weg.opdracht = "rm -rf '" + std::string(echt) + "'";
        ASSERT_EQ(std::system(("cp '" + map + "'/* '" + echt + "'").c_str()), 0);
        map = echt;
        if (!neemtvlaggen(map)) {
            if (inci())
                FAIL() << "no file system here takes the immutable flag";
            GTEST_SKIP() << "no file system here takes the immutable flag (chattr +i)";
        }
    }
    if (std::system(("cd '" + map + "' && " + g.opzet).c_str()) != 0) {
        if (inci())
            FAIL() << g.opzet << " failed";
        GTEST_SKIP() << g.opzet << " is not allowed here";
    }
    opruimen terug{"cd '" + map + "' && " + g.terug};
    afloop a = draai(map, g.voor);
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout,
              std::string("brasmolint: kan brasmolint.tsv niet aanmaken: ") + g.melding + "\n");
    EXPECT_EQ(a.uit.find(">\t5000\t"), std::string::npos) << "swept before it failed";
    onaangeroerd(map, g.naam);
}

INSTANTIATE_TEST_SUITE_P(
    Heel, Onschrijfbaar,
    ::testing::Values(onschrijfbaar{"Onveranderlijk", "chattr +i brasmolint.tsv", "",
                                    "chattr -i brasmolint.tsv", "Operation not permitted"},
                      onschrijfbaar{"AlleenAanvullen", "chattr +a brasmolint.tsv", "",
                                    "chattr -a brasmolint.tsv", "Operation not permitted"},
                      // Mounted read-only over itself, in a mount namespace of the run's own.
                      onschrijfbaar{
                          "AlleenLezenAangekoppeld", "unshare -m true",
                          "unshare -m sh -c 'mount --bind -o ro brasmolint.tsv brasmolint.tsv && "
                          "exec \"$0\"'",
                          "true", "Read-only file system"}),
    [](const ::testing::TestParamInfo<onschrijfbaar> &i) { return std::string(i.param.naam); });

namespace {

const std::string GEHEUGENMELDING =
    "brasmolint: kan het geheugen voor de personen niet reserveren: Cannot allocate memory\n";

} // namespace

// The lowest address-space limit, in KB, at which brasmolint loads but finds no room for its
// persons, looked for once in steps of 64 KB from 3 MB: what the program needs besides its
// persons differs from one system to the next.
long geenruimtevoorpersonen() {
    static long gevonden = 0;
    for (long kb = 3000; gevonden == 0 && kb < 200000; kb += 64)
        if (draai(metoudebestanden(), "ulimit -v " + std::to_string(kb) + " &&").fout ==
            GEHEUGENMELDING)
            gevonden = kb;
    return gevonden;
}

// A run with room to load the program but not for its persons.
struct zestig {
    const char *naam;
    const char *opzet; // shell command run in the folder first
    const char *na;    // follows the program and its redirections
    const char *fout;  // standard error
    const char *tsv;   // the results file afterwards
};

class ZestigMegabyte : public ::testing::TestWithParam<zestig> {};

TEST_P(ZestigMegabyte, GiveTheMemoryMessageAndNothingElseInAnyFile) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer maps its shadow memory past any address-space limit";
#endif
    if (!heeft("prlimit"))
        GTEST_SKIP() << "needs prlimit (util-linux)";
    const zestig g = GetParam();
    std::string map = metoudebestanden();
    ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    long kb = geenruimtevoorpersonen();
    ASSERT_GT(kb, 0) << "no limit gave the memory message";
    afloop a = draai(map, "ulimit -v " + std::to_string(kb) + " &&", g.na);
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, g.fout);
    EXPECT_EQ(a.uit.find(">\t5000\t"), std::string::npos);
    EXPECT_EQ(lees(map + "/brasmolint.tsv"), g.tsv);
    EXPECT_EQ(lees(map + "/brasmolint.dot"), OUDEDOT);
    EXPECT_EQ(tijdelijkeonder(map), "") << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Geheugen, ZestigMegabyte,
    ::testing::Values(zestig{"Melding", "true", "", GEHEUGENMELDING.c_str(), OUDETSV.c_str()},
                      // A results file with a second name is written in place, header first;
                      // with descriptor 2 closed it would get that descriptor, and the message.
                      zestig{"FoutuitvoerDicht", "ln brasmolint.tsv ander", "2>&-", "",
                             "aantal\tcontact_p\tbesmet_n\n"}),
    [](const ::testing::TestParamInfo<zestig> &i) { return std::string(i.param.naam); });

// Address-space limits from one value upwards in steps of 64 KB, each run once.
struct krap {
    const char *naam;
    long vanaf;   // the first limit, in KB
    bool totheel; // go on until a whole run, not just until the persons' memory message
};

class Geheugen : public ::testing::TestWithParam<krap> {};

TEST_P(Geheugen, EveryLimitGivesAMemoryMessageOrAWholeRunAndNoCrash) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer maps its shadow memory past any address-space limit";
#endif
    const krap g = GetParam();
    const std::string geengeheugen = ": Cannot allocate memory\n";
    std::string map = metoudebestanden();
    for (long kb = g.vanaf; kb < 200000; kb += 64) {
        afloop a = draai(map, "ulimit -v " + std::to_string(kb) + " &&");
        std::string grens = std::to_string(kb) + " KB";
        ASSERT_TRUE(WIFEXITED(a.status)) << grens << ": ended by a signal";
        if (WEXITSTATUS(a.status) == 127)
            continue; // too small to load the program at all
        if (goedafgelopen(a)) {
            EXPECT_TRUE(g.totheel) << grens << ": a whole run before any memory message";
            EXPECT_EQ(regels(lees(map + "/brasmolint.tsv")).size(), 11u);
            return;
        }
        // Below what the persons need, other allocations may be the first to fail.
        EXPECT_EQ(WEXITSTATUS(a.status), 1) << grens;
        ASSERT_EQ(regels(a.fout).size(), 1u) << grens << ": " << a.fout;
        ASSERT_EQ(a.fout.rfind("brasmolint: kan ", 0), 0u) << grens << ": " << a.fout;
        ASSERT_EQ(a.fout.substr(a.fout.size() - geengeheugen.size()), geengeheugen) << grens;
        EXPECT_EQ(a.uit.find(">\t5000\t"), std::string::npos) << grens;
        onaangeroerd(map, grens);
        if (!g.totheel && a.fout == GEHEUGENMELDING)
            return;
    }
    FAIL() << "no limit gave what was looked for";
}

// From 3 MB up the program first loads, and soon after the person records, reserved with all
// that the sweeps need, are the first thing missing, until a run fits.
INSTANTIATE_TEST_SUITE_P(Run, Geheugen,
                         ::testing::Values(krap{"DePersonen", 3000, false},
                                           krap{"TotEenHeleRun", 3000, true}),
                         [](const ::testing::TestParamInfo<krap> &i) {
                             return std::string(i.param.naam);
                         });
