// test_verbind.cpp: the population and building the random network.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "graaf.hpp"
#include "hulp.hpp"

namespace {

// The partner a global pick gives from a draw.
int globaal(int trekking) {
    return trekking % PERSONEN;
}

} // namespace

TEST(Maakgraaf, SecondCallChangesNothing) {
    maakgraaf();
    persoon *voor = lijst;
    persoon *eerstevoor = eerste;
    maakgraaf(2 * PERSONEN);
    EXPECT_EQ(lijst, voor);
    EXPECT_EQ(eerste, eerstevoor);
    EXPECT_EQ(eerste, &lijst[0]);
    EXPECT_EQ(personen, PERSONEN);
}

namespace {

// In a child of its own: forgets the records, leaves the process only ruimte bytes more address
// space, calls maakgraaf for n persons and exits 0 when it failed cleanly.
[[noreturn]] void maakgraafkrap(rlim_t ruimte, int32_t n) {
    lijst = nullptr;
    eerste = nullptr;
    personen = 0;
    long paginas = 0;
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr || std::fscanf(f, "%ld", &paginas) != 1)
        std::_Exit(2);
    std::fclose(f);
    rlimit grens{static_cast<rlim_t>(paginas) * sysconf(_SC_PAGESIZE) + ruimte, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &grens) != 0)
        std::_Exit(3);
    errno = 0;
    maakgraaf(n);
    bool leeg = eerste == nullptr && lijst == nullptr && personen == 0 && errno == ENOMEM;
    std::_Exit(leeg ? 0 : 1);
}

} // namespace

TEST(MaakgraafDeathTest, FailedAllocationLeavesTheTablesEmpty) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer maps its shadow memory past any address-space limit";
#endif
    // 64 KB: no room for the 5000 records (88 bytes each); 90 MB: room for the records of a
    // million (88 MB), but not for the store of their draws (10 MB) that is reserved after them.
    EXPECT_EXIT(maakgraafkrap(64 * 1024, PERSONEN), ::testing::ExitedWithCode(0), "") << "records";
    EXPECT_EXIT(maakgraafkrap(90 * 1024 * 1024, 1000000), ::testing::ExitedWithCode(0), "")
        << "store";
}

// One turn of a person who starts with c contacts: how many it records for a target draw.
struct beurtgeval {
    int c;            // contacts person 0 holds when its turn begins
    int doeltrekking; // the target draw, modulo 28
    int nieuw;        // contacts recorded in the turn
};

class Beurt : public ::testing::TestWithParam<beurtgeval> {};

TEST_P(Beurt, RecordsContactsUntilTheProgressReachesTheTarget) {
    const beurtgeval g = GetParam();
    // Person 0 always picks globally; its fixture partners are persons 100 .. 100 + c - 1.
    auto vrij = [&](int b) { return b != 0 && (b < 100 || b >= 100 + g.c); };
    unsigned zaad = zoekzaad(2 + 2 * (g.nieuw + 1), [&](const std::vector<int> &t) {
        if (t[0] % 28 != g.doeltrekking)
            return false;
        std::set<int> partners;
        for (int a = 0; a <= g.nieuw; a++)
            if (!vrij(globaal(t[2 + 2 * a])) || !partners.insert(globaal(t[2 + 2 * a])).second)
                return false;
        return true;
    });
    std::vector<int> t = trekkingen(zaad, 2 + 2 * (g.nieuw + 1));

    leegnetwerk();
    for (int k = 0; k < g.c; k++)
        koppel(0, 100 + k);
    zaai(zaad);
    verbind_persoon(0);

    // Draws: the target, then r and a partner for each attempt; a full person still makes
    // the attempt whose partner passes the tests.
    EXPECT_EQ(getrokken(), 1 + 2 * std::max(g.nieuw, 1));
    EXPECT_EQ(contactenvan(0), g.c + g.nieuw);
    for (int a = 0; a < g.nieuw; a++) {
        int b = globaal(t[2 + 2 * a]);
        EXPECT_EQ(lijst[0].contacten[g.c + a], b) << "contact " << a;
        EXPECT_EQ(lijst[b].contacten[0], 0);
    }
    int afgewezen = globaal(t[2 + 2 * g.nieuw]);
    EXPECT_EQ(contactenvan(afgewezen), 0) << "a turn went on past its target";
}

