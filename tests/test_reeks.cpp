// test_reeks.cpp: whole series of runs of the real brasmolint-reeks in temporary folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "hulp.hpp"

namespace {

const std::string REEKS = BRASMOLINT_REEKS;
const std::string VERWACHT = BRASMOLINT_VERWACHT; // recorded outputs of brasmolint runs

const std::string KOP =
    "seconde\tcontact_p\tcontacten_gebouwd\tcontacten_over\tbesmet_n\tgroot_n\tgroot_gem";

afloop reeks(const std::string &map, const std::string &argumenten) {
    return voeruit(map, "'" + REEKS + "' " + argumenten);
}

// The fields of a tab-separated line.
std::vector<std::string> velden(const std::string &regel) {
    std::vector<std::string> v(1);
    for (char c : regel)
        if (c == '\t')
            v.emplace_back();
        else
            v.back() += c;
    return v;
}

// Column k of every row after the header of a tab-separated file.
std::vector<std::string> kolom(const std::string &tekst, size_t k) {
    std::vector<std::string> v;
    std::vector<std::string> r = regels(tekst);
    for (size_t i = 1; i < r.size(); i++)
        v.push_back(velden(r[i]).at(k));
    return v;
}

} // namespace

// A recorded brasmolint run and the second it was started in.
struct naspeling {
    const char *naam;
    const char *seconde;
};

class Naspelen : public ::testing::TestWithParam<naspeling> {};

TEST_P(Naspelen, OneSecondGivesTheMeansThatBrasmolintPrints) {
    const naspeling g = GetParam();
    afloop a = reeks(tijdelijkemap(), g.seconde);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.fout, "") << "progress shown where standard error is no terminal";
    std::string tsv = lees(a.map + "/brasmolint-reeks.tsv");
    std::vector<std::string> r = regels(tsv);
    ASSERT_EQ(r.size(), 11u) << tsv;
    EXPECT_EQ(r[0], KOP);
    std::vector<std::string> opgenomen = kolom(lees(VERWACHT + "/" + g.naam + ".tsv"), 2);
    EXPECT_EQ(kolom(tsv, 4), opgenomen);
    for (size_t k = 0; k < 10; k++) {
        std::vector<std::string> v = velden(r[1 + k]);
        ASSERT_EQ(v.size(), 7u) << r[1 + k];
        EXPECT_EQ(v[0], g.seconde);
        EXPECT_EQ(v[1], std::to_string(10 * (k + 1)));
        long gebouwd = std::stol(v[2]), over = std::stol(v[3]), groot = std::stol(v[5]);
        EXPECT_LE(over, gebouwd);
        EXPECT_GE(groot, 0);
        EXPECT_LE(groot, 5000);
        EXPECT_EQ(v[6] == "0.0", groot == 0) << r[1 + k];
        EXPECT_EQ(v[6].find('.'), v[6].size() - 2) << "one decimal: " << v[6];
        // With one second the summary's quantiles are that run's own mean.
        char rij[200];
        std::snprintf(rij, sizeof rij, ">\t%zu\t", 10 * (k + 1));
        size_t plek = a.uit.find(rij);
        ASSERT_NE(plek, std::string::npos) << a.uit;
        std::vector<std::string> s = velden(a.uit.substr(plek, a.uit.find('\n', plek) - plek));
        std::string m = opgenomen[k] + ".0";
        EXPECT_EQ(std::vector<std::string>(s.begin() + 3, s.begin() + 6),
                  (std::vector<std::string>{m, m, m}));
        EXPECT_EQ(s[7], v[6]) << "the mean size of large outbreaks";
    }
}

// 2040 lies past 2^31 seconds; brasmolint seeds with the seconds' low 32 bits.
INSTANTIATE_TEST_SUITE_P(Reeks, Naspelen,
                         ::testing::Values(naspeling{"maart2026", "1772366400"},
                                           naspeling{"jaar2040", "2208988800"}),
                         [](const ::testing::TestParamInfo<naspeling> &i) {
                             return std::string(i.param.naam);
                         });

TEST(Reeks, TheLargestSecondIsSeededByItsLow32Bits) {
    // 2^63 - 1 and 2^32 - 1 share their low 32 bits, and so their draws.
    afloop grootste = reeks(tijdelijkemap(), "9223372036854775807");
    afloop klein = reeks(tijdelijkemap(), "4294967295 1");
    ASSERT_TRUE(goedafgelopen(grootste)) << grootste.fout;
    ASSERT_TRUE(goedafgelopen(klein)) << klein.fout;
    std::string a = lees(grootste.map + "/brasmolint-reeks.tsv");
    std::string b = lees(klein.map + "/brasmolint-reeks.tsv");
    EXPECT_EQ(kolom(a, 0), std::vector<std::string>(10, "9223372036854775807"));
    for (size_t k = 1; k < 7; k++)
        EXPECT_EQ(kolom(a, k), kolom(b, k)) << "column " << k;
}

TEST(Reeks, NumberOfWorkersChangesNoByte) {
    afloop een = reeks(tijdelijkemap(), "-j 1 1772366400 4");
    afloop drie = reeks(tijdelijkemap(), "-j3 1772366400 4");
    ASSERT_TRUE(goedafgelopen(een)) << een.fout;
    ASSERT_TRUE(goedafgelopen(drie)) << drie.fout;
    std::string tsv = lees(een.map + "/brasmolint-reeks.tsv");
    EXPECT_EQ(regels(tsv).size(), 41u);
    EXPECT_TRUE(tsv == lees(drie.map + "/brasmolint-reeks.tsv")) << "the files differ";
    EXPECT_EQ(een.uit, drie.uit);
    // Rows by second, then level.
    std::vector<std::string> s = kolom(tsv, 0), c = kolom(tsv, 1);
    for (size_t i = 0; i < s.size(); i++) {
        EXPECT_EQ(s[i], std::to_string(1772366400 + i / 10));
        EXPECT_EQ(c[i], std::to_string(10 * (i % 10 + 1)));
    }
}

