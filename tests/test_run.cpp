// test_run.cpp: whole runs of the real program in temporary folders.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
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
                      zelfdeseconde{"MetArgumenten", "true", "x --help 7"},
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

TEST(Geheugen, ReportsRecordsItCannotAllocate) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer maps its shadow memory past any address-space limit";
#endif
    // Address-space limits rising from too small to load the program at all: somewhere on the
    // way it starts, but finds no room for the person records (some 0.6 MB after the 100 MB
    // matrix). Steps of 64 KB cannot jump over that.
    std::string map = tijdelijkemap();
    for (long kb = 98000; kb < 130000; kb += 64) {
        afloop a = draai(map, "ulimit -v " + std::to_string(kb) + " &&");
        if (a.fout.find("personen") != std::string::npos) {
            ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
            EXPECT_EQ(WEXITSTATUS(a.status), 1);
            EXPECT_EQ(a.fout, "brasmolint: kan het geheugen voor de personen niet reserveren: "
                              "Cannot allocate memory\n");
            EXPECT_EQ(a.uit.find(">\t5000\t"), std::string::npos);
            return;
        }
        ASSERT_FALSE(goedafgelopen(a)) << "ran to the end within " << kb << " KB";
    }
    FAIL() << "no limit made the allocation of the persons fail";
}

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

// How the program is started under a frozen clock without a process of faketime's own in
// between, so that a signal sent to it reaches the program itself.
std::string klokvoorkill() {
    std::string bib = uitvoervan("ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1");
    if (!bib.empty())
        bib.pop_back();
    return "TZ=UTC LD_PRELOAD='" + bib + "' FAKETIME='" + TIJD + "'";
}

} // namespace

TEST(Heel, RunKilledAtAnyMomentLeavesOldOrCompleteFiles) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    // How long a whole run takes here, to spread the kills over it.
    auto begin = std::chrono::steady_clock::now();
    afloop heel = draai(metoudebestanden(), klokvoorkill());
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
        std::string opdracht = "cd '" + map + "' && { " + klokvoorkill() + " '" + PROGRAMMA +
                               "' >/dev/null 2>&1 & sleep " + wacht + "; kill -" + g.sein +
                               " $! 2>/dev/null; wait; }";
        std::system(opdracht.c_str());
        std::string wanneer = std::string(g.sein) + " after " + wacht + " s";
        oudofheel(map, wanneer);
        if (std::string(g.sein) != "KILL") {
            EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n")
                << wanneer << ": a temporary file was left";
        }
    }
}

TEST(Heel, TwoRunsInOneFolderLeaveCompleteFiles) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    std::string map = metoudebestanden();
    std::string een = klok(TIJD) + " '" + PROGRAMMA + "' >/dev/null";
    std::string twee = klok("2026-03-01 12:00:05") + " '" + PROGRAMMA + "' >/dev/null";
    std::string opdracht =
        "cd '" + map + "' && { " + een + " & a=$!; " + twee + " & b=$!; wait $a && wait $b; }";
    ASSERT_EQ(std::system(opdracht.c_str()), 0);
    EXPECT_FALSE(oudofheel(map, "two runs", true));
    EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n");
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
    // SIGXFSZ ignored: a write past the limit then fails with EFBIG instead of killing.
    afloop a = draai(map, "trap '' XFSZ; " + klok(TIJD) +
                              " prlimit --fsize=" + std::to_string(g.bytes) + " ");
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

TEST(Heel, FolderThatTakesNoNewFileIsWrittenInPlace) {
    // Only root can hand the folder to one user and its files to another.
    if (geteuid() != 0 || !heeft("setpriv") || !heeft("faketime"))
        GTEST_SKIP() << "needs root, setpriv and faketime";
    std::string map = metoudebestanden();
    ASSERT_EQ(std::system(("chmod 755 '" + map + "' && chown nobody '" + map +
                           "/brasmolint.tsv' '" + map + "/brasmolint.dot'")
                              .c_str()),
              0);
    afloop a = draai(map, klok(TIJD) + " setpriv --reuid=nobody --regid=nogroup --clear-groups");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(lees(map + "/brasmolint.tsv"), lees(VERWACHT + "/maart2026.tsv"));
    EXPECT_EQ(sha256(map + "/brasmolint.dot"), MAART2026DOT);
}

TEST(Heel, ClosedStandardOutputTouchesNoFile) {
    std::string map = metoudebestanden();
    afloop a = draai(map, "", ">&-");
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(lees(map + "/brasmolint.tsv"), OUDETSV);
    EXPECT_EQ(lees(map + "/brasmolint.dot"), OUDEDOT);
    EXPECT_EQ(inhoudvan(map), "brasmolint.dot\nbrasmolint.tsv\n");
}
