// test_meting.cpp: what a series measures of a sweep, at the model's chance and at others.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "besmetting.hpp"
#include "graaf.hpp"
#include "hulp.hpp"
#include "letterlijk.hpp"
#include "meting.hpp"

namespace {

// Every test here leaves the model's own chance behind.
class Meting : public ::testing::Test {
  protected:
    void TearDown() override {
        kansgrens = BESMETGRENS;
    }
};

// Contacts of the network by a look at every slot.
int32_t tel() {
    int32_t slots = 0;
    for (int32_t i = 0; i < PERSONEN; i++)
        slots += contactenvan(i);
    return slots / 2;
}

} // namespace

TEST_F(Meting, TelgrootCountsOutbreaksOfAtLeastAHundred) {
    grootte.assign(PERSONEN, 0);
    grootte[0] = 1;
    grootte[1] = 99;
    grootte[2] = 100;
    grootte[3] = 101;
    grootte[4999] = 5000;
    int64_t groot = -1, som = -1;
    telgroot(&groot, &som);
    EXPECT_EQ(groot, 3);
    EXPECT_EQ(som, 100 + 101 + 5000);
}

TEST_F(Meting, AReachedPersonIsInfectedWhenItsDrawIsBelowTheChance) {
    // Without contacts an outbreak is its first case, infected or not: 1 or 0, by its draw.
    for (int32_t kans : {0, 1, 36, 37, 99, 100}) {
        leegnetwerk();
        kansgrens = kans;
        std::vector<int> t = trekkingen(5, PERSONEN);
        groeisnelheid();
        for (int32_t i = 0; i < PERSONEN; i++)
            ASSERT_EQ(grootte[i], t[i] % 100 < kans ? 1 : 0) << "person " << i << ", chance " << kans;
        // The model's own form of an outbreak draws the same way.
        zaai(5);
        for (int32_t i = 0; i < 50; i++) {
            besmet_reset();
            besmet_hulp(&lijst[i]);
            ASSERT_EQ(aantalbesmet(), t[i] % 100 < kans ? 1 : 0) << "person " << i;
        }
    }
    // 0 holds 1 and 2: an infected 0 passes it on to both, each then by its own draw.
    leegnetwerk();
    kansgrens = BESMETGRENS;
    koppel(0, 1);
    koppel(0, 2);
    std::vector<int> t = trekkingen(6, 3);
    groeisnelheid();
    int32_t verwacht = t[0] % 100 < 37 ? 1 + (t[1] % 100 < 37) + (t[2] % 100 < 37) : 0;
    EXPECT_EQ(grootte[0], verwacht);
}

TEST_F(Meting, TheModelsGridTakesTheDrawsOfTheSweepAndNoOther) {
    // The sweep as brasmolint runs it, then the same second measured.
    const int64_t seconde = 1772366400;
    maakgraaf();
    zaai(static_cast<unsigned>(seconde));
    rooster r = eigenrooster();
    int32_t besmet[10];
    for (int32_t k = 0; k < 10; k++) {
        initgraaf();
        verbind();
        reduceer(10 * (k + 1));
        besmet[k] = groeisnelheid();
    }
    long getrokkensweep = getrokken();
    std::vector<niveauuitslag> u(MAXNIVEAUS);
    meetrun(seconde, r.kansen[0], r.niveaus, r.aantalniveaus, u.data());
    EXPECT_EQ(getrokken(), getrokkensweep);
    for (int32_t k = 0; k < 10; k++) {
        EXPECT_EQ(u[k].m.besmet, besmet[k]) << "level " << 10 * (k + 1);
        EXPECT_LE(u[k].m.over, u[k].m.gebouwd);
    }
    EXPECT_EQ(u[9].m.over, u[9].m.gebouwd) << "level 100 removes nothing";
    // The run of 2026-03-01 12:00:00 UTC: 19255 contacts, of which level 10 keeps 8378.
    EXPECT_EQ(u[0].m.gebouwd, 19255);
    EXPECT_EQ(u[0].m.over, 8378);
}

TEST_F(Meting, AnotherChanceAndLevelsGiveWhatTheStraightforwardFormGives) {
    // Level 0 thins every walk to its first hole; 55 lies off the model's grid.
    const int64_t seconde = 1772366400;
    const int32_t kans = 20;
    const int32_t niveaus[] = {0, 55, 100};
    maakgraaf();
    kansgrens = kans;
    zaai(static_cast<unsigned>(seconde));
    std::vector<niveauuitslag> verwacht(3);
    for (int32_t k = 0; k < 3; k++) {
        meting &m = verwacht[k].m;
        initgraaf();
        letterlijk::verbind();
        m.gebouwd = tel();
        letterlijk::reduceer(niveaus[k]);
        m.over = tel();
        m.besmet = letterlijk::groeisnelheid();
        m.besmetsom = m.groot = m.grootsom = 0;
        verwacht[k].verdeling.assign(PERSONEN + 1, 0);
        for (int32_t g : grootte) {
            m.besmetsom += g;
            verwacht[k].verdeling[g]++;
            if (g >= 100) {
                m.groot++;
                m.grootsom += g;
            }
        }
        while (verwacht[k].verdeling.back() == 0)
            verwacht[k].verdeling.pop_back();
    }
    long getrokkenletterlijk = getrokken();

    std::vector<niveauuitslag> u(3);
    meetrun(seconde, kans, niveaus, 3, u.data());
    EXPECT_EQ(getrokken(), getrokkenletterlijk);
    EXPECT_EQ(kansgrens, kans);
    for (int32_t k = 0; k < 3; k++) {
        const meting &a = u[k].m, &b = verwacht[k].m;
        EXPECT_EQ(a.gebouwd, b.gebouwd) << "level " << niveaus[k];
        EXPECT_EQ(a.over, b.over) << "level " << niveaus[k];
        EXPECT_EQ(a.besmet, b.besmet) << "level " << niveaus[k];
        EXPECT_EQ(a.besmetsom, b.besmetsom) << "level " << niveaus[k];
        EXPECT_EQ(a.groot, b.groot) << "level " << niveaus[k];
        EXPECT_EQ(a.grootsom, b.grootsom) << "level " << niveaus[k];
        EXPECT_EQ(u[k].verdeling, verwacht[k].verdeling) << "the sizes of level " << niveaus[k];
    }
    EXPECT_GT(u[0].m.gebouwd, u[0].m.over) << "level 0 removes contacts";
    EXPECT_GT(u[2].m.groot, 0) << "a chance of 20 must still give large outbreaks at level 100";
}
