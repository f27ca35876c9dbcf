// test_snel.cpp: the fast operations give exactly what their straightforward forms give:
// the same records, flags and result, from the same number of draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "besmetting.hpp"
#include "dot.hpp"
#include "graaf.hpp"
#include "hulp.hpp"
#include "letterlijk.hpp"

namespace {

// Everything the operations may change.
struct toestand {
    std::vector<int32_t> slots;
    std::vector<int32_t> vlaggen;
    std::vector<int32_t> grootten; // the last sweep's outbreak sizes
};

toestand bewaar() {
    toestand t;
    for (int32_t i = 0; i < PERSONEN; i++) {
        t.slots.insert(t.slots.end(), lijst[i].contacten, lijst[i].contacten + MAXCONTACTEN);
        t.vlaggen.push_back(lijst[i].besmet);
        t.vlaggen.push_back(lijst[i].bezocht);
    }
    t.grootten = grootte;
    return t;
}

void herstel(const toestand &t) {
    for (int32_t i = 0; i < PERSONEN; i++) {
        std::copy(t.slots.begin() + i * MAXCONTACTEN, t.slots.begin() + (i + 1) * MAXCONTACTEN,
                  lijst[i].contacten);
        lijst[i].besmet = t.vlaggen[2 * i];
        lijst[i].bezocht = t.vlaggen[2 * i + 1];
    }
}

void vergelijk(const toestand &a, const toestand &b, const std::string &wat) {
    EXPECT_TRUE(a.slots == b.slots) << wat << ": slots differ";
    EXPECT_TRUE(a.vlaggen == b.vlaggen) << wat << ": flags differ";
    EXPECT_TRUE(a.grootten == b.grootten) << wat << ": outbreak sizes differ";
}

// Flags that no outbreak leaves, so that an operation relying on cleared flags shows.
void rommelvlaggen() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        lijst[i].besmet = i % 3 == 0;
        lijst[i].bezocht = i % 2 == 0;
    }
}

} // namespace

class Snel : public ::testing::TestWithParam<unsigned> {};

TEST_P(Snel, SameNetworksOutbreaksAndDrawsAsTheStraightforwardForms) {
    const unsigned zaad = GetParam();
    maakgraaf();
    // A thinned network before, as in the sweep: its cells are what the next build clears.
    initgraaf();
    zaai(zaad);
    verbind();
    reduceer(30);

    for (int32_t procent : {10, 50, 100}) {
        const std::string niveau = "level " + std::to_string(procent);
        const unsigned z = zaad + static_cast<unsigned>(procent);

        initgraaf();
        zaai(z);
        verbind();
        long trekkingen = getrokken();
        toestand gebouwd = bewaar();
        initgraaf();
        zaai(z);
        letterlijk::verbind();
        EXPECT_EQ(getrokken(), trekkingen) << niveau;
        vergelijk(bewaar(), gebouwd, niveau + ", verbind");

        zaai(z + 1);
        reduceer(procent);
        trekkingen = getrokken();
        toestand gedund = bewaar();
        herstel(gebouwd);
        zaai(z + 1);
        letterlijk::reduceer(procent);
        EXPECT_EQ(getrokken(), trekkingen) << niveau;
        vergelijk(bewaar(), gedund, niveau + ", reduceer");

        rommelvlaggen();
        zaai(z + 2);
        int32_t snel = groeisnelheid();
        trekkingen = getrokken();
        toestand gemeten = bewaar();
        rommelvlaggen();
        zaai(z + 2);
        EXPECT_EQ(letterlijk::groeisnelheid(), snel) << niveau;
        EXPECT_EQ(getrokken(), trekkingen) << niveau;
        vergelijk(bewaar(), gemeten, niveau + ", groeisnelheid");
    }

    // The snapshot of the last network and outbreak, written both ways.
    std::string map = tijdelijkemap();
    char terug[4096];
    ASSERT_NE(getcwd(terug, sizeof terug), nullptr);
    ASSERT_EQ(chdir(map.c_str()), 0);
    ASSERT_EQ(dot(), 0);
    std::string snel = lees(DOTBESTAND);
    ASSERT_EQ(letterlijk::dot(), 0);
    EXPECT_TRUE(lees(DOTBESTAND) == snel) << "snapshots differ";
    ASSERT_EQ(chdir(terug), 0);
}

