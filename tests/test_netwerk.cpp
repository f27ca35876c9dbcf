// test_netwerk.cpp: networks made from a list of contacts, thinned by the model's walk, their
// fingerprint, and outbreaks on them from the generator of their own, against sizes and, per
// contact, generations worked out exactly on small hand-made networks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "besmetting.hpp"
#include "generator.hpp"
#include "herschikken.hpp"
#include "netwerk.hpp"

namespace {

// The parts of n persons joined by the contacts c[e] for which open(e): each person labelled
// by the lowest member of its part, until nothing changes.
template <typename F> std::vector<int32_t> delen(int32_t n, const std::vector<contact> &c, F open) {
    std::vector<int32_t> deel(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++)
        deel[i] = i;
    for (bool anders = true; anders;) {
        anders = false;
        for (size_t e = 0; e < c.size(); e++)
            if (open(e) && deel[c[e][0]] != deel[c[e][1]]) {
                deel[c[e][0]] = deel[c[e][1]] = std::min(deel[c[e][0]], deel[c[e][1]]);
                anders = true;
            }
    }
    return deel;
}

// The mean outbreak size over every person as first case, exactly: each person is infected
// with chance p when reached, so an outbreak from s is s's part of the subnetwork of infected
// persons, when s is one. Summed over every set of infected persons (2^n of them).
double verwachtegrootte(int32_t n, const std::vector<contact> &c, double p) {
    double som = 0;
    for (uint32_t besmet = 0; besmet < (1u << n); besmet++) {
        double kans = 1;
        for (int32_t i = 0; i < n; i++)
            kans *= (besmet >> i & 1) ? p : 1 - p;
        std::vector<int32_t> deel = delen(
            n, c, [&](size_t e) { return (besmet >> c[e][0] & 1) && (besmet >> c[e][1] & 1); });
        for (int32_t s = 0; s < n; s++)
            if (besmet >> s & 1)
                for (int32_t i = 0; i < n; i++)
                    som += kans * ((besmet >> i & 1) && deel[i] == deel[s]);
    }
    return som / n;
}

// The same passed on per contact: every first case infected, each contact kept with chance p,
// and an outbreak from s the part of s in the network of the kept contacts. Summed over every
// set of kept contacts (2^contacts of them).
double verwachtegroottepercontact(int32_t n, const std::vector<contact> &c, double p) {
    const size_t m = c.size();
    double som = 0;
    for (uint32_t open = 0; open < (1u << m); open++) {
        double kans = 1;
        for (size_t e = 0; e < m; e++)
            kans *= (open >> e & 1) ? p : 1 - p;
        std::vector<int32_t> deel = delen(n, c, [&](size_t e) { return (open >> e & 1) != 0; });
        for (int32_t s = 0; s < n; s++)
            for (int32_t i = 0; i < n; i++)
                som += kans * (deel[i] == deel[s]);
    }
    return som / n;
}

// The mean number of persons of each generation of the outbreak from s passed on per contact,
// exactly: over every set of kept contacts, the persons at each distance from s along the kept
// ones, the distances found by relaxing every kept contact until none is shorter. [g] is
// generation g, for g up to the persons.
std::vector<double> verwachtegeneratiespercontact(int32_t n, const std::vector<contact> &c,
                                                  int32_t s, double p) {
    const size_t m = c.size();
    std::vector<double> lagen(static_cast<size_t>(n), 0.0);
    for (uint32_t open = 0; open < (1u << m); open++) {
        double kans = 1;
        for (size_t e = 0; e < m; e++)
            kans *= (open >> e & 1) ? p : 1 - p;
        std::vector<int32_t> afstand(static_cast<size_t>(n), n);
        afstand[s] = 0;
        for (bool anders = true; anders;) {
            anders = false;
            for (size_t e = 0; e < m; e++)
                for (int kant = 0; kant < 2 && (open >> e & 1); kant++) {
                    int32_t a = c[e][kant], b = c[e][1 - kant];
                    if (afstand[a] + 1 < afstand[b]) {
                        afstand[b] = afstand[a] + 1;
                        anders = true;
                    }
                }
        }
        for (int32_t i = 0; i < n; i++)
            if (afstand[i] < n)
                lagen[afstand[i]] += kans;
    }
    return lagen;
}

// The networks of the tests, as lists.
struct handnetwerk {
    const char *naam;
    int32_t personen;
    std::vector<contact> contacten;
};

const handnetwerk STER{"Ster", 6, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}};
const handnetwerk PAD{"Pad", 6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}};
// Two triangles, 0-1-2 and 3-4-5, joined by the contact 2-3.
const handnetwerk DRIEHOEKEN{"TweeDriehoekenEnEenBrug",
                             6,
                             {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {2, 3}}};

