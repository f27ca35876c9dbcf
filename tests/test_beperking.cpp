// test_beperking.cpp: the restriction strategies on hand-made networks where each rule's choice
// is forced, and the number of contacts kept on the model's own network for every share.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstring>
#include <vector>

#include "besmetting.hpp"
#include "beperking.hpp"
#include "generator.hpp"
#include "graaf.hpp"
#include "netwerk.hpp"

namespace {

// A network before thinning, with what the strategies read of it.
struct voor {
    std::vector<contact> c;
    netwerk vol;
    std::vector<int32_t> gemeen;
};

voor maak(int32_t personen, std::vector<contact> c) {
    voor v;
    v.c = std::move(c);
    netwerk_vancontacten(&v.vol, personen, v.c.data(), static_cast<int64_t>(v.c.size()));
    telgemeen(v.vol, &v.gemeen);
    return v;
}

// What strategy b keeps of v at procent %, drawn from the key (seconde, 37, procent).
std::vector<contact> houd(const voor &v, int32_t b, int32_t procent, int64_t seconde) {
    eigenzaai(seconde, BESMETGRENS, procent);
    std::vector<contact> over;
    beperk(b, v.vol, v.c.data(), v.gemeen, procent, &over);
    return over;
}

// Person i's contacts in the list c.
int32_t graad(const std::vector<contact> &c, int32_t i) {
    int32_t n = 0;
    for (const contact &e : c)
        n += e[0] == i || e[1] == i;
    return n;
}

// Two triangles, 0-1-2 and 3-4-5, joined by the bridge 2-3 (the last contact).
const std::vector<contact> DRIEHOEKEN{{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {2, 3}};
// A star 0 - 1..5 and a path 5-6-7-8 from one of its leaves.
const std::vector<contact> STERMETPAD{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5},
                                      {5, 6}, {6, 7}, {7, 8}};
const std::vector<contact> PAD{{5, 6}, {6, 7}, {7, 8}};

} // namespace

TEST(Beperking, KeepsTheShareRoundedHalfUp) {
    struct geval {
        int64_t contacten;
        int32_t procent;
        int64_t behoud;
    };
    for (geval g : {geval{7, 86, 6}, geval{8, 63, 5}, geval{8, 38, 3}, geval{5, 50, 3},
                    geval{5, 30, 2}, geval{0, 50, 0}, geval{7, 0, 0}, geval{7, 100, 7}})
        EXPECT_EQ(behoudaantal(g.contacten, g.procent), g.behoud)
            << g.procent << " % of " << g.contacten;
}

TEST(Beperking, NamesAreKnownByTheirWholeName) {
    for (int32_t b = 0; b < AANTALBEPERKINGEN; b++)
        EXPECT_EQ(beperkingnummer(BEPERKINGNAMEN[b], std::strlen(BEPERKINGNAMEN[b])), b);
    EXPECT_EQ(beperkingnummer("hechtste", 8), -1);
    EXPECT_EQ(beperkingnummer("hechtst,drukst", 7), HECHTST) << "the first 7 characters";
    EXPECT_EQ(beperkingnummer("hecht", 5), -1);
}

TEST(Beperking, HechtstDropsTheBridgeBetweenTwoTrianglesAndNoOutbreakCrosses) {
    voor v = maak(6, DRIEHOEKEN);
    EXPECT_EQ(v.gemeen, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 0}));
    for (int64_t seconde = 0; seconde < 20; seconde++) {
        std::vector<contact> over = houd(v, HECHTST, 86, seconde);
        EXPECT_EQ(over, std::vector<contact>(DRIEHOEKEN.begin(), DRIEHOEKEN.end() - 1));
        // Everyone reached is infected: an outbreak takes its whole part, and no more.
        netwerk n;
        netwerk_vancontacten(&n, 6, over.data(), static_cast<int64_t>(over.size()));
        eigenzaai(seconde, 100, 86);
        EXPECT_EQ(veeg(n, nullptr, 6, EIGENBRON, nullptr, nullptr, 1), 6 * 3);
        EXPECT_EQ(grootte, (std::vector<int32_t>(6, 3)));
    }
}

TEST(Beperking, PlafondTakesFromTheCentreOfAStarFirst) {
    voor v = maak(9, STERMETPAD);
    // 5 of 8: the centre holds 5, 4 and then 3 while everyone else holds 2 at the most.
    std::set<std::vector<contact>> gezien;
    for (int64_t seconde = 0; seconde < 20; seconde++) {
        std::vector<contact> over = houd(v, PLAFOND, 63, seconde);
        ASSERT_EQ(over.size(), 5u);
        EXPECT_EQ(graad(over, 0), 2) << "seconde " << seconde;
        for (const contact &e : PAD)
            EXPECT_NE(std::find(over.begin(), over.end(), e), over.end()) << "seconde " << seconde;
        gezien.insert(over);
    }
    EXPECT_GT(gezien.size(), 1u) << "which of the centre's contacts go is drawn";
}

TEST(Beperking, DrukstIsolatesTheCentreOfAStar) {
    voor v = maak(9, STERMETPAD);
    for (int64_t seconde = 0; seconde < 20; seconde++) {
        EXPECT_EQ(houd(v, DRUKST, 38, seconde), PAD) << "seconde " << seconde;
        // One contact more than the path: the centre keeps one, the last it would have lost.
        std::vector<contact> over = houd(v, DRUKST, 50, seconde);
        EXPECT_EQ(graad(over, 0), 1) << "seconde " << seconde;
        EXPECT_EQ(over.size(), 4u);
    }
}

TEST(Beperking, EveryStrategyKeepsExactlyKOfTheModelsOwnContacts) {
    maakgraaf();
    initgraaf();
    zaai(1772366400u);
    verbind();
    std::vector<contact> c;
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            if (q > i)
                c.push_back({i, q});
    voor v = maak(personen, c);
    // The common partners against a count of the sets themselves.
    for (size_t e = 0; e < c.size(); e += 97) {
        std::set<int32_t> a, b;
        for (int32_t q : lijst[c[e][0]].contacten)
            a.insert(q);
        int32_t samen = 0;
        for (int32_t q : lijst[c[e][1]].contacten)
            samen += q != LEEG && a.count(q);
        EXPECT_EQ(v.gemeen[e], samen) << "contact " << e;
    }
    std::set<contact> alle(c.begin(), c.end());
    for (int32_t b = WILLEKEURIG; b < AANTALBEPERKINGEN; b++)
        for (int32_t procent : {0, 1, 10, 37, 50, 63, 99, 100}) {
            std::vector<contact> over = houd(v, b, procent, 7);
            EXPECT_EQ(static_cast<int64_t>(over.size()), behoudaantal(v.vol.contacten, procent))
                << BEPERKINGNAMEN[b] << " at " << procent << " %";
            std::set<contact> uniek(over.begin(), over.end());
            EXPECT_EQ(uniek.size(), over.size()) << BEPERKINGNAMEN[b] << ": a contact twice";
            EXPECT_TRUE(std::includes(alle.begin(), alle.end(), uniek.begin(), uniek.end()))
                << BEPERKINGNAMEN[b] << ": a contact the network does not have";
            EXPECT_EQ(houd(v, b, procent, 7), over) << BEPERKINGNAMEN[b] << ": the same key";
            if (procent > 0 && procent < 100) {
                EXPECT_NE(houd(v, b, procent, 8), over) << BEPERKINGNAMEN[b] << ": another key";
            }
        }
}
