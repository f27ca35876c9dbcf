// test_beperkingreeks.cpp: brasmolint-reeks with --beperking and --behouden: the strategies'
// rows beside the model's unchanged ones, their summary, critical shares and paired differences
// against figures worked out again from the rows, and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "beperking.hpp"
#include "beperkingreeks.hpp"
#include "hulp.hpp"
#include "meting.hpp"
#include "netwerk.hpp"
#include "statistiek.hpp"

namespace {

const std::string REEKS = BRASMOLINT_REEKS;

// A small series of three seconds and two chances, every strategy at three shares.
const std::string GROND = "--personen 1000 --gevallen 200 --kans 30,37 --niveaus 100,40";
// Starts with a space so that it can follow GROND directly. The shares are out of order on purpose
// for the tests: the rows must come out as 30, 60, 100. Of the five names, wandeling gets no rows
// in the strategies' file.
const std::string BEPERKING =
    " --beperking willekeurig,hechtst,plafond,drukst,wandeling --behouden 100,30,60";
// The first second and the number of seconds, so the series covers 1772366400, 1772366401 and
// 1772366402.
const std::string SECONDEN = " 1772366400 3";

// Runs the program in the folder map, where it writes its files. The program's path is quoted for
// the shell; the arguments are not, so that the shell splits them into words.
afloop reeks(const std::string &map, const std::string &argumenten) {
    return voeruit(map, "'" + REEKS + "' " + argumenten);
}

// The series with the strategies, with optie before its arguments (such as "--herschik"), run
// once for the tests that read it.
const afloop &metbeperking(const std::string &optie = "") {
    // A std::map keeps its entries in place when others are added, so a test may hold the
    // references of two series at once. The map is created on the heap and not destroyed when the
    // program ends.
    static std::map<std::string, afloop> &reeksen = *new std::map<std::string, afloop>;
    // A series that failed is stored as well and not tried again, so each test checks
    // goedafgelopen before it reads the files.
    if (reeksen.count(optie) == 0)
        reeksen[optie] =
            reeks(tijdelijkemap(), "-j 3 " + optie + " " + GROND + BEPERKING + SECONDEN);
    return reeksen[optie];
}

// The rows of a tab-separated file after its header, each split into its fields.
std::vector<std::vector<std::string>> rijenvan(const std::string &pad) {
    // Keeps the fields as text, so that tests can compare what was written to the last character
    // and convert only where they calculate.
    std::vector<std::vector<std::string>> v;
    std::vector<std::string> r = regels(lees(pad));
    // Starts at 1 to pass over the header; a file with a header alone gives no rows.
    for (size_t i = 1; i < r.size(); i++)
        v.push_back(velden(r[i]));
    return v;
}

// The columns of the strategies' series file.
constexpr size_t SECONDE = 0, NAAM = 1, KANSP = 2, BEHOUDEN = 3, GEBOUWD = 4, OVER = 5,
                 BESMETSOM = 7, GROOTN = 8, GRAADKWADRAAT = 11, EERSTEBESMET = 12, DRIEHOEKEN = 15;

// "%.1f" of x.
std::string decimaal(double x) {
    // The tests compare this text with the files' own, so a figure must agree in its rounding too.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
}

// A command line that only its one fault makes refuse: exit 2, its message, nothing written.
struct beperkingsfout {
    // Becomes part of the test's name, for which googletest takes only letters, digits and
    // underscores.
    const char *naam;
    const char *argumenten;
    const char *melding; // part of the message
};

class Beperkingsfout : public ::testing::TestWithParam<beperkingsfout> {};

} // namespace

// Runs in a new, empty folder, so an empty listing afterwards proves that the refusal came before
// any file was created. The message must go to the error output, with the program's name in front,
// and nothing to the standard output.
TEST_P(Beperkingsfout, IsRefusedWithStatus2AndNothingWritten) {
    const beperkingsfout g = GetParam();
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "'" + REEKS + "' " + g.argumenten);
    // The exit status has a meaning only for a process that ended by itself, so this comes first.
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 2) << a.fout;
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(a.fout.rfind("brasmolint-reeks: ", 0), 0u) << a.fout;
    EXPECT_NE(a.fout.find(g.melding), std::string::npos) << a.fout;
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(inhoudvan(map), "") << "a file was written";
}

// How the rows are measured: as the model does, rewired, or passed on per contact.
struct meetwijze {
    const char *naam;
    // Also the key under which metbeperking keeps the series: the empty option shares its run with
    // the tests that take no parameter.
    const char *optie;
};

class Meetwijze : public ::testing::TestWithParam<meetwijze> {};

// Asking for strategies may not disturb the model's own measurements: the six files must equal,
// byte for byte, those of a series run without them. That run has two workers instead of three, so
// the number of workers may not show either.
TEST_P(Meetwijze, TheModelsFilesAreThoseOfASeriesWithoutStrategies) {
    const std::string optie = GetParam().optie;
    const afloop &a = metbeperking(optie);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    afloop zonder = reeks(tijdelijkemap(), "-j 2 " + optie + " " + GROND + SECONDEN);
    ASSERT_TRUE(goedafgelopen(zonder)) << zonder.fout;
    for (const char *naam : {"brasmolint-reeks.tsv", "brasmolint-verdeling.tsv",
                             "brasmolint-generaties.tsv", "brasmolint-graden.tsv",
                             "brasmolint-reeks-samenvatting.tsv", "brasmolint-kritiek.tsv"})
        EXPECT_EQ(lees(a.map + "/" + naam), lees(zonder.map + "/" + naam)) << naam;
    // The console holds the model's summary as it was, the strategies' tables after it.
    EXPECT_EQ(a.uit.find(zonder.uit.substr(0, zonder.uit.find("\nUitkomsten per seconde"))), 0u);
}

