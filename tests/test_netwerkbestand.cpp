// test_netwerkbestand.cpp: networks read from edge lists, GraphML and brasmolint.dot, and what
// each reader refuses.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

// It as an edge list with everything a reader must pass over: comments in the manners of SNAP
// and KONECT, CR LF line ends, tabs, blanks before and after, further columns, an empty line,
// each contact repeated once more in either direction, and a person seen only in a
// self-contact. The names are text: "7" and "07" are two persons.
const char KLEINLIJST[] = "# een kantenlijst zoals SNAP ze schrijft\r\n"
                          "% sym unweighted, zoals bij KONECT\r\n"
                          "anna\t7\t1.5\r\n"
                          "anna 07 x y\r\n"
                          "7\t07\r\n"
                          "  7 bert\r\n"
                          "07 12 2024-01-01\r\n"
                          "\r\n"
                          "bert\t12\r\n"
                          "07 anna\r\n"
                          "12 bert 3\r\n"
                          "anna 7 \r\n"
                          "zoe zoe\r\n";

// It as networkx 3 writes it (write_graphml, the contacts with a weight).
const char KLEINNETWORKX[] =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
    "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
    "  <key id=\"d0\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\" />\n"
    "  <graph edgedefault=\"undirected\">\n"
    "    <node id=\"anna\" />\n"
    "    <node id=\"7\" />\n"
    "    <node id=\"07\" />\n"
    "    <node id=\"bert\" />\n"
    "    <node id=\"12\" />\n"
    "    <node id=\"zoe\" />\n"
    "    <edge source=\"anna\" target=\"7\">\n"
    "      <data key=\"d0\">1.5</data>\n"
    "    </edge>\n"
    "    <edge source=\"anna\" target=\"07\">\n"
    "      <data key=\"d0\">1.0</data>\n"
    "    </edge>\n"
    "    <edge source=\"7\" target=\"07\">\n"
    "      <data key=\"d0\">1.0</data>\n"
    "    </edge>\n"
    "    <edge source=\"7\" target=\"bert\">\n"
    "      <data key=\"d0\">2.0</data>\n"
    "    </edge>\n"
    "    <edge source=\"07\" target=\"12\">\n"
    "      <data key=\"d0\">1.0</data>\n"
    "    </edge>\n"
    "    <edge source=\"bert\" target=\"12\">\n"
    "      <data key=\"d0\">0.5</data>\n"
    "    </edge>\n"
    "  </graph>\n"
    "</graphml>\n";

// It as igraph 0.10 writes it (igraph_write_graph_graphml).
const char KLEINIGRAPH[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
                           "         xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
                           "         xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns\n"
                           "         http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
                           "<!-- Created by igraph -->\n"
                           "  <graph id=\"G\" edgedefault=\"undirected\">\n"
                           "    <node id=\"n0\">\n    </node>\n"
                           "    <node id=\"n1\">\n    </node>\n"
                           "    <node id=\"n2\">\n    </node>\n"
                           "    <node id=\"n3\">\n    </node>\n"
                           "    <node id=\"n4\">\n    </node>\n"
                           "    <node id=\"n5\">\n    </node>\n"
                           "    <edge source=\"n0\" target=\"n1\">\n    </edge>\n"
                           "    <edge source=\"n0\" target=\"n2\">\n    </edge>\n"
                           "    <edge source=\"n1\" target=\"n2\">\n    </edge>\n"
                           "    <edge source=\"n1\" target=\"n3\">\n    </edge>\n"
                           "    <edge source=\"n2\" target=\"n4\">\n    </edge>\n"
                           "    <edge source=\"n3\" target=\"n4\">\n    </edge>\n"
                           "  </graph>\n"
                           "</graphml>\n";

// It as a directed GraphML, two contacts in both directions, told by its name as a comment
// comes first.
const char KLEINGERICHT[] = "<!-- met de hand -->\n"
                            "<graphml><graph edgedefault=\"directed\">\n"
                            "<node id=\"a\"/><node id=\"b\"/><node id=\"c\"/>"
                            "<node id=\"d\"/><node id=\"e\"/><node id=\"f\"/>\n"
                            "<edge source=\"a\" target=\"b\"/><edge source=\"a\" target=\"c\"/>\n"
                            "<edge source=\"b\" target=\"a\"/><edge source=\"b\" target=\"c\"/>\n"
                            "<edge source=\"b\" target=\"d\"/><edge source=\"c\" target=\"e\"/>\n"
                            "<edge source=\"e\" target=\"c\"/><edge source=\"d\" target=\"e\"/>\n"
                            "</graph></graphml>";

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
        formaatgeval{
            "BrasmolintDot", "brasmolint.dot", KLEINDOT, "dot", 23, 6, 0, {1, 0, 0, 0, 1, 0}},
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
                     "dot", 11, 2, 1, NIEMAND},
        formaatgeval{"KantenlijstMetAlles", "netwerk.tsv", KLEINLIJST, "lijst", 13, 3, 1, {}},
        // Numbers, LF line ends, a last line without its end.
        formaatgeval{"KantenlijstKaal",
                     "netwerk",
                     "1 2\n1 3\n2 3\n2 4\n3 5\n4 5\n6 6",
                     "lijst",
                     7,
                     0,
                     1,
                     {}},
        formaatgeval{
            "GraphmlVanNetworkx", "netwerk.graphml", KLEINNETWORKX, "graphml", 30, 0, 0, {}},
        formaatgeval{"GraphmlVanIgraph", "netwerk", KLEINIGRAPH, "graphml", 33, 0, 0, {}},
        formaatgeval{"GraphmlGericht", "netwerk.GraphML", KLEINGERICHT, "graphml", 8, 2, 0, {}}),
    [](const ::testing::TestParamInfo<formaatgeval> &i) { return std::string(i.param.naam); });

