// test_teken.cpp: brasmolint-teken on the real programs' outputs and on broken ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hulp.hpp"
#include "reeksbeelden.hpp"
#include "tekenteksten.hpp"
#include "versie.hpp"

namespace {

const std::string PROGRAMMA = BRASMOLINT_PROGRAMMA;
const std::string REEKS = BRASMOLINT_REEKS;
const std::string VERWACHT = BRASMOLINT_VERWACHT; // recorded outputs of fixed seeds
const std::string TEKEN = BRASMOLINT_TEKEN;

const std::string TIJD = "2026-03-01 12:00:00";
constexpr long long MAART2026 = 1772366400; // TIJD as a clock second

// Runs brasmolint in map (see voeruit).
afloop draai(const std::string &map, const std::string &voor) {
    return voeruit(map, voor + " '" + PROGRAMMA + "'");
}

// The usage, as every refusal of the command line ends.
const std::string GEBRUIK =
    "gebruik: brasmolint-teken [--taal nl|en] [--formaat png|svg|pdf] [--log] [-h] [--version]\n"
    "                          [MAP]\n"
    "         brasmolint-teken [--taal nl|en] [--formaat png|svg|pdf] --eindig MAP MAP...\n";

// Runs brasmolint-teken in map with the arguments given; voor stands before it on its line
// (a PATH, a user).
afloop teken(const std::string &map, const std::string &voor = "",
             const std::string &argumenten = "") {
    return voeruit(map, voor + " '" + TEKEN + "' " + argumenten);
}

// Width and height of a PNG file, or 0 and 0 when it is not one.
std::pair<unsigned, unsigned> pngmaat(const std::string &pad) {
    std::string s = lees(pad);
    if (s.size() < 24 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto getal = [&](size_t k) {
        unsigned n = 0;
        for (size_t i = k; i < k + 4; i++)
            n = n << 8 | static_cast<unsigned char>(s[i]);
        return n;
    };
    return {getal(16), getal(20)};
}

// Checks, as gtest expectations, that pad is a picture of sensible size with something on it.
void iseenplaatje(const std::string &pad) {
    auto [breed, hoog] = pngmaat(pad);
    EXPECT_GE(breed, 400u) << pad;
    EXPECT_GE(hoog, 300u) << pad;
    EXPECT_LE(breed, 4000u) << pad;
    EXPECT_LE(hoog, 4000u) << pad;
    size_t grootte = lees(pad).size();
    EXPECT_GT(grootte, 10000u) << pad << " looks empty";
    EXPECT_LT(grootte, 2000000u) << pad;
}

bool tekenhulpmiddelen() {
    return heeft("gnuplot") && heeft("sfdp");
}

// The exit status of a finished afloop, or -1 when a signal ended it.
int status(const afloop &a) {
    return WIFEXITED(a.status) ? WEXITSTATUS(a.status) : -1;
}

// Checks, as gtest expectations, how the script reports a failure: status 1 and exactly one
// line on standard error, "teken: " and then a text holding melding.
void eenmelding(const afloop &a, const std::string &melding) {
    EXPECT_EQ(status(a), 1) << a.fout;
    std::vector<std::string> f = regels(a.fout);
    ASSERT_EQ(f.size(), 1u) << a.fout;
    EXPECT_EQ(f[0].rfind("teken: ", 0), 0u) << f[0];
    EXPECT_NE(f[0].find(melding), std::string::npos) << f[0];
}

// A PATH of links to every program in /usr/bin but those whose names start with weg, made in
// folder bin of the current folder by the shell command it returns first.
std::pair<std::string, std::string> padzonder(const std::string &weg) {
    return {"mkdir bin && for p in /usr/bin/*; do case \"${p##*/}\" in " + weg +
                "*) ;; *) ln -s \"$p\" bin/ ;; esac; done",
            "PATH=\"$(pwd)/bin\""};
}

} // namespace

// ---- a run ----

TEST(Teken, DrawsTheCurveAndTheNetworkOfARealRun) {
    if (!heeft("faketime") || !tekenhulpmiddelen())
        GTEST_SKIP() << "needs faketime, gnuplot-nox and graphviz";
    afloop run = draai(tijdelijkemap(), klok(TIJD));
    ASSERT_TRUE(goedafgelopen(run)) << run.fout;
    afloop a = teken(run.map);
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.fout, "");
    EXPECT_EQ(a.uit, "Verloop getekend in: brasmolint-verloop.png\n"
                     "Netwerk getekend in: brasmolint-netwerk.png\n");
    for (const char *png : {"/brasmolint-verloop.png", "/brasmolint-netwerk.png"})
        iseenplaatje(run.map + png);
}

// A run folder the script cannot fully draw from, and what it must say.
struct tekenfout {
    const char *naam;
    const char *opzet;   // shell command that prepares the folder
    const char *zonder;  // the script runs with a PATH without this tool ("": the usual PATH)
    const char *voor;    // stands before the script on its line
    const char *melding; // part of the message
    bool verloop;        // the curve is drawn all the same
    bool netwerk;        // the network is drawn all the same
};

class Tekenfout : public ::testing::TestWithParam<tekenfout> {};

TEST_P(Tekenfout, SaysWhatItCouldNotDrawAndDrawsTheRest) {
    if (!tekenhulpmiddelen())
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    const tekenfout g = GetParam();
    std::string map = tijdelijkemap();
    // Two persons and their contact, nobody infected: a snapshot that sfdp draws at once. (The
    // network reader refuses a network without contacts.)
    std::string voorbereiding =
        "cd '" + map + "' && cp '" + VERWACHT +
        "/maart2026.tsv' brasmolint.tsv && printf 'strict graph {\\n0 -- 1\\n}\\n' "
        "> brasmolint.dot && " +
        g.opzet;
    std::string voor = g.voor;
    if (*g.zonder != '\0') {
        auto [maak, pad] = padzonder(g.zonder);
        voorbereiding += " && " + maak;
        voor = pad;
    }
    ASSERT_EQ(std::system(voorbereiding.c_str()), 0);
    afloop a = teken(map, voor);
    eenmelding(a, g.melding);
    EXPECT_EQ(bestaat(map + "/brasmolint-verloop.png"), g.verloop) << a.uit;
    EXPECT_EQ(bestaat(map + "/brasmolint-netwerk.png"), g.netwerk) << a.uit;
    EXPECT_EQ(uitvoervan("cd '" + map + "' && ls | grep -c 'png\\.'"), "0\n")
        << "a temporary picture was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Tekenfout,
    ::testing::Values(
        // An empty folder: every input it looks for is named.
        tekenfout{"LegeMap", "rm brasmolint.tsv brasmolint.dot", "", "",
                  "geen brasmolint.tsv of brasmolint.dot (van brasmolint), geen "
                  "brasmolint-reeks.tsv, brasmolint-reeks-samenvatting.tsv, "
                  "brasmolint-verdeling.tsv of brasmolint-kritiek.tsv",
                  false, false},
        tekenfout{"GeenUitkomsten", "rm brasmolint.tsv", "", "",
                  "brasmolint.tsv ontbreekt (voor brasmolint-verloop.png)", false, true},
        tekenfout{"GeenGraaf", "rm brasmolint.dot", "", "",
                  "brasmolint.dot ontbreekt (voor brasmolint-netwerk.png)", true, false},
        tekenfout{"KapotteUitkomsten", "head -n 5 brasmolint.tsv > t && mv t brasmolint.tsv", "",
                  "", "brasmolint.tsv is geen uitkomstentabel van brasmolint", false, true},
        tekenfout{"UitkomstenMetCrlf", "sed -i 's/$/\\r/' brasmolint.tsv", "", "",
                  "brasmolint.tsv heeft CRLF-regeleinden", false, true},
        tekenfout{"VreemdeGraaf", "echo 'digraph { a -> b }' > brasmolint.dot", "", "",
                  "brasmolint.dot is geen Graphviz-bestand van brasmolint", true, false},
        tekenfout{
            "KapotteGraaf", "printf 'strict graph {\\n1 -- -- ;\\n}\\n' > brasmolint.dot", "", "",
            // The reader's refusal, naming the line at fault.
            "brasmolint.dot is geen Graphviz-bestand van brasmolint: brasmolint.dot:2: ", true,
            false},
        // Two things wrong: still one line, naming both.
        tekenfout{"TweeFoutenEenRegel", "rm brasmolint.dot && sed -i 's/$/\\r/' brasmolint.tsv", "",
                  "",
                  "heeft CRLF-regeleinden (Windows), de programma's schrijven LF (omzetten: sed -i "
                  "'s/\\r$//' brasmolint.tsv); brasmolint.dot ontbreekt",
                  false, false},
        tekenfout{"GeenGnuplot", "true", "gnuplot", "",
                  "gnuplot ontbreekt (Debian-pakket gnuplot-nox)", false, true},
        tekenfout{"GeenSfdp", "true", "sfdp", "", "sfdp ontbreekt (Debian-pakket graphviz)", true,
                  false},
        // A gnuplot that gives up halfway through its picture.
        tekenfout{"GnuplotFaalt",
                  "mkdir bin && printf '#!/bin/sh\\nprintf x\\necho kapot >&2\\nexit 1\\n' "
                  "> bin/gnuplot && chmod +x bin/gnuplot",
                  "", "PATH=\"$(pwd)/bin:$PATH\"",
                  "gnuplot kon brasmolint-verloop.png niet tekenen: kapot", false, true}),
    [](const ::testing::TestParamInfo<tekenfout> &i) { return std::string(i.param.naam); });

// ---- nothing binary on the terminal ----

// A folder the script may not write into, or a directory in a picture's place: gnuplot, unable
// to open its file, would pour the picture onto standard output.
struct geenplek {
    const char *naam;
    const char *opzet;   // shell command that prepares the folder of a run's two files
    bool alsniemand;     // the script runs as nobody, for whom the folder is read-only
    const char *melding; // part of the message
    const char *uit;     // all it may print on standard output
    const char *inhoud;  // the folder afterwards
};

class GeenPlek : public ::testing::TestWithParam<geenplek> {};

TEST_P(GeenPlek, OneMessageAndNoPictureBytesOnStandardOutput) {
    if (!tekenhulpmiddelen())
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    const geenplek g = GetParam();
    std::string opdracht = "'" + TEKEN + "'";
    // Root may write into a read-only folder, so the script runs as nobody then, from a copy
    // nobody can reach; any other user is kept out by the folder's mode itself.
    if (g.alsniemand && geteuid() == 0) {
        if (!heeft("setpriv"))
            GTEST_SKIP() << "needs setpriv (util-linux) to run the script as nobody";
        opdracht = "setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
                   bereikbarekopie(TEKEN) + "'";
    }
    std::string map = tijdelijkemap();
    std::string voorbereiding =
        "cd '" + map + "' && cp '" + VERWACHT +
        "/maart2026.tsv' brasmolint.tsv && printf 'strict graph {\\n0 -- 1\\n}\\n' "
        "> brasmolint.dot && " +
        g.opzet;
    ASSERT_EQ(std::system(voorbereiding.c_str()), 0);
    afloop a = voeruit(map, opdracht);
    ASSERT_EQ(std::system(("chmod 700 '" + map + "'").c_str()), 0);
    eenmelding(a, g.melding);
    EXPECT_EQ(a.uit, g.uit) << a.uit.size() << " bytes on standard output";
    EXPECT_EQ(inhoudvan(map), g.inhoud);
}

INSTANTIATE_TEST_SUITE_P(
    Teken, GeenPlek,
    ::testing::Values(geenplek{"AlleenLezen", "chmod 555 .", true, "kan niet schrijven in /", "",
                               "brasmolint.dot\nbrasmolint.tsv\n"},
                      geenplek{"MapOpDePlaatsVanHetPlaatje", "mkdir brasmolint-verloop.png", false,
                               "kan brasmolint-verloop.png niet schrijven: er staat een map",
                               "Netwerk getekend in: brasmolint-netwerk.png\n",
                               "brasmolint-netwerk.png\nbrasmolint-verloop.png\nbrasmolint.dot\n"
                               "brasmolint.tsv\n"}),
    [](const ::testing::TestParamInfo<geenplek> &i) { return std::string(i.param.naam); });

// ---- a series written by hand ----

