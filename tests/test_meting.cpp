// test_meting.cpp: what a series measures of a sweep: contacts, large outbreaks, quantiles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "besmetting.hpp"
#include "graaf.hpp"
#include "hulp.hpp"
#include "meting.hpp"

TEST(Aantalcontacten, CountsEachContactOnce) {
    leegnetwerk();
    EXPECT_EQ(aantalcontacten(), 0);
    koppel(0, 1);
    koppel(0, 2);
    koppel(4999, 7);
    EXPECT_EQ(aantalcontacten(), 3);
    // A hole left by a removal is not counted, wherever it lies.
    lijst[0]->contacten[0] = nullptr;
    lijst[1]->contacten[0] = nullptr;
    EXPECT_EQ(aantalcontacten(), 2);
}

TEST(Telgroot, CountsOutbreaksOfAtLeastAHundred) {
    std::memset(grootte, 0, sizeof grootte);
    grootte[0] = 1;
    grootte[1] = 99;
    grootte[2] = 100;
    grootte[3] = 101;
    grootte[4999] = 5000;
    int32_t groot = -1, som = -1;
    telgroot(&groot, &som);
    EXPECT_EQ(groot, 3);
    EXPECT_EQ(som, 100 + 101 + 5000);
}

TEST(Groeisnelheid, KeepsEachOutbreaksSize) {
    // Without contacts an outbreak is its first case, infected or not: 1 or 0, by its draw.
    leegnetwerk();
    std::vector<int> t = trekkingen(5, PERSONEN);
    groeisnelheid();
    for (int32_t i = 0; i < PERSONEN; i++)
        ASSERT_EQ(grootte[i], t[i] % 100 < 37 ? 1 : 0) << "person " << i;
    // 0 holds 1 and 2: an infected 0 passes it on to both, each then by its own draw.
    leegnetwerk();
    koppel(0, 1);
    koppel(0, 2);
    t = trekkingen(6, 3);
    groeisnelheid();
    int32_t verwacht = t[0] % 100 < 37 ? 1 + (t[1] % 100 < 37) + (t[2] % 100 < 37) : 0;
    EXPECT_EQ(grootte[0], verwacht);
}

TEST(Meetrun, TakesTheDrawsOfTheSweepAndNoOther) {
    // The sweep as brasmolint runs it, then the same second measured.
    const int64_t seconde = 1772366400;
    maakgraaf();
    zaai(static_cast<unsigned>(seconde));
    int32_t besmet[NIVEAUS];
    for (int32_t k = 0; k < NIVEAUS; k++) {
        initgraaf();
        verbind();
        reduceer(10 * (k + 1));
        besmet[k] = groeisnelheid();
    }
    long getrokkensweep = getrokken();
    meting m[NIVEAUS];
    ASSERT_TRUE(meetrun(seconde, m));
    EXPECT_EQ(getrokken(), getrokkensweep);
    for (int32_t k = 0; k < NIVEAUS; k++) {
        EXPECT_EQ(m[k].besmet, besmet[k]) << "level " << 10 * (k + 1);
        EXPECT_LE(m[k].over, m[k].gebouwd);
        EXPECT_LE(m[k].groot, PERSONEN);
    }
    EXPECT_EQ(m[NIVEAUS - 1].over, m[NIVEAUS - 1].gebouwd) << "level 100 removes nothing";
    // The run of 2026-03-01 12:00:00 UTC: 19255 contacts, of which level 10 keeps 8378.
    EXPECT_EQ(m[0].gebouwd, 19255);
    EXPECT_EQ(m[0].over, 8378);
}

TEST(Kwantiel, InterpolatesLinearlyBetweenRanks) {
    // As numpy.percentile and R's quantile give them by default.
    const double vier[] = {1, 2, 3, 4};
    const double vijf[] = {15, 20, 35, 40, 50};
    const double een[] = {7};
    struct {
        const double *x;
        int64_t n;
        double p, kwantiel;
    } gevallen[] = {{vier, 4, 0.1, 1.3}, {vier, 4, 0.5, 2.5}, {vier, 4, 0.9, 3.7},
                    {vier, 4, 0, 1},     {vier, 4, 1, 4},     {vijf, 5, 0.4, 29},
                    {vijf, 5, 0.5, 35},  {vijf, 5, 0.1, 17},  {een, 1, 0.1, 7},
                    {een, 1, 0.9, 7}};
    for (auto g : gevallen)
        EXPECT_DOUBLE_EQ(kwantiel(g.x, g.n, g.p), g.kwantiel) << "p " << g.p << " of " << g.n;
}
