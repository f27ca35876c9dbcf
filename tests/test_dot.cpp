// test_dot.cpp: the Graphviz snapshot's text, and its failures.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "besmetting.hpp"
#include "dot.hpp"
#include "graaf.hpp"
#include "hulp.hpp"
#include "letterlijk.hpp"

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

namespace {

// What schrijfdotgraaf writes of the graph given.
std::string geschreven(const std::vector<dotattribuut> &graaf, const std::vector<dotknoop> &knopen,
                       const std::vector<std::array<int32_t, 2>> &contacten) {
    char *tekst = nullptr;
    size_t lengte = 0;
    std::FILE *f = open_memstream(&tekst, &lengte);
    EXPECT_TRUE(schrijfdotgraaf(f, graaf, knopen, contacten));
    std::fclose(f);
    std::string s(tekst, lengte);
    std::free(tekst);
    return s;
}

} // namespace

// The graph writer, through which dot() writes, lays a graph out as the snapshot is: given the
// snapshot's nodes and slots, it writes the bytes of the snapshot's straightforward form.
TEST_F(Dot, TheGraphWriterWritesTheSnapshotsBytesFromItsNodesAndSlots) {
    koppel(0, 7);
    koppel(0, 3);
    koppel(7, 3);
    lijst[7].besmet = 1;
    ASSERT_EQ(letterlijk::dot(), 0);
    std::vector<dotknoop> knopen;
    std::vector<std::array<int32_t, 2>> contacten;
    for (int32_t i = 0; i < PERSONEN; i++) {
        const bool x = lijst[i].besmet == 1;
        knopen.push_back({std::to_string(i),
                          {{"label", std::string(x ? "X" : "~") + " #" + std::to_string(i), 0},
                           {"style", "filled", 0},
                           {"fillcolor", x ? "red" : "green", 0}}});
        for (int32_t q : lijst[i].contacten)
            if (q != LEEG)
                contacten.push_back({i, q});
    }
    EXPECT_EQ(geschreven({}, knopen, contacten), lees(DOTBESTAND));
}

// A value goes bare where DOT takes it so, a name that is no keyword or a number, and quoted
// otherwise, its quotes and backslashes escaped; an HTML-like label between < and >.
TEST_F(Dot, TheGraphWriterQuotesWhatDotDoesNotTakeBare) {
    EXPECT_EQ(geschreven({{"label", "<b>1718</b> van", 1},
                          {"a", "edgesfirst", 0},
                          {"b", "0.07", 0},
                          {"c", "+10", 0},
                          {"d", "8,8", 0},
                          {"e", "Node", 0},
                          {"f", "#56B4E9", 0},
                          {"g", "zeg \"hoi\" \\ nu", 0},
                          {"h", "", 0},
                          {"i", "1.", 0}},
                         {{"voet", {{"class", "voet", 0}}}, {"12", {}}}, {{12, 3}}),
              "strict graph {\nlabel=<<b>1718</b> van>;\na=edgesfirst;\nb=0.07;\nc=\"+10\";\n"
              "d=\"8,8\";\ne=\"Node\";\nf=\"#56B4E9\";\ng=\"zeg \\\"hoi\\\" \\\\ nu\";\nh=\"\";\n"
              "i=\"1.\";\n\nvoet [class=voet]\n12\n\n12 -- 3\n\n}\n");
}