TEST(Reeks, ShowsProgressOnATerminal) {
    if (!heeft("script"))
        GTEST_SKIP() << "needs script (bsdutils) for a terminal";
    // script gives the program a terminal for its standard output and error; the terminal
    // ends each line with \r\n.
    afloop a =
        voeruit(tijdelijkemap(), "script -qec \"'" + REEKS + "' -j 2 1772366400 2\" /dev/null");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_NE(a.uit.find("\r1 van 2 runs klaar, nog ongeveer "), std::string::npos) << a.uit;
    EXPECT_NE(a.uit.find("\r2 van 2 runs klaar, nog ongeveer 0:00:00 \r\n"), std::string::npos)
        << a.uit;
}

// Input the program refuses: a message naming the argument, the usage line, status 2.
struct onzin {
    const char *naam;
    const char *argumenten;
    const char *noemt; // part of the message
};

class Onzin : public ::testing::TestWithParam<onzin> {};

TEST_P(Onzin, RefusedWithStatus2AndNoFile) {
    const onzin g = GetParam();
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("echo oud > '" + map + "/brasmolint-reeks.tsv'").c_str()), 0);
    afloop a = reeks(map, g.argumenten);
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 2);
    std::vector<std::string> f = regels(a.fout);
    ASSERT_EQ(f.size(), 2u) << a.fout;
    EXPECT_EQ(f[0].rfind("brasmolint-reeks: ", 0), 0u) << f[0];
    EXPECT_NE(f[0].find(g.noemt), std::string::npos) << f[0];
    EXPECT_EQ(f[1], "gebruik: brasmolint-reeks [-j N] EERSTE [AANTAL]");
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(lees(map + "/brasmolint-reeks.tsv"), "oud\n");
    EXPECT_EQ(inhoudvan(map), "brasmolint-reeks.tsv\n");
}

INSTANTIATE_TEST_SUITE_P(
    Reeks, Onzin,
    ::testing::Values(
        onzin{"GeenEerste", "", "EERSTE"}, onzin{"EersteGeenGetal", "abc", "'abc'"},
        onzin{"EersteNegatief", "-- -5", "'-5'"}, onzin{"EersteMetTeken", "+5", "'+5'"},
        onzin{"EersteMetRest", "12x", "'12x'"},
        onzin{"EersteTeGroot", "9223372036854775808", "EERSTE is te groot"},
        onzin{"AantalNul", "5 0", "AANTAL"}, onzin{"AantalGeenGetal", "5 drie", "'drie'"},
        onzin{"AantalTeGroot", "5 99999999999999999999", "AANTAL is te groot"},
        onzin{"LaatsteTeGroot", "9223372036854775807 2", "EERSTE + AANTAL - 1"},
        onzin{"WerkersNul", "-j 0 5", "'0'"}, onzin{"WerkersGeenGetal", "-j x 5", "'x'"},
        onzin{"WerkersOntbreken", "5 -j", "-j"}, onzin{"OnbekendeOptie", "-q 5", "'-q'"},
        onzin{"NegatiefAlsOptie", "-5", "'-5'"}, onzin{"TeVeel", "5 2 7", "'7'"}),
    [](const ::testing::TestParamInfo<onzin> &i) { return std::string(i.param.naam); });

TEST(Reeks, HelpPrintsTheUsageAndExits0) {
    for (const char *vraag : {"-h", "--help", "5 -h"}) {
        afloop a = reeks(tijdelijkemap(), vraag);
        EXPECT_TRUE(goedafgelopen(a)) << vraag;
        EXPECT_EQ(a.uit.rfind("gebruik: brasmolint-reeks [-j N] EERSTE [AANTAL]\n", 0), 0u)
            << vraag;
        EXPECT_EQ(a.fout, "");
        EXPECT_EQ(inhoudvan(a.map), "") << vraag;
    }
}

TEST(Reeks, AWorkerThatDiesIsReportedWithItsSecond) {
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("echo oud > '" + map + "/brasmolint-reeks.tsv'").c_str()), 0);
    // Worker 0 of two runs the series' seconds 0, 2, ..., worker 1 the seconds 1, 3, ...: the
    // one killed was at its first, 1772366400 or 1772366401.
    afloop a = voeruit(map, "{ '" + REEKS +
                                "' -j 2 1772366400 4 & p=$!; sleep 0.3; "
                                "kill -KILL $(ps -o pid= --ppid $p | sed -n 2p); "
                                "wait $p; }");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    auto melding = [](const char *seconde) {
        return std::string("brasmolint-reeks: de run van seconde ") + seconde +
               " is mislukt: werkproces afgebroken door signaal 9 (Killed)\n";
    };
    EXPECT_TRUE(a.fout == melding("1772366400") || a.fout == melding("1772366401")) << a.fout;
    EXPECT_EQ(a.uit, "") << "a summary with holes";
    EXPECT_EQ(lees(map + "/brasmolint-reeks.tsv"), "oud\n");
    EXPECT_EQ(inhoudvan(map), "brasmolint-reeks.tsv\n");
}