// Checks each row's contact count before thinning against the model's own rows, and the count left
// against behoudaantal. That rounds halves up: 86 % of 7 contacts is 6.02, so 6 stay, and 50 % of
// 5 is 2.5, so 3 stay.
TEST_P(Meetwijze, EveryStrategyThinsTheModelsFirstNetworkOfTheSecondToExactlyK) {
    const afloop &a = metbeperking(GetParam().optie);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    // The model's first network of each second: its row at the first level, 100, keeps it all.
    std::map<std::string, std::string> gebouwd;
    // Fields 0 to 3 are the second, the chance, the level and the contacts left; the first two
    // form the key for the look-up below.
    for (const auto &r : rijenvan(a.map + "/brasmolint-reeks.tsv"))
        if (r[2] == "100")
            gebouwd[r[0] + " " + r[1]] = r[3];
    std::vector<std::vector<std::string>> rijen = rijenvan(a.map + "/brasmolint-beperking.tsv");
    // 3 seconds, 2 chances, 4 strategies, 3 shares; wandeling has no rows.
    ASSERT_EQ(rijen.size(), 3u * 2 * 4 * 3);
    for (const auto &r : rijen) {
        ASSERT_EQ(r.size(), 16u);
        // A second and chance without a model row give an empty text here, which no count equals,
        // so a missing row fails too.
        EXPECT_EQ(r[GEBOUWD], gebouwd[r[SECONDE] + " " + r[KANSP]]) << r[SECONDE];
        EXPECT_EQ(std::stoll(r[OVER]),
                  behoudaantal(std::stoll(r[GEBOUWD]), std::stoi(r[BEHOUDEN])))
            << r[NAAM] << " at " << r[BEHOUDEN] << " %";
    }
    // The first strategy on the command line comes first in the file, while the shares are sorted.
    EXPECT_EQ(rijen[0][NAAM], "willekeurig");
    EXPECT_EQ(rijen[0][BEHOUDEN], "30") << "shares ascending";
}

// Runs the middle second by itself, with one worker and with strategies and shares in another
// order, and expects the same rows to the letter. A row may thus depend only on its own second,
// chance, strategy and share, not on what was drawn before it.
TEST_P(Meetwijze, ARowIsTheSameInASeriesOfItsSecondAloneAndWithOtherWorkers) {
    const std::string optie = GetParam().optie;
    const afloop &a = metbeperking(optie);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    afloop alleen = reeks(tijdelijkemap(), "-j 1 " + optie + " " + GROND +
                                               " --beperking drukst,willekeurig,hechtst,plafond "
                                               "--behouden 30,60,100 1772366401 1");
    ASSERT_TRUE(goedafgelopen(alleen)) << alleen.fout;
    std::map<std::string, std::string> heel;
    // The key is the text up to the third tab and four characters more: that tab and the start of
    // the share. With these shares it ends in 30 and a tab, 60 and a tab, or 100, so no two rows
    // have the same key.
    for (const std::string &r : regels(lees(a.map + "/brasmolint-beperking.tsv")))
        heel[r.substr(0, r.find('\t', r.find('\t', r.find('\t') + 1) + 1) + 4)] = r;
    std::vector<std::string> eigen = regels(lees(alleen.map + "/brasmolint-beperking.tsv"));
    // The header and one second's rows: 2 chances, 4 strategies and 3 shares make 24.
    ASSERT_EQ(eigen.size(), 1u + 2 * 4 * 3);
    for (size_t i = 1; i < eigen.size(); i++) {
        const std::string &r = eigen[i];
        std::string sleutel = r.substr(0, r.find('\t', r.find('\t', r.find('\t') + 1) + 1) + 4);
        // A key absent from the long series gives an empty text, so the comparison fails for it as
        // well.
        EXPECT_EQ(heel[sleutel], r) << "a row of the second alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Reeks, Meetwijze,
                         ::testing::Values(meetwijze{"AlsHetModel", ""},
                                           meetwijze{"Herschikt", "--herschik"},
                                           meetwijze{"PerContact", "--overdracht contact"}),
                         [](const ::testing::TestParamInfo<meetwijze> &i) {
                             return std::string(i.param.naam);
                         });

namespace {

// Expects the series with the strategies and optie to have thinned as the one without: every
// row's keys and contact counts the same, and the strategies' contact counts file.
void gedundalszonder(const std::string &optie) {
    // Leaves out the columns on outbreaks and triangles, which the options are meant to change.
    // Its ASSERTs end only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    const afloop &a = metbeperking(), &b = metbeperking(optie);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    EXPECT_EQ(lees(b.map + "/brasmolint-beperking-graden.tsv"),
              lees(a.map + "/brasmolint-beperking-graden.tsv"));
    std::vector<std::vector<std::string>> x = rijenvan(a.map + "/brasmolint-beperking.tsv"),
                                          y = rijenvan(b.map + "/brasmolint-beperking.tsv");
    // The loop below reads y by the row numbers of x, so the two must be equally long.
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); i++)
        for (size_t k : {SECONDE, NAAM, KANSP, BEHOUDEN, GEBOUWD, OVER, GRAADKWADRAAT})
            EXPECT_EQ(y[i][k], x[i][k]) << "row " << i << ", column " << k;
}

} // namespace

// Rewiring must leave every contact count as it was and bring the triangles below a third, per
// strategy and chance. The record has to name the rewiring, and the folder must still pass the
// program's own check.
TEST(Beperkingsreeks, RewiredEveryRowKeepsItsContactCountsAndLosesMostOfItsTriangles) {
    ASSERT_NO_FATAL_FAILURE(gedundalszonder("--herschik"));
    const afloop &a = metbeperking(), &b = metbeperking("--herschik");
    std::vector<std::vector<std::string>> x = rijenvan(a.map + "/brasmolint-beperking.tsv"),
                                          y = rijenvan(b.map + "/brasmolint-beperking.tsv");
    // Per strategy and chance, over the seconds and shares: the triangles without and with.
    std::map<std::string, std::pair<long long, long long>> driehoeken;
    for (size_t i = 0; i < x.size(); i++) {
        // A new key starts at two zeros. Row i means the same run in both files, since
        // gedundalszonder compared the keys row by row.
        auto &d = driehoeken[x[i][NAAM] + " " + x[i][KANSP]];
        d.first += std::stoll(x[i][DRIEHOEKEN]);
        d.second += std::stoll(y[i][DRIEHOEKEN]);
    }
    // Four strategies at two chances; each sum covers 9 rows, of 3 seconds at 3 shares.
    EXPECT_EQ(driehoeken.size(), 4u * 2);
    // Some 1,400 as thinned (hechtst keeps them all at every share), a few hundred rewired.
    for (const auto &[sleutel, d] : driehoeken) {
        // Makes sure that there are enough triangles to lose, or the comparison after it would say
        // little.
        EXPECT_GT(d.first, 1000) << sleutel;
        // In whole numbers, so without rounding: from 1,400 triangles, at most 466 may be left.
        EXPECT_LT(3 * d.second, d.first) << sleutel;
    }
    nlohmann::json j = nlohmann::json::parse(lees(b.map + "/brasmolint-reeks.json"));
    EXPECT_EQ(
        j["herschik"],
        (nlohmann::json{{"rondes", 10}, {"generator", "std::mt19937_64"}, {"beperkingen", true}}));
    afloop c = reeks(b.map, "--controleer");
    EXPECT_TRUE(goedafgelopen(c)) << c.fout;
}