// An edge list's names are compared as text, whatever way the reader takes to look them up: a
// whole number written plainly by its value (as far as the file's size makes a table of them
// worth it), any other by its text.
struct namengeval {
    const char *naam;
    const char *inhoud;
    int32_t personen;
    contacten verwacht;
    int64_t dubbel;
};

class Namen : public ::testing::TestWithParam<namengeval> {};

TEST_P(Namen, AreComparedAsText) {
    const namengeval g = GetParam();
    uitslag u = leesin(schrijf(tijdelijkemap(), "netwerk", g.inhoud));
    ASSERT_EQ(u.r, 0) << u.melding;
    EXPECT_EQ(u.n.personen, g.personen);
    EXPECT_EQ(u.n.contacten, g.verwacht);
    EXPECT_EQ(u.n.dubbel, g.dubbel);
}

INSTANTIATE_TEST_SUITE_P(
    Netwerkbestand, Namen,
    ::testing::Values(
        namengeval{"VoorloopnullenZijnAndereNamen",
                   "7 07\n07 007\n0 00\n",
                   5,
                   {{0, 1}, {1, 2}, {3, 4}},
                   0},
        namengeval{"TekenEnLettersMakenTekst",
                   "-1 1\n1 +1\n12ab 12\n12 12ab\n",
                   5,
                   {{0, 1}, {1, 2}, {3, 4}},
                   1},
        // Past the table of numbers (at least 65,536 of them), and past what 64 bits hold.
        namengeval{"GroteGetallen",
                   "70000 1\n1 70000\n123456789012345678901 1\n"
                   "1 123456789012345678901\n",
                   3,
                   {{0, 1}, {2, 1}},
                   2},
        // Eight digits and more, past the word the reader takes the digits from.
        namengeval{"LangeGetallen",
                   "12345678 123456789\n123456789 12345678\n99999999 1\n",
                   4,
                   {{0, 1}, {2, 3}},
                   1},
        // Persons are numbered as first named; a contact is kept as first written.
        namengeval{"AlsEerstGeschreven", "x y\nz y\ny z\ny x\n", 3, {{0, 1}, {2, 1}}, 2}),
    [](const ::testing::TestParamInfo<namengeval> &i) { return std::string(i.param.naam); });

// Repeats among the many contacts of one person (a hub), which the search for repeats sorts
// rather than compares in pairs, and among a few.
TEST(Netwerkbestand, RepeatsOfAHubAreFoundAsOfAFewContacts) {
    std::string inhoud;
    contacten verwacht;
    for (int i = 1; i <= 40; i++) {
        inhoud += "0 " + std::to_string(i) + "\n";
        verwacht.push_back({0, i});
    }
    inhoud += "7 0\n0 30\n40 0\n0 40\n41 42\n42 41\n41 43\n";
    verwacht.push_back({41, 42});
    verwacht.push_back({41, 43});
    uitslag u = leesin(schrijf(tijdelijkemap(), "netwerk", inhoud));
    ASSERT_EQ(u.r, 0) << u.melding;
    EXPECT_EQ(u.n.contacten, verwacht);
    EXPECT_EQ(u.n.dubbel, 5);
    EXPECT_EQ(u.n.personen, 44);
}