// Progress after each contact is the contact count then: k contacts from c give
// k*c + k*(k+1)/2. Targets 0 counts as 1 and 20..27 as 20.
INSTANTIATE_TEST_SUITE_P(Voortgang, Beurt,
                         ::testing::Values(beurtgeval{0, 0, 1}, beurtgeval{0, 1, 1},
                                           beurtgeval{0, 10, 4}, beurtgeval{0, 19, 6},
                                           beurtgeval{0, 20, 6}, beurtgeval{0, 27, 6},
                                           beurtgeval{5, 20, 3}, beurtgeval{5, 27, 3},
                                           beurtgeval{19, 7, 1}, beurtgeval{20, 7, 0}),
                         [](const ::testing::TestParamInfo<beurtgeval> &i) {
                             return "Van" + std::to_string(i.param.c) + "Doel" +
                                    std::to_string(i.param.doeltrekking);
                         });

// An attempt whose partner fails one of the tests changes nothing; the next one records.
struct afwijzing {
    const char *naam;
    bool zelf;                      // the first pick is person 0 itself
    void (*opzet)(int32_t partner); // makes the first partner fail a test
};

class Afwijzing : public ::testing::TestWithParam<afwijzing> {};

TEST_P(Afwijzing, RejectedPartnerCostsAnAttemptAndNothingElse) {
    const afwijzing g = GetParam();
    unsigned zaad = zoekzaad(5, [&](const std::vector<int> &t) {
        int b = globaal(t[2]), c = globaal(t[4]);
        return t[0] % 28 <= 1 && (b == 0) == g.zelf && c != 0 && c != b && c < 4000 &&
               (b < 4000 || g.zelf);
    });
    std::vector<int> t = trekkingen(zaad, 5);
    int b = globaal(t[2]), c = globaal(t[4]);

    leegnetwerk();
    g.opzet(b);
    std::vector<int32_t> voor(lijst[b].contacten, lijst[b].contacten + MAXCONTACTEN);
    zaai(zaad);
    verbind_persoon(0);

    EXPECT_EQ(getrokken(), 5);
    EXPECT_TRUE(houdt(0, c));
    if (!g.zelf) {
        EXPECT_EQ(std::vector<int32_t>(lijst[b].contacten, lijst[b].contacten + MAXCONTACTEN),
                  voor);
    }
    for (int32_t q : lijst[0].contacten)
        EXPECT_NE(q, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Partner, Afwijzing,
    ::testing::Values(afwijzing{"Zelf", true, [](int32_t) {}},
                      afwijzing{"Vol", false,
                                [](int32_t b) {
                                    for (int k = 0; k < MAXCONTACTEN; k++)
                                        koppel(b, 4000 + k);
                                }},
                      afwijzing{"AlContact", false, [](int32_t b) { koppel(0, b); }},
                      // Behind 18 others, in the slot before person 0's last: every slot is
                      // looked at, not only the first ones.
                      afwijzing{"AlContactAchteraan", false,
                                [](int32_t b) {
                                    for (int k = 0; k < MAXCONTACTEN - 2; k++)
                                        koppel(0, 4000 + k);
                                    koppel(0, b);
                                }}),
    [](const ::testing::TestParamInfo<afwijzing> &i) { return std::string(i.param.naam); });

// Which partner the first attempt of person i picks.
struct keuze {
    const char *naam;
    int32_t i;                              // the picking person
    bool (*past)(const std::vector<int> &); // the draws of the case
    int (*partner)(int32_t i, const std::vector<int> &t);
};

class Keuze : public ::testing::TestWithParam<keuze> {};

TEST_P(Keuze, NeighbourPicksOnlyAboveBuurt) {
    const keuze g = GetParam();
    unsigned zaad = zoekzaad(5, [&](const std::vector<int> &t) {
        return t[0] % 28 <= 1 && g.past(t) && globaal(t[2]) != g.i && globaal(t[4]) != g.i;
    });
    std::vector<int> t = trekkingen(zaad, 5);
    leegnetwerk();
    zaai(zaad);
    verbind_persoon(g.i);
    int b = g.partner(g.i, t);
    EXPECT_EQ(lijst[g.i].contacten[0], b) << "expected partner " << b;
    EXPECT_EQ(contactenvan(g.i), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Buurt, Keuze,
    ::testing::Values(
        keuze{"VerstePlaatsVanPersoon7", 7,
              [](const std::vector<int> &t) { return t[1] % 100 < 50 && t[2] % 6 == 5; },
              [](int32_t, const std::vector<int> &) { return 2; }},
        keuze{"Buur", 100,
              [](const std::vector<int> &t) { return t[1] % 100 < 50 && t[2] % 6 == 3; },
              [](int32_t i, const std::vector<int> &t) { return i - t[2] % 6; }},
        keuze{"GlobaalBovenVijftig", 100,
              [](const std::vector<int> &t) { return t[1] % 100 >= 50; },
              [](int32_t, const std::vector<int> &t) { return globaal(t[2]); }},
        keuze{"Persoon6KiestGlobaal", 6, [](const std::vector<int> &t) { return t[1] % 100 < 50; },
              [](int32_t, const std::vector<int> &t) { return globaal(t[2]); }},
        keuze{"BuurZelfWordtAfgewezen", 100,
              [](const std::vector<int> &t) {
                  return t[1] % 100 < 50 && t[2] % 6 == 0 && t[3] % 100 >= 50;
              },
              [](int32_t, const std::vector<int> &t) { return globaal(t[4]); }}),
    [](const ::testing::TestParamInfo<keuze> &i) { return std::string(i.param.naam); });

namespace {

// Everybody but persons open and ook full, so that every attempt to pick them is rejected.
void allenvolbehalve(int32_t open, int32_t ook) {
    leegnetwerk();
    for (int32_t x = 0; x < PERSONEN; x++)
        if (x != open && x != ook)
            lijst[x].contacten[MAXCONTACTEN - 1] = x;
}

} // namespace

TEST(Pogingen, TurnEndsAfter2500RejectionsInARow) {
    const unsigned zaad = 11;
    allenvolbehalve(3, 3);
    zaai(zaad);
    verbind_persoon(3);
    // The 2501st attempt draws nothing.
    EXPECT_EQ(getrokken(), 1 + 2 * 2500);
    EXPECT_EQ(contactenvan(3), 0);
}

TEST(Pogingen, RecordedContactStartsTheCountAgain) {
    // The one open partner is the one person 3 draws in about its 2000th attempt.
    unsigned zaad = zoekzaad(1, [](const std::vector<int> &t) { return t[0] % 28 >= 2; });
    std::vector<int> t = trekkingen(zaad, 2 + 2 * 2500);
    int open = globaal(t[2 * 2000]);
    int poging = 1;
    while (globaal(t[2 * poging]) != open)
        poging++;
    ASSERT_NE(open, 3);

    allenvolbehalve(3, open);
    zaai(zaad);
    verbind_persoon(3);
    EXPECT_EQ(getrokken(), 1 + 2 * poging + 2 * 2500);
    EXPECT_EQ(lijst[3].contacten[0], open);
    EXPECT_EQ(contactenvan(3), 1);
}

TEST(Verbind, BuildsAMutualNetworkWithoutGaps) {
    for (unsigned zaad : {1u, 20261218u, 4000000000u}) {
        maakgraaf();
        initgraaf();
        lijst[5].besmet = 1;
        lijst[6].bezocht = 1;
        zaai(zaad);
        verbind();
        long slots = controleernetwerk();

        for (int32_t x = 0; x < PERSONEN; x++) {
            int n = contactenvan(x);
            EXPECT_GE(n, 1) << "person " << x;
            for (int j = 0; j < n; j++)
                ASSERT_NE(lijst[x].contacten[j], LEEG) << "gap before slot " << n;
        }
        double gemiddeld = static_cast<double>(slots) / PERSONEN;
        EXPECT_NEAR(gemiddeld, 7.7, 0.3);
        EXPECT_EQ(lijst[5].besmet, 1);
        EXPECT_EQ(lijst[6].bezocht, 1);
    }
}

// A build as the sweep makes it, after the last build and thinning.
static void nogeenbouw(unsigned zaad) {
    initgraaf();
    zaai(zaad);
    verbind();
}

TEST(Verbind, NextBuildKeepsNothingOfTheLastOne) {
    bouw(5);
    reduceer(60);
    std::vector<int32_t> vijf = slotsvan();
    nogeenbouw(6);
    controleernetwerk();
    EXPECT_NE(slotsvan(), vijf);
    // After other builds the same seed builds what it builds on fresh records.
    nogeenbouw(5);
    std::vector<int32_t> weer = slotsvan();
    bouw(5);
    EXPECT_EQ(slotsvan(), weer);
    controleernetwerk();
}

TEST(Verbind, ClearsEverythingAfterTurnsRunOutsideABuild) {
    // Four rounds of turns on emptied slots: the next build starts from the records alone,
    // whatever turns ran before it.
    maakgraaf();
    zaai(31);
    for (int ronde = 0; ronde < 4; ronde++) {
        initgraaf();
        for (int32_t i = 0; i < PERSONEN; i++)
            verbind_persoon(i);
    }
    initgraaf();
    verbind();
    controleernetwerk();
}

TEST(Initgraaf, EmptiesRecords) {
    bouw(3);
    lijst[10].besmet = 1;
    lijst[10].bezocht = 1;
    initgraaf();
    for (int32_t x = 0; x < PERSONEN; x++)
        ASSERT_EQ(contactenvan(x), 0);
    EXPECT_EQ(lijst[10].besmet, 0);
    EXPECT_EQ(lijst[10].bezocht, 0);
}