// Passing on per contact infects all 200 first cases, where per person each of them is infected
// with the chance itself. In theory only the figures that start from a first case should differ,
// by the factor T; R and the critical share stay the same.
TEST(Beperkingsreeks, PerContactEveryFirstCaseIsInfectedAndTheTheoryFollows) {
    // The same thinning, so the same contact counts and the same theory but for the first case.
    ASSERT_NO_FATAL_FAILURE(gedundalszonder("--overdracht contact"));
    const afloop &a = metbeperking(), &b = metbeperking("--overdracht contact");
    for (const auto &r : rijenvan(b.map + "/brasmolint-beperking.tsv"))
        EXPECT_EQ(r[EERSTEBESMET], "200") << r[SECONDE] << " " << r[NAAM] << " " << r[BEHOUDEN];
    const std::string SAMENVATTING = "/brasmolint-beperking-samenvatting.tsv";
    std::vector<std::vector<std::string>> x = rijenvan(a.map + SAMENVATTING),
                                          y = rijenvan(b.map + SAMENVATTING);
    ASSERT_EQ(x.size(), 4u * 2 * 3);
    ASSERT_EQ(y.size(), x.size());
    // Per person a first case takes off with T (1 - G0(u)), per contact with 1 - G0(u); R is the
    // same. Each figure is written to one decimal, the size to one as well.
    constexpr size_t RTHEORIE = 16, GROOTKANSTHEORIE = 17, GROOTGEMTHEORIE = 18;
    // Counts the comparisons with a figure above 1. Figures near 0 agree with or without the
    // factor T, so on their own they would prove nothing.
    size_t getallen = 0;
    for (size_t i = 0; i < x.size(); i++) {
        const std::string sleutel = x[i][0] + " " + x[i][1] + " " + x[i][2];
        EXPECT_EQ(y[i][RTHEORIE], x[i][RTHEORIE]) << sleutel;
        // The chance as a fraction: 0.3 or 0.37.
        const double T = std::stod(x[i][1]) / 100;
        for (size_t k : {GROOTKANSTHEORIE, GROOTGEMTHEORIE}) {
            // NA must stand in both files. The continue keeps it away from std::stod, which throws
            // on text that is no number.
            if (x[i][k] == "NA") {
                EXPECT_EQ(y[i][k], "NA") << sleutel;
                continue;
            }
            // Each printed figure is off by at most 0.05, and the one per contact is multiplied by
            // T: at 0.37 that allows 0.0685. The last term covers binary rounding.
            EXPECT_NEAR(T * std::stod(y[i][k]), std::stod(x[i][k]), 0.05 * T + 0.05 + 1e-9)
                << sleutel << ", column " << k;
            getallen += std::stod(x[i][k]) > 1;
        }
    }
    EXPECT_GT(getallen, 10u) << "too few outbreaks that take off in theory to tell them apart";
    // The critical share in theory is where R crosses 1: the same.
    std::vector<std::vector<std::string>> p = rijenvan(a.map + "/brasmolint-beperking-kritiek.tsv"),
                                          q = rijenvan(b.map + "/brasmolint-beperking-kritiek.tsv");
    ASSERT_EQ(p.size(), q.size());
    // Column 5 holds the critical share in theory, compared as text so that NA matches NA.
    for (size_t i = 0; i < p.size(); i++)
        EXPECT_EQ(q[i][5], p[i][5]) << p[i][0] << " " << p[i][1];
}

namespace {

// A network of one's own without cycles, a share kept, and the network every strategy leaves of
// it at that share, up to the persons' numbers.
struct bosgeval {
    const char *naam;
    const char *lijst;         // the file
    int32_t behouden;          // the share kept, in %
    std::vector<contact> over; // what is left: a forest of the file's persons
};

// The exact mean outbreak size over every person of the forest over (of n persons) as first
// case, at chance p: along the one way from the first case to a person d contacts away, per
// contact each of the d passes it on with p; per person each of its d + 1 persons is infected
// with p.
double bosverwachting(int32_t n, const std::vector<contact> &over, double p, bool percontact) {
    // Walks the forest breadth first from every person s and adds p to the power d for each person
    // found at distance d. This is exact only without cycles, where one way leads to each person.
    // For the star at p = 0.37, per contact, the centre gives 1 + 5p = 2.85 and a leaf 1 + p + 4p²
    // = 1.9176, so the mean over six is 2.073; per person it is that times 0.37, or 0.767.
    double som = 0;
    for (int32_t s = 0; s < n; s++) {
        // A distance of -1 means not reached, which serves both to visit a person once and to
        // leave out the other parts of the forest.
        std::vector<int32_t> afstand(static_cast<size_t>(n), -1);
        // The queue grows while the loop below reads it, which is why that loop goes by index:
        // push_back may move the elements.
        std::vector<int32_t> rij{s};
        afstand[s] = 0;
        for (size_t i = 0; i < rij.size(); i++)
            for (const contact &e : over)
                for (int k : {0, 1})
                    if (e[k] == rij[i] && afstand[e[1 - k]] < 0) {
                        afstand[e[1 - k]] = afstand[rij[i]] + 1;
                        rij.push_back(e[1 - k]);
                    }
        // The first case itself is at distance 0 and adds 1 per contact, or p per person.
        for (int32_t d : afstand)
            if (d >= 0)
                som += std::pow(p, d) * (percontact ? 1 : p);
    }
    // Divides by all n persons, so one without contacts counts as a first case too.
    return som / n;
}

class Bosuitbraak : public ::testing::TestWithParam<bosgeval> {};

// One contact per line. Both networks have the persons 0 to 5; in this one, person 0 is the
// centre.
const char STER[] = "0 1\n0 2\n0 3\n0 4\n0 5\n";
const char PAD[] = "0 1\n1 2\n2 3\n3 4\n4 5\n";

} // namespace

