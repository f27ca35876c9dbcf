// test_samenvatting.cpp: the summary of a series from rows made by hand, and its layout.
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "besmetting.hpp"
#include "hulp.hpp"
#include "reeksbestand.hpp"
#include "samenvatting.hpp"

namespace {

// A grid of the chances and levels given.
rooster roostervan(std::vector<int32_t> kansen, std::vector<int32_t> niveaus) {
    rooster r{};
    for (int32_t k : kansen)
        r.kansen[r.aantalkansen++] = k;
    for (int32_t l : niveaus)
        r.niveaus[r.aantalniveaus++] = l;
    return r;
}

// A level's row of a run; besmet as groeisnelheid would round the sum.
meting rij(int32_t gebouwd, int32_t over, int32_t besmetsom, int32_t groot, int32_t grootsom) {
    return meting{
        gebouwd, over, gemiddelde(besmetsom, PERSONEN), besmetsom, groot, grootsom, 0, 0, 0, 0, 0};
}

// What f wrote, as a string.
std::string geschreven(void (*schrijf)(std::FILE *)) {
    char *buf = nullptr;
    size_t n = 0;
    std::FILE *f = open_memstream(&buf, &n);
    schrijf(f);
    std::fclose(f);
    std::string s(buf, n);
    std::free(buf);
    return s;
}

// The characters of a line as they stand on the screen: "±" is two bytes and one character.
std::vector<std::string> tekens(const std::string &regel) {
    std::vector<std::string> v;
    for (unsigned char c : regel)
        if ((c & 0xC0) == 0x80)
            v.back() += static_cast<char>(c);
        else
            v.emplace_back(1, static_cast<char>(c));
    return v;
}

} // namespace

TEST(Reken, FiguresOfThreeRunsWorkedOutByHand) {
    rooster r = roostervan({37}, {50});
    ASSERT_EQ(begintelling(&r), 0);
    // Means 140, 150, 160; large outbreaks 800, 850, 900 of sizes 720000, 765000, 837000.
    meting rijen[] = {rij(20000, 10000, 700000, 800, 720000), rij(20000, 8000, 750000, 850, 765000),
                      rij(20000, 12000, 800000, 900, 837000)};
    for (const meting &m : rijen)
        ASSERT_EQ(telrij(0, 0, &m), 0);
    cijfers c;
    reken(&optellingen[0], &c);
    EXPECT_DOUBLE_EQ(c.behouden, 50);
    EXPECT_DOUBLE_EQ(c.besmetgem, 150);
    EXPECT_NEAR(c.besmetci, 24.8413771, 1e-6); // t(0.975, 2) * 10 / sqrt(3)
    EXPECT_DOUBLE_EQ(c.p10, 142);
    EXPECT_DOUBLE_EQ(c.mediaan, 150);
    EXPECT_DOUBLE_EQ(c.p90, 158);
    EXPECT_DOUBLE_EQ(c.grootkans, 17);
    // Shares 0.16, 0.17, 0.18: s^2 = 0.0001 over 0.17 * 0.83 / 5000, a design effect of
    // 3.5435861, and the Wilson interval at 15000 / 3.5435861 = 4233 first cases.
    EXPECT_NEAR(c.grootlaag, 15.8984521, 1e-6);
    EXPECT_NEAR(c.groothoog, 18.1613887, 1e-6);
    EXPECT_DOUBLE_EQ(c.grootgem, 910.6) << "2322000 / 2550, at one decimal";
    EXPECT_NEAR(c.grootci, 44.2243398, 1e-6);
}

TEST(Reken, TheTakeOffIntervalCountsTheRunsAsClusters) {
    // Three runs each at two levels: at level 50 the runs' shares spread more than the
    // binomial (design effect 16.33, so 918.75 first cases count), at level 60 far less
    // (0.00047), which counts as 1: the 15000 first cases as independent, and no narrower.
    rooster r = roostervan({37}, {50, 60});
    ASSERT_EQ(begintelling(&r), 0);
    const int32_t groot[2][3] = {{100, 140, 60}, {850, 850, 851}};
    for (int32_t i = 0; i < 3; i++)
        for (int32_t l = 0; l < 2; l++) {
            meting m = rij(20000, 10000, 700000, groot[l][i], 200 * groot[l][i]);
            ASSERT_EQ(telrij(0, l, &m), 0);
        }
    struct {
        double laag, hoog;
    } verwacht[2] = {{1.2746348, 3.1250871}, {16.4139113, 17.6163167}};
    for (int32_t l = 0; l < 2; l++) {
        cijfers c;
        reken(&optellingen[l], &c);
        EXPECT_NEAR(c.grootlaag, verwacht[l].laag, 1e-6) << "level " << r.niveaus[l];
        EXPECT_NEAR(c.groothoog, verwacht[l].hoog, 1e-6) << "level " << r.niveaus[l];
    }
    // The clamped one is the plain Wilson interval of 2551 of 15000.
    double laag, hoog;
    wilson(2551, 15000, 15000, &laag, &hoog);
    cijfers c;
    reken(&optellingen[1], &c);
    EXPECT_DOUBLE_EQ(c.grootlaag, 100 * laag);
    EXPECT_DOUBLE_EQ(c.groothoog, 100 * hoog);
}