const handnetwerk DRIEHOEK{"Driehoek", 3, {{0, 1}, {0, 2}, {1, 2}}};

// The network of h, as netwerk_vancontacten makes it from h's list.
void vanhand(const handnetwerk &h, netwerk *n) {
    netwerk_vancontacten(n, h.personen, h.contacten.data(),
                         static_cast<int64_t>(h.contacten.size()));
}

// Every pair of four persons: four triangles.
const handnetwerk K4{"K4", 4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};

// Draws handed out from a list, for a thinning whose every draw the test sets.
std::vector<uint64_t> lijsttrekkingen;
size_t lijstpos;
uint64_t uitlijst(uint64_t bound) {
    EXPECT_EQ(bound, 100u);
    EXPECT_LT(lijstpos, lijsttrekkingen.size()) << "more draws than the case gives";
    return lijstpos < lijsttrekkingen.size() ? lijsttrekkingen[lijstpos++] : 0;
}

} // namespace

TEST(Netwerk, FromAListHoldsEveryContactInBothRowsInListOrder) {
    netwerk n;
    vanhand(DRIEHOEKEN, &n);
    EXPECT_EQ(n.contacten, 7);
    EXPECT_EQ(n.geenbuur, 6u);
    // Person 2: 1 (from 1-2), 0 (from 2-0), 3 (from 2-3), then padding to the block's end.
    const rijkop &r = n.rijen[2];
    ASSERT_EQ(r.aantal, 3u);
    EXPECT_EQ(std::vector<uint32_t>(n.buur.begin() + r.begin, n.buur.begin() + r.begin + BLOK),
              (std::vector<uint32_t>{1, 0, 3, 6}));
    EXPECT_EQ(std::vector<uint32_t>(n.nummer.begin() + r.begin, n.nummer.begin() + r.begin + 3),
              (std::vector<uint32_t>{1, 2, 6}));
    EXPECT_EQ(hoogstegraad(n), 3u);
}

TEST(Netwerk, ThinningWalksRowsInOrderAndStopsAtADrawBelowTheLevelOrAHole) {
    // A star 0 - 1, 2, 3 with a tail 3 - 4, at level 50. Person 0 removes 0-1 and 0-2 (70, 60)
    // and stops at 10; 1 and 2 draw once each and meet a hole; 3 removes 0-3 (90) and stops at
    // 20, keeping 3-4; 4 stops at once (5).
    const std::vector<contact> c{{0, 1}, {0, 2}, {0, 3}, {3, 4}};
    netwerk vol;
    netwerk_vancontacten(&vol, 5, c.data(), 4);
    lijsttrekkingen = {70, 60, 10, 80, 80, 90, 20, 5};
    lijstpos = 0;
    std::vector<contact> over;
    netwerk_dun(vol, c.data(), 50, uitlijst, &over);
    EXPECT_EQ(lijstpos, lijsttrekkingen.size()) << "draws taken";
    EXPECT_EQ(over, (std::vector<contact>{{3, 4}}));

    // Level 100 keeps everything at one draw per person with a contact; level 0 removes the
    // first run of each row up to a hole.
    lijsttrekkingen.assign(5, 99);
    lijstpos = 0;
    netwerk_dun(vol, c.data(), 100, uitlijst, &over);
    EXPECT_EQ(over, c);
    EXPECT_EQ(lijstpos, 5u);
    lijsttrekkingen.assign(20, 0);
    lijstpos = 0;
    netwerk_dun(vol, c.data(), 0, uitlijst, &over);
    EXPECT_TRUE(over.empty());
}

