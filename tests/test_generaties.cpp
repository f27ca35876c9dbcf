// test_generaties.cpp: the generations of outbreaks, breadth first over the infected set, on
// hand-built networks and a built one, against the straightforward count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "besmetting.hpp"
#include "graaf.hpp"
#include "hulp.hpp"
#include "letterlijk.hpp"

namespace {

// The sweep's generations, over all outbreaks and those of grens or more, as vectors up to
// the last generation reached.
struct generatietelling {
    std::vector<int64_t> alle;
    std::vector<int64_t> groot;
    int32_t gemiddelde; // what the sweep returned
};

generatietelling snel(int32_t grens) {
    generatietelling t;
    t.gemiddelde = groeisnelheid_generaties(&t.alle, &t.groot, grens);
    return t;
}

generatietelling straightforward(int32_t grens) {
    generatietelling t;
    t.gemiddelde = letterlijk::groeisnelheid_generaties(&t.alle, &t.groot, grens);
    return t;
}

} // namespace

// A hand-built network on which every reached person is infected (chance 100), so that each
// outbreak is its first case's whole component; everyone else is alone, generation 0 only.
struct handnetwerk {
    const char *naam;
    void (*netwerk)();
    std::vector<int64_t> alle;   // worked out by hand, the 5000 first cases together
    std::vector<int64_t> groot;  // the same over the outbreaks of 4 or more
    std::vector<int64_t> vanaf0; // generations of the outbreak from person 0
};

class Generaties : public ::testing::TestWithParam<handnetwerk> {};

TEST_P(Generaties, AreBreadthFirstDistancesNotTheDepthOfTheWalk) {
    const handnetwerk &g = GetParam();
    leegnetwerk();
    g.netwerk();
    kansgrens = 100;
    zaai(1);
    int32_t gewoon = groeisnelheid();
    std::vector<int32_t> grootten = grootte;
    long trekkingen = getrokken();
    zaai(1);
    generatietelling t = snel(4);
    EXPECT_EQ(getrokken(), trekkingen) << "the count takes no draw";
    EXPECT_EQ(grootte, grootten);
    EXPECT_EQ(t.gemiddelde, gewoon);
    EXPECT_EQ(t.alle, g.alle);
    EXPECT_EQ(t.groot, g.groot);
    zaai(1);
    generatietelling l = straightforward(4);
    EXPECT_EQ(t.alle, l.alle);
    EXPECT_EQ(t.groot, l.groot);
    // The flags of the last outbreak, from person 4999, as groeisnelheid leaves them; the
    // outbreak from person 0 counted again on its own flags.
    EXPECT_EQ(lijst[4999].besmet, 1);
    besmet_reset();
    zaai(1);
    besmet_hulp(&lijst[0]);
    EXPECT_EQ(letterlijk::generaties(0), g.vanaf0);
    kansgrens = BESMETGRENS;
}

// 0 holds 1 then 2, and 1 holds 2: a triangle; 2 holds 3, the tail. The walk from 0 meets 2
// below 1 (depth 2) and 3 below 2 (depth 3); breadth first, 2 is generation 1 and 3 is 2.
void driehoekmetstaart() {
    koppel(0, 1);
    koppel(0, 2);
    koppel(1, 2);
    koppel(2, 3);
}

// 0 - 1 - 2 - 3 - 4 - 5 - 0: the walk goes round to depth 5, breadth first goes both ways.
void zeshoek() {
    for (int32_t i = 0; i < 6; i++)
        koppel(i, (i + 1) % 6);
}

// 0 holds 1 to 5.
void ster() {
    for (int32_t i = 1; i <= 5; i++)
        koppel(0, i);
}

// From 0: 1, 2, 1 (DFS depth would give 1, 1, 1, 1); from 1: 1, 2, 1; from 2: 1, 3; from 3:
// 1, 1, 2. From a cycle's person: 1, 2, 2, 1. From the star's centre: 1, 5; from a leaf: 1, 1, 4.
INSTANTIATE_TEST_SUITE_P(
    Handgebouwd, Generaties,
    ::testing::Values(
        handnetwerk{"DriehoekMetStaart", driehoekmetstaart, {5000, 8, 4}, {4, 8, 4}, {1, 2, 1}},
        handnetwerk{"Zeshoek", zeshoek, {5000, 12, 12, 6}, {6, 12, 12, 6}, {1, 2, 2, 1}},
        handnetwerk{"Ster", ster, {5000, 10, 20}, {6, 10, 20}, {1, 5}}),
    [](const ::testing::TestParamInfo<handnetwerk> &i) { return std::string(i.param.naam); });

TEST(Generaties, ABuiltNetworkGivesTheStraightforwardCountAndTheSweepsDraws) {
    for (int32_t procent : {10, 100}) {
        bouw(1772366400u);
        zaai(7);
        reduceer(procent);
        zaai(11);
        int32_t gewoon = groeisnelheid();
        std::vector<int32_t> grootten = grootte;
        std::vector<int32_t> vlaggen;
        for (int32_t i = 0; i < personen; i++)
            vlaggen.insert(vlaggen.end(), {lijst[i].besmet, lijst[i].bezocht});
        long genomen = getrokken();
        zaai(11);
        generatietelling t = snel(100);
        EXPECT_EQ(getrokken(), genomen) << "the count takes no draw";
        EXPECT_EQ(t.gemiddelde, gewoon);
        EXPECT_EQ(grootte, grootten);
        std::vector<int32_t> na;
        for (int32_t i = 0; i < personen; i++)
            na.insert(na.end(), {lijst[i].besmet, lijst[i].bezocht});
        EXPECT_EQ(na, vlaggen) << "the last outbreak's flags, as groeisnelheid leaves them";
        zaai(11);
        generatietelling l = straightforward(100);
        EXPECT_EQ(t.alle, l.alle) << "level " << procent;
        EXPECT_EQ(t.groot, l.groot) << "level " << procent;
        int64_t som = 0;
        for (int32_t n : grootten)
            som += n;
        int64_t generaties = 0;
        for (int64_t n : t.alle)
            generaties += n;
        EXPECT_EQ(generaties, som) << "every infected person in one generation";
        EXPECT_GT(t.alle.size(), 3u);
    }
}

TEST(Generaties, TheSweepLeavesTheFlagsOfALastOutbreakThatTookOffAsThePlainSweepDoes) {
    // A seed under which the outbreak from person 4999 infects many: its persons are counted
    // by generation, and must still be left infected and visited as the plain sweep leaves them.
    bouw(1772366400u);
    zaai(7);
    reduceer(100);
    unsigned zaad = 1;
    for (;; zaad++) {
        zaai(zaad);
        groeisnelheid();
        if (aantalbesmet() > 100)
            break;
        ASSERT_LT(zaad, 200u) << "no seed whose last outbreak takes off";
    }
    std::vector<int32_t> vlaggen;
    for (int32_t i = 0; i < personen; i++)
        vlaggen.insert(vlaggen.end(), {lijst[i].besmet, lijst[i].bezocht});
    zaai(zaad);
    generatietelling t = snel(100);
    std::vector<int32_t> na;
    for (int32_t i = 0; i < personen; i++)
        na.insert(na.end(), {lijst[i].besmet, lijst[i].bezocht});
    EXPECT_EQ(na, vlaggen) << "seed " << zaad;
    EXPECT_GT(aantalbesmet(), 100) << "seed " << zaad;
}