namespace {

// A series in the formats of brasmolint-reeks, simple enough to check by hand: every run has
// at level l and chance k the same outbreaks, KLEIN of 3 persons, k * l / 20 large ones of
// 500 + 10 l persons, the rest infecting nobody; thinning keeps 40 + 0.6 l % of the contacts.
// A small outbreak has 2 persons in generation 1; a large one 9, then half of the rest in each
// of generations 2 and 3.
struct handreeks {
    std::vector<long long> seconden;
    std::vector<int> kansen;  // ascending
    std::vector<int> niveaus; // in sweep order
};

constexpr int KLEIN = 1000;    // small outbreaks a run
constexpr int GEBOUWD = 19000; // contacts as built

int grote(int k, int l) {
    return k * l / 20;
}

int grootte(int l) {
    return 500 + 10 * l;
}

int over(int l) {
    return GEBOUWD * (40 * 10 + 6 * l) / 1000;
}

long long besmetsom(int k, int l) {
    return 3LL * KLEIN + static_cast<long long>(grote(k, l)) * grootte(l);
}

// The persons of generation g of the outbreaks of one run at chance k and level l: of all (0)
// or of the large ones (1). A small outbreak is its first case and two it infected; a large one
// its first case, nine, and then twice (grootte - 10) / 2.
long long generatie(int k, int l, int g, int groot) {
    long long kleine = groot ? 0 : KLEIN, g2 = (grootte(l) - 10) / 2;
    const long long per[4] = {kleine + grote(k, l), 2 * kleine + 9 * grote(k, l), g2 * grote(k, l),
                              g2 * grote(k, l)};
    return per[g];
}

// The contact counts after thinning at level l: every person has d or d + 1 contacts, so that
// they hold over(l) contacts; d and how many have d + 1.
std::pair<int, int> graden(int l) {
    return {2 * over(l) / 5000, 2 * over(l) % 5000};
}

// The squares of those contact counts added up.
long long graadkwadraat(int l) {
    auto [d, meer] = graden(l);
    return static_cast<long long>(meer) * (d + 1) * (d + 1) +
           static_cast<long long>(5000 - meer) * d * d;
}

// Writes the series h into map: the series file, the distribution, the generations and the
// contact counts by hand, the summary and, with more than one chance, the critical chances as
// brasmolint-reeks computes them from those, by joining them as the one part of a series.
void schrijfreeks(const std::string &map, const handreeks &h) {
    size_t n = h.seconden.size();
    std::string deel = map + "/deel";
    ASSERT_EQ(std::system(("mkdir '" + deel + "'").c_str()), 0);
    std::ofstream reeks(deel + "/brasmolint-reeks.tsv");
    reeks << "seconde\tkans_p\tcontact_p\tcontacten_gebouwd\tcontacten_over\tbesmet_n\tbesmet_som"
             "\tgroot_n\tgroot_som\tgroot_gem\tgraad_kwadraat_som\teerste_besmet\tgeneratie1_som"
             "\tgeneratie2_som\tdriehoeken\n";
    for (long long s : h.seconden)
        for (int k : h.kansen)
            for (int l : h.niveaus)
                reeks << s << '\t' << k << '\t' << l << '\t' << GEBOUWD << '\t' << over(l) << '\t'
                      << std::lround(besmetsom(k, l) / 5000.0) << '\t' << besmetsom(k, l) << '\t'
                      << grote(k, l) << '\t' << grote(k, l) * grootte(l) << '\t'
                      << (grote(k, l) > 0 ? std::to_string(grootte(l)) + ".0" : "NA") << '\t'
                      << graadkwadraat(l) << '\t'
                      << generatie(k, l, 0, 0) << '\t' << generatie(k, l, 1, 0) << '\t'
                      << generatie(k, l, 2, 0) << "\t0\n";
    reeks.close();
    std::ofstream generaties(deel + "/brasmolint-generaties.tsv");
    generaties << "kans_p\tcontact_p\tgeneratie\tbesmet_som\tgroot_som\n";
    for (int k : h.kansen)
        for (int l : h.niveaus)
            for (int g = 0; g < 4 && (g < 2 || grote(k, l) > 0); g++)
                generaties << k << '\t' << l << '\t' << g << '\t' << generatie(k, l, g, 0) * n
                           << '\t' << generatie(k, l, g, 1) * n << '\n';
    generaties.close();
    std::ofstream graad(deel + "/brasmolint-graden.tsv");
    graad << "kans_p\tcontact_p\tgraad\taantal\n";
    for (int k : h.kansen)
        for (int l : h.niveaus) {
            auto [d, meer] = graden(l);
            graad << k << '\t' << l << '\t' << d << '\t' << (5000 - meer) * n << '\n';
            if (meer > 0)
                graad << k << '\t' << l << '\t' << d + 1 << '\t' << meer * n << '\n';
        }
    graad.close();
    std::ofstream verdeling(deel + "/brasmolint-verdeling.tsv");
    verdeling << "kans_p\tcontact_p\tgrootte\taantal\n";
    for (int k : h.kansen)
        for (int l : h.niveaus) {
            long long g = grote(k, l);
            verdeling << k << '\t' << l << "\t0\t" << (5000 - KLEIN - g) * n << '\n'
                      << k << '\t' << l << "\t3\t" << KLEIN * n << '\n';
            if (g > 0)
                verdeling << k << '\t' << l << '\t' << grootte(l) << '\t' << g * n << '\n';
        }
    verdeling.close();
    afloop a = voeruit(map, "'" + REEKS + "' --voeg-samen deel >/dev/null && rm -r deel");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
}

const handreeks DRIE{{MAART2026, MAART2026 + 1, MAART2026 + 2}, {37}, {10, 50, 100}};
const handreeks ROOSTER{{MAART2026, MAART2026 + 1}, {0, 20, 37}, {10, 50, 100}};

// Which series pictures a folder holds: r(eeks), v(erdeling), g(eneraties), R, k(aart),
// b(eperking), or "-" for none.
std::string reeksbeelden(const std::string &map) {
    std::string s;
    if (bestaat(map + "/brasmolint-reeks.png"))
        s += 'r';
    if (bestaat(map + "/brasmolint-verdeling.png"))
        s += 'v';
    if (bestaat(map + "/brasmolint-generaties.png"))
        s += 'g';
    if (bestaat(map + "/brasmolint-r.png"))
        s += 'R';
    if (bestaat(map + "/brasmolint-kaart.png"))
        s += 'k';
    if (bestaat(map + "/brasmolint-beperking.png"))
        s += 'b';
    return s.empty() ? "-" : s;
}

} // namespace

TEST(Teken, DrawsAHandMadeGridWithNAEverywhereItMayBe) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    // One second: no intervals; chance 0: no large outbreaks; level 10: no critical chance.
    std::string map = tijdelijkemap();
    schrijfreeks(map, handreeks{{MAART2026}, {0, 20, 37}, {10, 50, 100}});
    afloop a = teken(map);
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.fout, "");
    EXPECT_NE(a.uit.find("Kaart getekend in: brasmolint-kaart.png"), std::string::npos) << a.uit;
    for (const char *png :
         {"/brasmolint-reeks.png", "/brasmolint-verdeling.png", "/brasmolint-generaties.png",
          "/brasmolint-r.png", "/brasmolint-kaart.png"})
        iseenplaatje(map + png);
}

// A series folder that holds a run's snapshot as well: the series is drawn and so is the
// snapshot, and the run's missing table is named.
TEST(Teken, DrawsTheSeriesBesideAStraySnapshot) {
    if (!tekenhulpmiddelen())
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    std::string map = tijdelijkemap();
    schrijfreeks(map, DRIE);
    ASSERT_EQ(
        std::system(
            ("printf 'strict graph {\\n0 -- 1\\n}\\n' > '" + map + "/brasmolint.dot'").c_str()),
        0);
    afloop a = teken(map);
    eenmelding(a, "brasmolint.tsv ontbreekt (voor brasmolint-verloop.png)");
    EXPECT_EQ(reeksbeelden(map), "rvgR");
    EXPECT_TRUE(bestaat(map + "/brasmolint-netwerk.png"));
}

// What the script says of a series: its runs counted by second, the seconds missing between
// the first and the last, both as UTC, and the chance shown.
struct reeksnoot {
    const char *naam;
    handreeks reeks;
    const char *noot; // the line it prints before the pictures
};

class Reeksnoot : public ::testing::TestWithParam<reeksnoot> {};

TEST_P(Reeksnoot, NamesTheRunsTheGapsAndTheChance) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    const reeksnoot &g = GetParam();
    std::string map = tijdelijkemap();
    schrijfreeks(map, g.reeks);
    afloop a = teken(map);
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::string> r = regels(a.uit);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0], g.noot);
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Reeksnoot,
    ::testing::Values(
        reeksnoot{"EenRun",
                  {{MAART2026}, {37}, {10, 100}},
                  "Reeks van 1 run, 2026-03-01 12:00:00 UTC; reeks en verdeling bij "
                  "besmettingskans 37 % (die van het model)"},
        reeksnoot{"Heel", DRIE,
                  "Reeks van 3 runs, 2026-03-01 12:00:00 tot 12:00:02 UTC; reeks en verdeling bij "
                  "besmettingskans 37 % (die van het model)"},
        // Parts joined with one left out.
        reeksnoot{"EenGat",
                  {{MAART2026, MAART2026 + 1, MAART2026 + 3}, {37}, {10, 100}},
                  "Reeks van 3 runs (1 seconde ertussen ontbreekt), 2026-03-01 12:00:00 tot "
                  "12:00:03 UTC; reeks en verdeling bij besmettingskans 37 % (die van het model)"},
        reeksnoot{"TweeDagen",
                  {{MAART2026, MAART2026 + 86400}, {37}, {10, 100}},
                  "Reeks van 2 runs (86399 seconden ertussen ontbreken), 2026-03-01 12:00:00 tot "
                  "2026-03-02 12:00:00 UTC; reeks en verdeling bij besmettingskans 37 % (die van "
                  "het model)"},
        // Seconds past what a double holds exactly, and past what date can show.
        reeksnoot{"GrootsteSeconden",
                  {{9223372036854775805LL, 9223372036854775807LL}, {37}, {10, 100}},
                  "Reeks van 2 runs (1 seconde ertussen ontbreekt), seconde 9223372036854775805 "
                  "tot seconde 9223372036854775807; reeks en verdeling bij besmettingskans 37 % "
                  "(die van het model)"},
        // Two chances as near to 37: the lower is shown.
        reeksnoot{"TweeEvenDichtbij",
                  {{MAART2026}, {30, 44}, {10, 100}},
                  "Reeks van 1 run per kans, 2026-03-01 12:00:00 UTC; reeks en verdeling bij "
                  "besmettingskans 30 % (de reeks heeft geen 37; getoond: de kans die er het "
                  "dichtst bij ligt)"},
        reeksnoot{"ZonderZevenendertig",
                  {{MAART2026}, {20, 30}, {10, 100}},
                  "Reeks van 1 run per kans, 2026-03-01 12:00:00 UTC; reeks en verdeling bij "
                  "besmettingskans 30 % (de reeks heeft geen 37; getoond: de kans die er het "
                  "dichtst bij ligt)"}),
    [](const ::testing::TestParamInfo<reeksnoot> &i) { return std::string(i.param.naam); });

// A series folder with a broken or missing file. brasmolint-reeks --controleer refuses it, and
// the script draws no series picture from it and says what the check says, in one line.
struct kapottereeks {
    const char *naam;
    bool rooster;        // the hand-made grid of three chances, else three seconds of one
    const char *opzet;   // shell command that breaks the folder
    const char *melding; // the message, after "teken: "
};

class Kapottereeks : public ::testing::TestWithParam<kapottereeks> {};

