// test_teken.cpp: the picture script on the real programs' outputs and on broken ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "hulp.hpp"

namespace {

const std::string PROGRAMMA = BRASMOLINT_PROGRAMMA;
const std::string REEKS = BRASMOLINT_REEKS;
const std::string VERWACHT = BRASMOLINT_VERWACHT; // recorded outputs of fixed seeds
const std::string TEKEN = BRASMOLINT_TEKEN;

const std::string TIJD = "2026-03-01 12:00:00";

// Runs brasmolint in map (see voeruit).
afloop draai(const std::string &map, const std::string &voor) {
    return voeruit(map, voor + " '" + PROGRAMMA + "'");
}

} // namespace

// ---- a run ----

namespace {

// Width and height of a PNG file, or 0 and 0 when it is not one.
std::pair<unsigned, unsigned> pngmaat(const std::string &pad) {
    std::string s = lees(pad);
    if (s.size() < 24 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto getal = [&](size_t k) {
        unsigned n = 0;
        for (size_t i = k; i < k + 4; i++)
            n = n << 8 | static_cast<unsigned char>(s[i]);
        return n;
    };
    return {getal(16), getal(20)};
}

bool bestaat(const std::string &pad) {
    return access(pad.c_str(), F_OK) == 0;
}

bool tekenhulpmiddelen() {
    return heeft("gnuplot") && heeft("sfdp");
}

} // namespace

TEST(Teken, DrawsTheCurveAndTheNetworkOfARealRun) {
    if (!heeft("faketime") || !tekenhulpmiddelen())
        GTEST_SKIP() << "needs faketime, gnuplot-nox and graphviz";
    afloop run = draai(tijdelijkemap(), klok(TIJD));
    ASSERT_TRUE(goedafgelopen(run)) << run.fout;
    std::string uit = uitvoervan("cd '" + run.map + "' && '" + TEKEN + "' 2>&1; echo status $?");
    EXPECT_NE(uit.find("Verloop getekend in: brasmolint-verloop.png"), std::string::npos) << uit;
    EXPECT_NE(uit.find("Netwerk getekend in: brasmolint-netwerk.png"), std::string::npos) << uit;
    EXPECT_NE(uit.find("status 0"), std::string::npos) << uit;
    for (const char *png : {"/brasmolint-verloop.png", "/brasmolint-netwerk.png"}) {
        auto [breed, hoog] = pngmaat(run.map + png);
        EXPECT_GE(breed, 400u) << png;
        EXPECT_GE(hoog, 300u) << png;
        EXPECT_LE(breed, 4000u) << png;
        size_t grootte = lees(run.map + png).size();
        EXPECT_GT(grootte, 10000u) << png << " looks empty";
        EXPECT_LT(grootte, 2000000u) << png;
    }
}

// A folder the script cannot draw from, and what it must say.
struct tekenfout {
    const char *naam;
    const char *opzet;   // shell command that prepares the folder
    const char *voor;    // stands before the script on its line
    const char *melding; // part of the message
    bool verloop;        // the curve was drawn before the failure
};

class Tekenfout : public ::testing::TestWithParam<tekenfout> {};

TEST_P(Tekenfout, FailsWithAMessageAndNoPicture) {
    if (!tekenhulpmiddelen())
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    const tekenfout g = GetParam();
    std::string map = tijdelijkemap();
    std::string voorbereiding =
        "cd '" + map + "' && cp '" + VERWACHT + "/maart2026.tsv' brasmolint.tsv && " + g.opzet;
    ASSERT_EQ(std::system(voorbereiding.c_str()), 0);
    std::string uit =
        uitvoervan("cd '" + map + "' && " + g.voor + " '" + TEKEN + "' 2>&1 >/dev/null; echo $?");
    // The tool's own complaint may come first; the script's message is the last line.
    std::vector<std::string> r = regels(uit);
    ASSERT_GE(r.size(), 2u) << uit;
    const std::string &melding = r[r.size() - 2];
    EXPECT_EQ(melding.rfind("teken: ", 0), 0u) << uit;
    EXPECT_NE(melding.find(g.melding), std::string::npos) << uit;
    EXPECT_EQ(r.back(), "1");
    EXPECT_EQ(bestaat(map + "/brasmolint-verloop.png"), g.verloop);
    EXPECT_FALSE(bestaat(map + "/brasmolint-netwerk.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Tekenfout,
    ::testing::Values(
        tekenfout{"GeenUitkomsten", "rm brasmolint.tsv", "", "brasmolint.tsv ontbreekt", false},
        tekenfout{"GeenGraaf", "true", "", "brasmolint.dot ontbreekt", false},
        tekenfout{"KapotteUitkomsten",
                  "head -n 5 brasmolint.tsv > t && mv t brasmolint.tsv && "
                  "printf 'strict graph {\\n}\\n' > brasmolint.dot",
                  "", "geen uitkomstentabel", false},
        tekenfout{"VreemdeGraaf", "echo 'digraph { a -> b }' > brasmolint.dot", "",
                  "geen Graphviz-bestand", false},
        tekenfout{"KapotteGraaf", "printf 'strict graph {\\n1 -- -- ;\\n}\\n' > brasmolint.dot", "",
                  "sfdp kon brasmolint-netwerk.png niet tekenen", true},
        // Everything the script needs but gnuplot.
        tekenfout{"GeenGnuplot",
                  "mkdir bin && for p in bash awk head tail sfdp; do "
                  "ln -s \"$(command -v $p)\" bin/$p; done && "
                  "printf 'strict graph {\\n}\\n' > brasmolint.dot",
                  "PATH=\"$(pwd)/bin\"", "gnuplot ontbreekt", false},
        // A gnuplot that gives up halfway through its picture.
        tekenfout{"GnuplotFaalt",
                  "mkdir bin && printf '#!/bin/sh\\nprintf x > brasmolint-verloop.png\\nexit 1\\n' "
                  "> bin/gnuplot && chmod +x bin/gnuplot && "
                  "printf 'strict graph {\\n}\\n' > brasmolint.dot",
                  "PATH=\"$(pwd)/bin:$PATH\"", "gnuplot kon brasmolint-verloop.png niet tekenen",
                  false}),
    [](const ::testing::TestParamInfo<tekenfout> &i) { return std::string(i.param.naam); });

// ---- the series ----

TEST(Teken, DrawsTheSeriesFromASeriesFileAlone) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    afloop a = voeruit(tijdelijkemap(), "'" + REEKS + "' 1772366400 3");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string uit = uitvoervan("cd '" + a.map + "' && '" + TEKEN + "' 2>&1; echo status $?");
    EXPECT_NE(uit.find("Reeks getekend in: brasmolint-reeks.png"), std::string::npos) << uit;
    EXPECT_EQ(uit.find("verloop"), std::string::npos) << "drew a run it does not have";
    EXPECT_NE(uit.find("status 0"), std::string::npos) << uit;
    std::string png = lees(a.map + "/brasmolint-reeks.png");
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_GT(png.size(), 10000u) << "looks empty";
}

TEST(Teken, BrokenSeriesFileFailsWithoutAPicture) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    for (const char *inhoud : {"seconde\\tcontact_p\\n1\\t2\\n", "", "onzin\\n"}) {
        std::string map = tijdelijkemap();
        std::string uit =
            uitvoervan("cd '" + map + "' && printf '" + inhoud + "' > brasmolint-reeks.tsv && '" +
                       TEKEN + "' 2>&1 >/dev/null; echo $?");
        std::vector<std::string> r = regels(uit);
        ASSERT_GE(r.size(), 2u) << uit;
        EXPECT_EQ(r[r.size() - 2],
                  "teken: brasmolint-reeks.tsv is geen reeksbestand van brasmolint-reeks")
            << inhoud;
        EXPECT_EQ(r.back(), "1");
        EXPECT_EQ(inhoudvan(map), "brasmolint-reeks.tsv\n") << inhoud;
    }
}
