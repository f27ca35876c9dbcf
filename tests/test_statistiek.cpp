// test_statistiek.cpp: counts, quantiles and intervals on small cases worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "statistiek.hpp"

namespace {

// A telling of the values v, one count each.
telling tellingvan(const std::vector<int32_t> &v) {
    telling t{nullptr, 0, 0};
    for (int32_t x : v)
        EXPECT_EQ(tel(&t, x, 1), 0);
    return t;
}

} // namespace

TEST(Tel, MakesRoomForLargerValuesAndKeepsTheCounts) {
    telling t{nullptr, 0, 0};
    ASSERT_EQ(tel(&t, 3, 2), 0);
    ASSERT_EQ(tel(&t, 0, 1), 0);
    ASSERT_EQ(tel(&t, 5000, 7), 0);
    ASSERT_EQ(tel(&t, 4, 1), 0);
    ASSERT_GE(t.lengte, 5001);
    EXPECT_EQ(t.totaal, 11);
    EXPECT_EQ(t.aantal[0], 1);
    EXPECT_EQ(t.aantal[3], 2);
    EXPECT_EQ(t.aantal[4], 1);
    EXPECT_EQ(t.aantal[5000], 7);
    for (int32_t v = 5; v < 5000; v++)
        ASSERT_EQ(t.aantal[v], 0) << "value " << v;
    vergeet(&t);
    EXPECT_EQ(t.aantal, nullptr);
    EXPECT_EQ(t.totaal, 0);
}

TEST(Kwantiel, InterpolatesLinearlyBetweenRanks) {
    // As numpy.percentile and R's quantile give them by default.
    struct {
        std::vector<int32_t> waarden;
        double p, kwantiel;
    } gevallen[] = {{{1, 2, 3, 4}, 0.1, 1.3},
                    {{4, 3, 2, 1}, 0.5, 2.5},
                    {{1, 2, 3, 4}, 0.9, 3.7},
                    {{1, 2, 3, 4}, 0, 1},
                    {{1, 2, 3, 4}, 1, 4},
                    {{15, 20, 35, 40, 50}, 0.4, 29},
                    {{50, 40, 35, 20, 15}, 0.5, 35},
                    {{15, 20, 35, 40, 50}, 0.1, 17},
                    {{15, 20, 35, 40, 50}, 1, 50},
                    {{7}, 0.1, 7},
                    {{7}, 1, 7},
                    {{2, 2, 2, 9}, 0.5, 2},
                    {{0, 5000}, 0.9, 4500}};
    for (auto &g : gevallen) {
        telling t = tellingvan(g.waarden);
        EXPECT_DOUBLE_EQ(kwantiel(&t, g.p), g.kwantiel)
            << "p " << g.p << " of " << g.waarden.size() << " values";
        vergeet(&t);
    }
}

TEST(Tkwantiel, MatchesTheTextbookValues) {
    struct {
        int64_t vrijheidsgraden;
        double waarde;
    } gevallen[] = {{1, 12.706}, {2, 4.303}, {10, 2.228}, {63, 1.998}, {1000000, 1.960}};
    for (auto g : gevallen)
        EXPECT_NEAR(tkwantiel(g.vrijheidsgraden, 0.975), g.waarde, 5e-4)
            << g.vrijheidsgraden << " degrees of freedom";
}

TEST(Gemiddeldeinterval, IsTheHalfWidthOfTheTInterval) {
    // 10, 20, 30: mean 20, s = 10, t(0.975, 2) = 4.30265273.
    EXPECT_NEAR(gemiddeldeinterval(3, 60, 1400, 1), 4.30265273 * 10 / std::sqrt(3.0), 1e-6);
    // The same values as sums of 5000 outbreaks each.
    EXPECT_NEAR(gemiddeldeinterval(3, 300000, static_cast<int128>(50000) * 50000 * 14, 5000),
                4.30265273 * 10 / std::sqrt(3.0), 1e-6);
    // Values that are all alike have no spread, however large they are.
    int128 kwadraten = static_cast<int128>(25000000) * 25000000 * 64;
    EXPECT_EQ(gemiddeldeinterval(64, 25000000LL * 64, kwadraten, 5000), 0.0);
    EXPECT_TRUE(std::isnan(gemiddeldeinterval(1, 7, 49, 1))) << "one value has no interval";
}

TEST(Wilson, AtNoneAtAllAndBetween) {
    struct {
        int64_t k, n;
        double laag, hoog;
    } gevallen[] = {{0, 10, 0.0, 0.2775328},
                    {10, 10, 0.7224672, 1.0},
                    {3, 10, 0.1077913, 0.6032219},
                    {1, 15000, 1.17684e-5, 3.775625e-4}};
    for (auto g : gevallen) {
        double laag = -1, hoog = -1;
        wilson(g.k, g.n, static_cast<double>(g.n), &laag, &hoog);
        EXPECT_NEAR(laag, g.laag, 1e-7) << g.k << " of " << g.n;
        EXPECT_NEAR(hoog, g.hoog, 1e-7) << g.k << " of " << g.n;
    }
    // The edges are exact: nothing below 0 that would print as -0.0, nothing above 1.
    double laag, hoog;
    wilson(0, 5000 * 64, 5000 * 64, &laag, &hoog);
    EXPECT_EQ(laag, 0.0);
    EXPECT_FALSE(std::signbit(laag));
    wilson(5000, 5000, 5000, &laag, &hoog);
    EXPECT_EQ(hoog, 1.0);
}