TEST_P(Kapottereeks, RefusedAsTheCheckRefusesItAndNothingOfTheSeriesDrawn) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    const kapottereeks &g = GetParam();
    std::string map = tijdelijkemap();
    schrijfreeks(map, g.rooster ? ROOSTER : DRIE);
    ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    afloop c = voeruit(map, "'" + REEKS + "' --controleer");
    EXPECT_EQ(status(c), 2) << c.fout;
    afloop a = teken(map);
    eenmelding(a, g.melding);
    EXPECT_EQ(a.fout, "teken: " + std::string(g.melding) + "\n");
    // The check's own line, without its name and this folder's "./".
    std::string eigen = c.fout.substr(0, c.fout.find('\n'));
    eigen.erase(0, std::string("brasmolint-reeks: ").size());
    for (size_t k; (k = eigen.find("./")) != std::string::npos;)
        eigen.erase(k, 2);
    EXPECT_EQ(g.melding, eigen);
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(reeksbeelden(map), "-") << a.uit;
    EXPECT_EQ(uitvoervan("cd '" + map + "' && ls | grep -c 'png\\.'"), "0\n")
        << "a temporary picture was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Kapottereeks,
    ::testing::Values(
        // The series file: it titles and checks every series picture.
        kapottereeks{"DubbeleSeconde", false,
                     "sed -n 2,4p brasmolint-reeks.tsv >> brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv, regel 11: seconde 1772366400 na seconde 1772366402: de "
                     "seconden lopen niet op"},
        kapottereeks{"TweeKeerSamengevoegd", false,
                     "{ head -n 1 brasmolint-reeks.tsv; tail -n +2 brasmolint-reeks.tsv; "
                     "tail -n +2 brasmolint-reeks.tsv; } > t && mv t brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv, regel 11: seconde 1772366400 na seconde 1772366402: de "
                     "seconden lopen niet op"},
        kapottereeks{"OntbrekendNiveau", false,
                     "sed -i '/^1772366401\\t37\\t50\\t/d' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv, regel 6: seconde 1772366401 heeft kans 37 %, niveau "
                     "100 waar kans 37 %, niveau 50 hoort"},
        kapottereeks{"OntbrekendeKans", true,
                     "sed -i '/^1772366400\\t20\\t/d' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv, regel 11: seconde 1772366401 heeft kans 20 %, niveau "
                     "10 waar kans 37 %, niveau 10 hoort"},
        kapottereeks{"Crlf", false, "sed -i 's/$/\\r/' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv, regel 1: de regel eindigt op CR LF, een "
                     "Windows-regeleinde; alleen LF hoort"},
        kapottereeks{
            "AndereKopregel", false, "sed -i '1s/kans_p/kans/' brasmolint-reeks.tsv",
            "brasmolint-reeks.tsv, regel 1: de kopregel is niet die van een brasmolint-reeks.tsv"},
        kapottereeks{
            "OudeKopregel", false,
            "printf 'seconde\\tcontact_p\\tcontacten_gebouwd\\tcontacten_over\\tbesmet_n"
            "\\tgroot_n\\tgroot_gem\\n1772366400\\t10\\t19255\\t8378\\t148\\t865\\t853.9\\n'"
            " > brasmolint-reeks.tsv",
            "brasmolint-reeks.tsv, regel 1: de kopregel is niet die van een brasmolint-reeks.tsv"},
        kapottereeks{
            "GeenGetal", false, "sed -i '3s/\\t50\\t/\\tvijftig\\t/' brasmolint-reeks.tsv",
            "brasmolint-reeks.tsv, regel 3: een veld is geen geheel getal binnen zijn bereik"},
        kapottereeks{"TeWeinigVelden", false,
                     "sed -i '4s/\\t[^\\t]*\\t[^\\t]*$//' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv, regel 4: geen 15 velden gescheiden door tabs"},
        kapottereeks{"LegeReeks", false, ": > brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv is leeg"},
        kapottereeks{"GeenReeks", false, "rm brasmolint-reeks.tsv",
                     "kan brasmolint-reeks.tsv niet lezen: No such file or directory"},
        // The summary.
        kapottereeks{"SamenvattingVanEenAndereReeks", false,
                     "sed -i '2s/^\\(37\\t10\\t[^\\t]*\\t\\)[^\\t]*/\\1999.9/' "
                     "brasmolint-reeks-samenvatting.tsv",
                     "brasmolint-reeks-samenvatting.tsv, regel 2: besmet_gem is 999.9, waar "
                     "brasmolint-reeks.tsv 2.8 geeft"},
        kapottereeks{
            "SamenvattingEenDecimaal", false,
            "awk -F '\\t' -v OFS='\\t' 'NR == 3 { $4 = sprintf(\"%.1f\", $4 + 0.1) } 1' "
            "brasmolint-reeks-samenvatting.tsv > t && mv t brasmolint-reeks-samenvatting.tsv",
            "brasmolint-reeks-samenvatting.tsv, regel 3: besmet_gem is 19.1, waar "
            "brasmolint-reeks.tsv 19.0 geeft"},
        kapottereeks{"GeenSamenvatting", true, "rm brasmolint-reeks-samenvatting.tsv",
                     "kan brasmolint-reeks-samenvatting.tsv niet lezen: No such file or directory"},
        // The distribution.
        kapottereeks{"KapotteVerdeling", false, "sed -i '3s/\\t[0-9]*$//' brasmolint-verdeling.tsv",
                     "brasmolint-verdeling.tsv, regel 3: geen 4 velden gescheiden door tabs"},
        kapottereeks{
            "VerdelingTeltNiet", false, "sed -i '3s/[0-9]*$/1/' brasmolint-verdeling.tsv",
            "brasmolint-verdeling.tsv, regel 4: de aantallen van kans 37 %, niveau 10 tellen op "
            "tot 12001 in plaats van 15000 (5000 eerste gevallen in elk van de 3 runs)"},
        kapottereeks{"VerdelingEenGevalVerschoven", false,
                     "awk -F '\\t' -v OFS='\\t' 'NR == 2 { $4-- } NR == 3 { $4++ } 1' "
                     "brasmolint-verdeling.tsv > t && mv t brasmolint-verdeling.tsv",
                     "brasmolint-verdeling.tsv, regel 4: de uitbraakgrootten van kans 37 %, niveau "
                     "10 passen niet bij besmet_som, groot_n en groot_som in brasmolint-reeks.tsv"},
        kapottereeks{"VerdelingMetCrlf", true, "sed -i 's/$/\\r/' brasmolint-verdeling.tsv",
                     "brasmolint-verdeling.tsv, regel 1: de regel eindigt op CR LF, een "
                     "Windows-regeleinde; alleen LF hoort"},
        kapottereeks{"GeenVerdeling", false, "rm brasmolint-verdeling.tsv",
                     "kan brasmolint-verdeling.tsv niet lezen: No such file or directory"},
        // The critical chances.
        kapottereeks{"GeenKritiek", true, "rm brasmolint-kritiek.tsv",
                     "kan brasmolint-kritiek.tsv niet lezen: No such file or directory"},
        kapottereeks{"KritiekMistEenNiveau", true, "sed -i '3d' brasmolint-kritiek.tsv",
                     "brasmolint-kritiek.tsv, regel 3: contact_p is 100, waar brasmolint-reeks.tsv "
                     "50 geeft"},
        kapottereeks{"KritiekBijEenKans", false,
                     "printf 'contact_p\\tbehouden_p\\tkritieke_kans\\tgroot_kans_daar\\n' > "
                     "brasmolint-kritiek.tsv",
                     "brasmolint-kritiek.tsv hoort bij een andere reeks: de reeks in deze map "
                     "heeft maar een kans (37 %)"}),
    [](const ::testing::TestParamInfo<kapottereeks> &i) { return std::string(i.param.naam); });

// ---- the real series program ----

TEST(Teken, DrawsASeriesOfOneChanceWithoutMapOrComplaint) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    afloop r = voeruit(tijdelijkemap(), "'" + REEKS + "' 1772366400 3");
    ASSERT_TRUE(goedafgelopen(r)) << r.fout;
    afloop a = teken(r.map);
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.fout, "");
    EXPECT_EQ(a.uit, "Reeks van 3 runs, 2026-03-01 12:00:00 tot 12:00:02 UTC; reeks en verdeling "
                     "bij besmettingskans 37 % (die van het model)\n"
                     "Reeks getekend in: brasmolint-reeks.png\n"
                     "Verdeling getekend in: brasmolint-verdeling.png\n"
                     "Generaties getekend in: brasmolint-generaties.png\n"
                     "R getekend in: brasmolint-r.png\n");
    EXPECT_EQ(reeksbeelden(r.map), "rvgR");
    for (const char *png : {"/brasmolint-reeks.png", "/brasmolint-verdeling.png",
                            "/brasmolint-generaties.png", "/brasmolint-r.png"})
        iseenplaatje(r.map + png);
}

TEST(Teken, DrawsTheMapOfARealGrid) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    // Four chances around the critical ones, so some levels have one inside the grid.
    afloop r = voeruit(tijdelijkemap(),
                       "'" + REEKS + "' --kans 10,20,30,37 --niveaus 0,50,100 1772366400 2");
    ASSERT_TRUE(goedafgelopen(r)) << r.fout;
    afloop a = teken(r.map);
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.fout, "");
    EXPECT_NE(a.uit.find("Reeks van 2 runs per kans, "), std::string::npos) << a.uit;
    EXPECT_NE(a.uit.find("Kaart getekend in: brasmolint-kaart.png\n"), std::string::npos) << a.uit;
    EXPECT_EQ(reeksbeelden(r.map), "rvgRk");
    iseenplaatje(r.map + "/brasmolint-kaart.png");
}

// ---- asking ----

TEST(Teken, HelpExplainsWhatItDrawsFromWhichFilesAndExits0) {
    for (const char *vraag : {"-h", "--help"}) {
        std::string map = tijdelijkemap();
        schrijfreeks(map, DRIE);
        afloop a = voeruit(map, "'" + TEKEN + "' " + vraag);
        EXPECT_TRUE(goedafgelopen(a)) << vraag;
        EXPECT_EQ(a.fout, "");
        EXPECT_EQ(a.uit.rfind(GEBRUIK, 0), 0u) << a.uit;
        for (const char *naam : {"brasmolint.tsv",
                                 "brasmolint.dot",
                                 "brasmolint-reeks.tsv",
                                 "brasmolint-reeks-samenvatting.tsv",
                                 "brasmolint-verdeling.tsv",
                                 "brasmolint-kritiek.tsv",
                                 "brasmolint-verloop.png",
                                 "brasmolint-netwerk.png",
                                 "brasmolint-reeks.png",
                                 "brasmolint-verdeling.png",
                                 "brasmolint-kaart.png",
                                 "brasmolint-generaties.tsv",
                                 "brasmolint-generaties.png",
                                 "brasmolint-r.png",
                                 "--taal",
                                 "--formaat",
                                 "brasmolint-reeks --controleer",
                                 "MAP",
                                 "--eindig MAP MAP...",
                                 "brasmolint-eindig.png",
                                 "--herschik",
                                 "--overdracht",
                                 "--netwerk"})
            EXPECT_NE(a.uit.find(naam), std::string::npos) << naam << " is not explained";
        EXPECT_EQ(reeksbeelden(map), "-") << "drew instead of explaining";
    }
}

TEST(Teken, ABadArgumentIsRefusedWithStatus2AndNothingDrawn) {
    struct {
        const char *argumenten;
        const char *melding;
    } gevallen[] = {
        {"--kaart", "onbekend argument '--kaart'"},
        {"--taal de", "--taal kent nl en en, niet 'de'"},
        {"--taal=", "--taal kent nl en en, niet ''"},
        {"--formaat jpg", "--formaat kent png, svg en pdf, niet 'jpg'"},
        {"--taal en --formaat", "--formaat vraagt een waarde"},
        {". ..", "onbekend argument '..'"},
        {"--eindig", "--eindig vraagt twee mappen of meer, niet 0"},
        {"--eindig .", "--eindig vraagt twee mappen of meer, niet 1"},
        {". --eindig --log .", "--log geldt de generaties van een reeks, niet --eindig"}};
    for (auto &g : gevallen) {
        std::string map = tijdelijkemap();
        schrijfreeks(map, DRIE);
        afloop a = teken(map, "", g.argumenten);
        EXPECT_EQ(status(a), 2) << g.argumenten;
        EXPECT_EQ(a.fout, "teken: " + std::string(g.melding) + "\n" + GEBRUIK);
        EXPECT_EQ(a.uit, "");
        EXPECT_EQ(reeksbeelden(map), "-");
    }
}

// ---- the check, the temporary folder ----

// The check is the program's own: a copy of it alone, with no brasmolint-reeks beside it nor
// on the PATH, checks and draws the series.
TEST(Teken, ChecksTheSeriesItselfWithoutTheSeriesProgram) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    std::string map = tijdelijkemap();
    schrijfreeks(map, DRIE);
    afloop a = voeruit(map, "PATH=/usr/bin:/bin '" + bereikbarekopie(TEKEN) + "'");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(reeksbeelden(map), "rvgR");
}

// The folder given is drawn in, the current one left alone; one that is not there is named.
TEST(Teken, DrawsInTheFolderGivenAndNamesOneThatIsNotThere) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    std::string map = tijdelijkemap(), elders = tijdelijkemap();
    schrijfreeks(map, DRIE);
    afloop a = teken(elders, "", "'" + map + "'");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(reeksbeelden(map), "rvgR");
    EXPECT_EQ(inhoudvan(elders), "");
    afloop b = teken(elders, "", "'" + map + "/weg'");
    eenmelding(b, "kan niet naar " + map + "/weg: No such file or directory");
    EXPECT_EQ(b.uit, "");
}

TEST(Teken, LeavesNothingInTheTemporaryFolder) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    // A series drawn, and one refused: the private folder goes either way.
    for (const char *opzet : {"true", "sed -i '$d' brasmolint-reeks-samenvatting.tsv"}) {
        std::string map = tijdelijkemap(), tmp = tijdelijkemap();
        schrijfreeks(map, ROOSTER);
        ASSERT_EQ(std::system(("cd '" + map + "' && " + opzet).c_str()), 0);
        afloop a = teken(map, "TMPDIR='" + tmp + "'");
        EXPECT_EQ(status(a), std::string(opzet) == "true" ? 0 : 1) << a.fout;
        EXPECT_EQ(inhoudvan(tmp), "") << opzet;
    }
}

// ---- languages and formats ----

namespace {

// One decimal, as the programs write figures.
std::string een(double x) {
    char s[40];
    std::snprintf(s, sizeof s, "%.1f", x);
    return s;
}

// The texts of an SVG file: what its text elements hold, one piece a line, entities of
// Graphviz's and gnuplot's kind (&#45;, &#160;, &lt;, &amp;) decoded.
std::vector<std::string> svgteksten(const std::string &pad) {
    std::string s = lees(pad);
    std::vector<std::string> stukken;
    int tekst = 0; // how deep in text elements
    for (size_t k = s.find('<'); k != std::string::npos;) {
        size_t eind = s.find('>', k);
        if (eind == std::string::npos)
            break;
        std::string tag = s.substr(k, eind - k);
        if (tag.rfind("<text", 0) == 0 && tag.back() != '/')
            tekst++;
        else if (tag.rfind("</text", 0) == 0)
            tekst--;
        size_t volgende = s.find('<', eind);
        std::string stuk = s.substr(eind + 1, volgende - eind - 1);
        size_t b = stuk.find_first_not_of(" \n\t");
        if (tekst > 0 && b != std::string::npos)
            stukken.push_back(stuk.substr(b, stuk.find_last_not_of(" \n\t") - b + 1));
        k = volgende;
    }
    for (std::string &t : stukken)
        // The ampersand last, so that an escaped entity's text stays that text.
        for (auto [code, teken] : {std::pair<std::string, std::string>{"&#45;", "-"},
                                   {"&#160;", " "},
                                   {"&#39;", "'"},
                                   {"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&quot;", "\""},
                                   {"&amp;", "&"}})
            for (size_t k; (k = t.find(code)) != std::string::npos;)
                t.replace(k, code.size(), teken);
    return stukken;
}

// All the texts of the SVG pictures in map, one piece a line.
std::string svgtekst(const std::string &map) {
    std::string alles;
    for (const char *b : {"verloop", "netwerk", "reeks", "verdeling", "kaart"})
        for (const std::string &t : svgteksten(map + "/brasmolint-" + b + ".svg"))
            alles += t + "\n";
    return alles;
}

// A run's table and a small snapshot beside a series of three chances: every picture.
std::string allesmap() {
    std::string map = tijdelijkemap();
    schrijfreeks(map, ROOSTER);
    EXPECT_EQ(std::system(("cd '" + map + "' && cp '" + VERWACHT +
                           "/maart2026.tsv' brasmolint.tsv && printf 'strict graph {\\n\\n0 "
                           "[label=\"X #0\", style=filled, fillcolor=red]\\n1 [label=\"~ #1\", "
                           "style=filled, fillcolor=green]\\n0 -- 1\\n1 -- 0\\n}\\n' > "
                           "brasmolint.dot")
                              .c_str()),
              0);
    return map;
}

} // namespace