// Compares the mean of 2,000 simulated seconds with the exact expectation, for each strategy and
// both ways of passing on. One expectation serves all four strategies because each leaves a
// network of the same shape.
TEST_P(Bosuitbraak, EveryStrategysMeanSizeIsTheExactExpectationPerPersonAndPerContact) {
    const bosgeval g = GetParam();
    // SECONDEN here is a number and hides the text of that name above. PERSONEN counts everyone in
    // the file, also those whom the thinning leaves without contacts.
    constexpr int32_t SECONDEN = 2000, PERSONEN = 6, KANS = 37;
    for (const std::string overdracht : {"persoon", "contact"}) {
        SCOPED_TRACE(overdracht);
        std::string map = tijdelijkemap();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the program reads it.
        std::ofstream(map + "/bos.txt") << g.lijst;
        afloop a =
            reeks(map, "-j 2 --netwerk bos.txt --kans " + std::to_string(KANS) +
                           " --niveaus 100 --overdracht " + overdracht +
                           " --beperking willekeurig,plafond,hechtst,drukst --behouden " +
                           std::to_string(g.behouden) + " 1772366400 " + std::to_string(SECONDEN));
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        const double verwacht =
            bosverwachting(PERSONEN, g.over, KANS / 100.0, overdracht == "contact");
        // Each second's row sums the outbreaks from all six persons, on draws of its own: the
        // rows are independent, and their spread gives the standard error of the mean.
        std::map<std::string, std::vector<double>> sommen;
        for (const auto &r : rijenvan(map + "/brasmolint-beperking.tsv")) {
            // The expectation holds only for this number of contacts: the star at 80 % must have
            // kept 4 of its 5.
            ASSERT_EQ(std::stoll(r[OVER]), static_cast<long long>(g.over.size())) << r[NAAM];
            sommen[r[NAAM]].push_back(std::stod(r[BESMETSOM]));
        }
        ASSERT_EQ(sommen.size(), 4u);
        for (const auto &[naam, v] : sommen) {
            ASSERT_EQ(v.size(), static_cast<size_t>(SECONDEN)) << naam;
            double gem = 0, kw = 0;
            for (double x : v)
                gem += x / v.size();
            for (double x : v)
                kw += (x - gem) * (x - gem);
            // The squared deviations over v.size() - 1 give the variance of a row, and dividing by
            // v.size() again gives that of the mean. The last division turns the sum of six
            // outbreaks into one outbreak's size.
            const double fout = std::sqrt(kw / (v.size() - 1) / v.size()) / PERSONEN;
            // Four standard errors leave little room for a miss by chance, and since the seconds
            // are fixed, so are the draws.
            EXPECT_NEAR(gem / PERSONEN, verwacht, 4 * fout) << naam;
        }
    }
}

