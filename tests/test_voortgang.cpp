// test_voortgang.cpp: the progress file's records read back, its strict numbers, and its syncs
// on a clock the test sets.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "argumenten.hpp"
#include "besmetting.hpp"
#include "bestand.hpp"
#include "herkomst.hpp"
#include "hulp.hpp"
#include "voortgang.hpp"

// The monotonic clock and fdatasync, as the progress file sees them (linked with --wrap).
namespace {
double nepklok = -1; // the monotonic clock's time in seconds; < 0 for the real clock
int syncs;           // fdatasync calls so far
int syncfout;        // 0, or the errno every fdatasync fails with
} // namespace

extern "C" int __real_clock_gettime(clockid_t klok, timespec *t);
extern "C" int __wrap_clock_gettime(clockid_t klok, timespec *t) {
    if (nepklok < 0 || klok != CLOCK_MONOTONIC)
        return __real_clock_gettime(klok, t);
    t->tv_sec = static_cast<time_t>(nepklok);
    t->tv_nsec = static_cast<long>((nepklok - static_cast<double>(t->tv_sec)) * 1e9);
    return 0;
}

extern "C" int __real_fdatasync(int fd);
extern "C" int __wrap_fdatasync(int fd) {
    syncs++;
    if (syncfout != 0) {
        errno = syncfout;
        return -1;
    }
    return __real_fdatasync(fd);
}

namespace {

// Runs the test in a fresh folder of its own, where the progress file goes, on the fake clock.
class Voortgang : public ::testing::Test {
  protected:
    void SetUp() override {
        char pad[4096];
        ASSERT_NE(getcwd(pad, sizeof pad), nullptr);
        terug = pad;
        ASSERT_EQ(chdir(tijdelijkemap().c_str()), 0);
        // The header says where the runs come from.
        static char naam[] = "brasmolint-reeks";
        char *argv[] = {naam, nullptr};
        herkomst_begin(1, argv);
        nepklok = 1000;
        syncs = 0;
        syncfout = 0;
        o = opdracht{1772366400, 3,     1,        eigenrooster(), 0, 0, 0, nullptr, 0,
                     nullptr,    0,     GROOTGRENS, PERSONEN,    0, nullptr, 0, {}, 0, {}, 0, {}, 0,
                     0,          0};
        u.resize(static_cast<size_t>(o.r.aantalniveaus));
    }
    void TearDown() override {
        voortgang_weg();
        nepklok = -1;
        syncfout = 0;
        ASSERT_EQ(chdir(terug.c_str()), 0);
    }
    // Level l of a made-up run k that every check of a record passes: 4000 first cases infect
    // nobody, 900 - k one person, 100 + k start a large outbreak of 150, 1 in generation 0 and
    // 149 in generation 1; 4000 persons have four contacts, l two and the rest none.
    void vul(int32_t k) {
        for (int32_t l = 0; l < o.r.aantalniveaus; l++) {
            niveauuitslag &n = u[static_cast<size_t>(l)];
            n.verdeling.assign(151, 0);
            n.verdeling[0] = 4000;
            n.verdeling[1] = 900 - k;
            n.verdeling[150] = 100 + k;
            int32_t som = static_cast<int32_t>(n.verdeling[1] + 150 * n.verdeling[150]);
            int32_t groot = 100 + k, eerste = 1000;
            n.m = meting{19000 + l,
                         8000 + l,
                         gemiddelde(som, PERSONEN),
                         som,
                         groot,
                         150 * groot,
                         64000 + 4 * l,
                         eerste,
                         149 * groot,
                         0,
                         l};
            n.graden.assign(5, 0);
            n.graden[0] = 1000 - l;
            n.graden[2] = l;
            n.graden[4] = 4000;
            n.generaties.assign(2, 0);
            n.grootgeneraties.assign(2, 0);
            n.generaties[0] = eerste;
            n.generaties[1] = 149 * groot;
            n.grootgeneraties[0] = groot;
            n.grootgeneraties[1] = 149 * groot;
        }
    }
    std::string terug;
    opdracht o;
    std::vector<niveauuitslag> u;
};

// The figures of the levels u[0 .. 9], in order.
std::vector<int64_t> figuren(const niveauuitslag *u) {
    std::vector<int64_t> v;
    for (int32_t l = 0; l < 10; l++) {
        const meting &m = u[l].m;
        v.insert(v.end(), {m.gebouwd, m.over, m.besmet, m.besmetsom, m.groot, m.grootsom});
        v.insert(v.end(), u[l].verdeling.begin(), u[l].verdeling.end());
        v.insert(v.end(), u[l].graden.begin(), u[l].graden.end());
        v.insert(v.end(), u[l].generaties.begin(), u[l].generaties.end());
        v.insert(v.end(), u[l].grootgeneraties.begin(), u[l].grootgeneraties.end());
    }
    return v;
}

// What the replay hands over.
std::vector<std::pair<int64_t, std::vector<int64_t>>> teruggelezen;
int verzamel(int64_t j, const niveauuitslag *u) {
    teruggelezen.push_back({j, figuren(u)});
    return 0;
}

} // namespace