TEST(Teken, InEnglishAsSvgEveryTextIsEnglishAndStaysText) {
    if (!tekenhulpmiddelen())
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    std::string en = allesmap(), nl = allesmap();
    afloop a = teken(en, "", "--taal en --formaat svg");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    afloop b = teken(nl, "", "--formaat=svg --taal=nl");
    EXPECT_TRUE(goedafgelopen(b)) << b.fout;
    EXPECT_NE(a.uit.find("Series of 2 runs per chance, 2026-03-01 12:00:00 to 12:00:01 UTC; "
                         "series and distribution at infection chance 37 % (the model's own)\n"),
              std::string::npos)
        << a.uit;
    std::string engels = svgtekst(en), nederlands = svgtekst(nl);
    for (const char *titel :
         {"Mean outbreak size per contact level (5000 persons)",
          "The outbreak in the network of contact level 100", "Left out: 0 persons and 0 contacts",
          "Series of 2 runs per chance, 2026-03-01 12:00:00 to 12:00:01 UTC",
          "Mean outbreak size (over all first cases)",
          "Chance that one first case starts a large outbreak (100 or more infected)",
          "Mean size of those large outbreaks", "How large outbreaks become: series of 2 runs",
          "Where large outbreaks become rare: series of 2 runs", "contacts kept after thinning",
          "critical chance per level", "the model's chance: 37 %"})
        EXPECT_NE(engels.find(titel), std::string::npos) << titel << " missing in\n" << engels;
    EXPECT_NE(nederlands.find("Waar grote uitbraken zeldzaam worden"), std::string::npos) << nederlands;
    // No Dutch title, axis, key or note: no piece of text of the Dutch pictures that holds a
    // word, and none of the Dutch words.
    for (const std::string &stuk : regels(nederlands)) {
        bool woord =
            stuk.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos && stuk != "UTC";
        if (woord) {
            EXPECT_EQ(("\n" + engels).find("\n" + stuk + "\n"), std::string::npos) << stuk;
        }
    }
    for (const char *woord : {"besmet", "kans ", "uitbraak", "niveau", "contacten", "Reeks",
                              "gemiddelde", "grootte", "personen", "behouden", "Weggelaten"})
        EXPECT_EQ(engels.find(woord), std::string::npos) << woord;
}

TEST(Teken, EachFormatGivesEveryPictureInItAndNoOther) {
    if (!tekenhulpmiddelen())
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    struct {
        const char *formaat;
        std::string begin; // how its files begin
    } gevallen[] = {{"png", "\x89PNG\r\n\x1a\n"}, {"svg", "<?xml"}, {"pdf", "%PDF-"}};
    for (auto &g : gevallen) {
        std::string map = allesmap();
        afloop a = teken(map, "", std::string("--formaat ") + g.formaat);
        EXPECT_TRUE(goedafgelopen(a)) << a.fout;
        std::string verwacht;
        for (const char *b :
             {"generaties", "kaart", "netwerk", "r", "reeks", "verdeling", "verloop"}) {
            std::string pad = map + "/brasmolint-" + b + "." + g.formaat;
            verwacht += std::string("brasmolint-") + b + "." + g.formaat + "\n";
            EXPECT_EQ(lees(pad).substr(0, g.begin.size()), g.begin) << pad;
        }
        EXPECT_EQ(uitvoervan("cd '" + map + "' && ls | grep -v tsv | grep -v dot | grep -v json"),
                  verwacht);
    }
}

// ---- what the series pictures say ----

TEST(Teken, EachSeriesPanelSaysItsWidestBandAsTheSummaryHasIt) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    afloop r = voeruit(tijdelijkemap(), "'" + REEKS + "' --niveaus 10,50,100 1772366400 3");
    ASSERT_TRUE(goedafgelopen(r)) << r.fout;
    afloop a = teken(r.map, "", "--formaat svg");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    // The widest half-widths, recomputed from the summary's columns.
    std::string breedtes = uitvoervan("awk -F '\\t' 'NR == 1 { for (i = 1; i <= NF; i++) k[$i] = "
                                      "i; next } { b = $k[\"besmet_ci\"]; "
                                      "w = ($k[\"groot_kans_hoog\"] - $k[\"groot_kans_laag\"]) / "
                                      "2; g = $k[\"groot_gem_ci\"]; if (b "
                                      "> x) x = b; if (w > y) y = w; if (g > z) z = g } END { "
                                      "printf \"%.1f %.1f %.1f\\n\", x, y, "
                                      "z }' '" +
                                      r.map + "/brasmolint-reeks-samenvatting.tsv'");
    double b = 0, w = 0, g = 0;
    ASSERT_EQ(std::sscanf(breedtes.c_str(), "%lf %lf %lf", &b, &w, &g), 3) << breedtes;
    std::string tekst;
    for (const std::string &t : svgteksten(r.map + "/brasmolint-reeks.svg"))
        tekst += t + "\n";
    for (const std::string &noot : {"breedste 95 %-band: ± " + een(b) + " personen",
                                    "breedste 95 %-band: ± " + een(w) + " procentpunt",
                                    "breedste 95 %-band: ± " + een(g) + " personen"})
        EXPECT_NE(tekst.find(noot + "\n"), std::string::npos) << noot << " missing in\n" << tekst;
}

namespace {

// A series of three chances and three levels as its pictures see it, made by hand: the large
// outbreaks' chance in theory and the critical chance's interval as given (NaN: none), the
// critical chance 20 at every level.
reeksgegevens handgegevens(double theorie, double laag, double hoog) {
    reeksgegevens g{};
    g.runs = 2;
    g.eerste = MAART2026;
    g.laatste = MAART2026 + 1;
    g.kansen = {0, 20, 37};
    g.niveaus = {10, 50, 100};
    g.kans = 37;
    g.grens = 100;
    g.voet = "voet";
    for (int32_t l : g.niveaus) {
        cijfers c{};
        for (double *x : {&c.besmetci, &c.grootlaag, &c.groothoog, &c.grootci, &c.rgemetenci})
            *x = std::nan("");
        c.behouden = 40 + 0.6 * l;
        c.besmetgem = c.grootgem = c.grootkans = c.rgemeten = c.rtheorie = l;
        c.grootkanstheorie = theorie;
        c.grootgemtheorie = 50 * theorie; // NaN with the theory's chance
        g.rijen.push_back({l, c, nullptr});
        g.kritiek.push_back({l, {c.behouden, 20, laag, hoog, 10, theorie}});
    }
    g.grootkans.assign(3, {1, 2, 3});
    return g;
}

// The texts of the SVG that gnuplot draws from commandos, one piece a line.
std::string svgvan(const std::string &commandos) {
    std::string map = tijdelijkemap();
    std::ofstream(map + "/in.gp") << commandos;
    EXPECT_EQ(std::system(("gnuplot < '" + map + "/in.gp' > '" + map + "/uit.svg'").c_str()), 0);
    std::string tekst;
    for (const std::string &t : svgteksten(map + "/uit.svg"))
        tekst += t + "\n";
    return tekst;
}

} // namespace

// The summary's and the critical chances' files hold NA where a figure does not exist; a
// series whose files the check lets through has both, so the pictures are drawn here from
// figures made by hand.
TEST(Teken, TheTheoryAndTheCriticalIntervalAreDrawnWhereTheirFiguresAre) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    const reeksgegevens met = handgegevens(12, 19, 21), zonder = handgegevens(NAN, NAN, NAN);
    std::string reeks = svgvan(reeksbeeld(met, formaat::svg));
    std::string kaart = svgvan(kaartbeeld(met, formaat::svg));
    std::string reekszonder = svgvan(reeksbeeld(zonder, formaat::svg));
    std::string kaartzonder = svgvan(kaartbeeld(zonder, formaat::svg));
    // In the panels of the take-off chance and of the large outbreaks' size.
    const size_t eerste = reeks.find("\ntheorie\n");
    ASSERT_NE(eerste, std::string::npos) << reeks;
    EXPECT_NE(reeks.find("\ntheorie\n", eerste + 1), std::string::npos) << reeks;
    EXPECT_NE(kaart.find("95 %-interval van de kritieke kans (breedste: ± 1.0)\n"),
              std::string::npos)
        << kaart;
    EXPECT_NE(kaart.find("kritieke kans volgens de theorie\n"), std::string::npos) << kaart;
    EXPECT_EQ(reekszonder.find("\ntheorie\n"), std::string::npos);
    EXPECT_EQ(kaartzonder.find("interval"), std::string::npos);
    EXPECT_EQ(kaartzonder.find("theorie"), std::string::npos);
}

TEST(Teken, AWideBandIsDrawnWholeFromZeroUp) {
    // Bands four times their figure at level 100, as two runs give: each axis reaches the top of
    // its band (gnuplot's own scale stops at the lines and cuts the band into a wrong shape),
    // and no band's lower bound goes below 0, where no size, chance or R lies.
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    reeksgegevens g = handgegevens(12, 19, 21);
    for (niveaurij &r : g.rijen) {
        r.c.besmetci = r.c.grootci = r.c.rgemetenci = r.niveau == 100 ? 300 : 5;
        r.c.grootlaag = 0;
        r.c.groothoog = r.niveau == 100 ? 100 : r.niveau + 5;
    }
    for (const std::string &script : {reeksbeeld(g, formaat::svg), rbeeld(g, formaat::svg)}) {
        std::vector<std::string> tics = regels(svgvan(script));
        // 100 + 300 on a scale of whole hundreds or fifties.
        EXPECT_NE(std::find(tics.begin(), tics.end(), "400"), tics.end()) << script;
        const std::string data = script.substr(0, script.find("\nEOD\n"));
        for (const std::string &r : regels(data.substr(data.find("<< EOD\n") + 7)))
            EXPECT_EQ(r.find('-'), std::string::npos) << r;
    }
}

TEST(Teken, ASeriesOfAnotherCutIsDrawnAndNamedByIt) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    // At chance 30, the one shown, many outbreaks at level 10 end between 40 and 100 persons.
    const std::string rooster = " --kans 25,30 --niveaus 10,20,100 1772366400 2";
    afloop veertig = voeruit(tijdelijkemap(), "'" + REEKS + "' --grens 40" + rooster);
    afloop honderd = voeruit(tijdelijkemap(), "'" + REEKS + "'" + rooster);
    ASSERT_TRUE(goedafgelopen(veertig)) << veertig.fout;
    ASSERT_TRUE(goedafgelopen(honderd)) << honderd.fout;
    std::map<std::string, std::map<std::string, std::string>> tekst; // by cut and picture
    for (auto [grens, map] :
         {std::pair<std::string, std::string>{"40", veertig.map}, {"100", honderd.map}}) {
        afloop a = teken(map, "", "--formaat svg");
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        EXPECT_EQ(a.fout, "");
        for (const char *b : {"reeks", "verdeling", "generaties", "kaart"})
            for (const std::string &t : svgteksten(map + "/brasmolint-" + b + ".svg"))
                tekst[grens][b] += t + "\n";
    }
    for (const auto &[grens, beeld, titel] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"40", "reeks",
              "Kans dat een eerste geval een grote uitbraak (40 of meer besmet) begint"},
             {"40", "verdeling", "grens: 40 besmet"},
             {"40", "verdeling",
              "grote uitbraken (40 of meer besmet): nemen de vlucht (lineaire as)"},
             {"40", "generaties",
              "Het verloop van een grote uitbraak (40 of meer besmet) per generatie"},
             {"40", "kaart", "kans op een grote uitbraak (40 of meer) per eerste geval [%, log]"},
             {"40", "kaart",
              "onder de kritieke kans worden grote uitbraken (40 of meer besmet) zeldzaam, niet "
              "onmogelijk"},
             {"100", "reeks",
              "Kans dat een eerste geval een grote uitbraak (100 of meer besmet) begint"},
             {"100", "verdeling", "grens: 100 besmet"},
             {"100", "generaties", "Het verloop van een grote uitbraak per generatie"},
             {"100", "kaart",
              "kans op een grote uitbraak (100 of meer) per eerste geval [%, log]"}})
        EXPECT_NE(tekst[grens][beeld].find("\n" + titel + "\n"), std::string::npos)
            << titel << " missing in\n"
            << tekst[grens][beeld];
    // Theory's early growth beside the generations of every level with large outbreaks.
    EXPECT_NE(tekst["100"]["generaties"].find("theorie, vroege groei van elke uitbraak: T <k> R"),
              std::string::npos)
        << tekst["100"]["generaties"];
    // The small sizes' axis ends at the cut, named; the default's ends at 100.
    EXPECT_NE(tekst["40"]["verdeling"].find("\n20\n40\n"), std::string::npos);
    EXPECT_NE(tekst["100"]["verdeling"].find("\n20\n50\n100\n"), std::string::npos);
    // The key's share of large outbreaks at level 10 is the distribution's, split at each cut.
    for (auto [grens, map] : {std::pair<int, std::string>{40, veertig.map}, {100, honderd.map}}) {
        double alle = 0, groot = 0;
        for (const std::string &r : regels(lees(map + "/brasmolint-verdeling.tsv"))) {
            std::vector<std::string> v = velden(r);
            if (v[0] == "30" && v[1] == "10") {
                alle += std::stod(v[3]);
                groot += std::stod(v[2]) >= grens ? std::stod(v[3]) : 0;
            }
        }
        std::string sleutel = "% klein, " + een(100 * groot / alle) + " % groot\n";
        const std::string &t = tekst[std::to_string(grens)]["verdeling"];
        size_t k = t.find("\nniveau 10 (");
        ASSERT_NE(k, std::string::npos) << t;
        EXPECT_EQ(t.substr(t.find('\n', k + 1) - sleutel.size() + 1, sleutel.size()), sleutel)
            << "cut " << grens << ": " << t.substr(k, 80);
    }
}

