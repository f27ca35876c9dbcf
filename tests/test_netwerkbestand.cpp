// test_netwerkbestand.cpp: networks read from edge lists, GraphML and brasmolint.dot, and what
// each reader refuses.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "hulp.hpp"
#include "netwerkbestand.hpp"

namespace {

using contacten = std::vector<std::array<int32_t, 2>>;

// A reading and what it gave.
struct uitslag {
    int r;               // leesnetwerk's return
    ingelezen n;         // the network
    std::string melding; // the message of a refusal
};

uitslag leesin(const std::string &pad, int64_t maxpersonen = INT32_MAX) {
    uitslag u{};
    char melding[512] = "";
    u.r = leesnetwerk(pad.c_str(), maxpersonen, &u.n, melding, sizeof melding);
    u.melding = melding;
    return u;
}

// Writes inhoud to map/naam; returns its path.
std::string schrijf(const std::string &map, const std::string &naam, const std::string &inhoud) {
    std::string pad = map + "/" + naam;
    std::ofstream(pad, std::ios::binary) << inhoud;
    return pad;
}

// The small network every format below holds: six persons, the last without contacts, and
// these contacts, each with the earlier person first.
const contacten KLEIN = {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 4}, {3, 4}};

// It as brasmolint.dot lays it out, persons 0 and 4 infected: the nodes, then each person's
// contacts in slot order, so each contact twice.
const char KLEINDOT[] = "strict graph {\n"
                        "\n"
                        "0 [label=\"X #0\", style=filled, fillcolor=red]\n"
                        "1 [label=\"~ #1\", style=filled, fillcolor=green]\n"
                        "2 [label=\"~ #2\", style=filled, fillcolor=green]\n"
                        "3 [label=\"~ #3\", style=filled, fillcolor=green]\n"
                        "4 [label=\"X #4\", style=filled, fillcolor=red]\n"
                        "5 [label=\"~ #5\", style=filled, fillcolor=green]\n"
                        "\n"
                        "0 -- 1\n0 -- 2\n"
                        "1 -- 0\n1 -- 2\n1 -- 3\n"
                        "2 -- 0\n2 -- 1\n2 -- 4\n"
                        "3 -- 1\n3 -- 4\n"
                        "4 -- 2\n4 -- 3\n"
                        "\n"
                        "}\n";

// Each format read to the same persons and contacts.
struct formaatgeval {
    const char *naam;
    const char *bestand; // the file's name: some formats are told by it
    const char *inhoud;
    const char *formaat;
    int64_t regels, dubbel, zelf;
    std::vector<uint8_t> besmet; // the red nodes of a DOT file; empty for the other formats
};

class Formaat : public ::testing::TestWithParam<formaatgeval> {};

TEST_P(Formaat, ReadsTheSmallNetwork) {
    const formaatgeval g = GetParam();
    uitslag u = leesin(schrijf(tijdelijkemap(), g.bestand, g.inhoud));
    ASSERT_EQ(u.r, 0) << u.melding;
    EXPECT_EQ(u.melding, "");
    EXPECT_STREQ(u.n.formaat, g.formaat);
    EXPECT_EQ(u.n.personen, 6);
    EXPECT_EQ(u.n.contacten, KLEIN);
    EXPECT_EQ(u.n.regels, g.regels);
    EXPECT_EQ(u.n.dubbel, g.dubbel);
    EXPECT_EQ(u.n.zelf, g.zelf);
    EXPECT_EQ(u.n.besmet, g.besmet);
}

const std::vector<uint8_t> NIEMAND(6, 0);

