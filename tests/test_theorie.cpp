// test_theorie.cpp: percolation theory's figures on degree distributions worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "theorie.hpp"

namespace {

voorspelling voorspelvan(const std::vector<int64_t> &aantal, double T) {
    voorspelling v;
    voorspel(aantal.data(), static_cast<int32_t>(aantal.size()), T, T, &v);
    return v;
}

} // namespace

TEST(Theorie, ThreeRegularHasItsCriticalChanceAtOneHalfAndAClosedFormRoot) {
    // G0(x) = x^3, G1(x) = x^2: u = 1 - T + T u^2 has the roots 1 and (1 - T) / T.
    const std::vector<int64_t> drie = {0, 0, 0, 5000};
    EXPECT_DOUBLE_EQ(kritiekekans(drie.data(), 4), 0.5);
    for (double T : {0.55, 0.6, 0.75, 0.9, 0.99}) {
        voorspelling v = voorspelvan(drie, T);
        double u = (1 - T) / T;
        EXPECT_NEAR(v.u, u, 1e-12) << "T " << T;
        EXPECT_NEAR(v.grootkans, T * (1 - u * u * u), 1e-12) << "T " << T;
        EXPECT_DOUBLE_EQ(v.r, 2 * T) << "(9 - 3) / 3 = 2";
    }
    // At and below the critical chance no outbreak takes off: u = 1.
    for (double T : {0.0, 0.2, 0.5}) {
        voorspelling v = voorspelvan(drie, T);
        EXPECT_EQ(v.u, 1) << "T " << T;
        EXPECT_EQ(v.grootkans, 0) << "T " << T;
    }
    // Every contact passes it on and nobody is a dead end: u = 0, all take off.
    voorspelling alles = voorspelvan(drie, 1);
    EXPECT_EQ(alles.u, 0);
    EXPECT_EQ(alles.grootkans, 1);
    // Per contact the same R and root, and the first case infected: 1 - u^3.
    voorspelling v;
    voorspel(drie.data(), 4, 0.6, 1, &v);
    EXPECT_NEAR(v.u, 2.0 / 3, 1e-12);
    EXPECT_NEAR(v.grootkans, 1 - 8.0 / 27, 1e-12);
    EXPECT_DOUBLE_EQ(v.r, 1.2);
}

TEST(Theorie, AMixOfOneAndThreeContactsWorkedOutByHand) {
    // Half the persons have 1 contact, half 3: <k> = 2, <k^2> = 5, p_c = 2 / 3. G1(u) =
    // (1 + 3 u^2) / 4, so T = 0.9 gives 0.675 u^2 - u + 0.325 = 0, smallest root
    // (1 - sqrt(1 - 0.8775)) / 1.35.
    const std::vector<int64_t> mengsel = {0, 2500, 0, 2500};
    EXPECT_DOUBLE_EQ(kritiekekans(mengsel.data(), 4), 2.0 / 3);
    voorspelling v = voorspelvan(mengsel, 0.9);
    double u = (1 - std::sqrt(1 - 4 * 0.675 * 0.325)) / (2 * 0.675);
    EXPECT_NEAR(v.u, u, 1e-12);
    EXPECT_NEAR(v.grootkans, 0.9 * (1 - (u + u * u * u) / 2), 1e-12);
    EXPECT_DOUBLE_EQ(v.r, 0.9 * 1.5);
    // Persons without contacts count in G0 but lead nowhere: a third of them more halves
    // nothing in G1, yet scales the take-off chance by 2/3.
    const std::vector<int64_t> metlosse = {2500, 2500, 0, 2500};
    voorspelling w = voorspelvan(metlosse, 0.9);
    EXPECT_NEAR(w.u, u, 1e-12);
    EXPECT_NEAR(w.grootkans, 0.9 * (1 - (1 + u + u * u * u) / 3), 1e-12);
}

TEST(Theorie, WhatDoesNotExistIsNaN) {
    // Nobody with a contact: no R, no root; all persons with one contact: <k^2> = <k>.
    const std::vector<int64_t> leeg = {5000};
    voorspelling v = voorspelvan(leeg, 0.37);
    EXPECT_TRUE(std::isnan(v.r));
    EXPECT_TRUE(std::isnan(v.grootkans));
    EXPECT_TRUE(std::isnan(kritiekekans(leeg.data(), 1)));
    const std::vector<int64_t> paren = {0, 5000};
    EXPECT_TRUE(std::isnan(kritiekekans(paren.data(), 2)));
    EXPECT_EQ(voorspelvan(paren, 1).grootkans, 0) << "pairs never take off";
}

TEST(Theorie, NearTheCriticalChanceTheRootIsStillTheSmallest) {
    // Just above p_c = 1/2 on the 3-regular network the root (1 - T) / T lies just below 1,
    // where the fixed-point iteration would crawl.
    const std::vector<int64_t> drie = {0, 0, 0, 1};
    for (double T : {0.5001, 0.501, 0.51}) {
        voorspelling v = voorspelvan(drie, T);
        EXPECT_NEAR(v.u, (1 - T) / T, 1e-9) << "T " << T;
    }
}

TEST(Theorie, TheMeanOutbreakWorkedOutByHand) {
    // Everybody with two contacts, a ring: below T = 1 nothing takes off, and an infected first
    // case passes it on each way as far as a run of infections goes, T / (1 - T) persons each
    // way on average: 1.5 persons from a first case at T = 0.5 (infected itself half the time).
    const std::vector<int64_t> ring = {0, 0, 5000};
    EXPECT_NEAR(verwachtegrootte(ring.data(), 3, 0.5, 5000), 0.5 * (1 + 2 * 0.5 / 0.5), 1e-12);
    // 3-regular at T = 0.75: u = 1/3, so a first case starts a large outbreak with S = 0.75 (1 -
    // 1/27), which reaches S of the 5000; the small ones add T (u^3 + 3 u^2 T u^2 / (1 - 2 T u)).
    const std::vector<int64_t> drie = {0, 0, 0, 5000};
    double u = 1.0 / 3, S = 0.75 * (1 - u * u * u);
    EXPECT_NEAR(verwachtegrootte(drie.data(), 4, 0.75, 5000),
                S * S * 5000 + 0.75 * (u * u * u + 3 * u * u * 0.75 * u * u / (1 - 1.5 * u)),
                1e-9);
    // All infect all: the whole population, from every first case.
    EXPECT_NEAR(verwachtegrootte(drie.data(), 4, 1, 5000), 5000, 1e-9);
    // At the critical chance theory's small outbreaks grow without bound; a population of
    // 5000 holds 1 - T G1'(1) at 5000^(-1/3): T (1 + 3 T / 5000^(-1/3)) at T = 1/2.
    EXPECT_NEAR(verwachtegrootte(drie.data(), 4, 0.5, 5000), 0.5 * (1 + 3 * 0.5 * std::cbrt(5000.0)),
                1e-9);
    // Nobody with a contact: the first case alone.
    const std::vector<int64_t> leeg = {5000};
    EXPECT_DOUBLE_EQ(verwachtegrootte(leeg.data(), 1, 0.37, 5000), 0.37);
}
