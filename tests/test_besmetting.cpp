// test_besmetting.cpp: outbreaks, their draws, the mean outbreak size and the final search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "besmetting.hpp"
#include "graaf.hpp"
#include "hulp.hpp"

namespace {

// Each draw of a pattern: 'b' infects (below 37), 'n' does not.
bool volgens(const std::vector<int> &t, const char *patroon) {
    for (int k = 0; patroon[k] != '\0'; k++)
        if ((t[k] % 100 < 37) != (patroon[k] == 'b'))
            return false;
    return true;
}

unsigned zaadvoor(const char *patroon) {
    return zoekzaad(static_cast<int>(std::strlen(patroon)),
                    [&](const std::vector<int> &t) { return volgens(t, patroon); });
}

std::vector<int32_t> met(int32_t persoon::*vlag) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < PERSONEN; i++)
        if (lijst[i].*vlag == 1)
            v.push_back(i);
    return v;
}

} // namespace

// An outbreak on a small hand-built network, from person 0, with the draws of a pattern.
struct uitbraak {
    const char *naam;
    void (*netwerk)();
    const char *patroon;          // outcome of each draw, in the order they are taken
    std::vector<int32_t> besmet;  // infected afterwards
    std::vector<int32_t> bezocht; // visited afterwards
};

class Uitbraak : public ::testing::TestWithParam<uitbraak> {};

TEST_P(Uitbraak, WalksDepthFirstInSlotOrderWithOneDrawPerVisitedPerson) {
    const uitbraak &g = GetParam();
    unsigned zaad = zaadvoor(g.patroon);
    leegnetwerk();
    g.netwerk();
    zaai(zaad);
    besmet_hulp(&lijst[0]);
    EXPECT_EQ(getrokken(), static_cast<long>(std::strlen(g.patroon)));
    EXPECT_EQ(met(&persoon::besmet), g.besmet);
    EXPECT_EQ(met(&persoon::bezocht), g.bezocht);
    EXPECT_EQ(aantalbesmet(), static_cast<int32_t>(g.besmet.size()));
}

// 0 holds 1 then 2; 1 holds 3; 3 holds 2.
void tak() {
    koppel(0, 1);
    koppel(0, 2);
    koppel(1, 3);
    koppel(3, 2);
}

// 0 holds 1 and 2, both hold 3.
void ruit() {
    koppel(0, 1);
    koppel(0, 2);
    koppel(1, 3);
    koppel(2, 3);
}

// 0 holds 4 in slot 5 only.
void gat() {
    lijst[0].contacten[5] = 4;
    lijst[4].contacten[0] = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Vaste, Uitbraak,
    ::testing::Values(
        uitbraak{"EersteGevalFaalt", tak, "n", {}, {0}},
        uitbraak{"ZonderContacten", [] {}, "b", {0}, {0}},
        // a's whole branch (3, then 2 through 3) comes before slot 1 of the first case
        uitbraak{"TakVoorVolgendSlot", tak, "bbbb", {0, 1, 2, 3}, {0, 1, 2, 3}},
        uitbraak{"TakBereiktTweeNiet", tak, "bbnb", {0, 1, 2}, {0, 1, 2, 3}},
        uitbraak{"AFaaltDanB", tak, "bnbn", {0, 2}, {0, 1, 2, 3}},
        // 3 fails when reached through 1 and is not tried again through 2
        uitbraak{"GefaaldNietOpnieuw", ruit, "bbnb", {0, 1, 2}, {0, 1, 2, 3}},
        uitbraak{"LeegSlotWordtOvergeslagen", gat, "bb", {0, 4}, {0, 4}}),
    [](const ::testing::TestParamInfo<uitbraak> &i) { return std::string(i.param.naam); });

TEST(BesmetHulp, ThresholdLiesBetween36And37) {
    struct {
        int trekking;
        int32_t besmet;
    } gevallen[] = {{0, 1}, {36, 1}, {37, 0}, {99, 0}};
    for (auto g : gevallen) {
        unsigned zaad =
            zoekzaad(1, [&](const std::vector<int> &t) { return t[0] % 100 == g.trekking; });
        leegnetwerk();
        zaai(zaad);
        besmet_hulp(&lijst[9]);
        EXPECT_EQ(lijst[9].besmet, g.besmet) << "draw " << g.trekking;
        EXPECT_EQ(lijst[9].bezocht, 1);
    }
}