// The path is used at 100 % only: losing an end contact or a middle one leaves parts of different
// sizes, so no single expectation would hold for every strategy there. In the star all contacts
// are alike, and any of them may go.
INSTANTIATE_TEST_SUITE_P(
    Reeks, Bosuitbraak,
    ::testing::Values(bosgeval{"Ster", STER, 100, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
                      // Four of five kept: whichever goes, a star of four and a person alone.
                      bosgeval{"SterZonderEen", STER, 80, {{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
                      bosgeval{"Pad", PAD, 100, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}}),
    [](const ::testing::TestParamInfo<bosgeval> &i) { return std::string(i.param.naam); });

// Works out the means, the chances of a large outbreak and the paired differences from the rows,
// and compares them with the summary and difference files.
TEST(Beperkingsreeks, TheSummaryAndThePairedDifferencesAreThoseOfTheRows) {
    const afloop &a = metbeperking();
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    // A double, so that the divisions by it below keep their fractions.
    constexpr double GEVALLEN = 200;
    // Per strategy, chance and share: each second's groot_n and besmet_som.
    std::map<std::string, std::map<std::string, std::pair<long long, long long>>> runs;
    // Kept per second and not summed at once, because the differences pair two strategies within
    // the same second.
    for (const auto &r : rijenvan(a.map + "/brasmolint-beperking.tsv"))
        runs[r[NAAM] + " " + r[KANSP] + " " + r[BEHOUDEN]][r[SECONDE]] = {std::stoll(r[GROOTN]),
                                                                       std::stoll(r[BESMETSOM])};
    size_t samenvattingen = 0;
    for (const auto &r : rijenvan(a.map + "/brasmolint-beperking-samenvatting.tsv")) {
        long long groot = 0, som = 0, n = 0;
        for (const auto &[seconde, g] : runs[r[0] + " " + r[1] + " " + r[2]]) {
            groot += g.first;
            som += g.second;
            n++;
        }
        // All three seconds must be there, or the means below would be over another number of
        // outbreaks.
        ASSERT_EQ(n, 3);
        // The mean over all 600 outbreaks of the three seconds, not a mean of rounded means.
        EXPECT_EQ(r[3], decimaal(som / (n * GEVALLEN))) << "besmet_gem of " << r[0];
        // In percent: 3 large outbreaks out of 600 give 0.5.
        EXPECT_EQ(r[8], decimaal(100 * groot / (n * GEVALLEN))) << "groot_kans of " << r[0];
        samenvattingen++;
    }
    EXPECT_EQ(samenvattingen, 4u * 2 * 3);
    // The differences against willekeurig, second by second, and their t interval.
    size_t verschillen = 0;
    for (const auto &r : rijenvan(a.map + "/brasmolint-beperking-verschil.tsv")) {
        ASSERT_EQ(r.size(), 7u);
        const auto &eigen = runs[r[0] + " " + r[1] + " " + r[2]];
        const auto &willekeurig = runs["willekeurig " + r[1] + " " + r[2]];
        std::vector<double> dg, ds;
        // Both strategies thinned the same network of this second, so what sets one second's
        // network apart from another's falls out of the difference.
        for (const auto &[seconde, g] : eigen) {
            // In percentage points; the line after it gives the difference in persons per
            // outbreak.
            dg.push_back(100 * (g.first - willekeurig.at(seconde).first) / GEVALLEN);
            ds.push_back((g.second - willekeurig.at(seconde).second) / GEVALLEN);
        }
        // Each difference stands in its column with the half-width of its interval in the next: 3
        // and 4 for large outbreaks, 5 and 6 for the mean size.
        for (auto [x, kolom] : {std::pair{&dg, 3}, std::pair{&ds, 5}}) {
            double gem = 0, kw = 0;
            for (double d : *x)
                gem += d / x->size();
            for (double d : *x)
                kw += (d - gem) * (d - gem);
            // Three seconds leave 2 degrees of freedom, for which the quantile is about 4.303.
            // Here kw / 2 is the variance of the differences, and dividing by 3 gives that of
            // their mean.
            double h = tkwantiel(2, 0.975) * std::sqrt(kw / 2 / 3);
            EXPECT_NEAR(std::stod(r[kolom]), gem, 0.05 + 1e-9) << r[0] << " " << r[2];
            EXPECT_NEAR(std::stod(r[kolom + 1]), h, 0.05 + 1e-9) << r[0] << " " << r[2];
        }
        EXPECT_NE(r[0], "willekeurig");
        verschillen++;
    }
    // Three strategies against willekeurig, at 2 chances and 3 shares: 18 rows.
    EXPECT_EQ(verschillen, 3u * 2 * 3);
}

// Works out both critical shares: the measured one, where the mean size of the small outbreaks
// peaks, and the one in theory, where R crosses 1.
TEST(Beperkingsreeks, TheCriticalSharesAreThoseOfTheRowsAndTheContactCounts) {
    const afloop &a = metbeperking();
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    // Ascending, and in step with the indexes 0, 1 and 2 that the shares get below.
    const std::vector<double> DELEN = {30, 60, 100};
    // Per strategy and chance, per share: the small outbreaks' sizes and number over the runs.
    std::map<std::string, std::vector<std::pair<double, double>>> klein;
    for (const auto &r : rijenvan(a.map + "/brasmolint-beperking.tsv")) {
        auto &v = klein[r[NAAM] + " " + r[KANSP]];
        // Gives zeros to start from at the first row of a key and changes nothing at the later
        // ones.
        v.resize(3);
        size_t s = r[BEHOUDEN] == "30" ? 0 : r[BEHOUDEN] == "60" ? 1 : 2;
        // The column after groot_n holds the summed size of the large outbreaks; taking it from
        // the whole sum leaves the small ones.
        v[s].first += std::stod(r[BESMETSOM]) - std::stod(r[GROOTN + 1]);
        // Each row stands for 200 outbreaks, so what is not large is small.
        v[s].second += 200 - std::stod(r[GROOTN]);
    }
    // Per strategy, chance and share: the persons per contact count, for R in theory.
    std::map<std::string, std::vector<double>> k1, k2, n;
    for (const auto &r : rijenvan(a.map + "/brasmolint-beperking-graden.tsv")) {
        std::string sleutel = r[0] + " " + r[1];
        for (auto *m : {&k1, &k2, &n})
            (*m)[sleutel].resize(3);
        size_t s = r[2] == "30" ? 0 : r[2] == "60" ? 1 : 2;
        // Column 3 is a number of contacts and column 4 how many persons have it. The sums below
        // give the mean and the mean square per person.
        double d = std::stod(r[3]), aantal = std::stod(r[4]);
        n[sleutel][s] += aantal;
        k1[sleutel][s] += aantal * d;
        k2[sleutel][s] += aantal * d * d;
    }
    size_t rijen = 0;
    for (const auto &r : rijenvan(a.map + "/brasmolint-beperking-kritiek.tsv")) {
        std::string sleutel = r[0] + " " + r[1];
        const auto &v = klein[sleutel];
        std::vector<double> y;
        for (const auto &[som, aantal] : v)
            y.push_back(aantal > 0 ? som / aantal : 0);
        // The peak must lie inside the grid. When the last two shares tie, the middle one counts
        // as the peak; when the first two tie, there is none.
        if (y[1] > y[0] && y[1] >= y[2]) {
            double l = DELEN[1] - DELEN[0], rr = DELEN[2] - DELEN[1];
            double aa = y[1] - y[0], bb = y[1] - y[2];
            // The top of the parabola through the three points, whose distances of 30 and 40 are
            // unequal. For means of 1, 3 and 2, aa is 2 and bb is 1: (3200 - 900) / (2 × 110) =
            // 10.45, so the peak is at 70.5.
            double top = DELEN[1] + (rr * rr * aa - l * l * bb) / (2 * (rr * aa + l * bb));
            EXPECT_EQ(r[2], decimaal(top)) << sleutel;
        } else {
            EXPECT_EQ(r[2], "NA") << sleutel << ": the peak on the grid's edge";
        }
        double T = std::stod(r[1]) / 100;
        std::vector<double> R;
        for (size_t s = 0; s < 3; s++) {
            double gem = k1[sleutel][s] / n[sleutel][s], kw = k2[sleutel][s] / n[sleutel][s];
            // The mean number of further contacts of a person reached through a contact, times T.
            // If everyone had 4 contacts, R at 0.37 would be 0.37 × (16 - 4) / 4 = 1.11.
            R.push_back(T * (kw - gem) / gem);
        }
        // Stays NA if R is on one side of 1 at all shares. Otherwise the first pair of shares
        // around 1 gives a straight line: from 0.8 at 30 to 1.2 at 60 it crosses at 45.
        std::string theorie = "NA";
        for (size_t s = 0; s + 1 < 3 && theorie == "NA"; s++)
            if ((R[s] - 1) * (R[s + 1] - 1) <= 0)
                theorie = decimaal(DELEN[s] + (1 - R[s]) * (DELEN[s + 1] - DELEN[s]) /
                                                  (R[s + 1] - R[s]));
        EXPECT_EQ(r[5], theorie) << sleutel;
        rijen++;
    }
    EXPECT_EQ(rijen, 4u * 2);
}

// Every row the program wrote must be accepted by leesbeperkingrij and give its fields back; then
// a good row with one field changed must be refused with the reason that fits.
TEST(Beperkingsreeks, TheRowsReadBackAndABrokenOneIsRefused) {
    const afloop &a = metbeperking();
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    // These globals are set to the sizes in GROND before a row is read, because the rows come from
    // a series of 1,000 persons and 200 first cases.
    reekspersonen = 1000;
    reeksgevallen = 200;
    std::vector<std::string> r = regels(lees(a.map + "/brasmolint-beperking.tsv"));
    ASSERT_GT(r.size(), 1u);
    for (size_t i = 1; i < r.size(); i++) {
        int64_t seconde = 0;
        int32_t beperking = 0, kans = 0, behouden = 0;
        meting m{};
        // A null pointer means that the row is good; otherwise the result is the reason for
        // refusing it.
        ASSERT_EQ(leesbeperkingrij(r[i].c_str(), &seconde, &beperking, &kans, &behouden, &m),
                  nullptr)
            << r[i];
        std::vector<std::string> v = velden(r[i]);
        EXPECT_EQ(BEPERKINGNAMEN[beperking], v[NAAM]);
        EXPECT_EQ(std::to_string(behouden), v[BEHOUDEN]);
        EXPECT_EQ(std::to_string(m.besmetsom), v[BESMETSOM]);
    }
    std::vector<std::string> v = velden(r[1]);
    // Puts the fields back into one line with a tab between them and none at the end, the form in
    // which the reader takes a row.
    auto samen = [](const std::vector<std::string> &w) {
        std::string s;
        for (size_t i = 0; i < w.size(); i++)
            s += (i > 0 ? "\t" : "") + w[i];
        return s;
    };
    struct geval {
        size_t veld;
        std::string waarde;
        const char *reden;
    };
    const std::string eenteveel = std::to_string(std::stoll(v[GEBOUWD]) + 1);
    // Two values are wrong in less obvious ways: wandeling is a known strategy, but one without
    // rows in this file, and 07 would be a chance in range but for its leading zero.
    for (geval g : {geval{NAAM, "wandeling", "onbekende beperking"},
                    geval{NAAM, "ophokken", "onbekende beperking"},
                    geval{BEHOUDEN, "101", "behouden_p"}, geval{KANSP, "07", "kans_p"},
                    geval{OVER, eenteveel, "meer contacten over dan gebouwd"}}) {
        std::vector<std::string> w = v;
        w[g.veld] = g.waarde;
        int64_t seconde = 0;
        int32_t beperking = 0, kans = 0, behouden = 0;
        meting m{};
        const char *reden = leesbeperkingrij(samen(w).c_str(), &seconde, &beperking, &kans,
                                             &behouden, &m);
        ASSERT_NE(reden, nullptr) << g.waarde;
        EXPECT_NE(std::string(reden).find(g.reden), std::string::npos) << reden;
    }
    int64_t seconde = 0;
    int32_t beperking = 0, kans = 0, behouden = 0;
    meting m{};
    // A row that ends after three of its sixteen fields.
    EXPECT_NE(leesbeperkingrij("1772366400\thechtst\t37", &seconde, &beperking, &kans, &behouden,
                               &m),
              nullptr);
    // Leaves the globals at 5000 for the tests that follow in the same process, instead of at the
    // small series' sizes.
    reekspersonen = 5000;
    reeksgevallen = 5000;
}

TEST(Beperkingsreeks, TheConsoleTableIsThatOfTheSummary) {
    const afloop &a = metbeperking();
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::map<std::string, std::string> vakken; // "naam kans": the row's cells, as the console
    // Adds the cells in the order of the file, whose shares ascend, so the text reads as the three
    // cells of one console row: groot_kans, a slash and besmet_gem.
    for (const auto &r : rijenvan(a.map + "/brasmolint-beperking-samenvatting.tsv"))
        vakken[r[0] + " " + r[1]] += " " + r[8] + "/" + r[3];
    for (const char *kans : {"30", "37"}) {
        size_t tabel = a.uit.find(std::string("Beperkingen bij besmettingskans ") + kans + " %");
        ASSERT_NE(tabel, std::string::npos) << a.uit;
        for (const char *naam : {"willekeurig", "hechtst", "plafond", "drukst"}) {
            // The newline before the name and the space after it let only a row's first word
            // match, and the search starts at this chance's table.
            size_t regel = a.uit.find(std::string("\n") + naam + " ", tabel);
            ASSERT_NE(regel, std::string::npos) << naam;
            std::vector<std::string> w;
            std::string zin = a.uit.substr(regel + 1, a.uit.find('\n', regel + 1) - regel - 1);
            std::string vak, rij;
            for (std::istringstream in(zin); in >> vak;)
                w.push_back(vak);
            // Word 0 is the strategy's name; words 1 to 3 are the cells for 30, 60 and 100 %.
            for (size_t i = 1; i <= 3; i++)
                rij += " " + w[i];
            EXPECT_EQ(rij, vakken[std::string(naam) + " " + kans]) << zin;
        }
        EXPECT_NE(a.uit.find("wandeling (bij het deel dat de wandeling behield)", tabel),
                  std::string::npos);
        // The sentence: the highest share at which a strategy keeps groot_kans below 1 %, the
        // first strategy of the highest, or the walk's share kept where that is higher.
        std::string beste;
        // Below every share, so that a strategy which manages it only at 0 % still counts.
        double bestedeel = -1;
        for (const auto &r : rijenvan(a.map + "/brasmolint-beperking-samenvatting.tsv"))
            if (r[1] == kans && std::stod(r[8]) < 1 && std::stod(r[2]) > bestedeel) {
                // Only a strictly higher share replaces the best, so on a tie the strategy that
                // comes first in the file stays.
                bestedeel = std::stod(r[2]);
                beste = r[0];
            }
        // The walk's figures come from the model's own summary, where the share kept is a measured
        // one with a decimal. It too is -1 when no level qualifies.
        double wandeling = -1;
        for (const auto &r : rijenvan(a.map + "/brasmolint-reeks-samenvatting.tsv"))
            if (r[0] == kans && std::stod(r[8]) < 1 && std::stod(r[2]) > wandeling)
                wandeling = std::stod(r[2]);
        // The walk is named only when its share is strictly higher than the best strategy's. If
        // both are still -1, the last sentence is expected.
        std::string zin =
            wandeling > bestedeel
                ? "De wandeling van het model houdt grote uitbraken zeldzaam (onder 1 %) met de "
                  "meeste contacten: " + decimaal(wandeling) + " % behouden.\n"
            : bestedeel >= 0 ? beste + " houdt grote uitbraken zeldzaam (onder 1 %) met de meeste "
                                       "contacten: tot " +
                                   std::to_string(static_cast<int>(bestedeel)) + " % behouden.\n"
                             : "Geen beperking houdt grote uitbraken zeldzaam (onder 1 %) bij de "
                               "gevraagde delen.\n";
        // Cuts the output off at the next chance's table, or the sentence for 37 % could pass for
        // the one for 30 %.
        size_t einde = a.uit.find("\nBeperkingen bij", tabel + 1);
        EXPECT_NE(a.uit.substr(tabel, einde == std::string::npos ? std::string::npos
                                                                 : einde - tabel)
                      .find(zin),
                  std::string::npos)
            << zin << a.uit.substr(tabel);
    }
}

// A whole series on a network small enough to know each answer. At 86 % one contact of the seven
// goes, and for hechtst that has to be the bridge.
TEST(Beperkingsreeks, HechtstOnTwoTrianglesFromAFileDropsTheBridgeAndNoOutbreakCrosses) {
    std::string map = tijdelijkemap();
    std::ofstream(map + "/driehoeken.txt") << "0 1\n1 2\n2 0\n3 4\n4 5\n5 3\n2 3\n";
    // At chance 100 everyone reached is infected: an outbreak is its first case's whole part.
    afloop a = reeks(map, "--netwerk driehoeken.txt --kans 100 --niveaus 100 --beperking "
                          "hechtst,willekeurig --behouden 86,100 1772366400 2");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::vector<std::string>> rijen = rijenvan(map + "/brasmolint-beperking.tsv");
    // Two seconds, two strategies and two shares.
    ASSERT_EQ(rijen.size(), 2u * 2 * 2);
    for (const auto &r : rijen) {
        EXPECT_EQ(r[GEBOUWD], "7");
        EXPECT_EQ(r[OVER], r[BEHOUDEN] == "86" ? "6" : "7");
        // Only hechtst is held to a sum: willekeurig may lose a side of a triangle instead, which
        // leaves all six persons connected.
        if (r[NAAM] == "hechtst") {
            EXPECT_EQ(r[BESMETSOM], r[BEHOUDEN] == "86" ? "18" : "36") << "6 outbreaks of 3 or 6";
        }
    }
}

// Joins three parts in two steps and expects the files of the series run in one go, also when a
// part has a gap that another part fills.
TEST(Beperkingsreeks, PartsWithStrategiesJoinToTheFilesOfOneSeries) {
    std::string w = tijdelijkemap();
    for (const char *d : {"a", "b", "c", "ac", "heel", "hier"})
        ASSERT_EQ(mkdir((w + "/" + d).c_str(), 0777), 0);
    const std::string met = "-j 2 " + GROND + BEPERKING;
    // Part a has seconds 0 and 1 of the five, b has 2 and 3, and c has 4.
    ASSERT_TRUE(goedafgelopen(reeks(w + "/a", met + " 1772366400 2")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/b", met + " 1772366402 2")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/c", met + " 1772366404 1")));
    afloop heel = reeks(w + "/heel", met + " 1772366400 5");
    ASSERT_TRUE(goedafgelopen(heel)) << heel.fout;
    // First a part of two stretches, seconds 0-1 and 4, which the join then reads on from where
    // its first stretch ended, around the other part's.
    afloop ac = voeruit(w + "/ac", "'" + REEKS + "' --voeg-samen ../c ../a");
    ASSERT_TRUE(goedafgelopen(ac)) << ac.fout;
    // The first folder named holds seconds on both sides of those in the second, so the join
    // cannot simply put one part after the other.
    afloop samen = voeruit(w + "/hier", "'" + REEKS + "' --voeg-samen ../ac ../b");
    ASSERT_TRUE(goedafgelopen(samen)) << samen.fout;
    zelfdebestanden(w + "/heel", w + "/hier", 6);
    zelfdebeperkingen(w + "/heel", w + "/hier");
    // The console has the series' first table of the strategies; the walk's line after it the
    // files do not know.
    const std::string tabel = "\nBeperkingen bij besmettingskans", wandeling = "\nwandeling (bij";
    size_t h = heel.uit.find(tabel), s = samen.uit.find(tabel);
    ASSERT_NE(s, std::string::npos) << samen.uit;
    // The length of the strategies' table in the whole series, up to the walk's line, so that only
    // this stretch is compared.
    size_t lengte = heel.uit.find(wandeling, h) - h;
    EXPECT_EQ(samen.uit.substr(s, lengte), heel.uit.substr(h, lengte));
    // The joined folder must also pass the check that a series run in one go passes.
    afloop c = reeks(w + "/hier", "--controleer");
    ASSERT_TRUE(goedafgelopen(c)) << c.fout;
}

// Each second part is a good series by itself and follows part a by one second, so that only its
// strategies or shares stand in the way of the join. The same strategies in another order are
// refused as well.
TEST(Beperkingsreeks, AJoinOfPartsOfOtherStrategiesOrSharesOrWithoutThemIsRefused) {
    std::string w = tijdelijkemap();
    ASSERT_EQ(mkdir((w + "/a").c_str(), 0777), 0);
    ASSERT_TRUE(goedafgelopen(reeks(w + "/a", "-j 2 " + GROND + BEPERKING + " 1772366400 1")));
    struct geval {
        const char *naam;
        std::string argumenten; // of the second part, second 1772366401
        const char *melding;    // part of the message
    } gevallen[] = {
        {"AndereBeperkingen",
         " --beperking willekeurig,plafond,hechtst,drukst --behouden 100,30,60",
         "b/brasmolint-beperking.tsv heeft willekeurig,plafond,hechtst,drukst bij 30,60,100 % "
         "behouden, waar ../a/brasmolint-beperking.tsv willekeurig,hechtst,plafond,drukst bij "
         "30,60,100 % behouden heeft"},
        {"AndereDelen", " --beperking willekeurig,hechtst,plafond,drukst --behouden 30,60",
         "bij 30,60 % behouden, waar ../a/brasmolint-beperking.tsv"},
        {"ZonderBeperkingen", "",
         "../a/brasmolint-beperking.tsv is er, waar ../b/brasmolint-beperking.tsv ontbreekt"},
    };
    for (const geval &g : gevallen) {
        std::string map = tijdelijkemap();
        // Links to part a instead of running it again for every case; from the folder hier, both
        // parts are reached by the same relative names each time.
        ASSERT_EQ(std::system(("ln -s '" + w + "/a' '" + map + "/a' && mkdir '" + map +
                               "/b' '" + map + "/hier'")
                                  .c_str()),
                  0);
        ASSERT_TRUE(goedafgelopen(reeks(map + "/b", "-j 2 " + GROND + g.argumenten +
                                                        " 1772366401 1")))
            << g.naam;
        afloop samen = reeks(map + "/hier", "--voeg-samen ../a ../b");
        ASSERT_TRUE(WIFEXITED(samen.status)) << g.naam;
        EXPECT_EQ(WEXITSTATUS(samen.status), 2) << g.naam << ": " << samen.fout;
        EXPECT_NE(samen.fout.find(g.melding), std::string::npos) << g.naam << ": " << samen.fout;
        // The refusal must come before any joined file is written.
        EXPECT_EQ(inhoudvan(map + "/hier"), "") << g.naam;
    }
}

TEST(Beperkingsreeks, TheCheckSaysTheStrategiesFilesHold) {
    const afloop &a = metbeperking();
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    afloop c = reeks(a.map, "--controleer");
    ASSERT_TRUE(goedafgelopen(c)) << c.fout;
    std::vector<std::string> r = regels(c.uit);
    // The second line is the one about the strategies, and it names the four files that are worked
    // out from the rows.
    ASSERT_EQ(r.size(), 2u) << c.uit;
    EXPECT_EQ(r[1], "De beperkingen in deze map kloppen: brasmolint-beperking-graden.tsv, "
                    "brasmolint-beperking-samenvatting.tsv, brasmolint-beperking-kritiek.tsv en "
                    "brasmolint-beperking-verschil.tsv zijn wat brasmolint-beperking.tsv geeft");
}

// A copy of the series with the strategies, edited by a shell command, that the check refuses.
struct bewerking {
    const char *naam;
    const char *opdracht; // run in the copy's folder
    const char *melding;  // part of the message
};

class Beperkingscontrole : public ::testing::TestWithParam<bewerking> {};

// Edits a copy, as the stored series is shared with the other tests. The check must then end with
// status 2 and name the file, with the line where the fault has one.
TEST_P(Beperkingscontrole, RefusesTheFileAndLine) {
    const bewerking g = GetParam();
    const afloop &a = metbeperking();
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string map = tijdelijkemap();
    // The star stands outside the quotes so that the shell expands it. The commands are joined by
    // &&, so a failed copy or edit shows in the status instead of passing an unchanged folder to
    // the check.
    ASSERT_EQ(std::system(("cp '" + a.map + "'/brasmolint-* '" + map + "' && cd '" + map +
                           "' && " + g.opdracht)
                              .c_str()),
              0)
        << g.opdracht;
    afloop c = reeks(map, "--controleer");
    ASSERT_TRUE(WIFEXITED(c.status));
    EXPECT_EQ(WEXITSTATUS(c.status), 2) << c.uit << c.fout;
    EXPECT_NE(c.fout.find(g.melding), std::string::npos) << c.fout;
}

// Makes a shell command that replaces one field of one line. Lines count from 1 with the header
// included, and fields from 1, so field 8 is the column BESMETSOM, 7 above. The value is an awk
// expression in a C string, so a text needs quotes of its own inside it. The output goes to t
// first, since the shell would empty the file before awk had read it.
#define VELD(bestand, regel, veld, waarde)                                                        \
    "awk -F'\\t' -v OFS='\\t' 'NR==" #regel "{$" #veld "=" waarde "}1' " bestand " > t && mv t " bestand

INSTANTIATE_TEST_SUITE_P(
    Reeks, Beperkingscontrole,
    ::testing::Values(
        bewerking{"RijMetEenSomTeVeel", VELD("brasmolint-beperking.tsv", 3, 8, "$8+1000"),
                  "brasmolint-beperking.tsv, regel 3: besmet_n is niet het gemiddelde"},
        bewerking{"RijVanEenAndereBeperking", VELD("brasmolint-beperking.tsv", 14, 2, "\"plafond\""),
                  "brasmolint-beperking.tsv, regel 14: verwacht seconde 1772366400, "
                  "willekeurig, kans 37 %, 30 % behouden"},
        bewerking{"RijWeg", "sed -i 20d brasmolint-beperking.tsv",
                  "brasmolint-beperking.tsv, regel 20: verwacht"},
        bewerking{"RijTeVeel", "tail -n 1 brasmolint-beperking.tsv >> brasmolint-beperking.tsv",
                  "een rij te veel"},
        bewerking{"LaatsteRijWeg", "sed -i '$d' brasmolint-beperking.tsv",
                  "de rijen houden op voor seconde 1772366402"},
        bewerking{"GraadMeer", VELD("brasmolint-beperking-graden.tsv", 2, 5, "$5+1"),
                  "passen niet bij contacten_over en graad_kwadraat_som"},
        bewerking{"SamenvattingAnders",
                  VELD("brasmolint-beperking-samenvatting.tsv", 5, 4, "\"99.9\""),
                  "brasmolint-beperking-samenvatting.tsv"},
        bewerking{"VerschilAnders", VELD("brasmolint-beperking-verschil.tsv", 2, 5, "\"99.9\""),
                  "brasmolint-beperking-verschil.tsv"},
        bewerking{"KritiekWeg", "rm brasmolint-beperking-kritiek.tsv",
                  "brasmolint-beperking-kritiek.tsv"},
        bewerking{"RijenWeg", "rm brasmolint-beperking.tsv",
                  "hoort bij een reeks met beperkingen, maar brasmolint-beperking.tsv ontbreekt"}),
    [](const ::testing::TestParamInfo<bewerking> &i) { return std::string(i.param.naam); });

// Puts the program itself through mistakes that leesopdracht has to catch. The value -5 is
// attached with an equals sign, so it belongs to the option beyond doubt and is refused as a list.
INSTANTIATE_TEST_SUITE_P(
    Reeks, Beperkingsfout,
    ::testing::Values(
        beperkingsfout{"OnbekendeBeperking",
                       "--beperking willekeurig,ophokken --behouden 50 1772366400",
                       "--beperking: onbekende beperking 'ophokken'"},
        beperkingsfout{"BeperkingTweeKeer", "--beperking hechtst,hechtst --behouden 50 1772366400",
                       "--beperking: hechtst staat twee keer"},
        beperkingsfout{"BeperkingZonderBehouden", "--beperking hechtst 1772366400",
                       "--beperking vraagt --behouden LIJST"},
        beperkingsfout{"BehoudenZonderBeperking", "--behouden 50 1772366400",
                       "--behouden vraagt --beperking"},
        beperkingsfout{"BehoudenBovenHonderd", "--beperking hechtst --behouden 90-101 1772366400",
                       "--behouden: '90-101' valt buiten 0 tot en met 100"},
        beperkingsfout{"BehoudenNegatief", "--beperking hechtst --behouden=-5 1772366400",
                       "--behouden: '-5' is geen getal"},
        beperkingsfout{"BehoudenTweeKeer", "--beperking hechtst --behouden 50,40-60 1772366400",
                       "--behouden: 50 staat twee keer"}),
    [](const ::testing::TestParamInfo<beperkingsfout> &i) { return std::string(i.param.naam); });