// A list large enough for the search for repeats to be shared over threads (a quarter of a
// million contacts each) gives what a straightforward reading with a set gives: repeats
// taken from anywhere before, either way round, and self-contacts, among random contacts.
TEST(Netwerkbestand, ALargeListGivesWhatASetGives) {
    constexpr int REGELS = 1200000, PERSONEN = 150000;
    std::mt19937_64 kans(31);
    std::vector<std::array<uint64_t, 2>> lijst;
    std::string inhoud;
    for (int i = 0; i < REGELS; i++) {
        std::array<uint64_t, 2> k{kans() % PERSONEN, kans() % PERSONEN};
        uint64_t soort = kans() % 100;
        if (soort < 3 && !lijst.empty()) // a repeat of an earlier line, half of them reversed
            k = lijst[kans() % lijst.size()];
        if (soort < 2)
            std::swap(k[0], k[1]);
        if (soort == 99)
            k[1] = k[0];
        lijst.push_back(k);
        inhoud += std::to_string(k[0]) + "\t" + std::to_string(k[1]) + "\n";
    }
    std::unordered_map<uint64_t, int32_t> nummer;
    std::unordered_set<uint64_t> gezien; // lower person << 32 | higher person
    nummer.reserve(PERSONEN);
    gezien.reserve(REGELS);
    contacten verwacht;
    int64_t dubbel = 0, zelf = 0;
    for (const std::array<uint64_t, 2> &k : lijst) {
        int32_t x = nummer.emplace(k[0], static_cast<int32_t>(nummer.size())).first->second;
        int32_t y = nummer.emplace(k[1], static_cast<int32_t>(nummer.size())).first->second;
        if (x == y)
            zelf++;
        else if (!gezien.insert(static_cast<uint64_t>(std::min(x, y)) << 32 | std::max(x, y))
                      .second)
            dubbel++;
        else
            verwacht.push_back({x, y});
    }
    ASSERT_GT(dubbel, REGELS / 50);
    ASSERT_GT(zelf, REGELS / 200);

    uitslag u = leesin(schrijf(tijdelijkemap(), "groot.txt", inhoud));
    ASSERT_EQ(u.r, 0) << u.melding;
    EXPECT_EQ(u.n.personen, static_cast<int32_t>(nummer.size()));
    EXPECT_EQ(u.n.dubbel, dubbel);
    EXPECT_EQ(u.n.zelf, zelf);
    EXPECT_TRUE(u.n.contacten == verwacht);
}

// A line longer than the reader's block of a megabyte, and a name longer than it.
TEST(Netwerkbestand, LinesLongerThanABlockAreRead) {
    std::string lang(3 << 20, 'x');
    uitslag u = leesin(schrijf(tijdelijkemap(), "netwerk",
                               "a b " + lang + "\n" + lang + " b\nb c\n" + lang + " a"));
    ASSERT_EQ(u.r, 0) << u.melding;
    EXPECT_EQ(u.n.personen, 4);
    EXPECT_EQ(u.n.contacten, (contacten{{0, 1}, {2, 1}, {1, 3}, {2, 0}}));
    EXPECT_EQ(u.n.regels, 4);
}

// The reader takes lines in batches of a thousand or so, their names looked up after: a
// refusal still names the first line at fault, whether the other fault lies in the same
// batch or a later one.
TEST(Netwerkbestand, ARefusalNamesTheFirstLineAtFault) {
    struct geval {
        int64_t eennaam; // the line with one name
        int64_t maximum; // persons allowed: line i brings person i, so line maximum is one too many
        int64_t regel;   // the line the message must name
    };
    for (geval g : {geval{1500, 1200, 1200}, geval{1200, 1500, 1200}, geval{1030, 1020, 1020},
                    geval{1020, 1030, 1020}, geval{3000, 2999, 2999}}) {
        std::string inhoud;
        for (int64_t i = 1; i <= 3000; i++)
            inhoud += i == g.eennaam ? std::to_string(i) + "\n" : std::to_string(i) + " 0\n";
        std::string pad = schrijf(tijdelijkemap(), "netwerk", inhoud);
        uitslag u = leesin(pad, g.maximum);
        EXPECT_EQ(u.r, 2);
        std::string kop = pad + ":" + std::to_string(g.regel) + ": ";
        EXPECT_EQ(u.melding.substr(0, kop.size()), kop) << u.melding;
    }
}