// ---- the outbreak in the network ----

namespace {

// The persons and the contacts of the network picture pad (an SVG of Graphviz's), one a line,
// sorted: a person by number, a contact as "A-B" with A < B.
std::string netwerkinhoud(const std::string &pad) {
    return uitvoervan(
        "tr -d '\\n' < '" + pad +
        "' | grep -o 'class=\"\\(node\\|edge\\)\"><title>[^<]*' | sed -e "
        "'s/.*<title>//' -e 's/&#45;&#45;/ /' | awk 'NF == 2 && $1 + 0 > $2 + 0 { t = $1; "
        "$1 = $2; $2 = t } { print NF == 2 ? $1 \"-\" $2 : $1 }' | sort");
}

// The generations the network picture pad (an SVG of Graphviz's) gives its infected persons in
// their tooltips, and the fill colour of each: "person generation colour" a line, sorted.
std::string generatiesinplaatje(const std::string &pad) {
    return uitvoervan(
        "tr -d '\\n' < '" + pad +
        "' | grep -o '<title>[0-9]*</title><g id=\"a_node[0-9]*\"><a "
        "xlink:title=\"[^\"]*\"><ellipse fill=\"[^\"]*\"' | sed "
        "'s/<title>\\([0-9]*\\).*xlink:title=\"[^ ]* \\([0-9]*\\)\".*fill=\"\\([^\"]*\\)\"/\\1 "
        "\\2 \\3/' | sort -n");
}

// What Graphviz's own gvpr finds in the snapshot pad: the marked outbreak's persons and their
// direct contacts, and the contacts that touch an infected person, in netwerkinhoud's form.
std::string uitbraakinhoud(const std::string &pad) {
    return uitvoervan(
        "gvpr 'N { int b = fillcolor == \"red\"; edge_t e; node_t o; for (e = fstedge($); e != "
        "NULL && !b; e = nxtedge(e, $)) { o = opp(e, $); b = o.fillcolor == \"red\"; } if (b) "
        "printf(\"%s\\n\", name); } E [head.fillcolor == \"red\" || tail.fillcolor == \"red\"] "
        "{ printf(\"%s %s\\n\", tail.name, head.name); }' '" +
        pad +
        "' | awk 'NF == 2 && $1 + 0 > $2 + 0 { t = $1; $1 = $2; $2 = t } { print NF == 2 ? "
        "$1 \"-\" $2 : $1 }' | sort");
}

// Writes map/brasmolint.dot laid out as brasmolint writes it: persons 0 to n - 1, those in
// besmet infected, and each contact listed from both sides.
void schrijfdot(const std::string &map, int n, const std::set<int> &besmet,
                const std::vector<std::pair<int, int>> &contacten) {
    std::ofstream dot(map + "/brasmolint.dot");
    dot << "strict graph {\n\n";
    for (int i = 0; i < n; i++) {
        bool x = besmet.count(i) > 0;
        dot << i << " [label=\"" << (x ? "X" : "~") << " #" << i
            << "\", style=filled, fillcolor=" << (x ? "red" : "green") << "]\n";
    }
    dot << "\n";
    for (auto [a, b] : contacten)
        dot << a << " -- " << b << "\n" << b << " -- " << a << "\n";
    dot << "\n}\n";
}

} // namespace

TEST(Teken, TheNetworkPictureHoldsExactlyTheOutbreakAndItsContacts) {
    if (!tekenhulpmiddelen() || !heeft("gvpr"))
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    // Infected 0, 1 and 2; their contacts 3 and 7; 4 to 6, 8 and 9 and the contacts 3-4 and
    // 5-6 out of reach. Every contact listed from both sides, as brasmolint writes them.
    std::string map = tijdelijkemap();
    schrijfdot(map, 10, {0, 1, 2}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}, {0, 7}});
    afloop a = teken(map, "", "--formaat svg");
    EXPECT_NE(a.uit.find("Netwerk getekend in: brasmolint-netwerk.svg"), std::string::npos)
        << a.fout;
    std::string inhoud = netwerkinhoud(map + "/brasmolint-netwerk.svg");
    EXPECT_EQ(inhoud, "0\n0-1\n0-7\n1\n1-2\n2\n2-3\n3\n7\n");
    EXPECT_EQ(inhoud, uitbraakinhoud(map + "/brasmolint.dot"));
    std::string tekst;
    for (const std::string &t : svgteksten(map + "/brasmolint-netwerk.svg"))
        tekst += t + " ";
    EXPECT_NE(tekst.find("Weggelaten: 5 personen en 2 contacten die de uitbraak niet raken."),
              std::string::npos)
        << tekst;
    // The last person, 9, is not infected: the file does not say whose outbreak this is, so the
    // infected are one colour and have no generation.
    EXPECT_EQ(generatiesinplaatje(map + "/brasmolint-netwerk.svg"), "");
    EXPECT_EQ(tekst.find("generatie"), std::string::npos) << tekst;
}