TEST(Reken, ExactHalvesRoundAwayFromZero) {
    // Two runs built so that every ratio of whole numbers is an exact half at one decimal,
    // where a double lies a hair below it: 30.05 % kept, a mean of 9.95, large outbreaks of
    // 178.45 on average, 0.15 % of first cases taking off at the other level; R, at three
    // decimals, is an exact half there as a double too, which printf would round to even: R
    // first 16 / 256 = 0.0625 and R measured 5 / 16 = 0.3125.
    rooster r = roostervan({37}, {50, 60});
    ASSERT_EQ(begintelling(&r), 0);
    for (int32_t i = 0; i < 2; i++) {
        meting m = rij(40000, 12020, 49750, 20, 3569);
        m.eerstebesmet = 128;
        m.generatie1 = 8;
        m.generatie2 = i == 0 ? 2 : 3;
        ASSERT_EQ(telrij(0, 0, &m), 0);
        meting n = rij(40000, 20000, 49750, 7 + i, (7 + i) * 150);
        ASSERT_EQ(telrij(0, 1, &n), 0);
    }
    std::vector<std::string> rijen =
        regels(geschreven([](std::FILE *f) { schrijfsamenvatting(f); }));
    ASSERT_EQ(rijen.size(), 2u);
    std::vector<std::string> v = velden(rijen[0]), w = velden(rijen[1]);
    EXPECT_EQ(v.at(2), "30.1") << "behouden_p";
    EXPECT_EQ(v.at(3), "10.0") << "besmet_gem";
    EXPECT_EQ(v.at(11), "178.5") << "groot_gem";
    EXPECT_EQ(v.at(13), "0.063") << "r_eerste";
    EXPECT_EQ(v.at(14), "0.313") << "r_gemeten";
    EXPECT_EQ(w.at(8), "0.2") << "groot_kans";
    // The series file's groot_gem too, which its reader holds a row to.
    char *buf = nullptr;
    size_t n = 0;
    std::FILE *f = open_memstream(&buf, &n);
    meting m = rij(40000, 12020, 49750, 20, 3569);
    m.eerstebesmet = 200;
    m.graadkwadraat = 2 * 12020;
    schrijfrij(f, 1772366400, 37, 50, &m);
    std::fclose(f);
    std::string rij(buf, n);
    std::free(buf);
    ASSERT_EQ(velden(rij).at(9), "178.5") << rij;
    rij.pop_back();
    int64_t seconde;
    int32_t kans, niveau;
    meting terug;
    EXPECT_EQ(leesrij(rij.c_str(), &seconde, &kans, &niveau, &terug), nullptr);
    std::string oud = rij;
    oud.replace(oud.find("178.5"), 5, "178.4");
    EXPECT_STREQ(leesrij(oud.c_str(), &seconde, &kans, &niveau, &terug),
                 "groot_gem is niet groot_som gedeeld door groot_n");
}

TEST(Reeksrij, WithoutLargeOutbreaksGrootGemIsNAAsInTheSummary) {
    // A level without large outbreaks: the series file's row and the summary say alike that
    // their mean size does not exist, and the reader takes the row back.
    rooster r = roostervan({37}, {10});
    ASSERT_EQ(begintelling(&r), 0);
    meting m = rij(19000, 8000, 4000, 0, 0);
    m.eerstebesmet = 1000;
    m.graadkwadraat = 2 * 8000;
    ASSERT_EQ(telrij(0, 0, &m), 0);
    std::vector<std::string> samenvatting =
        velden(geschreven([](std::FILE *f) { schrijfsamenvatting(f); }));
    EXPECT_EQ(samenvatting.at(11), "NA") << "the summary's groot_gem";
    char *buf = nullptr;
    size_t n = 0;
    std::FILE *f = open_memstream(&buf, &n);
    schrijfrij(f, 1772366400, 37, 10, &m);
    std::fclose(f);
    std::string regel(buf, n - 1);
    std::free(buf);
    EXPECT_EQ(velden(regel).at(9), "NA") << regel;
    int64_t seconde;
    int32_t kans, niveau;
    meting terug;
    EXPECT_EQ(leesrij(regel.c_str(), &seconde, &kans, &niveau, &terug), nullptr);
    EXPECT_EQ(terug.groot, 0);
    // The 0.0 that the versions before wrote there is read as theirs, and written back as NA;
    // NA where there are large ones is refused.
    std::string oud = regel;
    oud.replace(oud.find("\tNA\t"), 4, "\t0.0\t");
    EXPECT_EQ(leesrij(oud.c_str(), &seconde, &kans, &niveau, &terug), nullptr);
    f = open_memstream(&buf, &n);
    schrijfrij(f, seconde, kans, niveau, &terug);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, n - 1), regel);
    std::free(buf);
    meting groot = rij(19000, 8000, 400000, 2, 300);
    groot.eerstebesmet = 1000;
    groot.graadkwadraat = 2 * 8000;
    f = open_memstream(&buf, &n);
    schrijfrij(f, 1772366400, 37, 10, &groot);
    std::fclose(f);
    std::string metgroot(buf, n - 1);
    std::free(buf);
    ASSERT_EQ(velden(metgroot).at(9), "150.0") << metgroot;
    metgroot.replace(metgroot.find("\t150.0\t"), 7, "\tNA\t");
    EXPECT_STREQ(leesrij(metgroot.c_str(), &seconde, &kans, &niveau, &terug),
                 "groot_gem is niet groot_som gedeeld door groot_n");
}

TEST(Reken, WhatDoesNotExistIsNaN) {
    rooster r = roostervan({37}, {10, 20});
    ASSERT_EQ(begintelling(&r), 0);
    meting een = rij(100, 50, 5000, 0, 0), twee = rij(100, 50, 600000, 3, 450);
    ASSERT_EQ(telrij(0, 0, &een), 0);
    ASSERT_EQ(telrij(0, 1, &twee), 0);
    cijfers c;
    reken(&optellingen[0], &c);
    EXPECT_TRUE(std::isnan(c.besmetci)) << "one run has no interval";
    EXPECT_TRUE(std::isnan(c.grootgem)) << "no large outbreak has no mean size";
    EXPECT_TRUE(std::isnan(c.grootci));
    EXPECT_EQ(c.grootkans, 0);
    EXPECT_TRUE(std::isnan(c.grootlaag)) << "one run has no spread to cluster by";
    EXPECT_TRUE(std::isnan(c.groothoog));
    EXPECT_DOUBLE_EQ(c.p10, 1);
    EXPECT_DOUBLE_EQ(c.p90, 1);
    reken(&optellingen[1], &c);
    EXPECT_DOUBLE_EQ(c.grootgem, 150);
    EXPECT_TRUE(std::isnan(c.grootci));
    // In the summary file: NA.
    std::string s = geschreven([](std::FILE *f) { schrijfsamenvatting(f); });
    // No first case infected and no contact counted: no R, no theory and no connected triple.
    EXPECT_EQ(s,
              "37\t10\t50.0\t1.0\tNA\t1.0\t1.0\t1.0\t0.0\tNA\tNA\tNA\tNA\tNA\tNA\tNA\tNA\tNA\tNA"
              "\tNA\n"
              "37\t20\t50.0\t120.0\tNA\t120.0\t120.0\t120.0\t0.1\tNA\tNA\t150.0\tNA\tNA\tNA\tNA\tNA"
              "\tNA\tNA\tNA\n");
}

