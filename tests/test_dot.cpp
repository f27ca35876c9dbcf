// test_dot.cpp: the Graphviz snapshot's text, and its failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "besmetting.hpp"
#include "dot.hpp"
#include "graaf.hpp"
#include "hulp.hpp"

namespace {

// Runs each test in a fresh folder of its own, since the snapshot lands in the current one.
class Dot : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(getcwd(terug, sizeof terug), nullptr);
        ASSERT_EQ(chdir(tijdelijkemap().c_str()), 0);
        leegnetwerk();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(terug), 0);
    }
    char terug[PATH_MAX];
};

// The node lines of persons 0 .. 4999, with the infected ones given.
std::string knopen(std::initializer_list<int> besmet) {
    std::string s;
    char regel[100];
    for (int i = 0; i < PERSONEN; i++) {
        bool x = false;
        for (int b : besmet)
            x = x || b == i;
        std::snprintf(regel, sizeof regel, "%d [label=\"%c #%d\", style=filled, fillcolor=%s]\n", i,
                      x ? 'X' : '~', i, x ? "red" : "green");
        s += regel;
    }
    return s;
}

} // namespace

TEST_F(Dot, WritesNodesThenEveryContactFromBothSides) {
    // Person 0, infected, holds 7 in slot 0 and 3 in slot 1.
    koppel(0, 7);
    koppel(0, 3);
    lijst[0].besmet = 1;
    lijst[0].bezocht = 1;
    ASSERT_EQ(dot(), 0);
    EXPECT_EQ(lees(DOTBESTAND),
              "strict graph {\n\n" + knopen({0}) + "\n0 -- 7\n0 -- 3\n3 -- 0\n7 -- 0\n\n}\n");
}

TEST_F(Dot, FollowsSlotOrderPastHolesAndShowsOnlyInfection) {
    // 12 holds 40 in slot 0 and 5 in slot 2, with a hole between; 5 was reached but not
    // infected, which the snapshot does not show.
    koppel(12, 40);
    koppel(12, 5);
    lijst[12].contacten[2] = lijst[12].contacten[1];
    lijst[12].contacten[1] = LEEG;
    lijst[12].besmet = lijst[12].bezocht = 1;
    lijst[5].bezocht = 1;
    lijst[40].besmet = 2; // only 1 counts as infected
    ASSERT_EQ(dot(), 0);
    EXPECT_EQ(lees(DOTBESTAND), "strict graph {\n\n" + knopen({12}) +
                                    "\n5 -- 12\n12 -- 40\n12 -- 5\n40 -- 12\n\n}\n");
}

TEST_F(Dot, ReplacesAnExistingFile) {
    std::FILE *f = std::fopen(DOTBESTAND, "w");
    std::fputs(std::string(1 << 20, 'x').c_str(), f);
    std::fclose(f);
    ASSERT_EQ(dot(), 0);
    EXPECT_EQ(lees(DOTBESTAND), "strict graph {\n\n" + knopen({}) + "\n\n}\n");
}

TEST_F(Dot, ReportsFilesItCannotCreateOrWriteAndLeavesNoTemporaryFile) {
    struct {
        const char *opzet; // shell command that spoils the file's name
        rlim_t grens;      // the limit on the size of a file written
        int uitkomst;      // what dot returns
        int reden;         // errno the caller is given
    } gevallen[] = {{"mkdir brasmolint.dot", RLIM_INFINITY, DOT_AANMAKEN, EISDIR},
                    {"ln -s /dev/full brasmolint.dot", RLIM_INFINITY, DOT_SCHRIJVEN, ENOSPC},
                    // The old file is replaced, so the new one goes to a temporary file that
                    // cannot grow past the limit.
                    {"echo oud > brasmolint.dot", 1000, DOT_SCHRIJVEN, EFBIG}};
    rlimit oud{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oud), 0);
    for (auto g : gevallen) {
        std::system("rm -rf brasmolint.dot");
        ASSERT_EQ(std::system(g.opzet), 0);
        rlimit grens{g.grens, oud.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grens), 0);
        errno = 0;
        int d = dot();
        int reden = errno;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &oud), 0);
        EXPECT_EQ(d, g.uitkomst) << g.opzet;
        EXPECT_EQ(reden, g.reden) << g.opzet;
        EXPECT_EQ(inhoudvan("."), "brasmolint.dot\n") << g.opzet << ": a temporary file was left";
    }
    EXPECT_EQ(lees(DOTBESTAND), "oud\n");
}

TEST_F(Dot, GraphvizCountsAsManyRedNodesAsThereAreInfected) {
    if (!heeft("gvpr"))
        GTEST_SKIP() << "Graphviz is not installed (apt-get install graphviz)";
    // The end of a run: the level-100 network, its last outbreak and the final search.
    zaai(1772366400);
    verbind();
    reduceer(100);
    groeisnelheid();
    zoekuitbraak();
    ASSERT_EQ(dot(), 0);
    std::string rood = uitvoervan(
        "gvpr 'BEGIN{int n = 0} N[fillcolor == \"red\"]{n++} END{printf(\"%d\\n\", n)}' " +
        std::string(DOTBESTAND));
    EXPECT_GT(aantalbesmet(), 0);
    EXPECT_EQ(rood, std::to_string(aantalbesmet()) + "\n");
}