TEST(Teken, TheOutbreakOfTheLastPersonIsColouredByGeneration) {
    if (!tekenhulpmiddelen() || !heeft("gvpr") || !heeft("dijkstra"))
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    // The last person, 6, infected: the outbreak is its own. 6, 0 and 1 form a triangle with
    // a tail 1-2-3 of infected persons; 4 is a contact, 5 out of reach. A walk in slot order
    // from 6 meets 1 through 0, at depth 2, but 1 is a contact of 6: generation 1.
    std::string map = tijdelijkemap();
    schrijfdot(map, 7, {0, 1, 2, 3, 6}, {{6, 0}, {0, 1}, {1, 6}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    afloop a = teken(map, "", "--formaat svg");
    ASSERT_NE(a.uit.find("Netwerk getekend in: brasmolint-netwerk.svg"), std::string::npos)
        << a.fout;
    std::string plaatje = generatiesinplaatje(map + "/brasmolint-netwerk.svg");
    // Graphviz's own shortest paths from the last person over the infected.
    std::string afstanden = uitvoervan(
        "gvpr 'N [fillcolor == \"red\"] {} E [head.fillcolor == \"red\" && tail.fillcolor == "
        "\"red\"]' '" +
        map +
        "/brasmolint.dot' | dijkstra 6 | gvpr 'N { printf(\"%s %s\\n\", name, dist); }' | "
        "awk '{ printf \"%s %d\\n\", $1, $2 }' | sort -n");
    std::string generaties, kleuren;
    std::map<std::string, std::set<std::string>> kleurvan; // generation -> its colours
    for (const std::string &r : regels(plaatje)) {
        std::istringstream in(r);
        std::string persoon, generatie, kleur;
        in >> persoon >> generatie >> kleur;
        generaties += persoon + " " + generatie + "\n";
        kleurvan[generatie].insert(kleur);
    }
    EXPECT_EQ(generaties, "0 1\n1 1\n2 2\n3 3\n6 0\n") << plaatje;
    EXPECT_EQ(generaties, afstanden);
    // One colour per generation, another for each, and none of them the contacts' blue.
    std::set<std::string> alle;
    for (const auto &[g, k] : kleurvan) {
        EXPECT_EQ(k.size(), 1u) << "generation " << g;
        alle.insert(k.begin(), k.end());
    }
    EXPECT_EQ(alle.size(), kleurvan.size());
    EXPECT_EQ(alle.count("#56b4e9"), 0u);
    std::string tekst;
    for (const std::string &t : svgteksten(map + "/brasmolint-netwerk.svg"))
        tekst += t + " ";
    EXPECT_NE(tekst.find("stappen vanaf het eerste geval, persoon 6."), std::string::npos) << tekst;
}

TEST(Teken, TheNetworkPictureOfARealRunHoldsItsOutbreak) {
    if (!heeft("faketime") || !tekenhulpmiddelen() || !heeft("gvpr") || !heeft("gc"))
        GTEST_SKIP() << "needs faketime, gnuplot-nox and graphviz";
    afloop run = draai(tijdelijkemap(), klok(TIJD));
    ASSERT_TRUE(goedafgelopen(run)) << run.fout;
    afloop a = teken(run.map, "", "--formaat svg --taal en");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    std::string dot = run.map + "/brasmolint.dot";
    std::string inhoud = netwerkinhoud(run.map + "/brasmolint-netwerk.svg");
    EXPECT_EQ(inhoud, uitbraakinhoud(dot));
    // What it says it left out is the rest of what Graphviz counts in the snapshot.
    long knopen = 0, kanten = 0, getoond = 0, lijnen = 0;
    ASSERT_EQ(
        std::sscanf(uitvoervan("gc -n -e '" + dot + "'").c_str(), "%ld %ld", &knopen, &kanten), 2);
    for (const std::string &r : regels(inhoud))
        (r.find('-') == std::string::npos ? getoond : lijnen)++;
    std::string tekst;
    for (const std::string &t : svgteksten(run.map + "/brasmolint-netwerk.svg"))
        tekst += t + " ";
    EXPECT_NE(tekst.find("Left out: " + std::to_string(knopen - getoond) + " persons and " +
                         std::to_string(kanten - lijnen) + " contacts"),
              std::string::npos)
        << tekst;
}

TEST(Teken, TheFirstCaseKeepsAColourOfItsOwn) {
    if (!heeft("faketime") || !tekenhulpmiddelen())
        GTEST_SKIP() << "needs faketime, gnuplot-nox and graphviz";
    // The run of 12:00:01, whose last person starts an outbreak of 13 generations, more than
    // there are colours: they share colours in pairs or more, but the first case keeps one of
    // its own, which the legend names.
    afloop run = draai(tijdelijkemap(), klok("2026-03-01 12:00:01"));
    ASSERT_TRUE(goedafgelopen(run)) << run.fout;
    afloop a = teken(run.map, "", "--formaat svg --taal en");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    std::string tekst;
    for (const std::string &t : svgteksten(run.map + "/brasmolint-netwerk.svg"))
        tekst += t + " ";
    std::map<std::string, std::set<std::string>> generatiesvan; // colour -> its generations
    std::string eerstekleur;
    for (const std::string &r : regels(generatiesinplaatje(run.map + "/brasmolint-netwerk.svg"))) {
        std::istringstream in(r);
        std::string persoon, generatie, kleur;
        in >> persoon >> generatie >> kleur;
        generatiesvan[kleur].insert(generatie);
        if (persoon == "4999")
            eerstekleur = kleur;
    }
    ASSERT_GT(generatiesvan.size(), 2u);
    EXPECT_EQ(generatiesvan[eerstekleur], std::set<std::string>{"0"});
    bool gedeeld = false;
    for (const auto &[kleur, generaties] : generatiesvan)
        gedeeld = gedeeld || generaties.size() > 1;
    EXPECT_TRUE(gedeeld) << "a run whose generations each have a colour tests nothing here";
    EXPECT_NE(tekst.find("first case"), std::string::npos) << tekst;
}

// ---- where the results came from ----

namespace {

// A grid of two seconds, made once, its record beside it.
const std::string &voetreeks() {
    static std::string map = [] {
        afloop r =
            voeruit(tijdelijkemap(), "'" + REEKS + "' --kans 20,37 --niveaus 100,40 1772366400 2");
        EXPECT_TRUE(goedafgelopen(r)) << r.fout;
        return r.map;
    }();
    return map;
}

// What every series picture's foot says of a record of this build.
std::string reeksvoet(const std::string &seconden) {
    return std::string("brasmolint-reeks ") + VERSIE + ", modelversie " +
           std::to_string(MODELVERSIE) + ", seconden 1772366400-1772366401 (" + seconden +
           "), rand " + cbibliotheek() + " " + vingerafdruk();
}

// How often s holds deel.
size_t keren(const std::string &s, const std::string &deel) {
    size_t n = 0;
    for (size_t k = s.find(deel); k != std::string::npos; k = s.find(deel, k + 1))
        n++;
    return n;
}

} // namespace

// A record as the series left it, changed (a shell command in its folder), and the foot line
// the three series pictures then carry; a record that --controleer refuses gets no series
// picture at all.
struct voet {
    const char *naam;
    const char *bewerk;  // the change
    std::string voet;    // the foot line ("": no series picture)
    const char *melding; // the one message of a record refused ("": none)
};

class Voet : public ::testing::TestWithParam<voet> {};

TEST_P(Voet, EveryPictureSaysWhereItsResultsCameFrom) {
    const voet &v = GetParam();
    std::string map = tijdelijkemap();
    // gnuplot and sfdp stand-ins that keep what they were given: the commands on standard
    // input, the graph in the file named last.
    std::ofstream(map + "/gnuplot") << "#!/bin/sh\ncat >>\"$(dirname \"$0\")/../gnuplot.log\"\n"
                                       "printf x\n";
    std::ofstream(map + "/sfdp") << "#!/bin/sh\nfor a; do :; done\n"
                                    "cat \"$a\" >>\"$(dirname \"$0\")/../sfdp.log\"\nprintf x\n";
    std::ofstream(map + "/brasmolint.dot") << "strict graph {\n0 [label=\"X #0\", style=filled, "
                                              "fillcolor=red]\n0 -- 1\n}\n";
    ASSERT_EQ(std::system(("cp '" + voetreeks() + "'/brasmolint-* '" + map + "' && cp '" +
                           VERWACHT + "/maart2026.tsv' '" + map + "/brasmolint.tsv' && cd '" + map +
                           "' && mkdir bin && mv gnuplot sfdp bin && chmod +x bin/* && " + v.bewerk)
                              .c_str()),
              0);
    afloop a = teken(map, "PATH=\"$(pwd)/bin:$PATH\"");
    if (v.melding[0] == '\0') {
        EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    } else {
        eenmelding(a, v.melding);
    }
    std::string gnuplot = lees(map + "/gnuplot.log");
    // The five series pictures: the series, the distribution, the generations, R and the map.
    if (v.voet.empty())
        EXPECT_EQ(keren(gnuplot, "set label 99 \""), 1u) << "only the curve: " << gnuplot;
    else
        EXPECT_EQ(keren(gnuplot, "set label 99 \"" + v.voet + "\" at screen"), 5u) << gnuplot;
    std::string run = std::string("getekend met brasmolint-teken ") + VERSIE +
                      "; een run van brasmolint noteert geen herkomst";
    EXPECT_EQ(keren(gnuplot, "set label 99 \"" + run + "\" at screen"), 1u) << "the curve";
    EXPECT_EQ(keren(lees(map + "/sfdp.log"), run), 1u) << "the network";
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Voet,
    ::testing::Values(
        voet{"UitHetRecord", "true", reeksvoet("2"), ""},
        voet{"DeelsOnbekend",
             "sed -i 's/\"herkomst_onbekend\": \\[\\]/\"herkomst_onbekend\": [[1772366401, "
             "1772366401]]/' brasmolint-reeks.json",
             reeksvoet("2, 1 van onbekende herkomst"), ""},
        // A join of parts without records knows nothing of the runs but their seconds.
        voet{"GeneratorOnbekend",
             "sed -i -e 's/\"modelversie\": [0-9]*,/\"modelversie\": null,/' -e "
             "'s/\"\\(bibliotheek\\|vingerafdruk\\)\": \"[^\"]*\"/\"\\1\": null/' "
             "brasmolint-reeks.json",
             std::string("brasmolint-reeks ") + VERSIE +
                 ", modelversie onbekend, seconden 1772366400-1772366401 (2), rand onbekend "
                 "onbekend",
             ""},
        voet{"GeenRecord", "rm brasmolint-reeks.json",
             std::string("getekend met brasmolint-teken ") + VERSIE +
                 "; herkomst onbekend (geen brasmolint-reeks.json)",
             ""},
        voet{"AndereSeconden",
             "sed -i -e 's/1772366401/1772366402/' -e 's/1772366400/1772366401/' "
             "brasmolint-reeks.json",
             "",
             "brasmolint-reeks.json noemt andere seconden dan er in brasmolint-reeks.tsv staan: "
             "het hoort bij een andere reeks"},
        voet{"GeenJSON", "echo '{' >brasmolint-reeks.json", "",
             "brasmolint-reeks.json is geen herkomstbestand van brasmolint-reeks: geen "
             "JSON-object"}),
    [](const ::testing::TestParamInfo<voet> &i) { return std::string(i.param.naam); });

// A record whose fields hold a backquote, a $(...), a quote, a backslash or a line end is none
// that brasmolint-reeks writes: the check refuses it in one line, and nothing of it is drawn or
// run. (That the foot line's text reaches gnuplot as text, whatever it holds, test_gnuplot.cpp
// shows on the escaping itself.)
TEST(Teken, ARecordWithCommandsInItsFieldsIsRefusedAndNothingOfThemIsRun) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    struct {
        const char *programma, *versie, *bibliotheek;
    } gevallen[] = {
        {"brasmolint-reeks `touch gedraaid1`", "1.0.0", "glibc 2.36"},
        {"brasmolint-reeks", "1.0 $(touch gedraaid2) \\ \"", "glibc 2.36"},
        {"brasmolint-reeks", "1.0.0",
         "glibc \"; system(\"touch gedraaid3\"); \" @GPVAL_TERM \\0140touch gedraaid4\\0140"},
        {"brasmolint-reeks", "1.0\n\"; system(\"touch gedraaid5\"); print \"", "glibc 2.36"}};
    for (const auto &g : gevallen) {
        std::string map = tijdelijkemap();
        ASSERT_EQ(std::system(("cp '" + voetreeks() + "'/brasmolint-* '" + map + "'").c_str()), 0);
        nlohmann::json r = nlohmann::json::parse(lees(map + "/brasmolint-reeks.json"));
        r["programma"] = g.programma;
        r["versie"] = g.versie;
        r["rand"]["bibliotheek"] = g.bibliotheek;
        std::ofstream(map + "/brasmolint-reeks.json") << r.dump(2) << "\n";
        afloop a = teken(map, "", "--formaat svg");
        std::string gedraaid = uitvoervan("cd '" + map + "' && ls | grep -c gedraaid || true");
        EXPECT_EQ(gedraaid, "0\n") << "a field was run";
        EXPECT_FALSE(goedafgelopen(a)) << g.programma << " " << g.versie << " " << g.bibliotheek;
        eenmelding(a, "brasmolint-reeks.json");
        EXPECT_EQ(inhoudvan(map).find("brasmolint-reeks.svg"), std::string::npos)
            << "the series was drawn";
    }
}

TEST(Teken, AnAnswerThatCannotBeWrittenEndsWithStatus1) {
    for (const char *vraag : {"--version", "-h"}) {
        afloop a = voeruit(tijdelijkemap(), "'" + TEKEN + "' " + vraag, ">/dev/full");
        EXPECT_EQ(status(a), 1) << vraag;
        EXPECT_EQ(a.fout, "teken: kan standaarduitvoer niet schrijven: No space left on device\n")
            << vraag;
    }
}

namespace {

// A series of brasmolint-reeks with the arguments given, in a fresh folder.
std::string echtereeks(const std::string &argumenten) {
    afloop r = voeruit(tijdelijkemap(), "'" + REEKS + "' " + argumenten);
    EXPECT_TRUE(goedafgelopen(r)) << r.fout;
    return r.map;
}

// Series whose panels have nothing to draw: chance 0 infects nobody; the chances 30 and 37
// lie above every level's critical chance; from a cut of 1 every outbreak is large.
struct legepaneel {
    const char *argumenten; // of brasmolint-reeks
    const char *beeld;      // the picture
    const char *waarom;     // a line it says
};
const legepaneel LEGEPANELEN[] = {
    {"--kans 0 --niveaus 0,50,100 1772366400 2", "reeks",
     "Bij deze kans geen grote uitbraken: er is geen grootte om te tonen."},
    {"--kans 0 --niveaus 0,50,100 1772366400 2", "r",
     "Bij deze kans is R niet te meten: geen eerste geval besmette iemand."},
    {"--kans 0 --niveaus 0,50,100 1772366400 2", "verdeling",
     "Bij deze kans besmette geen eerste geval iemand: geen uitbraak om te tonen."},
    {"--kans 0 --niveaus 0,50,100 1772366400 2", "generaties",
     "Niveau 0, 50, 100: geen grote uitbraken."},
    {"--kans 30,37 --niveaus 10,50,100 1772366400 2", "kaart",
     "Geen kritieke kans binnen de kansen van de reeks (30, 37 %):"},
    {"--kans 30,37 --niveaus 10,50,100 1772366400 2", "kaart",
     "op elk niveau zijn de kleine uitbraken het grootst op de rand van het rooster."},
    {"--grens 1 --kans 20,37 --niveaus 10,100 1772366400 2", "verdeling", "Geen kleine uitbraken:"},
};

// The folders of those series, each made once.
const std::string &legereeks(const std::string &argumenten) {
    static std::map<std::string, std::string> mappen;
    if (mappen.count(argumenten) == 0)
        mappen[argumenten] = echtereeks(argumenten);
    return mappen[argumenten];
}

} // namespace

TEST(Teken, APanelWithNothingToDrawSaysWhy) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    std::map<std::string, std::string> getekend; // the SVG texts, by series and picture
    for (const legepaneel &g : LEGEPANELEN) {
        const std::string &map = legereeks(g.argumenten);
        if (getekend.count(map) == 0) {
            afloop a = teken(map, "", "--formaat svg");
            EXPECT_TRUE(goedafgelopen(a)) << g.argumenten << ": " << a.fout;
            getekend[map] = "";
        }
        std::string tekst;
        for (const std::string &t : svgteksten(map + "/brasmolint-" + g.beeld + ".svg"))
            tekst += t + "\n";
        EXPECT_NE(tekst.find("\n" + std::string(g.waarom)), std::string::npos)
            << g.argumenten << ", " << g.beeld << ": " << g.waarom << " missing in\n"
            << tekst;
    }
}

// The map of two chances that no critical chance lies between fills its plot with them: the
// theory's curve below them is cut off, and the note says where it lies.
TEST(Teken, TheMapsChancesFillItsPlotFromBottomToTop) {
    reeksgegevens g = handgegevens(NAN, NAN, NAN);
    g.kansen = {30, 37};
    g.grootkans.assign(2, {1, 2, 3});
    for (kritiekrij &k : g.kritiek)
        k.k.kans = NAN;
    g.kritiek[0].k.theorie = 25;
    g.kritiek[2].k.theorie = 13.6;
    const std::string s = kaartbeeld(g, formaat::svg);
    EXPECT_NE(s.find("\nset yrange [26.5:40.5]\n"), std::string::npos) << s;
    EXPECT_NE(s.find("Volgens de theorie ligt de kritieke kans onder die kansen: 13.6 tot 25.0 %."),
              std::string::npos)
        << s;
}

namespace {

// The grid of the tiny real series of --eindig: 8 seconds of chances around the critical chance
// of both levels, at a cut of 20 (the default of 100, half of 200 persons, leaves the peak of
// the small outbreaks on the grid's edge).
const std::string KLEINROOSTER = " --grens 20 --kans 5-45:4 --niveaus 100,10 1772366400 8";

// A tiny real series of brasmolint-reeks with the arguments given, under a frozen clock, in a
// folder of its own: made once per argument list.
const std::string &kleinereeks(const std::string &argumenten) {
    static std::map<std::string, std::string> mappen;
    if (mappen.count(argumenten) == 0) {
        afloop r =
            voeruit(tijdelijkemap(), klok(TIJD) + " '" + REEKS + "' " + argumenten + " >/dev/null");
        EXPECT_TRUE(goedafgelopen(r)) << argumenten << ": " << r.fout;
        mappen[argumenten] = r.map;
    }
    return mappen[argumenten];
}

// The four series --eindig draws in the whole-run tests, given to it out of order: 200 and 400
// persons, each rewired and not; the one of 400 not rewired with 300 first cases and another
// grid, which the picture takes as they are.
std::vector<std::string> kleinereeksen() {
    return {kleinereeks("--personen 400 --herschik" + KLEINROOSTER),
            kleinereeks("--personen 200" + KLEINROOSTER),
            kleinereeks("--personen 400 --gevallen 300 --grens 20 --kans 5-45:5 --niveaus 10,100 "
                        "1772366400 8"),
            kleinereeks("--personen 200 --herschik" + KLEINROOSTER)};
}

// The folders of mappen, quoted for the shell.
std::string alsargumenten(const std::vector<std::string> &mappen) {
    std::string s;
    for (const std::string &m : mappen)
        s += " '" + m + "'";
    return s;
}

// Whether the PDF file pad opens: pdftoppm renders it.
bool pdfopent(const std::string &pad) {
    return std::system(("pdftoppm -r 10 -singlefile '" + pad + "' '" + pad +
                        "' 2>/dev/null && test -s '" + pad + ".ppm'")
                           .c_str()) == 0;
}

// A fresh folder in which brasmolint-teken --eindig has drawn the four tiny series, with the
// options given.
std::string eindigmap(const std::string &opties) {
    afloop a = teken(tijdelijkemap(), "", opties + " --eindig" + alsargumenten(kleinereeksen()));
    EXPECT_TRUE(goedafgelopen(a)) << opties << ": " << a.fout;
    return a.map;
}

} // namespace

// Every picture of a run and of series of every kind, as SVG in both languages and as PDF:
// each SVG renders with nothing outside its canvas, each axis title of the distribution is in
// it, and each PDF opens.
TEST(Teken, EverySvgRendersInsideItsCanvasAndEveryPdfOpens) {
    if (!tekenhulpmiddelen() || !heeft("rsvg-convert") || !heeft("pdftoppm"))
        GTEST_SKIP() << "needs gnuplot-nox, graphviz, librsvg2-bin and poppler-utils";
    // The folders drawn in, each with the arguments that draw there: a folder's own pictures,
    // and the picture of finite size of several series in a folder of its own.
    std::vector<std::pair<std::string, std::string>> mappen = {{allesmap(), ""}};
    for (const legepaneel &g : LEGEPANELEN)
        if (std::find(mappen.begin(), mappen.end(),
                      std::pair(legereeks(g.argumenten), std::string())) == mappen.end())
            mappen.push_back({legereeks(g.argumenten), ""});
    mappen.push_back({tijdelijkemap(), " --eindig" + alsargumenten(kleinereeksen())});
    struct {
        const char *opties;
        const char *formaat;
        const char *as; // the distribution's y axis title
    } soorten[] = {{"--formaat svg", "svg", "aandeel van de eerste gevallen per grootte [%]"},
                   {"--formaat svg --taal en", "svg", "share of first cases per size [%]"},
                   {"--formaat pdf", "pdf", ""}};
    for (const auto &[map, argumenten] : mappen)
        for (const auto &soort : soorten) {
            afloop a = teken(map, "", soort.opties + argumenten);
            EXPECT_TRUE(goedafgelopen(a)) << map << " " << soort.opties << ": " << a.fout;
            const std::string formaat = soort.formaat;
            for (const std::string &b : regels(uitvoervan("cd '" + map + "' && ls *." + formaat))) {
                const std::string pad = map + "/" + b;
                if (formaat == "pdf") {
                    EXPECT_TRUE(pdfopent(pad)) << pad;
                    continue;
                }
                EXPECT_EQ(buitendoek(pad), 0) << soort.opties << ": " << pad;
                std::string tekst;
                for (const std::string &t : svgteksten(pad))
                    tekst += t + "\n";
                if (b == "brasmolint-verdeling.svg") {
                    EXPECT_NE(tekst.find(soort.as), std::string::npos) << pad << ":\n" << tekst;
                }
                // The foot line, which gnuplot would leave out where it did not fit.
                EXPECT_TRUE(tekst.find("\nbrasmolint-reeks ") != std::string::npos ||
                            tekst.find("brasmolint-teken " + std::string(VERSIE)) !=
                                std::string::npos)
                    << pad << ":\n"
                    << tekst;
            }
        }
    EXPECT_TRUE(bestaat(mappen.back().first + "/brasmolint-eindig.svg"));
}