TEST(Reken, RAndTheTheoryOfThreeRunsWorkedOutByHand) {
    // Three runs at chance 60 on 3-regular networks: p_c = 1/2, R = 0.6 * 2 = 1.2, and the root
    // u = (1 - T) / T = 2/3 gives a take-off chance of 0.6 (1 - 8/27) = 42.2 %, 2111.1 persons.
    rooster r = roostervan({60, 37}, {50});
    ASSERT_EQ(begintelling(&r), 0);
    // First cases infected 100, 200, 300; generation 1 150, 300, 450 persons; generation 2
    // 180, 330, 480: R first 1.5, R measured 990 / 900 = 1.1.
    const int32_t eerste[3] = {100, 200, 300}, g1[3] = {150, 300, 450}, g2[3] = {180, 330, 480};
    for (int k = 0; k < 3; k++) {
        meting m = rij(20000, 7500, 700000, 0, 0);
        m.graadkwadraat = 45000;
        m.eerstebesmet = eerste[k];
        m.generatie1 = g1[k];
        m.generatie2 = g2[k];
        ASSERT_EQ(telrij(0, 0, &m), 0);
        ASSERT_EQ(telgraad(0, 0, 3, 5000), 0);
        // At chance 37 the same networks: R = 0.74, below 1, and no take-off.
        ASSERT_EQ(telrij(1, 0, &m), 0);
        ASSERT_EQ(telgraad(1, 0, 3, 5000), 0);
    }
    cijfers c;
    reken(&optellingen[0], &c);
    EXPECT_DOUBLE_EQ(c.reerste, 1.5);
    EXPECT_DOUBLE_EQ(c.rgemeten, 1.1);
    // y_i - 1.1 x_i = 15, 0, -15: se = sqrt(450 / 6) / 300, times t(0.975, 2).
    EXPECT_NEAR(c.rgemetenci, 4.30265273 * std::sqrt(75.0) / 300, 1e-7);
    EXPECT_NEAR(c.rtheorie, 1.2, 1e-12);
    EXPECT_NEAR(c.grootkanstheorie, 60 * (1 - 8.0 / 27), 1e-9);
    EXPECT_NEAR(c.grootgemtheorie, 3000 * (1 - 8.0 / 27), 1e-7);
    // Passed on per contact the first case is infected without a draw: 1 - 8/27 take off.
    reeksoverdracht = overdracht::contact;
    cijfers d;
    reken(&optellingen[0], &d);
    reeksoverdracht = overdracht::persoon;
    EXPECT_NEAR(d.rtheorie, 1.2, 1e-12);
    EXPECT_NEAR(d.grootkanstheorie, 100 * (1 - 8.0 / 27), 1e-9);
    EXPECT_NEAR(d.grootgemtheorie, 5000 * (1 - 8.0 / 27), 1e-7);
    reken(&optellingen[1], &c);
    EXPECT_NEAR(c.rtheorie, 0.74, 1e-12);
    EXPECT_EQ(c.grootkanstheorie, 0);
    // The level's critical chance, from the counts of both chances: 100 * 3 / (9 - 3).
    kritiek k;
    rekenkritiek(0, &k);
    EXPECT_DOUBLE_EQ(k.theorie, 50);
}

TEST(Reken, EqualRatiosHaveNoSpreadAndANetworkWithoutContactsKeepsNone) {
    rooster r = roostervan({37}, {0, 10});
    ASSERT_EQ(begintelling(&r), 0);
    // Level 0: large outbreaks of 1001 / 3 persons on average in every run, which binary
    // fractions cannot hold, so that the residual comes out a hair below 0. Level 10: runs
    // whose network has no contact at all, as a joined part may hold.
    const int32_t groot[] = {600, 900, 1230};
    for (int32_t g : groot) {
        meting m = rij(20000, 7000, 500000, g, g / 3 * 1001);
        ASSERT_EQ(telrij(0, 0, &m), 0);
        meting leeg = rij(0, 0, 5000, 0, 0);
        ASSERT_EQ(telrij(0, 1, &leeg), 0);
    }
    std::vector<std::string> rijen =
        regels(geschreven([](std::FILE *f) { schrijfsamenvatting(f); }));
    ASSERT_EQ(rijen.size(), 2u);
    // groot_gem_ci, the thirteenth column: no spread, not NA.
    EXPECT_EQ(velden(rijen[0]).at(12), "0.0") << rijen[0];
    // behouden_p, the third: none kept of none, not NA.
    EXPECT_EQ(rijen[1].rfind("37\t10\t0.0\t1.0\t", 0), 0u) << rijen[1];
}

TEST(Toon, EveryRowShowsTheSummaryFilesFigures) {
    // Two chances and two levels over five seconds, every figure of its own: quantiles that
    // differ, intervals of different widths, and a level without large outbreaks (NA).
    rooster r = roostervan({20, 37}, {100, 10});
    ASSERT_EQ(begintelling(&r), 0);
    const int32_t som[] = {610000, 2950000, 700000, 3100000, 655000};
    for (int32_t s = 0; s < 5; s++) {
        ASSERT_EQ(telseconde(1772366400 + s), 0);
        for (int32_t k = 0; k < 2; k++)
            for (int32_t l = 0; l < 2; l++) {
                int32_t besmet = som[(s + k + l) % 5] / (l + 1);
                meting m = k == 0 && l == 1 ? rij(19000, 8000 + 100 * s, 30000 + 4000 * s * s, 0, 0)
                                            : rij(19000, 19000 - 10 * s, besmet,
                                                  300 + 70 * s + 10 * k, besmet / 2 + 900 * s);
                // R's own figures, and degree counts for the theory's.
                m.eerstebesmet = 1000 + 10 * s + k;
                m.generatie1 = 2000 + 37 * s * s + 5 * l;
                m.generatie2 = 3000 + 50 * s + 700 * k;
                ASSERT_EQ(telrij(k, l, &m), 0);
                ASSERT_EQ(telgraad(k, l, 2 + s % 3 + l, 5000), 0);
            }
    }
    std::string console = geschreven(toon);
    std::string bestand =
        SAMENVATTINGKOP + geschreven([](std::FILE *f) { schrijfsamenvatting(f); });
    EXPECT_EQ(consoleverschil(console, bestand), "") << console << bestand;
    // A grid shows a compact table per chance; the full ones, those of R and theory too, for
    // the chances asked for.
    EXPECT_EQ(console.find("Het reproductiegetal"), std::string::npos) << console;
    std::string volledig = geschreven([](std::FILE *f) {
        const int32_t kansen[] = {37, 20};
        toon(f, kansen, 2);
    });
    EXPECT_NE(volledig.find("Het reproductiegetal en de theorie bij besmettingskans 20 %"),
              std::string::npos)
        << volledig;
    EXPECT_EQ(consoleverschil(volledig, bestand), "") << volledig << bestand;
    // What lets the comparison tell the columns apart: on every row P10 and P90 differ, and
    // where there is a groot_gem, its interval differs from besmet_gem's.
    std::vector<std::string> b = regels(bestand);
    ASSERT_EQ(b.size(), 5u);
    for (size_t i = 1; i < b.size(); i++) {
        std::vector<std::string> v = velden(b[i]);
        ASSERT_EQ(v.size(), 20u) << b[i];
        EXPECT_NE(v[5], v[7]) << b[i];
        if (v[11] != "NA") {
            EXPECT_NE(v[4], v[12]) << b[i];
        }
    }
}

