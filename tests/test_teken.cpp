// test_teken.cpp: the picture script on the real programs' outputs and on broken ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "hulp.hpp"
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

// Runs the picture script in map; voor stands before it on its line (a PATH, a user).
afloop teken(const std::string &map, const std::string &voor = "") {
    return voeruit(map, voor + " '" + TEKEN + "'");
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
    // An empty graph is a valid snapshot that sfdp draws at once.
    std::string voorbereiding = "cd '" + map + "' && cp '" + VERWACHT +
                                "/maart2026.tsv' brasmolint.tsv && printf 'strict graph {\\n}\\n' "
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
        tekenfout{"KapotteGraaf", "printf 'strict graph {\\n1 -- -- ;\\n}\\n' > brasmolint.dot", "",
                  "", "sfdp kon brasmolint-netwerk.png niet tekenen: ", true, false},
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
    std::string voorbereiding = "cd '" + map + "' && cp '" + VERWACHT +
                                "/maart2026.tsv' brasmolint.tsv && printf 'strict graph {\\n}\\n' "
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

// One decimal, as the programs write figures.
std::string een(double x) {
    char s[40];
    std::snprintf(s, sizeof s, "%.1f", x);
    return s;
}

// The persons of generation g of the outbreaks of one run at chance k and level l: of all (0)
// or of the large ones (1).
long long generatie(int k, int l, int g, int groot) {
    long long kleine = groot ? 0 : KLEIN, g2 = (grootte(l) - 10) / 2;
    const long long per[4] = {kleine + grote(k, l), 2 * kleine + 9 * grote(k, l), g2 * grote(k, l),
                              g2 * grote(k, l)};
    return per[g];
}

// Writes the series h into map: the series file, the distribution, the generations, the
// summary and, with more than one chance, the critical chances (NA at the first level, the
// second chance elsewhere).
void schrijfreeks(const std::string &map, const handreeks &h) {
    size_t n = h.seconden.size();
    std::ofstream reeks(map + "/brasmolint-reeks.tsv");
    reeks << "seconde\tkans_p\tcontact_p\tcontacten_gebouwd\tcontacten_over\tbesmet_n\tbesmet_som"
             "\tgroot_n\tgroot_som\tgroot_gem\tgraad_kwadraat_som\teerste_besmet\tgeneratie1_som"
             "\tgeneratie2_som\n";
    for (long long s : h.seconden)
        for (int k : h.kansen)
            for (int l : h.niveaus)
                reeks << s << '\t' << k << '\t' << l << '\t' << GEBOUWD << '\t' << over(l) << '\t'
                      << std::lround(besmetsom(k, l) / 5000.0) << '\t' << besmetsom(k, l) << '\t'
                      << grote(k, l) << '\t' << grote(k, l) * grootte(l) << '\t'
                      << (grote(k, l) > 0 ? grootte(l) : 0) << ".0\t" << 4 * over(l) << '\t'
                      << generatie(k, l, 0, 0) << '\t' << generatie(k, l, 1, 0) << '\t'
                      << generatie(k, l, 2, 0) << '\n';
    std::ofstream generaties(map + "/brasmolint-generaties.tsv");
    generaties << "kans_p\tcontact_p\tgeneratie\tbesmet_som\tgroot_som\n";
    for (int k : h.kansen)
        for (int l : h.niveaus)
            for (int g = 0; g < 4 && (g < 2 || grote(k, l) > 0); g++)
                generaties << k << '\t' << l << '\t' << g << '\t' << generatie(k, l, g, 0) * n
                           << '\t' << generatie(k, l, g, 1) * n << '\n';
    std::ofstream verdeling(map + "/brasmolint-verdeling.tsv");
    std::ofstream samen(map + "/brasmolint-reeks-samenvatting.tsv");
    verdeling << "kans_p\tcontact_p\tgrootte\taantal\n";
    samen << "kans_p\tcontact_p\tbehouden_p\tbesmet_gem\tbesmet_ci\tbesmet_p10\tbesmet_med"
             "\tbesmet_p90\tgroot_kans\tgroot_kans_laag\tgroot_kans_hoog\tgroot_gem\tgroot_gem_ci"
             "\tr_eerste\tr_gemeten\tr_gemeten_ci\tr_theorie\tgroot_kans_theorie\tgroot_gem_"
             "theorie\n";
    std::string ci = n > 1 ? "0.0" : "NA";
    for (int k : h.kansen)
        for (int l : h.niveaus) {
            long long g = grote(k, l);
            verdeling << k << '\t' << l << "\t0\t" << (5000 - KLEIN - g) * n << '\n'
                      << k << '\t' << l << "\t3\t" << KLEIN * n << '\n';
            if (g > 0)
                verdeling << k << '\t' << l << '\t' << grootte(l) << '\t' << g * n << '\n';
            std::string m = een(std::lround(besmetsom(k, l) / 5000.0));
            samen << k << '\t' << l << '\t' << een(100.0 * over(l) / GEBOUWD) << '\t'
                  << een(besmetsom(k, l) / 5000.0) << '\t' << ci << '\t' << m << '\t' << m << '\t'
                  << m << '\t' << een(g / 50.0) << '\t' << een(g / 50.0 * 0.9) << '\t'
                  << een(g / 50.0 * 1.1 + 0.1) << '\t' << (g > 0 ? een(grootte(l)) : "NA") << '\t'
                  << (g > 0 ? ci : "NA") << '\t'
                  << een(1.0 * generatie(k, l, 1, 0) / generatie(k, l, 0, 0)) << '\t'
                  << een(1.0 * generatie(k, l, 2, 0) / generatie(k, l, 1, 0)) << '\t' << ci << '\t'
                  << een(k / 20.0) << '\t' << een(g / 45.0) << '\t' << een(g * 100 / 45.0) << '\n';
        }
    if (h.kansen.size() < 2)
        return;
    std::ofstream kritiek(map + "/brasmolint-kritiek.tsv");
    kritiek << "contact_p\tbehouden_p\tkritieke_kans\tgroot_kans_daar\tkritieke_kans_theorie\n";
    for (size_t i = 0; i < h.niveaus.size(); i++) {
        int l = h.niveaus[i];
        kritiek << l << '\t' << een(100.0 * over(l) / GEBOUWD) << '\t'
                << (i == 0 ? "NA" : std::to_string(h.kansen[1])) << '\t'
                << (i == 0 ? "NA" : een(grote(h.kansen[1], l) / 50.0)) << '\t'
                << (i == 1 ? "NA" : een(30 - l / 10.0)) << '\n';
    }
}

const handreeks DRIE{{MAART2026, MAART2026 + 1, MAART2026 + 2}, {37}, {10, 50, 100}};
const handreeks ROOSTER{{MAART2026, MAART2026 + 1}, {0, 20, 37}, {10, 50, 100}};

// Which series pictures a folder holds: r(eeks), v(erdeling), g(eneraties), R, k(aart), or "-"
// for none.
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
        std::system(("printf 'strict graph {\\n}\\n' > '" + map + "/brasmolint.dot'").c_str()), 0);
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
                  {{MAART2026 + 86400, MAART2026}, {37}, {10, 100}},
                  "Reeks van 2 runs (86399 seconden ertussen ontbreken), 2026-03-01 12:00:00 tot "
                  "2026-03-02 12:00:00 UTC; reeks en verdeling bij besmettingskans 37 % (die van "
                  "het model)"},
        // Seconds past what a double holds exactly, and past what date can show.
        reeksnoot{"GrootsteSeconden",
                  {{9223372036854775805LL, 9223372036854775807LL}, {37}, {10, 100}},
                  "Reeks van 2 runs (1 seconde ertussen ontbreekt), seconde 9223372036854775805 "
                  "tot seconde 9223372036854775807; reeks en verdeling bij besmettingskans 37 % "
                  "(die van het model)"},
        reeksnoot{"ZonderZevenendertig",
                  {{MAART2026}, {20, 30}, {10, 100}},
                  "Reeks van 1 run per kans, 2026-03-01 12:00:00 UTC; reeks en verdeling bij "
                  "besmettingskans 30 % (de reeks heeft geen 37; getoond: de kans die er het "
                  "dichtst bij ligt)"}),
    [](const ::testing::TestParamInfo<reeksnoot> &i) { return std::string(i.param.naam); });

