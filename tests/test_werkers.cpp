// test_werkers.cpp: how long the rest of a series takes, with runs finishing side by side.
#include <gtest/gtest.h>

#include <vector>

#include "graaf.hpp"
#include "schatting.hpp"
#include "theorie.hpp"

TEST(Resttijd, CountsTheRunsThatFinishSideBySide) {
    struct {
        int64_t van, tot;         // the runs not yet given out
        std::vector<double> duur; // a run's time, per chance
        std::vector<double> vrij; // when each worker is free
        double resttijd;
    } gevallen[] = {
        {0, 0, {1}, {0.5, 0.2}, 0.5},          // only the runs in hand
        {0, 4, {1}, {0, 0}, 2},                // two rounds
        {0, 3, {1}, {0, 0}, 2},                // the worker free first takes the odd one
        {0, 1, {1}, {0.9, 0.1}, 1.1},          // the one left goes to the worker free first
        {0, 2, {2}, {0.9, 0.1, 0.5}, 2.5},     // two of three workers take one each
        // 64 runs on 15 workers, the first just in and 14 about to be: four rounds to go,
        // not the 63 run times that counting one run at a time gives.
        {15, 64, {1}, std::vector<double>(15, 0), 4},
        // Two chances, the second three times as costly: each run to the worker free first,
        // in order, 1 and 3, then 1 again to the first, and 3 after it.
        {0, 2, {1, 3}, {0, 0}, 3},
        {0, 4, {1, 3}, {0, 0}, 5},
        // From run 1 on: 3 and 1, then 3 to the worker free at 1 and 1 to the one free at 3.
        {1, 5, {1, 3}, {0, 0}, 4},
    };
    for (auto &g : gevallen)
        EXPECT_DOUBLE_EQ(resttijd(g.van, g.tot, static_cast<int32_t>(g.duur.size()), g.duur.data(),
                                  g.vrij.data(), static_cast<int64_t>(g.vrij.size())),
                         g.resttijd)
            << "runs " << g.van << " to " << g.tot << " on " << g.vrij.size() << " workers";
}

TEST(Resttijd, ASeriesTooLongToFollowRunByRunEndsWithinARunOfItsSchedule) {
    // A million runs of 1 s and 3 s in turn on four workers, two of them busy for 10 s more:
    // handed out one by one to the worker free first, the last ends after 500006 s (their
    // 2e6 + 20 s of work over four workers, and one second that the last runs leave uneven).
    std::vector<double> duur = {1, 3}, vrij = {10, 0, 10, 0};
    EXPECT_NEAR(resttijd(0, 1000000, 2, duur.data(), vrij.data(), 4), 500006, 3);
    // Busy workers take no work until the others have caught up with them.
    std::vector<double> bezet = {100, 0, 0, 0};
    EXPECT_NEAR(resttijd(0, 100000, 1, duur.data(), bezet.data(), 4), (100000 + 100) / 4.0, 1);
}

namespace {

// A grid of the chances kansen and one level.
rooster rooster1(std::vector<int32_t> kansen) {
    rooster r{};
    for (int32_t k : kansen)
        r.kansen[r.aantalkansen++] = k;
    r.niveaus[0] = 100;
    r.aantalniveaus = 1;
    return r;
}

// One level whose outbreaks infected besmet persons in all, on a network where everybody has
// three contacts.
niveauuitslag level(int32_t besmet) {
    niveauuitslag u{};
    u.m.besmetsom = besmet;
    u.graden = {0, 0, 0, PERSONEN};
    return u;
}

} // namespace

TEST(Schatting, AChanceNotRunYetTakesTheOutbreaksTheoryPredicts) {
    rooster r = rooster1({0, 75});
    schatting_begin(&r);
    EXPECT_EQ(schatting_duur(0), 0) << "nothing to tell it by";
    // Runs at chance 0 of 10 ms: a build is 10 ms. A run at 75 then takes a build and the
    // builds of the outbreaks that theory predicts on a network of three contacts each, at
    // that same rate, some hundred times the run at chance 0: not the 10 ms of the runs so far.
    niveauuitslag nul = level(0);
    for (int i = 0; i < 4; i++)
        schatting_noteer(0, &nul, 0.010);
    const int64_t drie[] = {0, 0, 0, PERSONEN};
    double besmet = PERSONEN * verwachtegrootte(drie, 4, 0.75, PERSONEN);
    EXPECT_DOUBLE_EQ(schatting_duur(0), 0.010);
    EXPECT_NEAR(schatting_duur(1), 0.010 * (1 + uitbraakbouwen(75, besmet)), 1e-12);
    EXPECT_GT(schatting_duur(1), 1.0);
}

TEST(Schatting, CostlyRunsTellWhatTheirOutbreaksCostHere) {
    // Outbreaks that take twice what the builds say, at 10 ms a build, in runs of half what
    // theory predicts: once in, their own chance's runs give the outbreaks, and their seconds
    // the rate, while a build stays 10 ms.
    rooster r = rooster1({0, 75});
    schatting_begin(&r);
    niveauuitslag nul = level(0), half = level(6000000);
    double y = uitbraakbouwen(75, 6000000);
    for (int i = 0; i < 4; i++) {
        schatting_noteer(0, &nul, 0.010);
        schatting_noteer(1, &half, 0.010 * (1 + 2 * y));
    }
    EXPECT_NEAR(schatting_duur(1) / (0.010 * (1 + 2 * y)), 1, 0.01);
    EXPECT_NEAR(schatting_duur(0) / 0.010, 1, 0.01);
    // A costly run done in less than its builds take: its outbreaks cost nothing, not less, so
    // a chance whose outbreaks theory puts higher still takes a run's builds.
    rooster drie = rooster1({0, 75, 90});
    schatting_begin(&drie);
    schatting_noteer(0, &nul, 0.010);
    schatting_noteer(1, &half, 0.0001);
    EXPECT_GE(schatting_duur(2), 0.009);
}

TEST(Schatting, TheEstimateWaitsUntilTheRunsTellWhatOutbreaksCost) {
    // Runs at chance 0 only tell what a build costs; a chance of costly outbreaks to come makes
    // their rate a guess until one of its runs is in.
    rooster r = rooster1({0, 75});
    schatting_begin(&r);
    EXPECT_FALSE(schatting_gegrond()) << "nothing noted";
    niveauuitslag nul = level(0), veel = level(6000000);
    for (int i = 0; i < 3; i++)
        schatting_noteer(0, &nul, 0.010);
    EXPECT_FALSE(schatting_gegrond());
    schatting_noteer(1, &veel, 1.0);
    EXPECT_TRUE(schatting_gegrond());
    // Many cheap runs before the first costly one, whose outbreaks cost less than all their
    // builds together, as a grid of many chances below the critical one and few above has them
    // (or a sample of first cases): once every chance has a run, nothing is a guess.
    schatting_begin(&r);
    for (int i = 0; i < 30; i++)
        schatting_noteer(0, &nul, 0.010);
    niveauuitslag wat = level(400000);
    ASSERT_GT(uitbraakbouwen(75, 400000), 1.0) << "costlier than the run's build";
    ASSERT_LT(uitbraakbouwen(75, 400000), 30.0) << "cheaper than the builds before";
    EXPECT_FALSE(schatting_gegrond());
    schatting_noteer(1, &wat, 0.05);
    EXPECT_TRUE(schatting_gegrond());
    // Where no chance's outbreaks cost what its builds do, they hardly count: at once.
    rooster licht = rooster1({0, 5});
    schatting_begin(&licht);
    schatting_noteer(0, &nul, 0.010);
    EXPECT_TRUE(schatting_gegrond());
}
