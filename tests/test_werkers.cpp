// test_werkers.cpp: how long the rest of a series takes, with runs finishing side by side.
#include <gtest/gtest.h>

#include <vector>

#include "werkers.hpp"

TEST(Resttijd, CountsTheRunsThatFinishSideBySide) {
    struct {
        int64_t nog;              // runs not yet given out
        std::vector<double> vrij; // when each worker is free
        double duur;              // a run's time
        double resttijd;
    } gevallen[] = {
        {0, {0.5, 0.2}, 1, 0.5},          // only the runs in hand
        {4, {0, 0}, 1, 2},                // two rounds
        {3, {0, 0}, 1, 2},                // the worker free first takes the odd one
        {1, {0.9, 0.1}, 1, 1.1},          // the one left goes to the worker free first
        {2, {0.9, 0.1, 0.5}, 2, 2.5},     // two of three workers take one each
        // 64 runs on 15 workers, the first just in and 14 about to be: four rounds to go,
        // not the 63 run times that counting one run at a time gives.
        {49, std::vector<double>(15, 0), 1, 4},
    };
    for (auto &g : gevallen)
        EXPECT_DOUBLE_EQ(resttijd(g.nog, g.vrij.data(), static_cast<int64_t>(g.vrij.size()), g.duur),
                         g.resttijd)
            << g.nog << " runs on " << g.vrij.size() << " workers";
}