TEST(Rekenkritiek, ThePeakOfTheSmallOutbreaksOrNAOnTheEdge) {
    // Level 10 peaks at the middle chance, level 20 at the highest, level 30 ties between the
    // second and the fourth (the first is taken), level 40 at the lowest.
    rooster r = roostervan({10, 20, 30, 40, 50}, {10, 20, 30, 40});
    ASSERT_EQ(begintelling(&r), 0);
    // Per level and chance: the sum of all sizes and of the large ones (30 large outbreaks of
    // 1000), for one run of 5000 first cases: the small ones' mean is (som - 30000) / 4970.
    const int32_t klein[4][5] = {{100, 400, 900, 300, 200},
                                 {100, 200, 300, 400, 500},
                                 {100, 700, 300, 700, 200},
                                 {900, 200, 300, 400, 500}};
    for (int32_t l = 0; l < 4; l++)
        for (int32_t k = 0; k < 5; k++) {
            meting m = rij(1000, 500 + 100 * k, 30000 + klein[l][k], 30, 30000);
            ASSERT_EQ(telrij(k, l, &m), 0);
        }
    // Level 10: the parabola through 400, 900, 300 at 20, 30, 40 peaks at 30 - 10 * 100 / 2200;
    // level 30 through 100, 700, 300 at 10, 20, 30 at 20 + 10 * 200 / 2000.
    struct {
        double kans;
        double grootkans;
    } verwacht[4] = {{29.5, 0.6}, {NAN, NAN}, {21.0, 0.6}, {NAN, NAN}};
    for (int32_t l = 0; l < 4; l++) {
        kritiek c;
        rekenkritiek(l, &c);
        if (std::isnan(verwacht[l].kans)) {
            EXPECT_TRUE(std::isnan(c.kans)) << "level " << r.niveaus[l];
            EXPECT_TRUE(std::isnan(c.grootkans)) << "level " << r.niveaus[l];
        } else {
            EXPECT_DOUBLE_EQ(c.kans, verwacht[l].kans) << "level " << r.niveaus[l];
            EXPECT_DOUBLE_EQ(c.grootkans, verwacht[l].grootkans) << "level " << r.niveaus[l];
        }
        EXPECT_TRUE(std::isnan(c.laag)) << "one run has no interval";
        EXPECT_TRUE(std::isnan(c.hoog));
        // The share kept over all five chances: 50, 60, ..., 90 %.
        EXPECT_DOUBLE_EQ(c.behouden, 70) << "level " << r.niveaus[l];
    }
    EXPECT_EQ(geschreven([](std::FILE *f) { schrijfkritiek(f); }),
              "10\t70.0\t29.5\tNA\tNA\t0.6\tNA\n20\t70.0\tNA\tNA\tNA\tNA\tNA\n"
              "30\t70.0\t21.0\tNA\tNA\t0.6\tNA\n40\t70.0\tNA\tNA\tNA\tNA\tNA\n");
}

TEST(Rekenkritiek, TheVertexOnAnUnevenAndAnEvenGridAndTheChanceNearestIt) {
    // Per grid, one run's small outbreaks per chance: their sizes and their number (5000 less
    // the large ones), and the large ones' share at each chance, which tells which chance's
    // take-off chance is written.
    struct geval {
        std::vector<int32_t> kansen;
        std::vector<int32_t> klein, groot; // per chance
        double kans;                       // the vertex
        double daar;                       // the take-off chance at the chance nearest it
    } gevallen[] = {
        // Means 7.75, 17.75, 13.75 at 10, 12, 16 lie on 20 - (x - 13.5)^2: the vertex is 13.5,
        // which 12 lies nearer than 16.
        {{10, 12, 16, 25}, {38750, 71000, 68750, 1000}, {0, 1000, 0, 0}, 13.5, 20.0},
        // Means 5, 9, 9: the first highest is at 20 and the vertex halfway to 30, as near to
        // 20 as to 30: the lower one's.
        {{10, 20, 30}, {25000, 40500, 36000}, {0, 500, 1000}, 25.0, 10.0},
    };
    for (const geval &g : gevallen) {
        rooster r = roostervan(g.kansen, {50});
        ASSERT_EQ(begintelling(&r), 0);
        for (size_t k = 0; k < g.kansen.size(); k++) {
            meting m = rij(1000, 500, g.klein[k] + 200 * g.groot[k], g.groot[k], 200 * g.groot[k]);
            ASSERT_EQ(telrij(static_cast<int32_t>(k), 0, &m), 0);
        }
        kritiek c;
        rekenkritiek(0, &c);
        EXPECT_DOUBLE_EQ(c.kans, g.kans) << g.kansen.size() << " chances";
        EXPECT_DOUBLE_EQ(c.grootkans, g.daar) << g.kansen.size() << " chances";
    }
}