TEST_F(Voortgang, WhatIsNotedIsReadBackRecordByRecord) {
    ASSERT_EQ(voortgang_open(), VOORTGANG_NIEUW);
    ASSERT_EQ(voortgang_begin(&o), 0);
    std::vector<std::vector<int64_t>> genoteerd;
    for (int32_t k = 0; k < 3; k++) {
        vul(k);
        ASSERT_EQ(voortgang_noteer(&o, k, u.data()), 0);
        genoteerd.push_back(figuren(u.data()));
    }
    teruggelezen.clear();
    char melding[512] = "";
    ASSERT_EQ(voortgang_hervat(&o, verzamel, melding, sizeof melding), 3) << melding;
    ASSERT_EQ(teruggelezen.size(), 3u);
    for (int32_t k = 0; k < 3; k++) {
        EXPECT_EQ(teruggelezen[k].first, k);
        EXPECT_TRUE(teruggelezen[k].second == genoteerd[k]) << "run " << k;
    }
}

TEST_F(Voortgang, IsSyncedAtLeastEveryHalfMinuteAndASyncErrorIsReported) {
    ASSERT_EQ(voortgang_open(), VOORTGANG_NIEUW);
    ASSERT_EQ(voortgang_begin(&o), 0);
    vul(0);
    // At each time, a record noted or only the once-a-second tick, and the syncs by then.
    struct {
        double tijd;
        int noteer;
        int syncs;
    } stappen[] = {
        {1000, 1, 0}, {1029.9, 0, 0}, // the header and a record, not yet half a minute old
        {1030, 0, 1},                 // half a minute since the start
        {1031, 0, 1},                 // nothing new to sync
        {1045, 1, 1}, {1059.9, 0, 1}, // a record, put on the disk half a minute after the last
        {1060, 0, 2}, {1500, 0, 2},   // sync, not after it was written
        {1500, 1, 3},                 // a record after a quiet stretch: at once
    };
    for (auto &s : stappen) {
        nepklok = s.tijd;
        EXPECT_EQ(s.noteer ? voortgang_noteer(&o, 0, u.data()) : voortgang_tik(), 0);
        EXPECT_EQ(syncs, s.syncs) << "at " << s.tijd;
    }
    // A sync that fails is reported, by the tick as by the record that sets it off; one that
    // the file system cannot do (EINVAL) has nothing to report.
    syncfout = EIO;
    nepklok = 1600;
    EXPECT_EQ(voortgang_noteer(&o, 0, u.data()), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(syncs, 4);
    ASSERT_EQ(voortgang_noteer(&o, 0, u.data()), 0); // within the half minute
    nepklok = 1630;
    EXPECT_EQ(voortgang_tik(), -1);
    EXPECT_EQ(errno, EIO);
    syncfout = EINVAL;
    ASSERT_EQ(voortgang_noteer(&o, 0, u.data()), 0);
    nepklok = 1660;
    EXPECT_EQ(voortgang_tik(), 0);
    EXPECT_EQ(syncs, 6);
}

TEST(Leesgetal, ReadsDigitsOnlyAndNeverWraps) {
    struct {
        const char *tekst;
        int64_t hoogste;
        int uitkomst;  // what leesgetal returns
        int64_t getal; // what it read, when 1
        size_t rest;   // where it stops
    } gevallen[] = {
        {"661", 5000, 1, 661, 3},
        {"661:2", 5000, 1, 661, 3},
        {"0", 5000, 1, 0, 1},
        {"5000", 5000, 1, 5000, 4},
        {"5001", 5000, -1, 0, 4},
        {"4294967957", 5000, -1, 0, 10}, // would wrap to 661
        {"7", 5, -1, 0, 1},
        {"+661", 5000, 0, 0, 0},
        {"-1", 5000, 0, 0, 0},
        {" 1", 5000, 0, 0, 0},
        {"", 5000, 0, 0, 0},
        {"9223372036854775807", INT64_MAX, 1, INT64_MAX, 19},
        {"9223372036854775808x", INT64_MAX, -1, 0, 19},
    };
    for (auto &g : gevallen) {
        const char *p = g.tekst;
        int64_t n = -7;
        EXPECT_EQ(leesgetal(&p, g.hoogste, &n), g.uitkomst) << g.tekst;
        EXPECT_EQ(n, g.uitkomst == 1 ? g.getal : -7) << g.tekst;
        EXPECT_EQ(static_cast<size_t>(p - g.tekst), g.rest) << g.tekst;
    }
}

TEST(Leesgetal, AFilesNumberIsReadOnlyAsItIsWrittenWithoutALeadingZero) {
    // A leading zero is no number of a file (a reader in another language could take it for
    // octal); the command line takes one, as leesgetal does.
    struct {
        const char *tekst;
        int uitkomst;  // what leesbestandsgetal returns
        int64_t getal; // what it read, when 1
        size_t rest;   // where it stops
    } gevallen[] = {
        {"0", 1, 0, 1},     {"0:5", 1, 0, 1},         {"0\t", 1, 0, 1},
        {"10", 1, 10, 2},   {"01772366400", 0, 0, 0}, {"00", 0, 0, 0},
        {"007:1", 0, 0, 0}, {"+2", 0, 0, 0},          {"9223372036854775808", -1, 0, 19},
    };
    for (auto &g : gevallen) {
        const char *p = g.tekst;
        int64_t n = -7;
        EXPECT_EQ(leesbestandsgetal(&p, INT64_MAX, &n), g.uitkomst) << g.tekst;
        EXPECT_EQ(n, g.uitkomst == 1 ? g.getal : -7) << g.tekst;
        EXPECT_EQ(static_cast<size_t>(p - g.tekst), g.rest) << g.tekst;
    }
    const char *opdrachtregel = "01772366400";
    int64_t n = 0;
    EXPECT_EQ(leesgetal(&opdrachtregel, INT64_MAX, &n), 1);
    EXPECT_EQ(n, 1772366400);
}

TEST_F(Voortgang, AWholeRunIsFoundWhereverItsLineFallsAndNothingElseCounts) {
    // The file is read in blocks of 64 KiB: a line "klaar" that begins anywhere across the edge
    // of one is still found, and the word without its line end before it is none.
    constexpr size_t BLOK = 1 << 16;
    const std::string klaar = "\nklaar 0 0123abcd\n";
    char pad[PATH_MAX];
    struct stat st;
    EXPECT_EQ(voortgang_heeftruns(".", pad, &st), 0) << "no file";
    EXPECT_STREQ(pad, "./brasmolint-reeks.voortgang");
    for (size_t begin = BLOK - klaar.size(); begin <= BLOK; begin++) {
        std::ofstream(VOORTGANGBESTAND) << std::string(begin, 'x') << klaar;
        EXPECT_EQ(voortgang_heeftruns("./", pad, &st), 1) << "the line at byte " << begin;
        std::ofstream(VOORTGANGBESTAND) << std::string(begin, 'x') << klaar.substr(1);
        EXPECT_EQ(voortgang_heeftruns(".", pad, &st), 0) << "a word at byte " << begin;
    }
    EXPECT_STREQ(pad, "./brasmolint-reeks.voortgang");
    std::ofstream(VOORTGANGBESTAND) << "brasmolint-reeks voortgang 4\n"
                                    << std::string(3 * BLOK, 'y');
    EXPECT_EQ(voortgang_heeftruns(".", pad, &st), 0) << "a header without runs";
    ASSERT_EQ(std::remove(VOORTGANGBESTAND), 0);
    ASSERT_EQ(mkfifo(VOORTGANGBESTAND, 0666), 0);
    errno = 0;
    EXPECT_EQ(voortgang_heeftruns(".", pad, &st), -1) << "a named pipe, not waited on";
    EXPECT_EQ(errno, EFTYPE_GEENBESTAND);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(std::remove(VOORTGANGBESTAND), 0);
}