// A series folder with a broken or missing file: one message naming it, and of the series
// pictures only those that do not need it.
struct kapottereeks {
    const char *naam;
    bool rooster;        // the hand-made grid of three chances, else three seconds of one
    const char *opzet;   // shell command that breaks the folder
    const char *melding; // part of the message
    const char *beelden; // the series pictures drawn all the same (see reeksbeelden)
};

class Kapottereeks : public ::testing::TestWithParam<kapottereeks> {};

TEST_P(Kapottereeks, OneMessageAndOnlyThePicturesThatDoNotNeedIt) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    const kapottereeks &g = GetParam();
    std::string map = tijdelijkemap();
    schrijfreeks(map, g.rooster ? ROOSTER : DRIE);
    ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    afloop a = teken(map);
    eenmelding(a, g.melding);
    EXPECT_EQ(reeksbeelden(map), g.beelden) << a.uit;
    EXPECT_EQ(uitvoervan("cd '" + map + "' && ls | grep -c 'png\\.'"), "0\n")
        << "a temporary picture was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Kapottereeks,
    ::testing::Values(
        // The series file: it titles and checks every series picture.
        kapottereeks{"DubbeleSeconde", false,
                     "sed -n 2,4p brasmolint-reeks.tsv >> brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv: seconde 1772366400 komt twee keer voor", "-"},
        kapottereeks{"TweeKeerSamengevoegd", false,
                     "{ head -n 1 brasmolint-reeks.tsv; tail -n +2 brasmolint-reeks.tsv; "
                     "tail -n +2 brasmolint-reeks.tsv; } > t && mv t brasmolint-reeks.tsv",
                     "komt twee keer voor", "-"},
        kapottereeks{"OntbrekendNiveau", false,
                     "sed -i '/^1772366401\\t37\\t50\\t/d' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv: seconde 1772366401 mist niveau 50 (kans 37)", "-"},
        kapottereeks{"OntbrekendeKans", true,
                     "sed -i '/^1772366400\\t20\\t/d' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv: seconde 1772366400 mist niveau 10 (kans 20)", "-"},
        kapottereeks{"Crlf", false, "sed -i 's/$/\\r/' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv heeft CRLF-regeleinden", "-"},
        kapottereeks{"AndereKopregel", false, "sed -i '1s/kans_p/kans/' brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv is geen reeksbestand van brasmolint-reeks: de kopregel "
                     "is anders",
                     "-"},
        kapottereeks{
            "OudeKopregel", false,
            "printf 'seconde\\tcontact_p\\tcontacten_gebouwd\\tcontacten_over\\tbesmet_n"
            "\\tgroot_n\\tgroot_gem\\n1772366400\\t10\\t19255\\t8378\\t148\\t865\\t853.9\\n'"
            " > brasmolint-reeks.tsv",
            "brasmolint-reeks.tsv is van een oudere brasmolint-reeks", "-"},
        kapottereeks{"GeenGetal", false, "sed -i '3s/\\t50\\t/\\tvijftig\\t/' brasmolint-reeks.tsv",
                     "regel 3, contact_p \"vijftig\" is geen geheel getal", "-"},
        kapottereeks{"TeWeinigVelden", false, "sed -i '4s/\\t[^\\t]*$//' brasmolint-reeks.tsv",
                     "regel 4 heeft 13 velden in plaats van 14", "-"},
        kapottereeks{
            "VorigeKopregel", false,
            "sed -i -e '1s/\\tgraad_kwadraat_som.*//' -e '2,$s/\\(\\t[^\\t]*\\)\\{4\\}$//' "
            "brasmolint-reeks.tsv",
            "brasmolint-reeks.tsv is van een oudere brasmolint-reeks (zonder generaties", "-"},
        kapottereeks{"LegeReeks", false, ": > brasmolint-reeks.tsv", "brasmolint-reeks.tsv is leeg",
                     "-"},
        kapottereeks{"GeenReeks", false, "rm brasmolint-reeks.tsv",
                     "brasmolint-reeks.tsv ontbreekt (voor elk reeksplaatje)", "-"},
        // The summary: the series and the map.
        kapottereeks{"SamenvattingVanEenAndereReeks", false,
                     "sed -i '2s/^\\(37\\t10\\t[^\\t]*\\t\\)[^\\t]*/\\1999.9/' "
                     "brasmolint-reeks-samenvatting.tsv",
                     "brasmolint-reeks-samenvatting.tsv hoort niet bij brasmolint-reeks.tsv: bij "
                     "kans 37, niveau 10",
                     "vg"},
        kapottereeks{"GeenSamenvatting", true, "rm brasmolint-reeks-samenvatting.tsv",
                     "brasmolint-reeks-samenvatting.tsv ontbreekt", "vg"},
        // The distribution: its own picture only.
        kapottereeks{"KapotteVerdeling", false, "sed -i '3s/\\t[0-9]*$//' brasmolint-verdeling.tsv",
                     "brasmolint-verdeling.tsv is geen verdelingsbestand van brasmolint-reeks: "
                     "regel 3",
                     "rgR"},
        kapottereeks{"VerdelingTeltNiet", false, "sed -i '3s/[0-9]*$/1/' brasmolint-verdeling.tsv",
                     "brasmolint-verdeling.tsv hoort niet bij brasmolint-reeks.tsv: bij kans 37, "
                     "niveau 10",
                     "rgR"},
        kapottereeks{"VerdelingMetCrlf", true, "sed -i 's/$/\\r/' brasmolint-verdeling.tsv",
                     "brasmolint-verdeling.tsv heeft CRLF-regeleinden", "rgRk"},
        kapottereeks{"GeenVerdeling", false, "rm brasmolint-verdeling.tsv",
                     "brasmolint-verdeling.tsv ontbreekt (voor brasmolint-verdeling.png)", "rgR"},
        // The generations: the epidemic curve only.
        kapottereeks{"GeenGeneraties", true, "rm brasmolint-generaties.tsv",
                     "brasmolint-generaties.tsv ontbreekt (voor brasmolint-generaties.png)",
                     "rvRk"},
        kapottereeks{"GeneratiesTellenNiet", false,
                     "sed -i 's/^\\(37\\t10\\t3\\t\\)/\\11/' brasmolint-generaties.tsv",
                     "brasmolint-generaties.tsv hoort niet bij brasmolint-reeks.tsv: bij kans 37, "
                     "niveau 10",
                     "rvR"},
        kapottereeks{"GeneratieOvergeslagen", false, "sed -i '3d' brasmolint-generaties.tsv",
                     "brasmolint-generaties.tsv is geen generatiebestand van brasmolint-reeks: "
                     "regel 3: generatie 2 waar generatie 1 hoort",
                     "rvR"},
        kapottereeks{
            "KapotteKritiek", true, "sed -i '3s/\\t[^\\t]*$/\\tveel/' brasmolint-kritiek.tsv",
            "brasmolint-kritiek.tsv is geen kritiekbestand van brasmolint-reeks: regel 3", "rvgR"},
        // The critical chances: the map only.
        kapottereeks{"GeenKritiek", true, "rm brasmolint-kritiek.tsv",
                     "brasmolint-kritiek.tsv ontbreekt (voor brasmolint-kaart.png)", "rvgR"},
        kapottereeks{"KritiekMistEenNiveau", true, "sed -i '3d' brasmolint-kritiek.tsv",
                     "brasmolint-kritiek.tsv mist niveaus van brasmolint-reeks.tsv", "rvgR"}),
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
        EXPECT_EQ(a.uit.rfind("gebruik: brasmolint-teken [-h]\n", 0), 0u) << a.uit;
        for (const char *naam :
             {"brasmolint.tsv", "brasmolint.dot", "brasmolint-reeks.tsv",
              "brasmolint-reeks-samenvatting.tsv", "brasmolint-verdeling.tsv",
              "brasmolint-kritiek.tsv", "brasmolint-verloop.png", "brasmolint-netwerk.png",
              "brasmolint-reeks.png", "brasmolint-verdeling.png", "brasmolint-kaart.png",
              "brasmolint-generaties.tsv", "brasmolint-generaties.png", "brasmolint-r.png"})
            EXPECT_NE(a.uit.find(naam), std::string::npos) << naam << " is not explained";
        EXPECT_EQ(reeksbeelden(map), "-") << "drew instead of explaining";
    }
}