INSTANTIATE_TEST_SUITE_P(
    Netwerkbestand, Formaat,
    ::testing::Values(
        formaatgeval{"BrasmolintDot", "brasmolint.dot", KLEINDOT, "dot", 23, 6, 0,
                     {1, 0, 0, 0, 1, 0}},
        // Told by its first bytes, whatever its name; edges in chains and to a subgraph, a
        // last line without its end.
        formaatgeval{"DotZonderExtensie", "netwerk",
                     "graph {\n0; 1; 2; 3; 4; 5\n0 -- {1 2}\n1 -- 2; 1 -- 3\n2 -- 4; 3 -- 4 "
                     "[color=blue]\n}",
                     "dot", 6, 0, 0, NIEMAND},
        // Told by its name, as a comment comes first; a digraph read as undirected.
        formaatgeval{"DotNaarExtensie", "netwerk.gv",
                     "/* kop */ digraph {\n0 -> 1\n0 -> 2\n2 -> 0\n1 -> 2\n1 -> 3\n2 -> 4\n3 -> "
                     "4\n4 -> 3\n5 -> 5\n}\n",
                     "dot", 11, 2, 1, NIEMAND}),
    [](const ::testing::TestParamInfo<formaatgeval> &i) { return std::string(i.param.naam); });

// The program's own snapshot: each person holds as many contacts as the file has edge lines
// from it (every contact is listed from both sides), and the red nodes are the infected ones.
TEST(Netwerkbestand, ReadsTheSnapshotBrasmolintWrites) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    afloop a = voeruit(tijdelijkemap(), klok("2026-03-01 12:00:00") + " '" BRASMOLINT_PROGRAMMA "'");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string pad = a.map + "/brasmolint.dot";

    std::vector<int> graad(5000, 0);
    std::vector<uint8_t> rood(5000, 0);
    long kantregels = 0;
    for (const std::string &r : regels(lees(pad))) {
        int i = -1, j = -1;
        char kleur[8] = "";
        if (std::sscanf(r.c_str(), "%d -- %d", &i, &j) == 2) {
            graad.at(i)++;
            kantregels++;
        } else if (std::sscanf(r.c_str(), "%d [label=%*[^,], style=filled, fillcolor=%7[a-z]]", &i,
                               kleur) == 2) {
            rood.at(i) = std::string(kleur) == "red";
        }
    }
    ASSERT_GT(kantregels, 30000);

    uitslag u = leesin(pad);
    ASSERT_EQ(u.r, 0) << u.melding;
    EXPECT_STREQ(u.n.formaat, "dot");
    EXPECT_EQ(u.n.personen, 5000);
    EXPECT_EQ(static_cast<long>(u.n.contacten.size()), kantregels / 2);
    EXPECT_EQ(u.n.dubbel, kantregels / 2);
    EXPECT_EQ(u.n.zelf, 0);
    std::vector<int> gelezen(5000, 0);
    for (const std::array<int32_t, 2> &c : u.n.contacten) {
        gelezen.at(c[0])++;
        gelezen.at(c[1])++;
    }
    EXPECT_EQ(gelezen, graad);
    EXPECT_EQ(u.n.besmet, rood);
    EXPECT_GT(std::count(rood.begin(), rood.end(), 1), 0);
}

// Every refusal, each in a file that is otherwise sound, with status 2 and a message naming
// the file and, where it has one, the line.
struct weigering {
    const char *naam;
    const char *bestand;
    const char *inhoud;     // nullptr: made by opzet instead
    const char *opzet;      // shell command run in the folder first, or nullptr
    int64_t maxpersonen;
    const char *melding; // after "PAD"
};

class Weigering : public ::testing::TestWithParam<weigering> {};