TEST(Ratiointerval, OnThreeRunsWorkedOutByHand) {
    // x = 2, 4, 6 and y = 300, 500, 1000: R = 150, residuals 0, -100, 100, SE = sqrt(20000 / 6)
    // / 4, half-width t(0.975, 2) * SE.
    int128 sxx = 4 + 16 + 36, sxy = 600 + 2000 + 6000, syy = 90000 + 250000 + 1000000;
    EXPECT_NEAR(ratiointerval(3, 12, 1800, sxx, sxy, syy), 62.1034428, 1e-6);
    // Runs whose y is R x exactly: no spread.
    EXPECT_EQ(ratiointerval(3, 12, 1200, sxx, 100 * sxx, 10000 * sxx), 0.0);
    // Also for an R that binary fractions cannot hold: x = 600, 900, 1230 and y = 1001 x / 3
    // leave a residual a hair below 0, which is no spread either, not the square root of a
    // negative number.
    int128 xx = 600 * 600 + 900 * 900 + 1230 * 1230;
    EXPECT_EQ(ratiointerval(3, 2730, 910910, xx, xx * 1001 / 3, xx * 1001 * 1001 / 9), 0.0);
    EXPECT_TRUE(std::isnan(ratiointerval(1, 2, 300, 4, 600, 90000))) << "one run";
    EXPECT_TRUE(std::isnan(ratiointerval(3, 0, 0, 0, 0, 0))) << "no large outbreak";
}

TEST(Tiende, RoundsExactHalvesAwayFromZero) {
    // Each ratio is an exact half at one decimal, which as a double lies a hair below or
    // above it: 9.95 as a double is 9.9499999..., and "%.1f" of it gives 9.9.
    struct {
        int64_t teller, noemer;
        const char *tekst;
    } gevallen[] = {{3980, 400, "10.0"}, {7140, 400, "17.9"},  {-3980, 400, "-10.0"},
                    {7138, 40, "178.5"}, {1500, 10000, "0.2"}, {-1, 20, "-0.1"},
                    {1, 3, "0.3"},       {2, 3, "0.7"},        {-1, 30, "0.0"},
                    {0, 7, "0.0"}};
    for (auto g : gevallen) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", tiende(g.teller, g.noemer));
        EXPECT_STREQ(buf, g.tekst) << g.teller << " / " << g.noemer;
    }
    // Beyond 64 bits, where a double cannot tell 1.05 from a hair below it.
    int128 groot = static_cast<int128>(1) << 100;
    EXPECT_DOUBLE_EQ(tiende(105 * groot, 100 * groot), 1.1);
    EXPECT_DOUBLE_EQ(tiende(105 * groot - 1, 100 * groot), 1.0);
}

TEST(Procentgemiddelde, IsTheExactMeanOfTheRatiosAtOneDecimal) {
    // One run: 12020 of 40000 is 30.05 %, which a double puts at 30.049999...; two runs of
    // different denominators whose mean is exactly 36.65 %, 1/3 and 1199/3000, which even a
    // long double sum puts a hair below; runs of 0 of 0, which keep nothing.
    struct geval {
        std::vector<verhouding> runs;
        const char *tekst;
    } gevallen[] = {{{{12020, 40000}}, "30.1"},
                    {{{1, 3}, {1199, 3000}}, "36.7"},
                    {{{1, 3}, {1198, 3000}}, "36.6"},
                    {{{0, 0}, {5, 10}}, "25.0"},
                    {{{19990, 20000}, {19990, 20000}, {19990, 20000}}, "100.0"},
                    {{{0, 0}}, "0.0"}};
    for (auto &g : gevallen) {
        const verhouding *lijst = g.runs.data();
        int64_t lengte = static_cast<int64_t>(g.runs.size());
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", procentgemiddelde(&lijst, &lengte, 1));
        EXPECT_STREQ(buf, g.tekst) << g.runs.size() << " runs";
    }
    // The runs of several lists count as one: the mean over all of them, (1/3 + 1199/3000 +
    // 1/3 + 1199/3000) / 4 = 36.65 %.
    const verhouding a[] = {{1, 3}}, b[] = {{1199, 3000}, {1, 3}, {1199, 3000}};
    const verhouding *lijsten[] = {a, b};
    const int64_t lengtes[] = {1, 3};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", procentgemiddelde(lijsten, lengtes, 2));
    EXPECT_STREQ(buf, "36.7");
}

TEST(Ontwerpeffect, IsTheRunsSpreadOverTheBinomialAtLeastOne) {
    struct {
        int64_t n;
        std::vector<int64_t> x;
        double deff;
    } gevallen[] = {{3, {800, 850, 900}, 3.5435861},
                    {3, {100, 140, 60}, 16.3265306},
                    {3, {850, 850, 851}, 1.0}, // 0.00047, counted as 1
                    {2, {0, 0}, 1.0},          // none took off: no spread to speak of
                    {2, {5000, 5000}, 1.0}};   // all did
    for (auto &g : gevallen) {
        int64_t som = 0;
        int128 kwadraten = 0;
        for (int64_t x : g.x) {
            som += x;
            kwadraten += static_cast<int128>(x) * x;
        }
        EXPECT_NEAR(ontwerpeffect(g.n, som, kwadraten, 5000), g.deff, 1e-6) << g.x[0];
    }
    EXPECT_TRUE(std::isnan(ontwerpeffect(1, 800, 640000, 5000))) << "one run";
}