TEST(BesmetHulp, EmptyReferenceOrVisitedPersonTakesNoDraw) {
    leegnetwerk();
    koppel(0, 1);
    lijst[0].bezocht = 1;
    lijst[2].bezocht = 1;
    lijst[2].besmet = 1;
    zaai(4);
    besmet_hulp(nullptr);
    besmet_hulp(&lijst[0]);
    besmet_hulp(&lijst[2]);
    EXPECT_EQ(getrokken(), 0);
    EXPECT_EQ(lijst[0].besmet, 0);
    EXPECT_EQ(lijst[1].bezocht, 0);
}

TEST(Gemiddelde, SinglePrecisionQuotientRoundedHalfAway) {
    struct {
        int32_t som, gemiddelde;
    } gevallen[] = {{0, 0},           {2499, 0},        {2500, 1},        {7499, 1},
                    {7500, 2},        {12500, 3},       {16777216, 3355}, {16777499, 3356},
                    {16777501, 3356}, {25000000, 5000}, {24997499, 5000}, {24992499, 4999}};
    for (auto g : gevallen)
        EXPECT_EQ(gemiddelde(g.som, PERSONEN), g.gemiddelde) << "sum " << g.som;
}

TEST(Groeisnelheid, NetworkWithoutContactsTakesOneDrawPerPerson) {
    leegnetwerk();
    std::vector<int> t = trekkingen(12, PERSONEN);
    int32_t som = 0;
    for (int x : t)
        som += x % 100 < 37;
    zaai(12);
    EXPECT_EQ(groeisnelheid(), gemiddelde(som, PERSONEN));
    EXPECT_EQ(getrokken(), PERSONEN);
    EXPECT_EQ(met(&persoon::bezocht), std::vector<int32_t>{4999});
    EXPECT_EQ(aantalbesmet(), t[4999] % 100 < 37 ? 1 : 0);
}

TEST(BesmetReset, ClearsBothFlagsOfEveryone) {
    leegnetwerk();
    for (int32_t i = 0; i < PERSONEN; i += 7)
        lijst[i].besmet = lijst[i].bezocht = 1;
    besmet_reset();
    EXPECT_TRUE(met(&persoon::besmet).empty());
    EXPECT_TRUE(met(&persoon::bezocht).empty());
}

// ---- the final outbreak search ----

TEST(Zoekuitbraak, NoDrawWhenSomeoneIsInfected) {
    leegnetwerk();
    lijst[4999].bezocht = lijst[4999].besmet = 1;
    zaai(3);
    zoekuitbraak();
    EXPECT_EQ(getrokken(), 0);
}

TEST(Zoekuitbraak, EndsWhenEverybodyWasTriedInVain) {
    leegnetwerk();
    for (int32_t i = 0; i < PERSONEN; i++)
        lijst[i].bezocht = 1;
    zaai(3);
    zoekuitbraak();
    EXPECT_EQ(getrokken(), 0);
    EXPECT_EQ(aantalbesmet(), 0);
}

TEST(Zoekuitbraak, DrawsUntilItReachesTheLastUntriedPerson) {
    // Only person 17 is left: visited persons cost one draw each, then 17 takes its chance.
    // Whether it is infected or not, the search is over.
    const unsigned zaad = 21;
    std::vector<int> t = trekkingen(zaad, 200000);
    size_t n = 0;
    while (t[n] % PERSONEN != 17)
        n++;
    leegnetwerk();
    for (int32_t i = 0; i < PERSONEN; i++)
        lijst[i].bezocht = i != 17;
    zaai(zaad);
    zoekuitbraak();
    EXPECT_EQ(getrokken(), static_cast<long>(n) + 2);
    EXPECT_EQ(lijst[17].bezocht, 1);
    EXPECT_EQ(aantalbesmet(), t[n + 1] % 100 < 37 ? 1 : 0);
}

TEST(Zoekuitbraak, SpreadsFromTheFirstDrawnPersonThatIsInfected) {
    // 4999 failed in the sweep; the search's first pass draws 10, who holds 11.
    unsigned zaad = zoekzaad(4, [](const std::vector<int> &t) {
        return t[0] % PERSONEN == 10 && t[1] % 100 < 37 && t[2] % 100 >= 37;
    });
    leegnetwerk();
    koppel(10, 11);
    koppel(10, 4999);
    lijst[4999].bezocht = 1;
    zaai(zaad);
    zoekuitbraak();
    // 10's draw infects it, 11 fails and 4999, visited, is passed over.
    EXPECT_EQ(getrokken(), 3);
    EXPECT_EQ(met(&persoon::besmet), std::vector<int32_t>{10});
    EXPECT_EQ(met(&persoon::bezocht), (std::vector<int32_t>{10, 11, 4999}));
}