TEST(Teken, AnUnknownArgumentIsRefusedWithStatus2AndNothingDrawn) {
    std::string map = tijdelijkemap();
    schrijfreeks(map, DRIE);
    afloop a = voeruit(map, "'" + TEKEN + "' --kaart");
    EXPECT_EQ(status(a), 2);
    EXPECT_EQ(a.fout, "teken: onbekend argument '--kaart'\ngebruik: brasmolint-teken [-h]\n");
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(reeksbeelden(map), "-");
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
// the three series pictures then carry.
struct voet {
    const char *naam;
    const char *bewerk;  // the change
    std::string voet;    // the foot line
    const char *melding; // the one message of a record refused ("": none)
};

class Voet : public ::testing::TestWithParam<voet> {};

TEST_P(Voet, EveryPictureSaysWhereItsResultsCameFrom) {
    const voet &v = GetParam();
    if (!heeft("jq"))
        GTEST_SKIP() << "needs jq";
    std::string map = tijdelijkemap();
    // gnuplot and sfdp stand-ins that keep what they were given: the commands on standard
    // input, the graph in the file named last.
    std::ofstream(map + "/gnuplot") << "#!/bin/sh\ncat >>\"$(dirname \"$0\")/../gnuplot.log\"\n"
                                       "printf x\n";
    std::ofstream(map + "/sfdp") << "#!/bin/sh\nfor a; do :; done\n"
                                    "cat \"$a\" >>\"$(dirname \"$0\")/../sfdp.log\"\nprintf x\n";
    std::ofstream(map + "/brasmolint.dot") << "strict graph {\n0 [label=\"X #0\", style=filled, "
                                              "fillcolor=red]\n}\n";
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
    EXPECT_EQ(keren(gnuplot, "set label 99 \"" + v.voet + "\" at screen"), 5u) << gnuplot;
    std::string run = std::string("getekend met brasmolint-teken ") + bronversie() +
                      "; een run van brasmolint noteert geen herkomst";
    EXPECT_EQ(keren(gnuplot, "set label 99 \"" + run + "\" at screen"), 1u) << "the curve";
    EXPECT_EQ(keren(lees(map + "/sfdp.log"), run), 1u) << "the network";
}

INSTANTIATE_TEST_SUITE_P(
    Teken, Voet,
    ::testing::Values(
        voet{"UitHetRecord", "true", reeksvoet("2"), ""},
        voet{
            "DeelsOnbekend",
            "jq '.herkomst_onbekend = [[1772366401, 1772366401]]' brasmolint-reeks.json >x && mv x "
            "brasmolint-reeks.json",
            reeksvoet("2, 1 van onbekende herkomst"), ""},
        voet{"GeenRecord", "rm brasmolint-reeks.json",
             std::string("getekend met brasmolint-teken ") + bronversie() +
                 "; herkomst onbekend (geen brasmolint-reeks.json)",
             ""},
        voet{"AndereSeconden",
             "jq '.seconden.eerste = 1772366399' brasmolint-reeks.json >x && mv x "
             "brasmolint-reeks.json",
             std::string("getekend met brasmolint-teken ") + bronversie() +
                 "; herkomst onbekend (brasmolint-reeks.json niet gelezen)",
             "brasmolint-reeks.json noemt andere seconden dan brasmolint-reeks.tsv"},
        voet{"GeenJSON", "echo '{' >brasmolint-reeks.json",
             std::string("getekend met brasmolint-teken ") + bronversie() +
                 "; herkomst onbekend (brasmolint-reeks.json niet gelezen)",
             "brasmolint-reeks.json is geen herkomstbestand van brasmolint-reeks"}),
    [](const ::testing::TestParamInfo<voet> &i) { return std::string(i.param.naam); });