// The distribution of a level with one large outbreak among ten million first cases: its
// shares go down to 0.0000001 %, the longest tics, and its axis title still fits the canvas.
TEST(Teken, TheDistributionsAxisTitleFitsBesideItsLongestTics) {
    if (!heeft("gnuplot") || !heeft("rsvg-convert") || !heeft("pdftoppm"))
        GTEST_SKIP() << "needs gnuplot-nox, librsvg2-bin and poppler-utils";
    reeksgegevens g = handgegevens(NAN, NAN, NAN);
    int64_t aantal[501] = {};
    aantal[0] = 9999998;
    aantal[3] = 1;
    aantal[500] = 1;
    optelling o{};
    o.verdeling = {aantal, 501, 10000000};
    for (niveaurij &r : g.rijen)
        r.o = &o;
    std::string map = tijdelijkemap();
    std::ofstream(map + "/in.gp") << verdelingbeeld(g, formaat::svg);
    ASSERT_EQ(std::system(("cd '" + map + "' && gnuplot in.gp > v.svg").c_str()), 0);
    std::string tekst;
    for (const std::string &t : svgteksten(map + "/v.svg"))
        tekst += t + "\n";
    EXPECT_NE(tekst.find("\n0.0000001 %\n"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("\naandeel van de eerste gevallen per grootte [%]\n"), std::string::npos)
        << tekst;
    EXPECT_EQ(buitendoek(map + "/v.svg"), 0);
}

namespace {

// The words of a text: its runs of letters and hyphens, in lower case, without hyphens at
// their ends.
std::set<std::string> woorden(const std::string &tekst) {
    std::set<std::string> w;
    std::string woord;
    for (size_t i = 0; i <= tekst.size(); i++) {
        const char c = i < tekst.size() ? tekst[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '-') {
            woord += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        const size_t b = woord.find_first_not_of('-'), e = woord.find_last_not_of('-');
        if (b != std::string::npos)
            w.insert(woord.substr(b, e - b + 1));
        woord.clear();
    }
    return w;
}

} // namespace

// No word of the Dutch table that the English one lacks is in any English picture, those that
// say why a panel is empty included.
TEST(Teken, AnEnglishPictureHoldsNoDutchWordOfTheTables) {
    if (!tekenhulpmiddelen())
        GTEST_SKIP() << "needs gnuplot-nox and graphviz";
    std::set<std::string> nederlands, engels;
    for (int i = 0; i < static_cast<int>(T::aantal); i++) {
        for (const std::string &w : woorden(tekstvorm(static_cast<T>(i), taal::nl)))
            nederlands.insert(w);
        for (const std::string &w : woorden(tekstvorm(static_cast<T>(i), taal::en)))
            engels.insert(w);
    }
    for (const std::string &w : engels)
        nederlands.erase(w);
    ASSERT_GT(nederlands.size(), 100u);
    std::vector<std::string> mappen = {allesmap()};
    for (const legepaneel &g : LEGEPANELEN)
        mappen.push_back(legereeks(g.argumenten));
    for (const std::string &map : mappen) {
        afloop a = teken(map, "", "--formaat svg --taal en");
        EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    }
    // And the picture of finite size, of several series at once.
    mappen.push_back(eindigmap("--formaat svg --taal en"));
    for (const std::string &map : mappen) {
        for (const std::string &b : regels(uitvoervan("cd '" + map + "' && ls *.svg")))
            for (const std::string &t : svgteksten(map + "/" + b))
                for (const std::string &w : woorden(t))
                    EXPECT_EQ(nederlands.count(w), 0u) << w << " in " << b << ": " << t;
    }
}

// Stopped while it draws, it stops what draws for it: the tools of the run and those of the
// series' process, which leave no temporary picture behind.
TEST(Teken, StoppedWhileDrawingItStopsItsToolsAndLeavesNoHalfPicture) {
    std::string map = tijdelijkemap();
    schrijfreeks(map, ROOSTER);
    // A gnuplot that notes its process and takes its time.
    ASSERT_EQ(std::system(("cd '" + map +
                           "' && mkdir bin && printf '#!/bin/sh\\necho $$ >> "
                           "\"$(dirname \"$0\")/../gestart\"\\nexec sleep 60\\n' > bin/gnuplot && "
                           "chmod +x bin/gnuplot")
                              .c_str()),
              0);
    // In a group, so that the loop runs in the folder too and all of it is captured.
    afloop a = voeruit(map, "{ PATH=\"$(pwd)/bin:$PATH\" '" + TEKEN +
                                "' & t=$!; for i in $(seq 300); do [ \"$(wc -l < gestart "
                                "2>/dev/null)\" = 5 ] && break; sleep 0.1; done; kill -TERM $t; "
                                "wait $t; echo \"status $?\"; }");
    EXPECT_NE(a.uit.find("status 143"), std::string::npos) << a.uit << a.fout;
    std::vector<std::string> gestart = regels(lees(map + "/gestart"));
    EXPECT_EQ(gestart.size(), 5u) << "the five series pictures were being drawn side by side";
    for (const std::string &pid : gestart)
        EXPECT_NE(std::system(("kill -0 " + pid + " 2>/dev/null").c_str()), 0)
            << "gnuplot " << pid << " outlived the program";
    EXPECT_EQ(uitvoervan("cd '" + map + "' && ls -A | grep -c 'png\\.' || true"), "0\n")
        << "a temporary picture was left behind";
}

// The hand-made large outbreaks have as many persons in generation 2 as in 3: the generations
// picture names the first of two equal peaks, at every level.
TEST(Teken, TheGenerationsPictureNamesTheFirstOfTwoEqualPeaks) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    std::string map = tijdelijkemap();
    schrijfreeks(map, DRIE);
    afloop a = teken(map, "", "--formaat svg");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    int tweede = 0;
    for (const std::string &t : svgteksten(map + "/brasmolint-generaties.svg")) {
        EXPECT_EQ(t.find("piek in generatie 3"), std::string::npos) << t;
        tweede += t.find("piek in generatie 2") != std::string::npos;
    }
    EXPECT_EQ(tweede, 3) << "one key a level";
}

TEST(Teken, ASeriesOfANetworkOrPopulationOfItsOwnSaysSoInItsTitles) {
    // In place of the seconds, which the foot line holds: the network's file (a long name cut
    // short) with its persons, or the persons of the model's network, and the first cases where
    // they are not every person. Every picture keeps its texts within its canvas.
    if (!tekenhulpmiddelen() || !heeft("rsvg-convert"))
        GTEST_SKIP() << "needs gnuplot-nox, graphviz and librsvg2-bin";
    const std::string naam = "een-heel-lang-netwerkbestand-van-een-school.txt";
    struct {
        std::string opties; // of the series, besides its grid
        std::string noot;   // the line before the pictures, up to its "; "
    } gevallen[] = {
        {"--netwerk '" + naam + "'",
         "Reeks van 8 runs per kans op een-heel-lang-netwerk... (6 personen)"},
        {"--personen 300 --gevallen 40", "Reeks van 8 runs per kans van 300 personen, 40 eerste "
                                         "gevallen"},
    };
    for (const auto &g : gevallen) {
        std::string map = tijdelijkemap();
        std::ofstream(map + "/" + naam) << "0 1\n1 2\n2 0\n3 4\n4 5\n5 3\n2 3\n";
        afloop r = voeruit(map, "'" + REEKS + "' " + g.opties +
                                    " --kans 20,37,90 --niveaus 100,50 --grens 3 1772366400 8");
        ASSERT_TRUE(goedafgelopen(r)) << r.fout;
        afloop a = teken(map, "", "--formaat svg");
        EXPECT_TRUE(goedafgelopen(a)) << a.fout;
        EXPECT_EQ(a.uit.substr(0, a.uit.find(';')), g.noot) << a.uit;
        for (const char *b : {"brasmolint-reeks.svg", "brasmolint-kaart.svg", "brasmolint-r.svg",
                              "brasmolint-verdeling.svg", "brasmolint-generaties.svg"}) {
            const std::string pad = map + "/" + b;
            EXPECT_EQ(buitendoek(pad), 0) << pad;
            std::string tekst;
            for (const std::string &t : svgteksten(pad))
                tekst += t + "\n";
            EXPECT_NE(tekst.find(g.noot.substr(g.noot.find(" op ") != std::string::npos
                                                   ? g.noot.find(" op ")
                                                   : g.noot.find(" van 300"))),
                      std::string::npos)
                << pad << ":\n"
                << tekst;
        }
    }
}

// ---- the restriction strategies ----

namespace {

// A small real series of strategies in a folder of its own: 3 seconds, 2 chances, the model's
// level 100 and 200 first cases, so that it takes a second.
afloop beperkingreeks(const std::string &beperkingen) {
    return voeruit(tijdelijkemap(), "'" + REEKS + "' --beperking " + beperkingen +
                                        " --behouden 30,50,70,90 --kans 20,37 --niveaus 100 "
                                        "--gevallen 200 1772366400 3");
}

// The pieces of text of SVG picture pad that begin with a strategy's name, in the order of the
// names: the key's entries, one per strategy drawn.
std::string beperkingsleutels(const std::string &pad) {
    std::string s;
    for (const char *naam : {"wandeling", "willekeurig", "plafond", "hechtst", "drukst"})
        for (const std::string &t : svgteksten(pad))
            if (t.rfind(naam, 0) == 0)
                s += t + "\n";
    return s;
}

} // namespace

// In each format and language the picture is there, each SVG inside its canvas, its key naming
// every strategy asked and no other, an English one without a Dutch word, the PDF one that opens.
TEST(Teken, DrawsTheStrategiesOfARealSeriesInEachFormatAndLanguage) {
    if (!heeft("gnuplot") || !heeft("rsvg-convert") || !heeft("pdftoppm"))
        GTEST_SKIP() << "needs gnuplot-nox, librsvg2-bin and poppler-utils";
    afloop r = beperkingreeks("willekeurig,plafond,hechtst");
    ASSERT_TRUE(goedafgelopen(r)) << r.fout;
    struct {
        const char *opties;
        const char *formaat;
        std::string begin;   // how its file begins
        std::string sleutel; // the key's entries of the strategies, in the order of their numbers
    } gevallen[] = {
        {"", "png", "\x89PNG\r\n\x1a\n", ""},
        {"--formaat svg", "svg", "<?xml",
         "willekeurig\nplafond (de drukste verliezen eerst)\nplafond (de drukste verliezen "
         "eerst)\nhechtst (de meest ingebedde contacten blijven)\nhechtst (de meest ingebedde "
         "contacten blijven)\n"},
        {"--formaat svg --taal en", "svg", "<?xml",
         "willekeurig (random contacts go)\nplafond (the busiest lose first)\nplafond (the "
         "busiest lose first)\nhechtst (the most embedded contacts stay)\nhechtst (the most "
         "embedded contacts stay)\n"},
        {"--formaat pdf", "pdf", "%PDF-", ""}};
    for (const auto &g : gevallen) {
        afloop a = teken(r.map, "", g.opties);
        EXPECT_TRUE(goedafgelopen(a)) << g.opties << ": " << a.fout;
        const std::string naam = std::string("brasmolint-beperking.") + g.formaat;
        EXPECT_NE(a.uit.find("\nBeperkingen getekend in: " + naam + "\n"), std::string::npos)
            << a.uit;
        const std::string pad = r.map + "/" + naam;
        EXPECT_EQ(lees(pad).substr(0, g.begin.size()), g.begin) << pad;
        if (std::string(g.formaat) == "png")
            iseenplaatje(pad);
        if (std::string(g.formaat) == "pdf") {
            EXPECT_EQ(std::system(("pdftoppm -r 10 -singlefile '" + pad + "' '" + pad +
                                   "' 2>/dev/null && test -s '" + pad + ".ppm'")
                                      .c_str()),
                      0)
                << pad;
        }
        if (std::string(g.formaat) != "svg")
            continue;
        EXPECT_EQ(buitendoek(pad), 0) << g.opties;
        // Each strategy but willekeurig in both panels, willekeurig, the zero of the lower one,
        // in the upper only; the walk and drukst, not asked, in neither.
        EXPECT_EQ(beperkingsleutels(pad), g.sleutel) << g.opties;
        std::string tekst;
        for (const std::string &t : svgteksten(pad))
            tekst += t + "\n";
        EXPECT_NE(tekst.find("runs per "), std::string::npos) << tekst;
        if (std::string(g.opties).find("--taal en") != std::string::npos) {
            for (const char *woord : {"Beperking", "behouden", "verschil", "kans ", "gepaard",
                                      "theorie", "drukste", "seconde", "reeks van", "besmet"})
                EXPECT_EQ(tekst.find(woord), std::string::npos) << woord << " in\n" << tekst;
        }
    }
}

// The model's walk is drawn beside the strategies where the series asked for it; without
// willekeurig the lower panel says why it holds no difference.
TEST(Teken, DrawsTheWalkWhereAskedAndSaysWhyThereIsNoDifferenceWithoutWillekeurig) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    afloop r = beperkingreeks("wandeling,plafond");
    ASSERT_TRUE(goedafgelopen(r)) << r.fout;
    afloop a = teken(r.map, "", "--formaat svg");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    const std::string pad = r.map + "/brasmolint-beperking.svg";
    EXPECT_EQ(beperkingsleutels(pad), "wandeling (de sweep van het model, bij het deel dat zij "
                                      "behield)\nplafond (de drukste verliezen eerst)\n");
    std::string tekst;
    for (const std::string &t : svgteksten(pad))
        tekst += t + "\n";
    EXPECT_NE(tekst.find("Zonder willekeurig is er geen gepaard verschil om te tonen."),
              std::string::npos)
        << tekst;
}