namespace {

// Counts runs runs of one level over the chances kansen whose small outbreaks' mean size is
// y(x) = 20 - breedte (x - top)^2 plus noise of spreiding per run, drawn from zaad; with
// gecentreerd 1 each chance's noise is moved to add up to 0 over the runs, so that the series
// itself lies on the parabola. No large outbreaks: each run's 5000 first cases' sizes add up to
// 5000 times its mean.
void parabool(const std::vector<int32_t> &kansen, int32_t runs, double top, double breedte,
              double spreiding, unsigned zaad, int32_t gecentreerd = 0) {
    rooster r = roostervan(kansen, {50});
    ASSERT_EQ(begintelling(&r), 0);
    std::mt19937 generator(zaad);
    std::normal_distribution<double> ruis(0, spreiding);
    std::vector<std::vector<double>> e(kansen.size(), std::vector<double>(runs));
    for (int32_t i = 0; i < runs; i++)
        for (size_t k = 0; k < kansen.size(); k++)
            e[k][i] = ruis(generator);
    for (size_t k = 0; k < kansen.size() && gecentreerd; k++) {
        double gem = 0;
        for (double x : e[k])
            gem += x / runs;
        for (double &x : e[k])
            x -= gem;
    }
    for (int32_t i = 0; i < runs; i++)
        for (size_t k = 0; k < kansen.size(); k++) {
            double y = 20 - breedte * (kansen[k] - top) * (kansen[k] - top) + e[k][i];
            meting m = rij(1000, 500, static_cast<int32_t>(std::lround(5000 * y)), 0, 0);
            ASSERT_EQ(telrij(static_cast<int32_t>(k), 0, &m), 0);
        }
}

} // namespace

TEST(Rekenkritiek, TheBootstrapIntervalCoversAKnownPeak) {
    // 200 series of 30 runs on a grid whose small outbreaks peak at 16.7: the 95 % interval
    // holds it in about 95 of every 100, and is no wider than it needs to be.
    const std::vector<int32_t> kansen = {10, 12, 14, 16, 18, 20, 22, 24};
    int32_t binnen = 0, reeksen = 200;
    double breedte = 0;
    for (int32_t z = 0; z < reeksen; z++) {
        parabool(kansen, 30, 16.7, 0.1, 0.5, 1000 + static_cast<unsigned>(z));
        kritiek c;
        rekenkritiek(0, &c);
        ASSERT_FALSE(std::isnan(c.laag)) << "series " << z;
        ASSERT_LE(c.laag, c.kans) << "series " << z;
        ASSERT_GE(c.hoog, c.kans) << "series " << z;
        binnen += c.laag <= 16.7 && 16.7 <= c.hoog;
        breedte += c.hoog - c.laag;
    }
    EXPECT_GE(binnen, 180) << "of " << reeksen;
    EXPECT_LE(binnen, 199) << "of " << reeksen;
    EXPECT_LT(breedte / reeksen, 2.0) << "the mean width, in percent points";
}

TEST(Rekenkritiek, NoIntervalFromOneRunOrWhereResamplesPeakOnTheEdge) {
    // One run: a vertex, no interval.
    parabool({10, 12, 14, 16}, 1, 13, 0.1, 0, 1);
    kritiek c;
    rekenkritiek(0, &c);
    EXPECT_DOUBLE_EQ(c.kans, 13.0);
    EXPECT_TRUE(std::isnan(c.laag) && std::isnan(c.hoog));
    // A peak just inside the lowest chance, in noise that moves it there in many resamples.
    parabool({10, 12, 14, 16}, 20, 11.5, 0.1, 0.5, 7, 1);
    rekenkritiek(0, &c);
    ASSERT_FALSE(std::isnan(c.kans)) << "the series itself must peak inside";
    EXPECT_TRUE(std::isnan(c.laag) && std::isnan(c.hoog)) << c.laag << " " << c.hoog;
    // The same peak, with little noise: an interval.
    parabool({10, 12, 14, 16}, 20, 11.5, 0.1, 0.02, 7, 1);
    rekenkritiek(0, &c);
    EXPECT_FALSE(std::isnan(c.laag)) << c.kans;
    EXPECT_LE(c.laag, 11.5);
    EXPECT_GE(c.hoog, 11.5);
}

namespace {

// One run's row of chance index k and level 0 of a grid: its small outbreaks' sizes klein and
// its large outbreaks' number groot, of 150 each.
struct kritiekrij {
    int32_t klein;
    int32_t groot;
};

// Counts rijen[i][k], run i at chance index k, over the grid of kansen and one level.
void telkritiek(const std::vector<int32_t> &kansen,
                const std::vector<std::vector<kritiekrij>> &rijen) {
    rooster r = roostervan(kansen, {50});
    ASSERT_EQ(begintelling(&r), 0);
    for (const std::vector<kritiekrij> &run : rijen)
        for (size_t k = 0; k < kansen.size(); k++) {
            const kritiekrij &x = run[k];
            meting m = rij(1000, 500, x.klein + 150 * x.groot, x.groot, 150 * x.groot);
            ASSERT_EQ(telrij(static_cast<int32_t>(k), 0, &m), 0);
        }
}

// The resamples of n runs as the bootstrap draws them, straightforwardly: HERSTEEKPROEVEN times
// n draws of one std::mt19937_64 seeded with BOOTSTRAPZAAD, each modulo n, and how often each
// run is drawn.
std::vector<std::vector<int64_t>> hersteekproeven(int64_t n) {
    std::mt19937_64 g(BOOTSTRAPZAAD);
    std::vector<std::vector<int64_t>> v(HERSTEEKPROEVEN, std::vector<int64_t>(n));
    for (std::vector<int64_t> &keer : v)
        for (int64_t i = 0; i < n; i++)
            keer[g() % static_cast<uint64_t>(n)]++;
    return v;
}

// The interval, at one decimal, that the bootstrap gives the critical chance of rijen: the
// vertex of all runs plus and minus t with n - 1 degrees of freedom (n runs) times the
// standard deviation of the resamples' vertices. A vertex: each chance's small outbreaks' mean,
// the sizes over the number of small outbreaks of the runs drawn (5000 less the large ones, for
// each time a run is drawn), the first highest chance, and the parabola's vertex through it and
// its neighbours, or the edge's chance. Also the resamples that put the peak on the edge.
void straightforwardbootstrap(const std::vector<int32_t> &kansen,
                              const std::vector<std::vector<kritiekrij>> &rijen, double *laag,
                              double *hoog, int32_t *randen) {
    const size_t n = kansen.size();
    auto top = [&](const std::vector<int64_t> &keer, bool *rand) {
        std::vector<long double> y(n);
        for (size_t k = 0; k < n; k++) {
            long double som = 0, aantal = 0;
            for (size_t i = 0; i < rijen.size(); i++) {
                som += static_cast<long double>(keer[i]) * rijen[i][k].klein;
                aantal += static_cast<long double>(keer[i]) * (5000 - rijen[i][k].groot);
            }
            y[k] = som / aantal;
        }
        size_t p = 0;
        for (size_t k = 1; k < n; k++)
            if (y[k] > y[p])
                p = k;
        *rand = p == 0 || p == n - 1;
        if (*rand)
            return static_cast<long double>(kansen[p]);
        long double a = y[p] - y[p - 1], b = y[p] - y[p + 1];
        long double l = kansen[p] - kansen[p - 1], r = kansen[p + 1] - kansen[p];
        return kansen[p] + (r * r * a - l * l * b) / (2 * (r * a + l * b));
    };
    std::vector<long double> toppen;
    *randen = 0;
    bool rand = false;
    for (const std::vector<int64_t> &keer : hersteekproeven(static_cast<int64_t>(rijen.size()))) {
        toppen.push_back(top(keer, &rand));
        *randen += rand;
    }
    long double gem = 0, kwadraten = 0;
    for (long double t : toppen)
        gem += t / toppen.size();
    for (long double t : toppen)
        kwadraten += (t - gem) * (t - gem);
    const long double sd = std::sqrt(kwadraten / (toppen.size() - 1));
    const long double punt = top(std::vector<int64_t>(rijen.size(), 1), &rand);
    const double t = boost::math::quantile(
        boost::math::students_t(static_cast<double>(rijen.size() - 1)), 0.975);
    *laag = static_cast<double>(std::round(10 * (punt - t * sd))) / 10;
    *hoog = static_cast<double>(std::round(10 * (punt + t * sd))) / 10;
}

} // namespace