TEST(Netwerk, TrianglesAreCountedOnceEach) {
    const struct {
        const handnetwerk *h;
        int64_t driehoeken;
    } gevallen[] = {{&DRIEHOEKEN, 2}, {&STER, 0}, {&PAD, 0}, {&K4, 4}};
    for (const auto &g : gevallen) {
        netwerk n;
        vanhand(*g.h, &n);
        EXPECT_EQ(driehoeken(n), g.driehoeken) << g.h->naam;
    }
    // The rows in another order, and a person without contacts at either end, change nothing.
    std::vector<contact> omgekeerd;
    for (auto e = K4.contacten.rbegin(); e != K4.contacten.rend(); ++e)
        omgekeerd.push_back({(*e)[1] + 1, (*e)[0] + 1});
    netwerk n;
    netwerk_vancontacten(&n, 6, omgekeerd.data(), static_cast<int64_t>(omgekeerd.size()));
    EXPECT_EQ(driehoeken(n), 4);
}

namespace {

// Each person's number of contacts in c, of n persons.
std::vector<int32_t> gradenvan(int32_t n, const std::vector<contact> &c) {
    std::vector<int32_t> d(static_cast<size_t>(n), 0);
    for (const contact &e : c) {
        d[e[0]]++;
        d[e[1]]++;
    }
    return d;
}

} // namespace

TEST(Herschik, KeepsEveryDegreeMakesNoSelfOrDoubleContactAndBreaksTheTriangles) {
    // A ring of 30 in which each person knows the next two: 60 contacts, 30 triangles.
    std::vector<contact> ring;
    for (int32_t i = 0; i < 30; i++)
        for (int32_t j : {1, 2})
            ring.push_back({i, (i + j) % 30});
    std::vector<contact> c = ring;
    herschik(&c, 1772366400, 37, 100);
    ASSERT_EQ(c.size(), ring.size());
    EXPECT_EQ(gradenvan(30, c), gradenvan(30, ring));
    std::vector<uint64_t> paren;
    for (const contact &e : c) {
        EXPECT_NE(e[0], e[1]) << "a contact with itself";
        paren.push_back(static_cast<uint64_t>(std::min(e[0], e[1])) << 32 | std::max(e[0], e[1]));
    }
    std::sort(paren.begin(), paren.end());
    EXPECT_EQ(std::adjacent_find(paren.begin(), paren.end()), paren.end()) << "a contact twice";
    netwerk voor, na;
    netwerk_vancontacten(&voor, 30, ring.data(), 60);
    netwerk_vancontacten(&na, 30, c.data(), 60);
    EXPECT_EQ(driehoeken(voor), 30);
    // A random network of these degrees holds about (4 - 1)^3 / 6 = 4.5.
    EXPECT_LT(driehoeken(na), 12);
    // The same key gives the same rewiring, another level another.
    std::vector<contact> weer = ring, ander = ring;
    herschik(&weer, 1772366400, 37, 100);
    herschik(&ander, 1772366400, 37, 90);
    EXPECT_EQ(weer, c);
    EXPECT_NE(ander, c);
    // In K4 every swap would double a contact: it stays as it is.
    std::vector<contact> k4 = K4.contacten;
    herschik(&k4, 1772366400, 37, 100);
    EXPECT_EQ(k4, K4.contacten);
}

TEST(Netwerk, FingerprintKnowsTheContactsNotTheirOrderOrDirection) {
    std::vector<contact> omgekeerd;
    for (auto e = DRIEHOEKEN.contacten.rbegin(); e != DRIEHOEKEN.contacten.rend(); ++e)
        omgekeerd.push_back({(*e)[1], (*e)[0]});
    uint64_t v = vingerafdruk(6, DRIEHOEKEN.contacten.data(), 7);
    EXPECT_EQ(vingerafdruk(6, omgekeerd.data(), 7), v);
    EXPECT_NE(vingerafdruk(7, DRIEHOEKEN.contacten.data(), 7), v) << "one person more";
    std::vector<contact> anders = DRIEHOEKEN.contacten;
    anders.back() = {1, 3};
    EXPECT_NE(vingerafdruk(6, anders.data(), 7), v) << "another bridge";
}