// A series without strategies draws what it drew before they were there: the same pictures, the
// same lines, no complaint.
TEST(Teken, ASeriesWithoutStrategiesDrawsExactlyThePicturesItDrewBefore) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    afloop r = voeruit(tijdelijkemap(), "'" + REEKS +
                                            "' --kans 20,37 --niveaus 100 --gevallen 200 "
                                            "1772366400 3");
    ASSERT_TRUE(goedafgelopen(r)) << r.fout;
    afloop a = teken(r.map);
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.fout, "");
    EXPECT_EQ(a.uit.substr(a.uit.find('\n') + 1),
              "Reeks getekend in: brasmolint-reeks.png\n"
              "Verdeling getekend in: brasmolint-verdeling.png\n"
              "Generaties getekend in: brasmolint-generaties.png\n"
              "R getekend in: brasmolint-r.png\n"
              "Kaart getekend in: brasmolint-kaart.png\n");
    EXPECT_EQ(reeksbeelden(r.map), "rvgRk");
    EXPECT_EQ(uitvoervan("cd '" + r.map + "' && ls *.png"),
              "brasmolint-generaties.png\nbrasmolint-kaart.png\nbrasmolint-r.png\n"
              "brasmolint-reeks.png\nbrasmolint-verdeling.png\n");
}

TEST(Teken, WithLogTheGenerationsStandOnALogarithmicAxis) {
    // A logarithmic axis runs in powers of ten from 0.01, where the early growth is a straight
    // line; without --log the axis is linear from 0, and the other pictures are the same.
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    afloop r = voeruit(tijdelijkemap(), "'" + REEKS + "' --niveaus 10,100 1772366400 2");
    ASSERT_TRUE(goedafgelopen(r)) << r.fout;
    std::map<std::string, std::string> tekst; // by option
    for (const char *opties : {"--formaat svg", "--formaat svg --log"}) {
        afloop a = teken(r.map, "", opties);
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        for (const std::string &t : svgteksten(r.map + "/brasmolint-generaties.svg"))
            tekst[opties] += t + "\n";
    }
    EXPECT_NE(tekst["--formaat svg --log"].find("0.01\n0.1\n1\n10\n100\n"), std::string::npos)
        << tekst["--formaat svg --log"];
    EXPECT_EQ(tekst["--formaat svg"].find("\n0.01\n"), std::string::npos) << tekst["--formaat svg"];
}

// ---- finite size: --eindig ----

namespace {

// A gnuplot on the PATH of folder map's bin that keeps what it is given in map/invoer.gp and
// hands it to the real one: the shell command that makes it, and the PATH.
std::pair<std::string, std::string> bewaardegnuplot() {
    return {"mkdir bin && printf '#!/bin/sh\\ntee \"$(dirname \"$0\")/../invoer.gp\" | exec "
            "\"%s\" \"$@\"\\n' \"$(command -v gnuplot)\" > bin/gnuplot && chmod +x bin/gnuplot",
            "PATH=\"$(pwd)/bin:$PATH\""};
}

// A figure as the file of critical chances writes it, as a number: NaN for NA.
double alsgetal(const std::string &veld) {
    return veld == "NA" || veld == "NaN" ? NAN : std::stod(veld);
}

// The rows of a series' file of critical chances, each by its columns' names.
std::vector<std::map<std::string, std::string>> kritiekrijen(const std::string &map) {
    std::vector<std::string> r = regels(lees(map + "/brasmolint-kritiek.tsv"));
    std::vector<std::map<std::string, std::string>> rijen;
    const std::vector<std::string> kop = velden(r.at(0));
    for (size_t i = 1; i < r.size(); i++) {
        std::vector<std::string> v = velden(r[i]);
        rijen.emplace_back();
        for (size_t k = 0; k < kop.size(); k++)
            rijen.back()[kop[k]] = v.at(k);
    }
    return rijen;
}

} // namespace

// Four real series, given out of order, of other first cases and grids too: the picture is
// drawn in the current folder, the series are left as they were, and gnuplot is given, per
// level and kind, each series' critical chance, bounds and theory from its file of critical
// chances, ordered by persons.
TEST(Teken, DrawsTheCriticalChanceOfRealSeriesAgainstTheirPersons) {
    if (!heeft("faketime") || !heeft("gnuplot"))
        GTEST_SKIP() << "needs faketime and gnuplot-nox";
    const std::vector<std::string> mappen = kleinereeksen();
    std::vector<std::string> voor;
    for (const std::string &m : mappen)
        voor.push_back(inhoudvan(m));
    std::string hier = tijdelijkemap();
    auto [maak, pad] = bewaardegnuplot();
    ASSERT_EQ(std::system(("cd '" + hier + "' && " + maak).c_str()), 0);
    afloop a = teken(hier, pad, "--eindig" + alsargumenten(mappen));
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.fout, "");
    EXPECT_EQ(a.uit, "Eindige grootte uit 4 reeksen van 200 tot 400 personen; niveaus 100, 10\n"
                     "Eindige grootte getekend in: brasmolint-eindig.png\n");
    iseenplaatje(hier + "/brasmolint-eindig.png");
    EXPECT_EQ(inhoudvan(hier), "bin\nbrasmolint-eindig.png\ninvoer.gp\n");
    for (size_t i = 0; i < mappen.size(); i++)
        EXPECT_EQ(inhoudvan(mappen[i]), voor[i]) << mappen[i];
    const std::string invoer = lees(hier + "/invoer.gp");
    // By persons: the series of 200 first, then that of 400, in a block per level and kind.
    const std::vector<size_t> model = {1, 2}, herschikt = {3, 0};
    const std::vector<std::string> niveaus = {"100", "10"};
    for (size_t l = 0; l < niveaus.size(); l++)
        for (bool h : {false, true}) {
            const std::string naam = "niveau" + std::to_string(l) + (h ? "herschikt" : "");
            std::vector<std::vector<std::string>> blok = gnuplotblok(invoer, naam);
            ASSERT_EQ(blok.size(), 2u) << naam << "\n" << invoer;
            for (size_t j = 0; j < 2; j++) {
                const std::string &map = mappen[(h ? herschikt : model)[j]];
                std::map<std::string, std::string> rij;
                for (const auto &r : kritiekrijen(map))
                    if (r.at("contact_p") == niveaus[l])
                        rij = r;
                ASSERT_FALSE(rij.empty()) << map;
                EXPECT_EQ(blok[j][0], j == 0 ? "200" : "400") << naam;
                const char *kolommen[] = {"kritieke_kans", "kritieke_kans_laag",
                                          "kritieke_kans_hoog", "kritieke_kans_theorie"};
                for (size_t k = 0; k < 4; k++) {
                    const double bestand = alsgetal(rij.at(kolommen[k])),
                                 getekend = alsgetal(blok[j].at(k + 1));
                    EXPECT_TRUE(bestand == getekend ||
                                (std::isnan(bestand) && std::isnan(getekend)))
                        << naam << ", " << map << ", " << kolommen[k] << ": " << rij.at(kolommen[k])
                        << " in the file, " << blok[j][k + 1] << " drawn";
                }
            }
        }
    // The tiny series have critical chances to draw at both levels.
    EXPECT_NE(std::stod(gnuplotblok(invoer, "niveau1")[0][1]), 0);
}

namespace {

// Series that --eindig refuses, each for one reason alone: the series (argument lists of
// kleinereeks, or "weg" for a folder that is not there), a shell command run in the current
// folder first ({0}, {1}, ... standing for the series' folders), and the message, in which they
// stand for them too.
struct eindigweigering {
    const char *naam;
    std::vector<std::string> reeksen;
    const char *opzet;
    const char *melding;
};

const std::string P200 = "--personen 200" + KLEINROOSTER;
const std::string P400H = "--personen 400 --herschik" + KLEINROOSTER;

// s with {i} replaced by mappen[i].
std::string ingevuld(std::string s, const std::vector<std::string> &mappen) {
    for (size_t i = 0; i < mappen.size(); i++)
        for (size_t k; (k = s.find("{" + std::to_string(i) + "}")) != std::string::npos;)
            s.replace(k, 3, mappen[i]);
    return s;
}

class Eindigweigering : public ::testing::TestWithParam<eindigweigering> {};

} // namespace

TEST_P(Eindigweigering, RefusedWithStatus2NamingTheFolderAndNothingDrawn) {
    if (!heeft("faketime") || !heeft("gnuplot"))
        GTEST_SKIP() << "needs faketime and gnuplot-nox";
    const eindigweigering &g = GetParam();
    std::string hier = tijdelijkemap();
    std::vector<std::string> mappen;
    for (const std::string &r : g.reeksen)
        mappen.push_back(r == "weg"     ? hier + "/weg"
                         : r == "kopie" ? hier + "/kopie"
                                        : kleinereeks(r));
    ASSERT_EQ(std::system(("cd '" + hier + "' && " + ingevuld(g.opzet, mappen)).c_str()), 0);
    afloop a = teken(hier, "", "--formaat svg --eindig" + alsargumenten(mappen));
    EXPECT_EQ(status(a), 2) << a.fout;
    EXPECT_EQ(a.uit, "");
    std::vector<std::string> f = regels(a.fout);
    ASSERT_EQ(f.size(), 1u) << a.fout;
    EXPECT_EQ(f[0].rfind("teken: ", 0), 0u) << f[0];
    const std::string melding = ingevuld(g.melding, mappen);
    EXPECT_NE(f[0].find(melding), std::string::npos) << f[0] << "\nnot\n" << melding;
    EXPECT_EQ(uitvoervan("cd '" + hier + "' && ls | grep -c eindig || true"), "0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Eindigweigering,
    ::testing::Values(
        eindigweigering{"EenKans",
                        {P200, "--personen 400 --kans 20 --grens 20 --niveaus 100,10 1772366400 2"},
                        "true",
                        "{1} is een reeks van een kans (20 %) en heeft zo geen kritieke kans: "
                        "--eindig vraagt reeksen van meer kansen (--kans LIJST)"},
        eindigweigering{"Netwerk",
                        {P200, "--netwerk '" + VERWACHT + "/../../docs/karate.txt'" + KLEINROOSTER},
                        "true",
                        "{1} is gerekend op een netwerk uit een bestand (--netwerk): --eindig zet "
                        "het netwerk van het model bij verschillende aantallen personen naast "
                        "elkaar (--personen)"},
        eindigweigering{"Overdracht",
                        {P200, P400H, "--personen 1000 --overdracht contact" + KLEINROOSTER},
                        "true",
                        "{2} geeft besmetting door per contact, waar {0} dat per persoon doet "
                        "(--overdracht): hun kritieke kansen zijn niet te vergelijken"},
        eindigweigering{
            "Grens",
            {P200, P400H, "--personen 1000 --grens 30 --kans 5-45:4 --niveaus 100,10 1772366400 8"},
            "true",
            "{2} telt een uitbraak groot vanaf 30 besmet, waar {0} dat vanaf 20 doet "
            "(--grens): hun kritieke kansen zijn niet te vergelijken"},
        eindigweigering{
            "TweeVanHetzelfdeAantal",
            {P200, P400H, "--personen 200 --grens 20 --kans 5-45:4 --niveaus 100,10 1772366500 8"},
            "true",
            "{0} en {2} zijn allebei van 200 personen en niet herschikt: --eindig "
            "tekent een reeks per aantal personen, herschikt en niet"},
        eindigweigering{"TweeVanHetzelfdeAantalHerschikt",
                        {P400H, P200, P400H},
                        "true",
                        "{0} en {2} zijn allebei van 400 personen en herschikt"},
        eindigweigering{
            "GeenNiveauGemeen",
            {P200, P400H, "--personen 1000 --grens 20 --kans 5-45:4 --niveaus 50 1772366400 2"},
            "true",
            "{2} heeft geen van de contactniveaus (100, 10) die de mappen ervoor "
            "gemeen hebben"},
        // The check's refusal, naming the file in its folder.
        eindigweigering{"KapotteReeks",
                        {P200, "kopie"},
                        "cp -r '"
                        "{0}"
                        "' kopie && sed -i '$d' kopie/brasmolint-kritiek.tsv",
                        "{1}/brasmolint-kritiek.tsv"},
        eindigweigering{"MapErNiet",
                        {P200, "weg"},
                        "true",
                        "kan {1}/brasmolint-reeks.tsv niet lezen: No such file or directory"}),
    [](const ::testing::TestParamInfo<eindigweigering> &i) { return std::string(i.param.naam); });
