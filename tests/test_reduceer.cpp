// test_reduceer.cpp: thinning the network to a contact level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graaf.hpp"
#include "hulp.hpp"

TEST(Reduceer, WalksRemoveFromTheFrontAndStopAtHoles) {
    // 0 holds 1, 2, 3; 1 holds 0 and 5; 2 holds 0; 3 holds 0; 5 holds 1.
    // With 50: person 0 passes two slots and stops at the third; then 1 and 2 meet holes at
    // slot 0, and 3 and 5 draw below 50.
    unsigned zaad = zoekzaad(8, [](const std::vector<int> &t) {
        return t[0] % 100 >= 50 && t[1] % 100 >= 50 && t[2] % 100 < 50 && t[5] % 100 < 50 &&
               t[7] % 100 < 50;
    });
    leegnetwerk();
    koppel(0, 1);
    koppel(0, 2);
    koppel(0, 3);
    koppel(1, 5);
    zaai(zaad);
    reduceer(50);

    EXPECT_EQ(getrokken(), 5000 + 2);
    EXPECT_EQ(std::vector<int32_t>(lijst[0].contacten, lijst[0].contacten + 3),
              (std::vector<int32_t>{LEEG, LEEG, 3}));
    EXPECT_EQ(std::vector<int32_t>(lijst[1].contacten, lijst[1].contacten + 2),
              (std::vector<int32_t>{LEEG, 5}));
    EXPECT_EQ(contactenvan(2), 0);
    EXPECT_EQ(lijst[3].contacten[0], 0);
    EXPECT_EQ(lijst[5].contacten[0], 1);
    controleernetwerk();
}

TEST(Reduceer, OnlyADrawBelowThePercentageEndsAWalk) {
    struct {
        int trekking;
        int blijft; // contacts person 0 keeps
    } gevallen[] = {{0, 1}, {49, 1}, {50, 0}, {99, 0}};
    for (auto g : gevallen) {
        // Person 1's own walk, when the contact is still there, draws below 50 and keeps it.
        unsigned zaad = zoekzaad(2, [&](const std::vector<int> &t) {
            return t[0] % 100 == g.trekking && t[1] % 100 < 50;
        });
        leegnetwerk();
        koppel(0, 1);
        zaai(zaad);
        reduceer(50);
        EXPECT_EQ(contactenvan(0), g.blijft) << "draw " << g.trekking;
        EXPECT_EQ(contactenvan(1), g.blijft) << "draw " << g.trekking;
    }
}

TEST(Reduceer, TwentyRemovalsTakeTwentyDraws) {
    unsigned zaad = zoekzaad(20, [](const std::vector<int> &t) {
        for (int x : t)
            if (x % 100 < 10)
                return false;
        return true;
    });
    leegnetwerk();
    for (int32_t k = 1; k <= MAXCONTACTEN; k++)
        koppel(0, k);
    zaai(zaad);
    reduceer(10);
    // 20 for person 0, then one for each of the others: 5000 + R - F.
    EXPECT_EQ(getrokken(), 5000 + 20 - 1);
    for (int32_t k = 0; k <= MAXCONTACTEN; k++)
        EXPECT_EQ(contactenvan(k), 0) << "person " << k;
    controleernetwerk();
}

TEST(Reduceer, ZeroRemovesUpToTheFirstHole) {
    leegnetwerk();
    koppel(0, 1);
    koppel(0, 2);
    koppel(0, 3);
    lijst[0].contacten[1] = LEEG; // a hole before person 3
    lijst[2].contacten[0] = LEEG;
    zaai(9);
    reduceer(0);
    // Person 0 removes 1 and stops at the hole; person 3 then removes 0 and meets an empty slot.
    EXPECT_EQ(getrokken(), 5000 + 2);
    for (int32_t k = 0; k <= 3; k++)
        EXPECT_EQ(contactenvan(k), 0) << "person " << k;
    controleernetwerk();
}

TEST(Reduceer, HundredOrMoreRemovesNothingInExactly5000Draws) {
    for (int32_t procent : {100, 150}) {
        bouw(77);
        std::vector<int32_t> voor = slotsvan();
        zaai(78);
        reduceer(procent);
        EXPECT_EQ(getrokken(), 5000);
        EXPECT_EQ(slotsvan(), voor);
        controleernetwerk();
    }
}

TEST(Reduceer, KeepsTheNetworkMutualAndCountsItsDraws) {
    for (int32_t procent : {10, 30, 50, 90}) {
        bouw(static_cast<unsigned>(procent));
        long voor = controleernetwerk();
        std::vector<int32_t> oud = slotsvan();
        zaai(1000u + procent);
        reduceer(procent);
        long getrokkennu = getrokken();
        long na = controleernetwerk();

        // F: walks that removed all 20; only a person full at its walk can be one.
        int f = 0;
        for (int32_t x = 0; x < PERSONEN; x++)
            if (oud[x * MAXCONTACTEN + MAXCONTACTEN - 1] != LEEG && contactenvan(x) == 0)
                f++;
        EXPECT_EQ(getrokkennu, 5000 + (voor - na) / 2 - f) << "level " << procent;
        EXPECT_LT(na, voor);
    }
}