TEST(Generator, TheSameKeyGivesTheSameDrawsAndAnotherKeyOthers) {
    std::vector<uint64_t> a, b, c;
    eigenzaai(1772366400, 37, 100);
    for (int k = 0; k < 5; k++)
        a.push_back(eigentrek(1000000));
    eigenzaai(1772366401, 37, 100);
    for (int k = 0; k < 5; k++)
        c.push_back(eigentrek(1000000));
    eigenzaai(1772366400, 37, 100);
    for (int k = 0; k < 5; k++)
        b.push_back(eigentrek(1000000));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Outbreaks on a hand-made network from every person, over many rows of the generator, against
// the exact mean size at that chance: within four standard errors of the mean over all of them
// (each outbreak takes draws of its own, so they are independent).
struct uitbraakgeval {
    const handnetwerk *netwerk;
    int32_t kans; // in whole percent
};

class EigenUitbraak : public ::testing::TestWithParam<uitbraakgeval> {};

TEST_P(EigenUitbraak, MeanSizeIsTheExactExpectation) {
    const uitbraakgeval g = GetParam();
    const handnetwerk &h = *g.netwerk;
    netwerk n;
    vanhand(h, &n);
    // Per person and per contact, each against its own expectation.
    for (overdracht wijze : {overdracht::persoon, overdracht::contact}) {
        constexpr int RIJEN = 4000;
        double som = 0, kwadraten = 0;
        for (int r = 0; r < RIJEN; r++) {
            eigenzaai(r, g.kans, 100);
            veeg(n, nullptr, n.personen, EIGENBRON, nullptr, nullptr, 0, wijze);
            for (int32_t s : grootte) {
                som += s;
                kwadraten += static_cast<double>(s) * s;
            }
        }
        double aantal = static_cast<double>(RIJEN) * h.personen;
        double gem = som / aantal;
        double sd = std::sqrt((kwadraten / aantal - gem * gem) / aantal);
        const bool percontact = wijze == overdracht::contact;
        double verwacht = percontact
                              ? verwachtegroottepercontact(h.personen, h.contacten, g.kans / 100.0)
                              : verwachtegrootte(h.personen, h.contacten, g.kans / 100.0);
        EXPECT_NEAR(gem, verwacht, 4 * sd)
            << h.naam << " at " << g.kans << " %" << (percontact ? " per contact" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Handgemaakt, EigenUitbraak,
                         ::testing::Values(uitbraakgeval{&STER, 37}, uitbraakgeval{&STER, 80},
                                           uitbraakgeval{&PAD, 37}, uitbraakgeval{&PAD, 90},
                                           uitbraakgeval{&DRIEHOEKEN, 37},
                                           uitbraakgeval{&DRIEHOEKEN, 70}),
                         [](const ::testing::TestParamInfo<uitbraakgeval> &i) {
                             return std::string(i.param.netwerk->naam) +
                                    std::to_string(i.param.kans);
                         });

TEST(EigenUitbraak, TheExactExpectationHoldsOnAStarByHand) {
    // From the centre: p (1 + 5p); from a leaf: p (1 + p (1 + 4p)); six first cases.
    double p = 0.37;
    double hand = (p * (1 + 5 * p) + 5 * p * (1 + p * (1 + 4 * p))) / 6;
    EXPECT_NEAR(verwachtegrootte(STER.personen, STER.contacten, p), hand, 1e-12);
    // Per contact the first case is infected: 1 + 5p from the centre, 1 + p (1 + 4p) from a
    // leaf.
    double percontact = (1 + 5 * p + 5 * (1 + p * (1 + 4 * p))) / 6;
    EXPECT_NEAR(verwachtegroottepercontact(STER.personen, STER.contacten, p), percontact, 1e-12);
}

TEST(EigenUitbraak, TheExactGenerationsPerContactHoldByHand) {
    // From the star's centre the leaves are generation 1, each with chance p, and nobody is
    // generation 2; from a leaf the centre is generation 1 with chance p, and the other four
    // leaves generation 2 with p^2 each. Along the path generation g is the g-th person, with
    // p^g. In the triangle from 0, 1 and 2 are generation 1 each with p, and one of them is
    // generation 2 when its own contact with 0 failed and the other's and theirs passed.
    const double p = 0.37;
    struct geval {
        const handnetwerk *netwerk;
        int32_t eerste;
        std::vector<double> hand;
    } gevallen[] = {
        {&STER, 0, {1, 5 * p, 0, 0, 0, 0}},
        {&STER, 1, {1, p, 4 * p * p, 0, 0, 0}},
        {&PAD, 0, {1, p, std::pow(p, 2), std::pow(p, 3), std::pow(p, 4), std::pow(p, 5)}},
        {&DRIEHOEK, 0, {1, 2 * p, 2 * p * p * (1 - p)}},
    };
    for (const geval &g : gevallen) {
        std::vector<double> exact =
            verwachtegeneratiespercontact(g.netwerk->personen, g.netwerk->contacten, g.eerste, p);
        ASSERT_EQ(exact.size(), g.hand.size()) << g.netwerk->naam;
        for (size_t k = 0; k < exact.size(); k++)
            EXPECT_NEAR(exact[k], g.hand[k], 1e-12)
                << g.netwerk->naam << " from " << g.eerste << ", generation " << k;
    }
}

// Outbreaks per contact from one first case of a hand-made network, one a row of the
// generator, against the exact mean size of each generation: within four standard errors of
// the mean over the rows, and exactly where a generation cannot vary (the first case's, the
// star's second from its centre). And in each row the generations are the outbreak's persons,
// and groot holds them only for an outbreak of grens or more.
TEST(EigenUitbraak, PerContactTheMeanOfEachGenerationIsTheExactExpectation) {
    struct geval {
        const handnetwerk *netwerk;
        int32_t eerste;
        int32_t kans; // in whole percent
    } gevallen[] = {{&STER, 0, 37},     {&STER, 1, 37},       {&STER, 1, 80},
                    {&PAD, 0, 37},      {&PAD, 0, 90},        {&DRIEHOEK, 0, 37},
                    {&DRIEHOEK, 0, 70}, {&DRIEHOEKEN, 0, 50}, {&K4, 0, 37}};
    constexpr int RIJEN = 20000;
    constexpr int32_t GRENS = 3;
    for (const geval &g : gevallen) {
        const handnetwerk &h = *g.netwerk;
        const std::string naam = std::string(h.naam) + " from " + std::to_string(g.eerste) +
                                 " at " + std::to_string(g.kans) + " %";
        netwerk n;
        vanhand(h, &n);
        const size_t lagen = static_cast<size_t>(h.personen);
        std::vector<double> som(lagen, 0), kwadraten(lagen, 0);
        for (int r = 0; r < RIJEN; r++) {
            eigenzaai(r, g.kans, 100);
            std::vector<int64_t> alle, groot;
            const int64_t besmet =
                veeg(n, &g.eerste, 1, EIGENBRON, &alle, &groot, GRENS, overdracht::contact);
            ASSERT_LE(alle.size(), lagen) << naam;
            int64_t samen = 0;
            for (size_t k = 0; k < alle.size(); k++) {
                samen += alle[k];
                som[k] += static_cast<double>(alle[k]);
                kwadraten[k] += static_cast<double>(alle[k]) * static_cast<double>(alle[k]);
            }
            ASSERT_EQ(samen, besmet) << naam << ", row " << r;
            ASSERT_EQ(groot, besmet >= GRENS ? alle : std::vector<int64_t>())
                << naam << ", row " << r;
        }
        const std::vector<double> exact =
            verwachtegeneratiespercontact(h.personen, h.contacten, g.eerste, g.kans / 100.0);
        for (size_t k = 0; k < lagen; k++) {
            double gem = som[k] / RIJEN;
            double sd = std::sqrt(std::max(0.0, kwadraten[k] / RIJEN - gem * gem) / RIJEN);
            EXPECT_NEAR(gem, exact[k], 4 * sd + 1e-12) << naam << ", generation " << k;
        }
    }
}

namespace {

// Draws a case sets: the bits of lijstbits from the first on, then zeros as far as a sweep asks
// for them; lijstgenomen counts those taken.
std::vector<uint8_t> lijstbits;
int32_t lijstgenomen;

const uint8_t *lijstklaar(int32_t nodig) {
    const size_t tot = static_cast<size_t>(lijstgenomen) + static_cast<size_t>(nodig);
    if (lijstbits.size() < tot)
        lijstbits.resize(tot, 0);
    return lijstbits.data() + lijstgenomen;
}

void lijstneem(int32_t n) {
    lijstgenomen += n;
}

const trekbron LIJSTBRON = {lijstklaar, lijstneem};

} // namespace

TEST(EigenUitbraak, PerContactEachContactTestedTakesOneDrawBreadthFirst) {
    // The triangle from 0, whose rows are 0: 1 2, 1: 0 2, 2: 0 1. Breadth first 0 takes 0-1
    // and 0-2, and then whoever they infected takes its row: 1-2 is drawn only when one of them
    // is infected and the other not, and only once. Depth first the walk would go down to 1
    // and draw 1-2 before 0-2: the draws 1 0 1 would then infect 2 from 0, generation 1, where
    // breadth first 1 infects it, generation 2.
    struct geval {
        const char *naam;
        std::vector<uint8_t> bits;
        int32_t besmet;
        std::vector<int64_t> generaties;
        int32_t trekkingen;
    } gevallen[] = {
        {"BeideVan0", {1, 1}, 3, {1, 2}, 2}, {"2Van1", {1, 0, 1}, 3, {1, 1, 1}, 3},
        {"2Niet", {1, 0, 0}, 2, {1, 1}, 3},  {"1Van2EnNietOpnieuw", {0, 1, 1}, 3, {1, 1, 1}, 3},
        {"Niemand", {0, 0}, 1, {1}, 2},
    };
    netwerk n;
    vanhand(DRIEHOEK, &n);
    const int32_t eerste = 0;
    for (const geval &g : gevallen) {
        lijstbits = g.bits;
        lijstgenomen = 0;
        std::vector<int64_t> alle, groot;
        EXPECT_EQ(veeg(n, &eerste, 1, LIJSTBRON, &alle, &groot, 3, overdracht::contact), g.besmet)
            << g.naam;
        EXPECT_EQ(alle, g.generaties) << g.naam;
        EXPECT_EQ(lijstgenomen, g.trekkingen) << g.naam;
    }
    // Two outbreaks of a sweep: the second's draws follow the first's, and only the first,
    // which infected the three, counts as large.
    lijstbits = {1, 0, 1, 0, 0};
    lijstgenomen = 0;
    const int32_t tweemaal[] = {0, 0};
    std::vector<int64_t> alle, groot;
    EXPECT_EQ(veeg(n, tweemaal, 2, LIJSTBRON, &alle, &groot, 3, overdracht::contact), 4);
    EXPECT_EQ(grootte, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(alle, (std::vector<int64_t>{2, 1, 1}));
    EXPECT_EQ(groot, (std::vector<int64_t>{1, 1, 1}));
    EXPECT_EQ(lijstgenomen, 5);
}

TEST(EigenUitbraak, PerContactTheFirstCaseIsInfectedAndAContactReachedInVainMayPassItLater) {
    // A triangle 0-1-2 from 0: the draws 0 (0-1 fails), 1 (0-2 passes), 1 (2-1 passes): all
    // three infected, 1 along its second contact and so in generation 2; per person the first
    // draw, 0, infects no one.
    netwerk n;
    vanhand(DRIEHOEK, &n);
    // Seeds whose first three draws at chance 50 fall as the case needs.
    int32_t zaad = -1;
    for (int32_t r = 0; r < 1000 && zaad < 0; r++) {
        eigenzaai(r, 50, 100);
        const uint64_t a = eigentrek(100), b = eigentrek(100), d = eigentrek(100);
        if (a >= 50 && b < 50 && d < 50)
            zaad = r;
    }
    ASSERT_GE(zaad, 0);
    const int32_t eerste = 0;
    eigenzaai(zaad, 50, 100);
    EXPECT_EQ(veeg(n, &eerste, 1, EIGENBRON, nullptr, nullptr, 0, overdracht::contact), 3);
    eigenzaai(zaad, 50, 100);
    std::vector<int64_t> alle, groot;
    EXPECT_EQ(veeg(n, &eerste, 1, EIGENBRON, &alle, &groot, 3, overdracht::contact), 3);
    EXPECT_EQ(alle, (std::vector<int64_t>{1, 1, 1}));
    EXPECT_EQ(groot, alle);
    eigenzaai(zaad, 50, 100);
    EXPECT_EQ(veeg(n, &eerste, 1, EIGENBRON, nullptr, nullptr, 0), 0);
}