// The program's own snapshot: each person holds as many contacts as the file has edge lines
// from it (every contact is listed from both sides), and the red nodes are the infected ones.
TEST(Netwerkbestand, ReadsTheSnapshotBrasmolintWrites) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "faketime is not installed (apt-get install faketime)";
    afloop a =
        voeruit(tijdelijkemap(), klok("2026-03-01 12:00:00") + " '" BRASMOLINT_PROGRAMMA "'");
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
    const char *inhoud; // nullptr: made by opzet instead
    const char *opzet;  // shell command run in the folder first, or nullptr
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
                  nullptr, INT32_MAX, ":3: onvolledige of onjuiste DOT (syntax error in line 3)"},
        weigering{"DotZonderSlot", "netwerk.dot", "graph {\n0 -- 1\n1 -- 0\n", nullptr, INT32_MAX,
                  ":4: onvolledige of onjuiste DOT (syntax error in line 4)"},
        weigering{
            "DotGeenGetal", "netwerk.dot", "graph {\n0 -- 1\n1 -- anna\n}\n", nullptr, INT32_MAX,
            ": knoop \"anna\" heeft een naam die geen getal is, waar getallen verwacht worden"},
        weigering{"DotGeenGraaf", "netwerk.dot", "/* alleen commentaar */\n", nullptr, INT32_MAX,
                  ": geen DOT-graaf gevonden"},
        weigering{"DotGeenContacten", "netwerk.dot", "graph {\n0\n1\n2 -- 2\n}\n", nullptr,
                  INT32_MAX, ": het netwerk heeft geen contacten"},
        weigering{"DotTeveelPersonen", "netwerk.dot", KLEINDOT, nullptr, 5,
                  ": meer dan 5 personen"},
        // Read fails after the open: the test's own memory at address 0, which is not mapped.
        weigering{"Onleesbaar", "geheugen", nullptr, "ln -s /proc/self/mem geheugen", INT32_MAX,
                  ": kan het bestand niet lezen: Input/output error"},
        weigering{"EenNaam", "netwerk", "1 2\n3\n4 5\n", nullptr, INT32_MAX,
                  ":2: een regel met één naam, waar een contact er twee heeft"},
        weigering{"EenNaamMetCrLf", "netwerk", "# kop\r\n1 2\r\n3 \r\n", nullptr, INT32_MAX,
                  ":3: een regel met één naam, waar een contact er twee heeft"},
        weigering{"LijstGeenContacten", "netwerk", "# alleen commentaar\n\n5 5\n", nullptr,
                  INT32_MAX, ": het netwerk heeft geen contacten"},
        weigering{"LijstTeveelPersonen", "netwerk", KLEINLIJST, nullptr, 4,
                  ":7: meer dan 4 personen"},
        weigering{"GraphmlAfgebroken", "netwerk.graphml",
                  "<?xml version='1.0' encoding='utf-8'?>\n<graphml>\n<graph "
                  "edgedefault=\"undirected\">\n<node id=\"a\"/>\n<node id=\"b\"/>\n<edge "
                  "source=\"a\" tar",
                  nullptr, INT32_MAX,
                  ":6: onvolledige of onjuiste GraphML (Couldn't find end of Start Tag edge)"},
        weigering{"GraphmlGeenContacten", "netwerk.graphml",
                  "<graphml><graph edgedefault=\"undirected\"><node id=\"a\"/><node "
                  "id=\"b\"/></graph></graphml>\n",
                  nullptr, INT32_MAX, ": het netwerk heeft geen contacten"},
        weigering{"GraphmlTeveelPersonen", "netwerk.graphml", KLEINNETWORKX, nullptr, 5,
                  ": meer dan 5 personen"}),
    [](const ::testing::TestParamInfo<weigering> &i) { return std::string(i.param.naam); });

// cgraph's scanner keeps its state and line count from one file to the next: a file left
// inside a comment would turn every later one into comment, and a later file's lines would be
// counted on from the earlier one's.
TEST(Netwerkbestand, AFileThatBreaksOffLeavesTheNextReadAsTheFirst) {
    std::string map = tijdelijkemap();
    std::string goed = schrijf(map, "goed.dot", KLEINDOT);
    for (const char *slecht :
         {"graph { 0 -- 1 /* en verder", "graph {\n0 -- 1\n\"open", "graph {\n0 -- 1\n1 -- 0\n"}) {
        EXPECT_EQ(leesin(schrijf(map, "slecht.dot", slecht)).r, 2) << slecht;
        uitslag u = leesin(goed);
        ASSERT_EQ(u.r, 0) << slecht << ": " << u.melding;
        EXPECT_EQ(u.n.contacten, KLEIN);
        EXPECT_EQ(leesin(schrijf(map, "kort.dot", "graph {\n0 -- 1\n")).melding,
                  map + "/kort.dot:3: onvolledige of onjuiste DOT (syntax error in line 3)");
    }
}

} // namespace