TEST(Rekenkritiek, TheBootstrapIntervalIsThatOfAStraightforwardResampling) {
    // Runs of uneven weight: a run's large outbreaks take first cases from its small ones.
    const std::vector<int32_t> kansen = {10, 12, 14, 16, 18};
    std::mt19937 g(20260302);
    std::normal_distribution<double> ruis(0, 0.4);
    std::uniform_int_distribution<int32_t> groot(0, 900);
    std::vector<std::vector<kritiekrij>> rijen(13);
    for (std::vector<kritiekrij> &run : rijen)
        for (int32_t x : kansen) {
            int32_t n = groot(g);
            double y = 20 - 0.1 * (x - 14.6) * (x - 14.6) + ruis(g);
            run.push_back({static_cast<int32_t>(std::lround((5000 - n) * y)), n});
        }
    telkritiek(kansen, rijen);
    kritiek c;
    rekenkritiek(0, &c);
    double laag = 0, hoog = 0;
    int32_t randen = 0;
    straightforwardbootstrap(kansen, rijen, &laag, &hoog, &randen);
    ASSERT_EQ(randen, 0) << "a peak on the edge would hide the vertices";
    ASSERT_LT(laag, hoog);
    EXPECT_DOUBLE_EQ(c.laag, laag);
    EXPECT_DOUBLE_EQ(c.hoog, hoog);
}

TEST(Rekenkritiek, TheIntervalStandsAt25Of1000ResamplesOnTheEdgeAndNotAt26) {
    // Chances 10, 20, 30; every run's small outbreaks of mean 1000 / 5000 at 10 and 30 and of
    // (1000 + m) / 5000 at 20, but the first j runs' at 10 of (1000 + n) / 5000, of n runs: a
    // resample peaks on the edge, at 10 (the first of equal means), when it draws those j runs
    // m times or more together. Of the j, n and m for which the resamples give 25 and 26 such,
    // the first.
    auto opdeRand = [](int64_t j, int64_t n, int64_t m) {
        int32_t randen = 0;
        for (const std::vector<int64_t> &keer : hersteekproeven(n))
            randen += std::accumulate(keer.begin(), keer.begin() + j, int64_t{0}) >= m;
        return randen;
    };
    for (int32_t gezocht : {25, 26}) {
        int64_t j = 0, n = 0, m = 0;
        for (int64_t jj = 1; jj <= 3 && n == 0; jj++)
            for (int64_t nn = 8; nn <= 80 && n == 0; nn++)
                for (int64_t mm = jj + 1; mm <= jj + 6 && n == 0; mm++)
                    if (opdeRand(jj, nn, mm) == gezocht) {
                        j = jj;
                        n = nn;
                        m = mm;
                    }
        ASSERT_NE(n, 0) << "no series with " << gezocht << " resamples on the edge";
        std::vector<std::vector<kritiekrij>> rijen(
            static_cast<size_t>(n), {{1000, 0}, {static_cast<int32_t>(1000 + m), 0}, {1000, 0}});
        for (int64_t i = 0; i < j; i++)
            rijen[static_cast<size_t>(i)][0].klein = static_cast<int32_t>(1000 + n);
        telkritiek({10, 20, 30}, rijen);
        kritiek c;
        rekenkritiek(0, &c);
        ASSERT_FALSE(std::isnan(c.kans)) << "the series itself peaks inside";
        double laag = 0, hoog = 0;
        int32_t randen = 0;
        straightforwardbootstrap({10, 20, 30}, rijen, &laag, &hoog, &randen);
        ASSERT_EQ(randen, gezocht);
        const std::string geval = std::to_string(j) + " of " + std::to_string(n) + " runs, " +
                                  std::to_string(m) + " times";
        if (gezocht == 25) {
            EXPECT_DOUBLE_EQ(c.laag, laag) << geval;
            EXPECT_DOUBLE_EQ(c.hoog, hoog) << geval;
        } else {
            EXPECT_TRUE(std::isnan(c.laag) && std::isnan(c.hoog)) << geval;
        }
    }
}