INSTANTIATE_TEST_SUITE_P(Zaden, Snel, ::testing::Values(1u, 42u, 1772366400u, 4294967295u),
                         [](const ::testing::TestParamInfo<unsigned> &i) {
                             return "Zaad" + std::to_string(i.param);
                         });

// ---- the store of draws taken ahead ----

TEST(Voorraad, GivesTheDrawsOfRandInOrderAcrossRefills) {
    const int n = 3 * VOORRAAD + 17;
    std::vector<int> t = trekkingen(7, n);
    for (int k = 0; k < n; k++) {
        if (k % 1009 == 1008) // refills at odd moments, with draws still waiting
            vul(PERSONEN);
        ASSERT_EQ(trek(), t[k]) << "draw " << k;
        ASSERT_EQ(besmettend[trekpos - 1], t[k] % 100 < BESMETGRENS) << "draw " << k;
    }
    EXPECT_EQ(getrokken(), n);
    zaai(7); // seeding forgets what was taken ahead
    EXPECT_EQ(trek(), t[0]);
    EXPECT_EQ(getrokken(), 1);
}

TEST(Voorraad, OutbreaksNearARefillGiveTheSameResultsAndDraws) {
    // With the store holding just fewer, just as many and just more draws than one outbreak
    // can take, the sweep's refills fall elsewhere among its outbreaks.
    bouw(1772366400u);
    toestand gebouwd = bewaar();
    for (int32_t wacht : {PERSONEN - 1, PERSONEN, PERSONEN + 1, VOORRAAD - 1, 0}) {
        zaai(99);
        vul(VOORRAAD);
        while (trekeind - trekpos > wacht)
            trek();
        long voor = getrokken();
        int32_t snel = groeisnelheid();
        long genomen = getrokken() - voor;
        toestand gemeten = bewaar();

        herstel(gebouwd);
        zaai(99);
        for (long k = 0; k < voor; k++)
            trek();
        EXPECT_EQ(letterlijk::groeisnelheid(), snel) << wacht << " waiting";
        EXPECT_EQ(getrokken() - voor, genomen) << wacht << " waiting";
        vergelijk(bewaar(), gemeten, std::to_string(wacht) + " waiting");
        herstel(gebouwd);
    }
}

namespace {

// In a child of its own: on a chain 0 - 1 - ... - 4999, where every draw infects, each outbreak
// takes a draw of every person. The first one starts with one draw fewer in the store than it
// takes, so the store must be topped up before it. Exits 0 when every outbreak reached all.
[[noreturn]] void hetheleketen() {
    leegnetwerk();
    for (int32_t i = 0; i + 1 < PERSONEN; i++)
        koppel(i, i + 1);
    kansgrens = 100;
    zaai(5);
    vul(VOORRAAD);
    while (trekeind - trekpos > PERSONEN - 1)
        trek();
    long voor = getrokken();
    bool goed = groeisnelheid() == PERSONEN &&
                getrokken() - voor == static_cast<long>(PERSONEN) * PERSONEN;
    for (int32_t n : grootte)
        goed = goed && n == PERSONEN;
    std::_Exit(goed ? 0 : 1);
}

} // namespace

TEST(VoorraadDeathTest, OutbreakThatReachesEveryoneNeverReadsPastTheStore) {
    // Reading past the store is a fault AddressSanitizer reports; in the plain build the
    // sizes or the count of draws come out wrong, or the process dies.
    EXPECT_EXIT(hetheleketen(), ::testing::ExitedWithCode(0), "");
}