TEST_P(Weigering, IsStatus2WithTheFileAndLineAndWritesNothing) {
    const weigering g = GetParam();
    std::string map = tijdelijkemap();
    std::string pad = map + "/" + g.bestand;
    if (g.inhoud != nullptr)
        schrijf(map, g.bestand, g.inhoud);
    if (g.opzet != nullptr) {
        ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    }
    std::string voor = inhoudvan(map);
    // Standard error goes to a file meanwhile: the libraries' readers must say nothing there.
    std::string foutpad = tijdelijkemap() + "/fout";
    std::fflush(stderr);
    int fout = dup(2);
    int naar = open(foutpad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(naar, 0);
    dup2(naar, 2);
    close(naar);
    uitslag u = leesin(pad, g.maxpersonen);
    std::fflush(stderr);
    dup2(fout, 2);
    close(fout);

    EXPECT_EQ(u.r, 2);
    EXPECT_EQ(u.melding, pad + g.melding);
    EXPECT_EQ(u.n.personen, 0);
    EXPECT_TRUE(u.n.contacten.empty());
    EXPECT_EQ(lees(foutpad), "");
    EXPECT_EQ(inhoudvan(map), voor);
}

INSTANTIATE_TEST_SUITE_P(
    Netwerkbestand, Weigering,
    ::testing::Values(
        weigering{"Ontbreekt", "nergens", nullptr, nullptr, INT32_MAX,
                  ": kan het bestand niet lezen: No such file or directory"},
        weigering{"Leeg", "leeg", "", nullptr, INT32_MAX, ": het bestand is leeg"},
        weigering{"Map", "map", nullptr, "mkdir map", INT32_MAX, ": is een map, geen bestand"},
        weigering{"NamedPipe", "pijp", nullptr, "mkfifo pijp", INT32_MAX,
                  ": is geen gewoon bestand maar een named pipe"},
        weigering{"DotAfgebroken", "netwerk.dot",
                  "strict graph {\n0 [label=\"X #0\", style=filled, fillcolor=red]\n1 [label=\"~ "
                  "#1\", sty",
                  nullptr, INT32_MAX, ":3: geen volledige DOT-graaf (syntax error in line 3)"},
        weigering{"DotZonderSlot", "netwerk.dot", "graph {\n0 -- 1\n1 -- 0\n", nullptr, INT32_MAX,
                  ":4: geen volledige DOT-graaf (syntax error in line 4)"},
        weigering{"DotGeenGetal", "netwerk.dot", "graph {\n0 -- 1\n1 -- anna\n}\n", nullptr,
                  INT32_MAX,
                  ": knoop \"anna\" heeft een naam die geen getal is, waar getallen verwacht worden"},
        weigering{"DotGeenGraaf", "netwerk.dot", "/* alleen commentaar */\n", nullptr, INT32_MAX,
                  ": geen DOT-graaf gevonden"},
        weigering{"DotGeenContacten", "netwerk.dot", "graph {\n0\n1\n2 -- 2\n}\n", nullptr,
                  INT32_MAX, ": het netwerk heeft geen contacten"},
        weigering{"DotTeveelPersonen", "netwerk.dot", KLEINDOT, nullptr, 5,
                  ": meer dan 5 personen"}),
    [](const ::testing::TestParamInfo<weigering> &i) { return std::string(i.param.naam); });

// cgraph's scanner keeps its state and line count from one file to the next: a file left
// inside a comment would turn every later one into comment, and a later file's lines would be
// counted on from the earlier one's.
TEST(Netwerkbestand, AFileThatBreaksOffLeavesTheNextReadAsTheFirst) {
    std::string map = tijdelijkemap();
    std::string goed = schrijf(map, "goed.dot", KLEINDOT);
    for (const char *slecht : {"graph { 0 -- 1 /* en verder", "graph {\n0 -- 1\n\"open",
                               "graph {\n0 -- 1\n1 -- 0\n"}) {
        EXPECT_EQ(leesin(schrijf(map, "slecht.dot", slecht)).r, 2) << slecht;
        uitslag u = leesin(goed);
        ASSERT_EQ(u.r, 0) << slecht << ": " << u.melding;
        EXPECT_EQ(u.n.contacten, KLEIN);
        EXPECT_EQ(leesin(schrijf(map, "kort.dot", "graph {\n0 -- 1\n")).melding,
                  map + "/kort.dot:3: geen volledige DOT-graaf (syntax error in line 3)");
    }
}

} // namespace