TEST(Rekenkritiek, AreWorkedOutAgainOnceMoreRowsAreCounted) {
    // Asked after 12 runs, then after 12 more: the figures of all 24, as a fresh count gives them.
    const std::vector<int32_t> kansen = {10, 12, 14, 16};
    std::mt19937 g(5);
    std::normal_distribution<double> ruis(0, 0.5);
    std::vector<std::vector<kritiekrij>> rijen(24);
    for (size_t i = 0; i < rijen.size(); i++)
        for (int32_t x : kansen) {
            double top = i < 12 ? 12.5 : 14.5; // the later runs peak elsewhere
            rijen[i].push_back({static_cast<int32_t>(std::lround(
                                    5000 * (20 - 0.2 * (x - top) * (x - top) + ruis(g)))),
                                0});
        }
    telkritiek(kansen, {rijen.begin(), rijen.begin() + 12});
    kritiek eerst;
    rekenkritiek(0, &eerst);
    for (size_t i = 12; i < rijen.size(); i++)
        for (size_t k = 0; k < kansen.size(); k++) {
            meting m = rij(1000, 500, rijen[i][k].klein, 0, 0);
            ASSERT_EQ(telrij(static_cast<int32_t>(k), 0, &m), 0);
        }
    kritiek daarna;
    rekenkritiek(0, &daarna);
    telkritiek(kansen, rijen);
    kritiek vers;
    rekenkritiek(0, &vers);
    ASSERT_FALSE(std::isnan(vers.laag));
    EXPECT_NE(eerst.laag, vers.laag) << "the later runs change nothing to test";
    EXPECT_DOUBLE_EQ(daarna.kans, vers.kans);
    EXPECT_DOUBLE_EQ(daarna.laag, vers.laag);
    EXPECT_DOUBLE_EQ(daarna.hoog, vers.hoog);
}

TEST(Rekenkritiek, TheTheorysCriticalChancePoolsTheContactCountsOfAllChances) {
    // At chance 20 every person has 2 contacts, at 30 every one 4: pooled, <k> = 3 and <k^2> =
    // 10, so 3 / 7; the first chance's alone would give 2 / 2.
    rooster r = roostervan({20, 30}, {50});
    ASSERT_EQ(begintelling(&r), 0);
    for (int32_t k = 0; k < 2; k++) {
        meting m = rij(10000, 5000 + 5000 * k, 100, 0, 0);
        ASSERT_EQ(telrij(k, 0, &m), 0);
        ASSERT_EQ(telgraad(k, 0, 2 + 2 * k, 5000), 0);
    }
    kritiek c;
    rekenkritiek(0, &c);
    EXPECT_DOUBLE_EQ(c.theorie, 100.0 * 3 / 7);
}

TEST(Rekenkritiek, TheConsoleShowsTheFilesFigures) {
    // A level with an interval and one whose peak lies on the edge.
    rooster r = roostervan({10, 12, 14, 16}, {50, 60});
    ASSERT_EQ(begintelling(&r), 0);
    for (int32_t i = 0; i < 10; i++)
        for (int32_t k = 0; k < 4; k++)
            for (int32_t l = 0; l < 2; l++) {
                double x = r.kansen[k], y = l == 0 ? 20 - 0.1 * (x - 12.6) * (x - 12.6) : x;
                meting m = rij(1000, 500 + 10 * l + i, static_cast<int32_t>(5000 * y) + 37 * i * k,
                               3 * i + k, 300 * i + 100 * k);
                ASSERT_EQ(telrij(k, l, &m), 0);
            }
    std::vector<std::string> bestand = regels(geschreven([](std::FILE *f) { schrijfkritiek(f); }));
    std::vector<std::string> console = regels(geschreven(toon));
    size_t begin = 0;
    while (begin < console.size() && (console[begin].rfind("contact", 0) != 0 ||
                                      console[begin].find("kritieke_kans") == std::string::npos))
        begin++;
    ASSERT_LT(begin + 3, console.size());
    ASSERT_EQ(bestand.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        std::vector<std::string> v = velden(bestand[i]);
        ASSERT_EQ(v.size(), 7u);
        std::string interval = v[3] == "NA" ? "" : " [" + v[3] + "-" + v[4] + "]";
        std::istringstream in(console[begin + 2 + i]);
        std::vector<std::string> w;
        for (std::string t; in >> t;)
            w.push_back(t);
        std::ostringstream verwacht;
        verwacht << v[0] << " " << v[1] << " " << v[2] << interval << " " << v[5] << " " << v[6];
        std::ostringstream getoond;
        for (size_t j = 0; j < w.size(); j++)
            getoond << (j ? " " : "") << w[j];
        EXPECT_EQ(getoond.str(), verwacht.str());
    }
    EXPECT_NE(velden(bestand[0])[3], "NA") << bestand[0];
    EXPECT_EQ(velden(bestand[1])[2], "NA") << bestand[1];
}

TEST(Schrijfverdeling, SizesInOrderAndNoneThatDidNotOccur) {
    rooster r = roostervan({20, 37}, {100, 10});
    ASSERT_EQ(begintelling(&r), 0);
    ASSERT_EQ(telverdeling(1, 0, 1700, 2), 0);
    ASSERT_EQ(telverdeling(1, 0, 0, 4000), 0);
    ASSERT_EQ(telverdeling(1, 0, 1700, 1), 0);
    ASSERT_EQ(telverdeling(0, 1, 3, 5), 0);
    ASSERT_EQ(telverdeling(1, 0, 2, 997), 0);
    EXPECT_EQ(geschreven([](std::FILE *f) { schrijfverdeling(f); }),
              "20\t10\t3\t5\n37\t100\t0\t4000\n37\t100\t2\t997\n37\t100\t1700\t3\n");
}

TEST(Toon, AGridShowsTheCriticalChancesFirstAndThenACompactTablePerChance) {
    // Three chances over two levels and two seconds; a series of one chance shows its two full
    // tables and no critical chances, as it always did.
    rooster r = roostervan({20, 30, 37}, {10, 100});
    ASSERT_EQ(begintelling(&r), 0);
    for (int32_t s = 0; s < 2; s++) {
        ASSERT_EQ(telseconde(1772366400 + s), 0);
        for (int32_t k = 0; k < 3; k++)
            for (int32_t l = 0; l < 2; l++) {
                meting m = rij(19000, 9000 + 10000 * l, 40000 * (k + 1) * (l + 1) + 1000 * s,
                               10 * k * (l + 1) + s, (10 * k * (l + 1) + s) * 400);
                ASSERT_EQ(telrij(k, l, &m), 0);
                ASSERT_EQ(telgraad(k, l, 3 + l, 5000), 0);
            }
    }
    std::string uit = geschreven(toon);
    std::vector<std::string> r2 = regels(uit);
    size_t kritiek = uit.find("De kritieke besmettingskans per contactniveau");
    ASSERT_NE(kritiek, std::string::npos) << uit;
    EXPECT_LT(kritiek, uit.find("\nBesmettingskans 20 %:\n")) << uit;
    EXPECT_LT(uit.find("\nBesmettingskans 20 %:\n"), uit.find("\nBesmettingskans 30 %:\n"));
    EXPECT_LT(uit.find("\nBesmettingskans 30 %:\n"),
              uit.find("\nBesmettingskans 37 % (die van het model):\n"));
    EXPECT_NE(uit.find("\ncontact  behouden      besmet_gem  groot_kans  r_gemeten        "
                       "groot_gem\n"),
              std::string::npos)
        << uit;
    // A compact table fits in 80 columns.
    for (size_t i = 0; i < r2.size(); i++) {
        if (r2[i].rfind("Besmettingskans", 0) != 0)
            continue;
        for (size_t t = i + 1; t < r2.size() && !r2[t].empty(); t++)
            EXPECT_LE(tekens(r2[t]).size(), 80u) << r2[t];
    }
    EXPECT_EQ(uit.find("Het reproductiegetal"), std::string::npos) << uit;
    // Asked for, one chance in full, and no other table of a chance.
    std::string een = geschreven([](std::FILE *f) {
        const int32_t kansen[] = {30};
        toon(f, kansen, 1);
    });
    EXPECT_LT(een.find("De kritieke besmettingskans"), een.find("\nBesmettingskans 30 %:\n"));
    EXPECT_NE(een.find("Het reproductiegetal en de theorie bij besmettingskans 30 %"),
              std::string::npos)
        << een;
    EXPECT_EQ(een.find("Besmettingskans 20 %"), std::string::npos) << een;
    EXPECT_EQ(een.find("Besmettingskans 37 %"), std::string::npos) << een;
    // One chance: its full tables, no critical chances.
    rooster alleen = roostervan({37}, {10, 100});
    ASSERT_EQ(begintelling(&alleen), 0);
    ASSERT_EQ(telseconde(1772366400), 0);
    for (int32_t l = 0; l < 2; l++) {
        meting m = rij(19000, 9000, 40000, 10, 4000);
        ASSERT_EQ(telrij(0, l, &m), 0);
    }
    std::string enkel = geschreven(toon);
    EXPECT_NE(enkel.find("Het reproductiegetal en de theorie bij besmettingskans 37 %"),
              std::string::npos)
        << enkel;
    EXPECT_NE(enkel.find("besmet_p10"), std::string::npos) << enkel;
    EXPECT_EQ(enkel.find("De kritieke"), std::string::npos) << enkel;
}

TEST(Toon, TheColumnsLineUpAndTheStretchesAreNamed) {
    rooster r = roostervan({5, 37}, {0, 100});
    ASSERT_EQ(begintelling(&r), 0);
    for (int64_t s : {100, 101, 102, 200, 201}) {
        ASSERT_EQ(telseconde(s), 0);
        for (int32_t k = 0; k < 2; k++)
            for (int32_t l = 0; l < 2; l++) {
                // Figures of quite different widths, and a level without large outbreaks.
                meting m = l == 0 ? rij(19000, 6000, 5000 + static_cast<int32_t>(s), 0, 0)
                                  : rij(19000, 19000, 3000000 + 1000 * static_cast<int32_t>(s),
                                        1700, 2990000);
                ASSERT_EQ(telrij(k, l, &m), 0);
            }
    }
    // The compact tables of the grid, and after them its full ones.
    std::string uit = geschreven(toon) + geschreven([](std::FILE *f) {
        const int32_t kansen[] = {5, 37};
        toon(f, kansen, 2);
    });
    std::vector<std::string> r2 = regels(uit);
    ASSERT_GE(r2.size(), 4u) << uit;
    EXPECT_EQ(r2[0], "Brasmolint-reeks: de sweep van brasmolint voor 5 seconden, in 2 stukken:");
    EXPECT_EQ(r2[1],
              "  van 100 tot en met 102 (1970-01-01 00:01:40 tot en met 1970-01-01 00:01:42 UTC),");
    EXPECT_EQ(r2[2],
              "  van 200 tot en met 201 (1970-01-01 00:03:20 tot en met 1970-01-01 00:03:21 UTC).");
    // Each table: two header lines and a row per level, all as wide, every column's right
    // edge in the same place.
    for (size_t i = 0; i < r2.size(); i++) {
        if (r2[i].rfind("Besmettingskans", 0) != 0 && r2[i].rfind("De kritieke", 0) != 0)
            continue;
        size_t begin = i + 1;
        while (begin < r2.size() && r2[begin].rfind("contact", 0) != 0)
            begin++;
        ASSERT_LT(begin + 3, r2.size()) << uit;
        std::vector<std::vector<std::string>> tabel;
        for (size_t t = begin; t < begin + 4; t++)
            tabel.push_back(tekens(r2[t]));
        const std::vector<std::string> &kop = tabel[0];
        for (size_t t = 1; t < tabel.size(); t++)
            EXPECT_EQ(tabel[t].size(), kop.size()) << "\n" << r2[begin] << "\n" << r2[begin + t];
        // A column ends where the header's title ends; there every line has a character and
        // after it a blank.
        for (size_t p = 0; p + 1 < kop.size(); p++)
            if (kop[p] != " " && kop[p + 1] == " ")
                for (size_t t = 1; t < tabel.size(); t++) {
                    ASSERT_LT(p + 1, tabel[t].size());
                    EXPECT_NE(tabel[t][p], " ") << "column ending at " << p << " in\n"
                                                << r2[begin + t];
                    EXPECT_EQ(tabel[t][p + 1], " ") << "column ending at " << p << " in\n"
                                                    << r2[begin + t];
                }
    }
    EXPECT_NE(uit.find("Besmettingskans 37 % (die van het model):"), std::string::npos);
    EXPECT_NE(uit.find(" ± "), std::string::npos) << "intervals shown with ±";
    EXPECT_NE(uit.find("De kritieke besmettingskans"), std::string::npos) << "two chances";
}
