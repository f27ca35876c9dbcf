// test_reeks.cpp: whole series of runs of the real brasmolint-reeks in temporary folders.
#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "besmetting.hpp"
#include "graaf.hpp"
#include "hulp.hpp"
#include "letterlijk.hpp"

namespace {

const std::string REEKS = BRASMOLINT_REEKS;
const std::string VERWACHT = BRASMOLINT_VERWACHT; // recorded outputs of brasmolint runs

const std::string KOP = "seconde\tkans_p\tcontact_p\tcontacten_gebouwd\tcontacten_over\tbesmet_n\t"
                        "besmet_som\tgroot_n\tgroot_som\tgroot_gem\tgraad_kwadraat_som\t"
                        "eerste_besmet\tgeneratie1_som\tgeneratie2_som\tdriehoeken";
const std::string GEBRUIK =
    "gebruik: brasmolint-reeks [-j N] [--hervat] [--kans LIJST] [--niveaus LIJST] [--grens N]\n"
    "                          [--personen N | --netwerk BESTAND] [--gevallen N] [--toon LIJST]\n"
    "                          [--beperking NAAM[,NAAM...] --behouden LIJST] [--herschik]\n"
    "                          [--overdracht persoon|contact] EERSTE [AANTAL]\n"
    "         brasmolint-reeks --voeg-samen MAP... | --controleer [MAP] | --herkomst [MAP]\n";
const char VOORTGANG[] = "brasmolint-reeks.voortgang";
// What a series or a join says in a folder where the other one runs.
const std::string BEZET = "brasmolint-reeks: in deze map loopt al een reeks of een samenvoeging "
                          "(brasmolint-reeks.voortgang is bezet)\n";
// Preloaded, it holds the first flock until the test says go on (tests/onderschep.cpp).
const std::string ONDERSCHEP = BRASMOLINT_ONDERSCHEP;

afloop reeks(const std::string &map, const std::string &argumenten) {
    return voeruit(map, "'" + REEKS + "' " + argumenten);
}

// The rows after the header of a tab-separated file, split into fields.
std::vector<std::vector<std::string>> rijen(const std::string &tekst) {
    std::vector<std::vector<std::string>> v;
    std::vector<std::string> r = regels(tekst);
    for (size_t i = 1; i < r.size(); i++)
        v.push_back(velden(r[i]));
    return v;
}

// Column k of every row after the header of a tab-separated file.
std::vector<std::string> kolom(const std::string &tekst, size_t k) {
    std::vector<std::string> v;
    for (const std::vector<std::string> &r : rijen(tekst))
        v.push_back(r.at(k));
    return v;
}

// The content of every file a series leaves in map ("" for one that is not there).
std::map<std::string, std::string> bestandenvan(const std::string &map) {
    std::map<std::string, std::string> b;
    for (const char *naam : BESTANDEN)
        b[naam] = lees(map + "/" + naam);
    return b;
}

// Expects the two folders' files, and the two series' standard output, to be the same bytes.
void zelfde(const afloop &a, const afloop &b, const std::string &wat) {
    std::map<std::string, std::string> x = bestandenvan(a.map), y = bestandenvan(b.map);
    for (const char *naam : BESTANDEN)
        EXPECT_TRUE(x[naam] == y[naam]) << wat << ": " << naam << " differs";
    EXPECT_EQ(a.uit, b.uit) << wat;
}

// x with one decimal, or as many as asked, as the files write it.
std::string decimaal(double x, int decimalen = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimalen, x);
    return buf;
}

// teller / noemer (both whole, noemer above 0) with one decimal, or three, rounded half away
// from zero in whole numbers, as the files write a ratio of sums.
std::string exact(long long teller, long long noemer, int decimalen = 1) {
    const long long schaal = decimalen == 3 ? 1000 : 10;
    long long t = teller < 0 ? -teller : teller,
              eenheden = (2 * schaal * t + noemer) / (2 * noemer);
    std::string rest = std::to_string(eenheden % schaal);
    rest.insert(0, decimalen - rest.size(), '0');
    return (teller < 0 && eenheden > 0 ? "-" : "") + std::to_string(eenheden / schaal) + "." + rest;
}

// x with one decimal, rounded half away from zero.
std::string afgerond(double x) {
    return decimaal(std::round(10 * x) / 10);
}

// A shell loop that waits until voorwaarde (a shell test) holds, checking every 5 ms, for 20 s
// at most: a series that fails early or runs past what the test waits for ends the wait.
std::string wachttot(const std::string &voorwaarde) {
    return "for i in $(seq 4000); do " + voorwaarde + " && break; sleep 0.005; done; ";
}

// The runs in the progress file of the folder the shell is in; 0 while there is none.
const std::string RUNSKLAAR =
    "\"$(cat brasmolint-reeks.voortgang 2>/dev/null | grep -c '^klaar')\"";

// The processes whose working folder is map: the series and its workers, while they live.
int processenin(const std::string &map) {
    std::string n =
        uitvoervan("for p in /proc/[0-9]*; do [ \"$(readlink $p/cwd 2>/dev/null)\" = '" + map +
                   "' ] && echo $p; done | wc -l");
    return std::atoi(n.c_str());
}

// Makes this process the reaper of the orphans among its descendants (1) or not (0), as an
// init that never waits would be: a series that ends without waiting for its workers leaves
// them here, as zombies this process can count.
void wordreaper(int ja) {
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, ja), 0);
}

// The children of this process: none but the orphans it adopted as their reaper, once the
// commands it started have ended.
int kinderen() {
    int n = 0;
    DIR *proc = opendir("/proc");
    for (dirent *e; proc != nullptr && (e = readdir(proc)) != nullptr;) {
        std::string stat = lees(std::string("/proc/") + e->d_name + "/stat");
        // pid (name) state ppid ...: the name may hold anything but ends at the last ')'.
        size_t haakje = stat.rfind(')');
        if (std::isdigit(static_cast<unsigned char>(e->d_name[0])) && haakje != std::string::npos &&
            std::atol(stat.c_str() + std::min(stat.size(), haakje + 4)) == getpid())
            n++;
    }
    if (proc != nullptr)
        closedir(proc);
    return n;
}

// Waits for every child this process has, so that no adopted one is left.
void wachtopkinderen() {
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR)
        ;
}

} // namespace

// ---- what a series gives ----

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
    EXPECT_EQ(kolom(tsv, 5), opgenomen);
    std::vector<std::vector<std::string>> samenvatting =
        rijen(lees(a.map + "/brasmolint-reeks-samenvatting.tsv"));
    ASSERT_EQ(samenvatting.size(), 10u);
    for (size_t k = 0; k < 10; k++) {
        std::vector<std::string> v = velden(r[1 + k]);
        ASSERT_EQ(v.size(), 15u) << r[1 + k];
        EXPECT_EQ(v[0], g.seconde);
        EXPECT_EQ(v[1], "37");
        EXPECT_EQ(v[2], std::to_string(10 * (k + 1)));
        // With one run the summary's quantiles are that run's own mean, and no interval exists.
        const std::vector<std::string> &s = samenvatting[k];
        std::string m = opgenomen[k] + ".0";
        EXPECT_EQ(std::vector<std::string>(s.begin() + 5, s.begin() + 8),
                  (std::vector<std::string>{m, m, m}));
        EXPECT_EQ(s[4], "NA") << "an interval from one run";
        EXPECT_EQ(s[12], "NA") << "an interval from one run";
        EXPECT_EQ(s[11], v[9]) << "the mean size of large outbreaks";
    }
    EXPECT_NE(
        a.uit.find("Samenvatting opgeslagen in:           brasmolint-reeks-samenvatting.tsv\n"),
        std::string::npos)
        << a.uit;
    EXPECT_EQ(inhoudvan(a.map), "brasmolint-generaties.tsv\nbrasmolint-graden.tsv\n"
                                "brasmolint-reeks-samenvatting.tsv\nbrasmolint-reeks.json\n"
                                "brasmolint-reeks.tsv\nbrasmolint-verdeling.tsv\n")
        << "the progress file is removed once the files are in place";
}

// 2040 lies past 2^31 seconds; brasmolint seeds with the seconds' low 32 bits.
INSTANTIATE_TEST_SUITE_P(Reeks, Naspelen,
                         ::testing::Values(naspeling{"maart2026", "1772366400"},
                                           naspeling{"jaar2040", "2208988800"}),
                         [](const ::testing::TestParamInfo<naspeling> &i) {
                             return std::string(i.param.naam);
                         });

// A run worked out in this test with the straightforward forms, against the program's rows.
struct letterlijkerun {
    const char *naam;
    unsigned seconde;
    int32_t kans;
    std::vector<int32_t> niveaus;
};

class Letterlijk : public ::testing::TestWithParam<letterlijkerun> {};

TEST_P(Letterlijk, EveryColumnAndTheDistributionAreThoseOfTheStraightforwardForm) {
    const letterlijkerun &g = GetParam();
    std::string niveaus;
    for (int32_t l : g.niveaus)
        niveaus += (niveaus.empty() ? "" : ",") + std::to_string(l);
    afloop a = reeks(tijdelijkemap(), "--kans " + std::to_string(g.kans) + " --niveaus " + niveaus +
                                          " " + std::to_string(g.seconde));
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;

    // The sweep step by step, each outbreak counted from the records.
    maakgraaf();
    kansgrens = g.kans;
    zaai(g.seconde);
    std::string rijen, verdeling, generaties, graden;
    for (int32_t niveau : g.niveaus) {
        initgraaf();
        letterlijk::verbind();
        int32_t gebouwd = aantalcontacten();
        letterlijk::reduceer(niveau);
        int32_t over = aantalcontacten();
        std::map<int, long> graad;
        long kwadraten = 0;
        for (int32_t i = 0; i < PERSONEN; i++) {
            graad[contactenvan(i)]++;
            kwadraten += contactenvan(i) * contactenvan(i);
        }
        // Every triangle i < q < r once: two partners of i above it that are partners too.
        long driehoeken = 0;
        for (int32_t i = 0; i < PERSONEN; i++)
            for (int32_t q : lijst[i].contacten)
                for (int32_t r : lijst[i].contacten)
                    if (q > i && r > q)
                        driehoeken += std::count(std::begin(lijst[q].contacten),
                                                 std::end(lijst[q].contacten), r);
        std::vector<int64_t> alle, grote;
        int32_t besmet = letterlijk::groeisnelheid_generaties(&alle, &grote, 100);
        long som = 0, groot = 0, grootsom = 0;
        std::map<int32_t, int> telling;
        for (int32_t n : grootte) {
            som += n;
            telling[n]++;
            if (n >= 100) {
                groot++;
                grootsom += n;
            }
        }
        alle.resize(std::max<size_t>(alle.size(), 3));
        char rij[256];
        // The mean size of the large outbreaks does not exist without any: NA.
        char gem[32] = "NA";
        if (groot > 0)
            std::snprintf(gem, sizeof gem, "%.1f",
                          static_cast<double>(grootsom) / static_cast<double>(groot));
        std::snprintf(rij, sizeof rij,
                      "%u\t%d\t%d\t%d\t%d\t%d\t%ld\t%ld\t%ld\t%s\t%ld\t%d\t%ld\t%ld\t%ld\n",
                      g.seconde, g.kans, niveau, gebouwd, over, besmet, som, groot, grootsom, gem,
                      kwadraten, PERSONEN - telling[0], static_cast<long>(alle[1]),
                      static_cast<long>(alle[2]), driehoeken);
        rijen += rij;
        std::string voor = std::to_string(g.kans) + "\t" + std::to_string(niveau) + "\t";
        for (size_t k = 0; k == 0 || (k < alle.size() && alle[k] > 0); k++)
            generaties += voor + std::to_string(k) + "\t" + std::to_string(alle[k]) + "\t" +
                          std::to_string(k < grote.size() ? grote[k] : 0) + "\n";
        for (auto [d, aantal] : graad)
            graden += voor + std::to_string(d) + "\t" + std::to_string(aantal) + "\n";
        for (auto [n, aantal] : telling)
            verdeling += std::to_string(g.kans) + "\t" + std::to_string(niveau) + "\t" +
                         std::to_string(n) + "\t" + std::to_string(aantal) + "\n";
    }
    kansgrens = BESMETGRENS;
    EXPECT_EQ(lees(a.map + "/brasmolint-reeks.tsv"), KOP + "\n" + rijen);
    EXPECT_EQ(lees(a.map + "/brasmolint-verdeling.tsv"),
              "kans_p\tcontact_p\tgrootte\taantal\n" + verdeling);
    EXPECT_EQ(lees(a.map + "/brasmolint-generaties.tsv"),
              "kans_p\tcontact_p\tgeneratie\tbesmet_som\tgroot_som\n" + generaties);
    EXPECT_EQ(lees(a.map + "/brasmolint-graden.tsv"),
              "kans_p\tcontact_p\tgraad\taantal\n" + graden);
}

// Level 0 thins every walk to its first hole; 55 lies off the model's grid.
INSTANTIATE_TEST_SUITE_P(
    Reeks, Letterlijk,
    ::testing::Values(
        letterlijkerun{"Model", 1772366400, 37, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        letterlijkerun{"AndereKansEnNiveaus", 1772366401, 20, {0, 55, 100}}),
    [](const ::testing::TestParamInfo<letterlijkerun> &i) { return std::string(i.param.naam); });

TEST(Reeks, TheSummaryIsWhatItsRowsGive) {
    // Six seconds at three chances and two levels, recomputed here from the series file. At
    // level 10 the small outbreaks peak inside the grid, at level 100 on its edge. The console
    // shows every chance's full tables, those of R and theory too.
    afloop a = reeks(tijdelijkemap(),
                     "-j 4 --kans 27,34,22 --niveaus 100,10 --toon 22,27,34 1772366400 6");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    const double T5 = 2.5705818366147395; // t(0.975, 5)
    const double Z = 1.959964;
    std::map<std::pair<std::string, std::string>, std::vector<std::vector<std::string>>> runs;
    std::vector<std::pair<std::string, std::string>> volgorde;
    for (const std::vector<std::string> &r : rijen(lees(a.map + "/brasmolint-reeks.tsv"))) {
        auto sleutel = std::make_pair(r[1], r[2]);
        if (runs[sleutel].empty())
            volgorde.push_back(sleutel);
        runs[sleutel].push_back(r);
    }
    std::sort(volgorde.begin(), volgorde.end(), [](const auto &x, const auto &y) {
        // By chance, then the levels in the sweep's order: 100 before 10.
        return std::stoi(x.first) != std::stoi(y.first) ? std::stoi(x.first) < std::stoi(y.first)
                                                        : std::stoi(x.second) > std::stoi(y.second);
    });
    ASSERT_EQ(volgorde.size(), 6u);
    std::vector<std::vector<std::string>> samenvatting =
        rijen(lees(a.map + "/brasmolint-reeks-samenvatting.tsv"));
    ASSERT_EQ(samenvatting.size(), 6u);
    // Per chance and level the persons per contact count, from the file of contact counts.
    std::map<std::pair<std::string, std::string>, std::map<int, double>> graden;
    for (const std::vector<std::string> &r : rijen(lees(a.map + "/brasmolint-graden.tsv")))
        graden[{r[0], r[1]}][std::stoi(r[2])] += std::stod(r[3]);
    std::map<std::string, std::map<int, double>> niveaugraden; // pooled over the chances
    std::map<std::string, std::string> grootkans; // per chance and level, for the critical chance
    std::map<std::string, double> behouden;
    // Per level and chance, each run's small outbreaks' sizes and its groot_n, for the bootstrap.
    std::map<std::string, std::map<std::string, std::vector<std::pair<long long, long long>>>>
        kleinruns;
    for (size_t i = 0; i < volgorde.size(); i++) {
        const std::vector<std::vector<std::string>> &v = runs[volgorde[i]];
        ASSERT_EQ(v.size(), 6u);
        double n = 6, kept = 0, m = 0, x = 0, y = 0;
        long long besmetsom = 0, groot = 0, grootsom = 0;
        std::vector<double> besmet;
        for (const auto &r : v) {
            kept += std::stod(r[4]) / std::stod(r[3]);
            m += std::stod(r[6]) / 5000;
            x += std::stod(r[7]);
            y += std::stod(r[8]);
            besmet.push_back(std::stod(r[5]));
            besmetsom += std::stoll(r[6]);
            groot += std::stoll(r[7]);
            grootsom += std::stoll(r[8]);
            kleinruns[volgorde[i].second][volgorde[i].first].push_back(
                {std::stoll(r[6]) - std::stoll(r[8]), std::stoll(r[7])});
        }
        m /= n;
        double ss = 0;
        for (const auto &r : v)
            ss += std::pow(std::stod(r[6]) / 5000 - m, 2);
        std::sort(besmet.begin(), besmet.end());
        auto kw = [&](double p) {
            double h = (n - 1) * p;
            int o = static_cast<int>(h);
            return o + 1 < 6 ? besmet[o] + (h - o) * (besmet[o + 1] - besmet[o]) : besmet[o];
        };
        // Wilson at the effective number of first cases: 5000 n over the design effect, the
        // runs' variance of groot_n / 5000 over the binomial p (1 - p) / 5000, at least 1.
        double s2 = 0;
        for (const auto &r : v)
            s2 += std::pow(std::stod(r[7]) / 5000 - x / (5000 * n), 2) / (n - 1);
        double N = 5000 * n, p = x / N;
        double deff = p > 0 && p < 1 ? std::max(1.0, s2 / (p * (1 - p) / 5000)) : 1;
        double Ne = N / deff, d = 1 + Z * Z / Ne, c = (p + Z * Z / (2 * Ne)) / d;
        double h = Z * std::sqrt(p * (1 - p) / Ne + Z * Z / (4 * Ne * Ne)) / d;
        double R = x > 0 ? y / x : NAN, rest = 0;
        for (const auto &r : v)
            rest += std::pow(std::stod(r[8]) - R * std::stod(r[7]), 2);
        double se = std::sqrt(rest / (n * (n - 1))) / (x / n);
        // R: generation 1 over the infected first cases, generation 2 over generation 1, its
        // interval by the ratio estimator with runs as clusters.
        double eerste = 0, g1 = 0, g2 = 0, rrest = 0;
        for (const auto &r : v) {
            eerste += std::stod(r[11]);
            g1 += std::stod(r[12]);
            g2 += std::stod(r[13]);
        }
        const long long e = static_cast<long long>(eerste), a1 = static_cast<long long>(g1),
                        a2 = static_cast<long long>(g2);
        for (const auto &r : v)
            rrest += std::pow(std::stod(r[13]) - g2 / g1 * std::stod(r[12]), 2);
        double rse = std::sqrt(rrest / (n * (n - 1))) / (g1 / n);
        // Transitivity: 3 triangles over the connected triples, sum d (d - 1) / 2, of all runs.
        long long driehoeken = 0, tripels = 0;
        for (const auto &r : v) {
            driehoeken += std::stoll(r[14]);
            tripels += (std::stoll(r[10]) - 2 * std::stoll(r[4])) / 2;
        }
        // Theory from the degree counts, the root by the fixed-point iteration from 0.
        double personen = 0, k1 = 0, k2 = 0, T = std::stod(volgorde[i].first) / 100;
        for (auto [k, aantal] : graden[volgorde[i]]) {
            personen += aantal;
            k1 += k * aantal;
            k2 += k * k * aantal;
            niveaugraden[volgorde[i].second][k] += aantal;
        }
        k1 /= personen;
        k2 /= personen;
        double u = 0;
        for (int stap = 0; stap < 1000000; stap++) {
            double g1u = 0;
            for (auto [k, aantal] : graden[volgorde[i]])
                g1u += k > 0 ? k * aantal / personen * std::pow(u, k - 1) / k1 : 0;
            u = 1 - T + T * g1u;
        }
        double g0u = 0;
        for (auto [k, aantal] : graden[volgorde[i]])
            g0u += aantal / personen * std::pow(u, k);
        // Below the critical chance u creeps up to 1, and a hair of rounding is left over.
        double theorie = std::max(0.0, T * (1 - g0u));
        std::vector<std::string> verwacht = {
            volgorde[i].first, volgorde[i].second, decimaal(100 * kept / n),
            exact(besmetsom, 5000 * 6), decimaal(T5 * std::sqrt(ss / (n - 1)) / std::sqrt(n)),
            decimaal(kw(0.1)), decimaal(kw(0.5)), decimaal(kw(0.9)), exact(100 * groot, 5000 * 6),
            decimaal(x > 0 ? 100 * (c - h) : 0), decimaal(100 * (c + h)),
            x > 0 ? exact(grootsom, groot) : "NA", x > 0 ? decimaal(T5 * se) : "NA",
            // R with three decimals.
            exact(a1, e, 3), exact(a2, a1, 3), decimaal(T5 * rse, 3),
            decimaal(T * (k2 - k1) / k1, 3), decimaal(100 * theorie), decimaal(5000 * theorie),
            exact(3 * driehoeken, tripels, 3)};
        EXPECT_EQ(samenvatting[i], verwacht)
            << "chance " << volgorde[i].first << ", level " << volgorde[i].second;
        grootkans[volgorde[i].first + "/" + volgorde[i].second] = exact(100 * groot, 5000 * 6);
        behouden[volgorde[i].second] += kept;
    }
    // The critical chance: the vertex of the parabola through the chance where the small
    // outbreaks are largest and its neighbours, 22, 27 and 34, an uneven grid; NA on the grid's
    // edge. Its interval: the seconds resampled 1000 times by std::mt19937_64 seeded 20260301,
    // each draw modulo 6, the same resamples for both levels.
    const std::vector<std::string> kansen = {"22", "27", "34"};
    // The peak's index, and its vertex, of small outbreaks' sizes s and numbers a per chance.
    auto top = [&](const std::vector<double> &s, const std::vector<double> &a, double *x) {
        size_t p = 0;
        for (size_t k = 1; k < 3; k++)
            if (s[k] / a[k] > s[p] / a[p])
                p = k;
        if (p == 1) {
            double y0 = s[0] / a[0], y1 = s[1] / a[1], y2 = s[2] / a[2];
            double x0 = 22, x1 = 27, x2 = 34;
            // The general three-point formula.
            *x = x1 - 0.5 *
                          ((x1 - x0) * (x1 - x0) * (y1 - y2) - (x1 - x2) * (x1 - x2) * (y1 - y0)) /
                          ((x1 - x0) * (y1 - y2) - (x1 - x2) * (y1 - y0));
        } else {
            *x = p == 0 ? 22 : 34;
        }
        return p;
    };
    std::map<std::string, std::vector<double>> toppen;
    std::map<std::string, int> randen;
    std::mt19937_64 generator(20260301);
    for (int herhaling = 0; herhaling < 1000; herhaling++) {
        int keer[6] = {};
        for (int i = 0; i < 6; i++)
            keer[generator() % 6]++;
        for (const char *niveau : {"100", "10"}) {
            std::vector<double> s(3), aantal(3);
            for (size_t k = 0; k < 3; k++)
                for (int i = 0; i < 6; i++) {
                    auto [klein, groot] = kleinruns[niveau][kansen[k]][i];
                    s[k] += keer[i] * klein;
                    aantal[k] += keer[i] * (5000.0 - groot);
                }
            double x;
            randen[niveau] += top(s, aantal, &x) != 1;
            toppen[niveau].push_back(x);
        }
    }
    std::string kritiek = "contact_p\tbehouden_p\tkritieke_kans\tkritieke_kans_laag\t"
                          "kritieke_kans_hoog\tgroot_kans_daar\tkritieke_kans_theorie\n";
    int intervallen = 0; // levels with an interval: this grid is to have one, at level 10
    for (const char *niveau : {"100", "10"}) {
        std::vector<double> s(3), aantal(3);
        for (size_t k = 0; k < 3; k++)
            for (auto [klein, groot] : kleinruns[niveau][kansen[k]]) {
                s[k] += klein;
                aantal[k] += 5000.0 - groot;
            }
        double x;
        std::string kans = "NA", laag = "NA", hoog = "NA", daar = "NA";
        if (top(s, aantal, &x) == 1) {
            kans = afgerond(x);
            // The grid's chance nearest the vertex as written, the lower one of two as near.
            double v = std::stod(kans);
            std::string naast = "22";
            for (const std::string &k : kansen)
                if (std::abs(std::stod(k) - v) < std::abs(std::stod(naast) - v))
                    naast = k;
            daar = grootkans[naast + "/" + niveau];
            if (randen[niveau] * 40 <= 1000) {
                // The vertex plus and minus t with 5 degrees of freedom (6 runs) times the
                // resamples' standard deviation.
                const std::vector<double> &t = toppen[niveau];
                double gem = 0, kwadraten = 0;
                for (double y : t)
                    gem += y / static_cast<double>(t.size());
                for (double y : t)
                    kwadraten += (y - gem) * (y - gem);
                const double half =
                    boost::math::quantile(boost::math::students_t(5.0), 0.975) *
                    std::sqrt(kwadraten / static_cast<double>(t.size() - 1));
                laag = afgerond(x - half);
                hoog = afgerond(x + half);
                intervallen++;
            }
        }
        double personen = 0, k1 = 0, k2 = 0;
        for (auto [k, aantal] : niveaugraden[niveau]) {
            personen += aantal;
            k1 += k * aantal;
            k2 += k * k * aantal;
        }
        kritiek += std::string(niveau) + "\t" + decimaal(100 * behouden[niveau] / 18) + "\t" +
                   kans + "\t" + laag + "\t" + hoog + "\t" + daar + "\t" +
                   decimaal(100 * k1 / (k2 - k1)) + "\n";
    }
    EXPECT_EQ(intervallen, 1) << kritiek;
    EXPECT_EQ(lees(a.map + "/brasmolint-kritiek.tsv"), kritiek);
    EXPECT_NE(a.uit.find("De kritieke besmettingskans per contactniveau"), std::string::npos);
    // The console shows the summary file's figures, each in its own column.
    EXPECT_EQ(consoleverschil(a.uit, lees(a.map + "/brasmolint-reeks-samenvatting.tsv")), "")
        << a.uit;

    // The distribution adds up to the rows: per chance and level 5000 first cases a run, the
    // sizes to besmet_som, those of 100 and more to groot_n and groot_som.
    std::map<std::pair<std::string, std::string>, std::vector<long>> sommen;
    long vorige = -1;
    std::pair<std::string, std::string> vorig;
    for (const std::vector<std::string> &r : rijen(lees(a.map + "/brasmolint-verdeling.tsv"))) {
        ASSERT_EQ(r.size(), 4u);
        auto sleutel = std::make_pair(r[0], r[1]);
        long g = std::stol(r[2]), n = std::stol(r[3]);
        EXPECT_GT(n, 0) << "a row for a size that did not occur";
        if (sleutel == vorig) {
            EXPECT_GT(g, vorige) << "sizes out of order";
        }
        vorig = sleutel;
        vorige = g;
        std::vector<long> &s = sommen[sleutel];
        s.resize(4);
        s[0] += n;
        s[1] += g * n;
        s[2] += g >= 100 ? n : 0;
        s[3] += g >= 100 ? g * n : 0;
    }
    ASSERT_EQ(sommen.size(), 6u);
    for (const auto &[sleutel, v] : runs) {
        long som = 0, groot = 0, grootsom = 0;
        for (const auto &r : v) {
            som += std::stol(r[6]);
            groot += std::stol(r[7]);
            grootsom += std::stol(r[8]);
        }
        EXPECT_EQ(sommen[sleutel], (std::vector<long>{30000, som, groot, grootsom}))
            << "chance " << sleutel.first << ", level " << sleutel.second;
    }

    // The generations add up to the rows: generation 0 the infected first cases (and the large
    // outbreaks' first cases), 1 and 2 their columns, all of them besmet_som and groot_som; in
    // order from 0, none skipped. The contact counts: 5000 persons a run, each contact at both
    // ends, the squares graad_kwadraat_som.
    std::map<std::pair<std::string, std::string>, std::vector<long>> generaties, gradensom;
    for (const std::vector<std::string> &r : rijen(lees(a.map + "/brasmolint-generaties.tsv"))) {
        ASSERT_EQ(r.size(), 5u);
        std::vector<long> &g = generaties[{r[0], r[1]}];
        g.resize(7);
        EXPECT_EQ(std::stol(r[2]), g[6]) << "generations out of order";
        g[6]++;
        if (std::stol(r[2]) < 3)
            g[std::stol(r[2])] += std::stol(r[3]);
        if (std::stol(r[2]) == 0)
            g[5] = std::stol(r[4]);
        g[3] += std::stol(r[3]);
        g[4] += std::stol(r[4]);
    }
    for (const std::vector<std::string> &r : rijen(lees(a.map + "/brasmolint-graden.tsv"))) {
        std::vector<long> &g = gradensom[{r[0], r[1]}];
        long k = std::stol(r[2]), n = std::stol(r[3]);
        g.resize(3);
        g[0] += n;
        g[1] += k * n;
        g[2] += k * k * n;
    }
    ASSERT_EQ(generaties.size(), 6u);
    ASSERT_EQ(gradensom.size(), 6u);
    for (const auto &[sleutel, v] : runs) {
        std::vector<long> g(6), d(3);
        for (const auto &r : v) {
            for (int k : {11, 12, 13})
                g[k - 11] += std::stol(r[k]);
            g[3] += std::stol(r[6]);
            g[4] += std::stol(r[8]);
            g[5] += std::stol(r[7]);
            d[1] += 2 * std::stol(r[4]);
            d[2] += std::stol(r[10]);
        }
        d[0] = 30000;
        std::vector<long> gelezen = generaties[sleutel];
        gelezen.pop_back();
        EXPECT_EQ(gelezen, g) << "chance " << sleutel.first << ", level " << sleutel.second;
        EXPECT_EQ(gradensom[sleutel], d)
            << "chance " << sleutel.first << ", level " << sleutel.second;
    }

    // The console's table of R and theory shows the summary file's figures.
    for (size_t i = 0; i < volgorde.size(); i++) {
        const std::vector<std::string> &f = samenvatting[i];
        std::string regel = f[1] + " " + f[13] + " " + f[14] + " ± " + f[15] + " " + f[16] + " " +
                            f[8] + " " + f[17] + " " + f[11] + " " + f[18];
        std::string tabel;
        bool erin = false;
        for (const std::string &r : regels(a.uit)) {
            if (r.find("bij besmettingskans " + f[0] + " %:") != std::string::npos)
                erin = true;
            else if (r.empty())
                erin = false;
            if (!erin)
                continue;
            // The line's words, one space between them.
            std::string woorden, woord;
            for (char c : r + " ")
                if (c == ' ') {
                    if (!woord.empty())
                        woorden += (woorden.empty() ? "" : " ") + woord;
                    woord.clear();
                } else {
                    woord += c;
                }
            tabel += woorden + "\n";
        }
        EXPECT_NE(tabel.find(regel + "\n"), std::string::npos) << regel << " in\n" << tabel;
    }
}

TEST(Reeks, TheLargestSecondIsSeededByItsLow32Bits) {
    // 2^63 - 1 and 2^32 - 1 share their low 32 bits, and so their draws.
    afloop grootste = reeks(tijdelijkemap(), "--niveaus 30,100 9223372036854775807");
    afloop klein = reeks(tijdelijkemap(), "--niveaus 30,100 4294967295 1");
    ASSERT_TRUE(goedafgelopen(grootste)) << grootste.fout;
    ASSERT_TRUE(goedafgelopen(klein)) << klein.fout;
    std::string a = lees(grootste.map + "/brasmolint-reeks.tsv");
    std::string b = lees(klein.map + "/brasmolint-reeks.tsv");
    EXPECT_EQ(kolom(a, 0), std::vector<std::string>(2, "9223372036854775807"));
    for (size_t k = 1; k < 10; k++)
        EXPECT_EQ(kolom(a, k), kolom(b, k)) << "column " << k;
    // Past the calendar's reach the opening line gives no date.
    EXPECT_NE(grootste.uit.find("van 9223372036854775807 tot en met 9223372036854775807.\n"),
              std::string::npos)
        << grootste.uit;
}

TEST(Reeks, NumberOfWorkersChangesNoByte) {
    // Two chances, so that quick and slow runs come back out of order.
    afloop een = reeks(tijdelijkemap(), "-j 1 --kans 37,15 --niveaus 50,100 1772366400 4");
    afloop drie = reeks(tijdelijkemap(), "-j3 --kans 37,15 --niveaus 50,100 1772366400 4");
    ASSERT_TRUE(goedafgelopen(een)) << een.fout;
    ASSERT_TRUE(goedafgelopen(drie)) << drie.fout;
    zelfde(een, drie, "-j 1 and -j 3");
    // Rows by second, then chance, then level.
    std::string tsv = lees(een.map + "/brasmolint-reeks.tsv");
    ASSERT_EQ(regels(tsv).size(), 17u);
    std::vector<std::string> s = kolom(tsv, 0), k = kolom(tsv, 1), c = kolom(tsv, 2);
    for (size_t i = 0; i < s.size(); i++) {
        EXPECT_EQ(s[i], std::to_string(1772366400 + i / 4));
        EXPECT_EQ(k[i], i % 4 < 2 ? "15" : "37");
        EXPECT_EQ(c[i], i % 2 == 0 ? "50" : "100");
    }
}

TEST(Reeks, AWindowFullOfQuickRunsChangesNoByte) {
    // Ten quick chances and a slow one: while a worker is on the slow run of a second, the
    // other races through the quick runs of the next ones until the window of runs given out
    // is full, and the runs must come out in their places all the same.
    const std::string rooster = "--kans 0-9,100 --niveaus 100 1772366400 3";
    afloop een = reeks(tijdelijkemap(), "-j 1 " + rooster);
    afloop twee = reeks(tijdelijkemap(), "-j 2 " + rooster);
    ASSERT_TRUE(goedafgelopen(een)) << een.fout;
    ASSERT_TRUE(goedafgelopen(twee)) << twee.fout;
    zelfde(een, twee, "-j 1 and -j 2");
}

TEST(Reeks, TheModelsOwnChanceAndLevelsChangeNothing) {
    afloop zonder = reeks(tijdelijkemap(), "1772366400");
    afloop met = reeks(tijdelijkemap(), "--kans 37 --niveaus 10-100:10 1772366400");
    ASSERT_TRUE(goedafgelopen(zonder)) << zonder.fout;
    ASSERT_TRUE(goedafgelopen(met)) << met.fout;
    zelfde(zonder, met, "--kans 37 --niveaus 10-100:10");
    EXPECT_EQ(lees(met.map + "/brasmolint-kritiek.tsv"), "") << "one chance has no critical one";
}

// The column named naam of the tab-separated file tekst, as a map from the row's first two
// fields (chance and level, or level and share kept) to the column's field.
std::map<std::pair<std::string, std::string>, std::string> kolomvan(const std::string &tekst,
                                                                    const std::string &naam) {
    std::vector<std::string> kop = velden(regels(tekst).at(0));
    size_t k = std::find(kop.begin(), kop.end(), naam) - kop.begin();
    std::map<std::pair<std::string, std::string>, std::string> v;
    for (const std::vector<std::string> &r : rijen(tekst))
        v[{r.at(0), r.at(1)}] = r.at(k);
    return v;
}

TEST(Reeks, TheDefaultCutGivenChangesNoByte) {
    const std::string rooster = "-j 2 --kans 20,37 --niveaus 10,100 1772366400 2";
    afloop zonder = reeks(tijdelijkemap(), rooster);
    afloop met = reeks(tijdelijkemap(), "--grens 100 " + rooster);
    ASSERT_TRUE(goedafgelopen(zonder)) << zonder.fout;
    ASSERT_TRUE(goedafgelopen(met)) << met.fout;
    zelfde(zonder, met, "--grens 100");
    EXPECT_EQ(zonder.fout, met.fout);
    // The record differs only in the command line and the moments it was run at.
    using json = nlohmann::ordered_json;
    json a = json::parse(lees(zonder.map + "/brasmolint-reeks.json"));
    json b = json::parse(lees(met.map + "/brasmolint-reeks.json"));
    EXPECT_EQ(b["argumenten"][1], "--grens");
    for (json *r : {&a, &b})
        for (const char *veld : {"argumenten", "begonnen", "klaar"})
            r->erase(veld);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["grens"], 100);
    EXPECT_EQ(inhoudvan(zonder.map), inhoudvan(met.map));
}

TEST(Reeks, ACutOfItsOwnCountsTheLargeOutbreaksTheDistributionHolds) {
    // At levels 10 and 20 many outbreaks end between 40 and 100 persons.
    const std::string rooster = "-j 4 --kans 20,25,30,35 --niveaus 10,20,100 1772366400 3";
    afloop veertig = reeks(tijdelijkemap(), "--grens 40 " + rooster);
    afloop honderd = reeks(tijdelijkemap(), rooster);
    ASSERT_TRUE(goedafgelopen(veertig)) << veertig.fout;
    ASSERT_TRUE(goedafgelopen(honderd)) << honderd.fout;
    // The cut changes no outbreak, only which ones are large.
    std::string verdeling = lees(veertig.map + "/brasmolint-verdeling.tsv");
    EXPECT_EQ(verdeling, lees(honderd.map + "/brasmolint-verdeling.tsv"));
    // Per cut, chance and level, recounted from the distribution: the large outbreaks, their
    // sizes added up, and the same of the small ones.
    std::map<int, std::map<std::pair<std::string, std::string>, std::vector<double>>> teller;
    for (const std::vector<std::string> &r : rijen(verdeling))
        for (int grens : {40, 100}) {
            std::vector<double> &t = teller[grens][{r[0], r[1]}];
            t.resize(4);
            double g = std::stod(r[2]), n = std::stod(r[3]);
            t[g >= grens ? 0 : 2] += n;
            t[g >= grens ? 1 : 3] += g * n;
        }
    int verschillen = 0; // chances and levels where the cuts count differently
    for (const auto &[sleutel, t] : teller[40])
        verschillen += t[0] != teller[100][sleutel][0];
    EXPECT_GE(verschillen, 4) << "the test needs outbreaks between the cuts";
    for (auto [grens, a] : {std::pair<int, afloop>{40, veertig}, {100, honderd}}) {
        const auto &geteld = teller[grens];
        // The rows' groot_n and groot_som are the recount.
        std::map<std::pair<std::string, std::string>, std::vector<double>> rij;
        for (const std::vector<std::string> &r : rijen(lees(a.map + "/brasmolint-reeks.tsv"))) {
            std::vector<double> &v = rij[{r[1], r[2]}];
            v.resize(3);
            v[0] += std::stod(r[7]);
            v[1] += std::stod(r[8]);
            v[2]++;
        }
        ASSERT_EQ(rij.size(), 12u);
        // The large outbreaks' generations are those of the same outbreaks.
        std::map<std::pair<std::string, std::string>, std::vector<double>> generaties;
        for (const std::vector<std::string> &r :
             rijen(lees(a.map + "/brasmolint-generaties.tsv"))) {
            std::vector<double> &g = generaties[{r[0], r[1]}];
            g.resize(2);
            g[0] += r[2] == "0" ? std::stod(r[4]) : 0;
            g[1] += std::stod(r[4]);
        }
        std::string samenvatting = lees(a.map + "/brasmolint-reeks-samenvatting.tsv");
        auto grootkans = kolomvan(samenvatting, "groot_kans");
        auto grootgem = kolomvan(samenvatting, "groot_gem");
        for (const auto &[sleutel, v] : rij) {
            std::string waar = "cut " + std::to_string(grens) + ", chance " + sleutel.first +
                               ", level " + sleutel.second;
            const std::vector<double> &t = geteld.at(sleutel);
            EXPECT_EQ(v[0], t[0]) << waar;
            EXPECT_EQ(v[1], t[1]) << waar;
            EXPECT_EQ(generaties[sleutel], (std::vector<double>{t[0], t[1]})) << waar;
            EXPECT_EQ(grootkans[sleutel], decimaal(100 * t[0] / (5000 * v[2]))) << waar;
            EXPECT_EQ(grootgem[sleutel], t[0] > 0 ? decimaal(t[1] / t[0]) : "NA") << waar;
        }
        // At the critical chance, the peak of the small outbreaks' mean over the chances, the
        // take-off chance is that of the cut; NA where the peak is on the grid's edge.
        auto daar = kolomvan(lees(a.map + "/brasmolint-kritiek.tsv"), "groot_kans_daar");
        for (const char *niveau : {"10", "20", "100"}) {
            std::string piek;
            double hoogste = -1;
            for (const char *kans : {"20", "25", "30", "35"}) {
                const std::vector<double> &t = geteld.at({kans, niveau});
                if (t[3] / t[2] > hoogste) {
                    hoogste = t[3] / t[2];
                    piek = kans;
                }
            }
            std::string verwacht = "NA";
            if (piek != "20" && piek != "35")
                verwacht = decimaal(100 * geteld.at({piek, niveau})[0] / (5000 * 3));
            std::string gevonden;
            for (const auto &[sleutel, x] : daar)
                if (sleutel.first == niveau)
                    gevonden = x;
            EXPECT_EQ(gevonden, verwacht) << "cut " << grens << ", level " << niveau;
        }
        EXPECT_EQ(consoleverschil(a.uit, samenvatting), "") << a.uit;
    }
    // The console and the record say which cut it was, the check reads the files by it.
    EXPECT_NE(
        veertig.uit.find("UTC).\nEen uitbraak is groot vanaf 40 besmetten, niet vanaf 100.\n"),
        std::string::npos)
        << veertig.uit;
    EXPECT_NE(veertig.uit.find("van 40 of meer\nbesmetten"), std::string::npos) << veertig.uit;
    EXPECT_EQ(honderd.uit.find("Een uitbraak is groot"), std::string::npos) << honderd.uit;
    EXPECT_EQ(nlohmann::json::parse(lees(veertig.map + "/brasmolint-reeks.json"))["grens"], 40);
    afloop c = reeks(veertig.map, "--controleer");
    ASSERT_TRUE(goedafgelopen(c)) << c.fout;
    EXPECT_NE(c.uit.find(" niveaus, grens 40; "), std::string::npos) << c.uit;
    c = reeks(honderd.map, "--controleer");
    ASSERT_TRUE(goedafgelopen(c)) << c.fout;
    EXPECT_EQ(c.uit.find("grens"), std::string::npos) << c.uit;
    // The record's line ends in the cut, for the pictures.
    c = reeks(veertig.map, "--herkomst");
    ASSERT_TRUE(goedafgelopen(c)) << c.fout;
    EXPECT_EQ(c.uit.substr(c.uit.rfind('\t')), "\t40\n") << c.uit;
}

// A grid's console: the critical chances first, then a compact table per chance that holds the
// summary file's figures; with --toon the full tables of the chances asked for and no other. The
// files are the same, byte for byte, whatever the console shows.
TEST(Reeks, AGridsConsoleIsCompactAndToonLeavesTheFilesAsTheyAre) {
    afloop a = reeks(tijdelijkemap(), "-j 2 --kans 20,37 --niveaus 50,100 1772366400 3");
    afloop b = reeks(tijdelijkemap(), "-j 2 --kans 20,37 --toon 37 --niveaus 50,100 1772366400 3");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    zelfdebestanden(a.map, b.map, 6);
    size_t kritiek = a.uit.find("De kritieke besmettingskans per contactniveau");
    ASSERT_NE(kritiek, std::string::npos) << a.uit;
    EXPECT_LT(kritiek, a.uit.find("\nBesmettingskans 20 %:\n")) << a.uit;
    EXPECT_EQ(a.uit.find("Het reproductiegetal"), std::string::npos) << a.uit;
    EXPECT_EQ(consoleverschil(a.uit, lees(a.map + "/brasmolint-reeks-samenvatting.tsv")), "")
        << a.uit;
    EXPECT_LT(b.uit.find("De kritieke besmettingskans"),
              b.uit.find("\nBesmettingskans 37 % (die van het model):\n"))
        << b.uit;
    EXPECT_NE(b.uit.find("Het reproductiegetal en de theorie bij besmettingskans 37 %:"),
              std::string::npos)
        << b.uit;
    EXPECT_EQ(b.uit.find("esmettingskans 20 %"), std::string::npos) << b.uit;
}

TEST(Reeks, TheCutsEdgesCountEveryInfectedFirstCaseOrOnlyWholeOutbreaks) {
    // From 1 every outbreak that infected anyone is large; from 5000 only one that infected
    // everybody, which no level here reaches.
    afloop een = reeks(tijdelijkemap(), "--grens 1 --niveaus 30,100 1772366400 2");
    afloop alle = reeks(tijdelijkemap(), "--grens=5000 --niveaus 30,100 1772366400 2");
    ASSERT_TRUE(goedafgelopen(een)) << een.fout;
    ASSERT_TRUE(goedafgelopen(alle)) << alle.fout;
    for (const std::vector<std::string> &r : rijen(lees(een.map + "/brasmolint-reeks.tsv"))) {
        EXPECT_EQ(r[7], r[11]) << "groot_n is eerste_besmet";
        EXPECT_EQ(r[8], r[6]) << "groot_som is besmet_som";
    }
    for (const std::vector<std::string> &r : rijen(lees(alle.map + "/brasmolint-reeks.tsv"))) {
        EXPECT_EQ(r[7], "0");
        EXPECT_EQ(r[9], "NA") << "the mean of no large outbreak, as the summary has it";
    }
    for (const afloop &a : {een, alle}) {
        afloop c = reeks(a.map, "--controleer");
        EXPECT_TRUE(goedafgelopen(c)) << c.fout;
    }
}

// ---- progress on a terminal ----

// How the program is started under script, which gives it a terminal; the terminal ends each
// line with \r\n.
struct terminal {
    const char *naam;
    const char *voor;     // before the program
    const char *na;       // after its arguments, inside the terminal
    const char *verwacht; // in what the terminal shows; "" for no progress at all, also not in
                          // standard error's file "fout"
};

class Terminal : public ::testing::TestWithParam<terminal> {};

TEST_P(Terminal, ShowsProgressOnlyWhereStandardErrorIsATerminal) {
    if (!heeft("script") || !heeft("taskset"))
        GTEST_SKIP() << "needs script (bsdutils) and taskset (util-linux)";
    const terminal g = GetParam();
    if (std::string(g.voor).find("taskset") != std::string::npos &&
        std::atoi(uitvoervan("nproc").c_str()) < 2)
        GTEST_SKIP() << "needs two processors";
    std::string map = tijdelijkemap();
    // script's own standard input is not the terminal the tests were started from: it would
    // set that one raw, and several at once would leave it so.
    afloop a =
        voeruit(map, std::string("script -qec \"") + g.voor + " '" + REEKS +
                         "' --niveaus 50,100 1772366400 2" + g.na + "\" /dev/null </dev/null");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    if (*g.verwacht == '\0') {
        EXPECT_EQ(a.uit.find("runs klaar"), std::string::npos) << a.uit;
        EXPECT_EQ(lees(map + "/fout"), "") << "progress where standard error is a file";
    } else
        EXPECT_NE(a.uit.find(g.verwacht), std::string::npos) << a.uit;
}

INSTANTIATE_TEST_SUITE_P(
    Reeks, Terminal,
    ::testing::Values(
        terminal{"OpDeTerminal", "", " -j 2",
                 "\r2 van 2 runs klaar met 2 werkprocessen, nog ongeveer 0:00:00 \r\n"},
        terminal{"EersteVanTwee", "", " -j 2", "\r1 van 2 runs klaar met 2 werkprocessen, nog "},
        // Runs of more than a second each, both given out at once: with the first in, the
        // second, in flight, is nearly done, and no run is left to give out.
        terminal{"AllesUitgedeeld", "", " -j 2 --kans 100",
                 "\r1 van 2 runs klaar met 2 werkprocessen, nog ongeveer 0:00:00 \r2 van 2 "},
        // Without -j: the processors the process may use, not the machine's.
        terminal{"TweeProcessoren", "taskset -c 0,1", "", "runs klaar met 2 werkprocessen"},
        terminal{"UitvoerNaarBestand", "", " -j 2 2>fout", ""}),
    [](const ::testing::TestParamInfo<terminal> &i) { return std::string(i.param.naam); });

// Where standard error is not a terminal (a log, as a Slurm part's), a line of its own a minute:
// a clock a hundred times as fast makes the minutes of a series of seconds. Each line says how
// far the series is, the runs done rising, from the first minute on how long the rest will take,
// and the last that all are done. (A series done within the minute writes nothing: the
// terminal tests' UitvoerNaarBestand.)
TEST(Reeks, ALogGetsALineAMinute) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "needs faketime (libfaketime)";
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "LD_PRELOAD='" + klokbibliotheek() + "' FAKETIME='+0 x100' '" + REEKS +
                                "' -j 2 --niveaus 100 1772366400 16");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::string> r = regels(a.fout);
    ASSERT_GE(r.size(), 2u) << a.fout;
    EXPECT_EQ(a.fout.find('\r'), std::string::npos) << a.fout;
    long vorige = -1;
    for (const std::string &regel : r) {
        long gedaan = -1;
        char rest[64] = "";
        int velden = std::sscanf(regel.c_str(),
                                 "brasmolint-reeks: %ld van 16 runs klaar met 2 werkprocessen%63[^\n]",
                                 &gedaan, rest);
        EXPECT_GE(velden, 1) << regel;
        EXPECT_GE(gedaan, vorige) << regel;
        vorige = gedaan;
        std::string nog = rest;
        EXPECT_TRUE(nog.empty() || (nog.rfind(", nog ongeveer ", 0) == 0 && nog.size() == 22))
            << regel;
    }
    EXPECT_EQ(r.back(), "brasmolint-reeks: 16 van 16 runs klaar met 2 werkprocessen, nog ongeveer "
                        "0:00:00");
}

TEST(Reeks, TheTerminalTestsLeaveTheTerminalAsTheyFoundIt) {
    if (!heeft("script") || !heeft("stty"))
        GTEST_SKIP() << "needs script (bsdutils) and stty (coreutils)";
    // Every terminal test at once, as ctest -j runs them, on a terminal of their own that is
    // their standard input, as the user's is under ctest; then that terminal must still be as
    // it was: a script that set it raw for its own program and restored what another had
    // left raw would leave it raw.
    char eigen[4096];
    ssize_t n = readlink("/proc/self/exe", eigen, sizeof eigen - 1);
    ASSERT_GT(n, 0);
    eigen[n] = '\0';
    std::string alle;
    for (const char *naam : {"OpDeTerminal", "EersteVanTwee", "AllesUitgedeeld", "TweeProcessoren",
                             "UitvoerNaarBestand"})
        alle += std::string("'") + eigen + "' --gtest_filter=Reeks/Terminal.*/" + naam +
                " </dev/tty >/dev/null 2>&1 & ";
    std::string map = tijdelijkemap();
    std::ofstream(map + "/alle") << alle << "wait; stty -a\n";
    // A terminal test that hangs (a script waiting on a terminal left raw) fails here.
    afloop a = voeruit(map, "timeout -s KILL 120 script -qec 'sh ./alle' /dev/null </dev/null");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string stty = " " + a.uit;
    for (char &c : stty)
        if (c == '\n' || c == '\r' || c == ';')
            c = ' ';
    for (const char *stand : {" icanon ", " echo ", " icrnl ", " opost ", " isig "})
        EXPECT_NE(stty.find(stand), std::string::npos) << "not" << stand << "but\n" << a.uit;
}

// ---- bad input ----

// Input the program refuses: a message naming the argument, the usage, status 2.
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
    ASSERT_EQ(f.size(), 1 + regels(GEBRUIK).size()) << a.fout;
    EXPECT_EQ(f[0].rfind("brasmolint-reeks: ", 0), 0u) << f[0];
    EXPECT_NE(f[0].find(g.noemt), std::string::npos) << f[0];
    EXPECT_EQ(a.fout.substr(f[0].size() + 1), GEBRUIK);
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(lees(map + "/brasmolint-reeks.tsv"), "oud\n");
    EXPECT_EQ(inhoudvan(map), "brasmolint-reeks.tsv\n");
}

INSTANTIATE_TEST_SUITE_P(
    Reeks, Onzin,
    ::testing::Values(
        onzin{"GeenEerste", "", "EERSTE"}, onzin{"EersteGeenGetal", "abc", "'abc'"},
        onzin{"HulpMetEenWoord", "-h 5", "een argument te veel na -h: '5'"},
        onzin{"VersieMetEenOptie", "--version --kans 5", "een argument te veel na --version: '--kans'"},
        onzin{"EersteNegatief", "-- -5", "'-5'"}, onzin{"EersteMetTeken", "+5", "'+5'"},
        onzin{"EersteMetRest", "12x", "'12x'"},
        onzin{"EersteTeGroot", "9223372036854775808", "EERSTE is te groot"},
        onzin{"TeGrootMetRest", "99999999999999999999x", "EERSTE is geen geheel getal"},
        onzin{"AantalNul", "5 0", "AANTAL"}, onzin{"AantalGeenGetal", "5 drie", "'drie'"},
        onzin{"AantalNegatief", "5 -1", "AANTAL is geen geheel getal van 0 of meer: '-1'"},
        onzin{"AantalTeGroot", "5 99999999999999999999", "AANTAL is te groot"},
        onzin{"LaatsteTeGroot", "9223372036854775807 2", "EERSTE + AANTAL - 1"},
        onzin{"WerkersNul", "-j 0 5", "'0'"}, onzin{"WerkersGeenGetal", "-j x 5", "'x'"},
        onzin{"WerkersOntbreken", "5 -j", "-j"}, onzin{"OnbekendeOptie", "-q 5", "'-q'"},
        onzin{"NegatiefAlsEerste", "-5", "'-5'"}, onzin{"TeVeel", "5 2 7", "'7'"},
        onzin{"KansBuitenBereik", "--kans 0-101 5", "--kans: '0-101' valt buiten"},
        onzin{"KansLeeg", "--kans '' 5", "--kans: de lijst is leeg"},
        onzin{"KansTweeKeer", "--kans 20,10-30 5", "20 staat twee keer"},
        onzin{"NiveausStapNul", "--niveaus 0-100:0 5", "stap 0"},
        onzin{"NiveausAchteruit", "--niveaus 100-10 5", "achteruit"},
        onzin{"NiveausOntbreken", "5 --niveaus", "--niveaus vraagt een LIJST"},
        onzin{"GrensNul", "--grens 0 5",
              "N van --grens is geen geheel getal van 1 tot en met 5000: '0'"},
        onzin{"GrensTeGroot", "--grens 5001 5", "'5001'"},
        onzin{"GrensGeenGetal", "--grens=abc 5", "'abc'"},
        onzin{"GrensMetRest", "--grens 10x 5", "'10x'"}, onzin{"GrensLeeg", "--grens '' 5", "''"},
        onzin{"GrensOntbreekt", "5 --grens", "--grens vraagt een uitbraakgrootte N"},
        onzin{"GrensBijSamenvoegen", "--grens 40 --voeg-samen a", "alleen mappen"},
        onzin{"SamenvoegenMetSeconde", "5 --voeg-samen a", "alleen mappen"},
        onzin{"SamenvoegenZonderMap", "--voeg-samen", "minstens een MAP"}),
    [](const ::testing::TestParamInfo<onzin> &i) { return std::string(i.param.naam); });

TEST(Reeks, HelpPrintsTheUsageAndExits0) {
    for (const char *vraag : {"-h", "--help", "5 -h"}) {
        afloop a = reeks(tijdelijkemap(), vraag);
        EXPECT_TRUE(goedafgelopen(a)) << vraag;
        EXPECT_EQ(a.uit.rfind(GEBRUIK, 0), 0u) << vraag;
        EXPECT_NE(a.uit.find("--kans LIJST"), std::string::npos);
        EXPECT_NE(a.uit.find("\n  --grens N        een uitbraak is groot vanaf N besmetten"),
                  std::string::npos)
            << a.uit;
        EXPECT_EQ(a.fout, "");
        EXPECT_EQ(inhoudvan(a.map), "") << vraag;
    }
    // With nowhere to put it, it says so.
    afloop dicht = voeruit(tijdelijkemap(), "'" + REEKS + "' -h", ">&-");
    ASSERT_TRUE(WIFEXITED(dicht.status));
    EXPECT_EQ(WEXITSTATUS(dicht.status), 1);
    EXPECT_EQ(dicht.fout,
              "brasmolint-reeks: kan standaarduitvoer niet schrijven: Bad file descriptor\n");
}

// ---- failures ----

// A worker killed in the middle of a run, and how the caller treats children.
struct moord {
    const char *naam;
    const char *voor; // before the program, in the same shell
};

class Moord : public ::testing::TestWithParam<moord> {};

TEST_P(Moord, AWorkerThatDiesIsReportedWithItsRunAndTheOthersStop) {
    const moord g = GetParam();
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("echo oud > '" + map + "/brasmolint-reeks.tsv'").c_str()), 0);
    // Three workers, given runs 0, 1 and 2 and then each the next as it hands one back. Once
    // three runs are in, the second worker (which began on run 1, the second second) is on a
    // later run, so the run it is named by is not the one of its place among the workers.
    afloop a = voeruit(map, std::string("{ ") + g.voor + " '" + REEKS +
                                "' -j 3 --niveaus 100 1772366400 16 & p=$!; " +
                                wachttot("[ " + RUNSKLAAR + " -ge 3 ]") +
                                "kill -KILL $(ps -o pid= --ppid $p | sed -n 2p); "
                                "wait $p; }");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    std::vector<std::string> f = regels(a.fout);
    ASSERT_EQ(f.size(), 1u) << a.fout;
    const std::string begin = "brasmolint-reeks: de run van seconde 17723664";
    const std::string eind =
        " is mislukt: werkproces afgebroken door signaal 9 (Killed); vaak is dat "
        "een gebrek aan geheugen: probeer een kleinere -j";
    EXPECT_EQ(f[0].rfind(begin, 0), 0u) << f[0];
    ASSERT_GT(f[0].size(), begin.size() + 2);
    std::string seconde = f[0].substr(begin.size(), 2);
    EXPECT_GE(std::stoi(seconde), 3) << "named by a run it was not on";
    EXPECT_EQ(f[0].substr(begin.size() + 2), eind) << f[0];
    EXPECT_EQ(a.uit, "") << "a summary with holes";
    EXPECT_EQ(lees(map + "/brasmolint-reeks.tsv"), "oud\n");
    // What was finished stays, for --hervat.
    EXPECT_EQ(inhoudvan(map), "brasmolint-reeks.tsv\nbrasmolint-reeks.voortgang\n");
    EXPECT_EQ(processenin(map), 0) << "a worker outlived the series";
}

INSTANTIATE_TEST_SUITE_P(
    Reeks, Moord,
    ::testing::Values(moord{"Gewoon", ""},
                      // A caller that ignores its children's ends passes that on; the series
                      // must still see how its workers ended.
                      moord{"KinderenGenegeerd",
                            "perl -e '$SIG{CHLD} = \"IGNORE\"; exec @ARGV' --"}),
    [](const ::testing::TestParamInfo<moord> &i) { return std::string(i.param.naam); });

TEST(Reeks, AFailedWorkerInAGridIsNamedByTheSecondAndChanceOfItsRun) {
    // One worker, so that the run it is killed on is the one after those in the progress
    // file; with two chances, run j is second j / 2 at the chance of j % 2.
    std::string map = tijdelijkemap();
    afloop a =
        voeruit(map, "{ '" + REEKS + "' -j 1 --kans 30,37 --niveaus 100 1772366400 8 & p=$!; " +
                         wachttot("[ " + RUNSKLAAR + " -ge 3 ]") +
                         "kill -KILL $(ps -o pid= --ppid $p); wait $p; }");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    int j = 0;
    for (const std::string &r : regels(lees(map + "/" + VOORTGANG)))
        j += r.rfind("klaar ", 0) == 0;
    ASSERT_GE(j, 3);
    EXPECT_EQ(a.fout, "brasmolint-reeks: de run van seconde " + std::to_string(1772366400 + j / 2) +
                          " bij kans " + (j % 2 == 0 ? "30" : "37") +
                          " % is mislukt: werkproces afgebroken door signaal 9 (Killed); vaak is "
                          "dat een gebrek aan geheugen: probeer een kleinere -j\n");
}

// A series stopped from outside, and what it must leave: no worker, and for a signal it can
// catch no temporary file.
struct gestopt {
    const char *naam;
    const char *sein;
    int nummer;
};

class Gestopt : public ::testing::TestWithParam<gestopt> {};

TEST_P(Gestopt, EndsByTheSignalAndNoWorkerOutlivesIt) {
    const gestopt g = GetParam();
    std::string map = tijdelijkemap();
    // Stopped once its first run is in, in the middle of the others; 100 ms after the end
    // not one worker may be left, nor a zombie of one for the reaper to wait for.
    wordreaper(1);
    afloop a = voeruit(map, "{ '" + REEKS + "' -j 3 --niveaus 100 1772366400 40 & p=$!; " +
                                wachttot("[ " + RUNSKLAAR + " -ge 1 ]") + "kill -" + g.sein +
                                " $p; wait $p; echo $? >status; sleep 0.1; }");
    int zombies = kinderen();
    wachtopkinderen();
    wordreaper(0);
    EXPECT_EQ(lees(map + "/status"), std::to_string(128 + g.nummer) + "\n")
        << "not ended by SIG" << g.sein;
    EXPECT_EQ(processenin(map), 0) << "a worker outlived the series";
    // Killed itself, it cannot wait: its workers die after it.
    if (g.nummer != SIGKILL) {
        EXPECT_EQ(zombies, 0) << "workers not waited for";
    }
    std::string inhoud = inhoudvan(map);
    if (g.nummer != SIGKILL) {
        EXPECT_EQ(inhoud, std::string(VOORTGANG) + "\nstatus\n") << "a temporary file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reeks, Gestopt,
    ::testing::Values(gestopt{"TERM", "TERM", SIGTERM}, gestopt{"HUP", "HUP", SIGHUP},
                      gestopt{"USR1", "USR1", SIGUSR1}, gestopt{"KILL", "KILL", SIGKILL}),
    [](const ::testing::TestParamInfo<gestopt> &i) { return std::string(i.param.naam); });

// Ctrl-C in the middle of a series: status 130, and one line saying how many runs the progress
// file keeps and the command that resumes the series, which, run as it stands, finishes it as
// an uninterrupted series would. The program is called by a name that the shell must have
// quoted; a shell's background job has SIGINT ignored, which env --default-signal undoes.
TEST(Reeks, CtrlCSaysWhatWasKeptAndTheCommandThatResumes) {
    if (!heeft("env"))
        GTEST_SKIP() << "needs env (coreutils)";
    std::string map = tijdelijkemap();
    ASSERT_EQ(symlink(REEKS.c_str(), (map + "/it's reeks").c_str()), 0);
    afloop a = voeruit(map, "{ env --default-signal=INT \"./it's reeks\" -j 2 --niveaus 100 "
                            "1772366400 40 & p=$!; " +
                                wachttot("[ " + RUNSKLAAR + " -ge 2 ]") +
                                "kill -INT $p; wait $p; echo $? >status; }");
    EXPECT_EQ(lees(map + "/status"), "130\n");
    std::string bewaard = uitvoervan("cd '" + map + "' && echo " + RUNSKLAAR);
    ASSERT_FALSE(bewaard.empty());
    bewaard.pop_back();
    std::string opdracht = "'./it'\\''s reeks' --hervat -j 2 --niveaus 100 1772366400 40";
    EXPECT_EQ(a.fout, "brasmolint-reeks: onderbroken; " + bewaard +
                          " van 40 runs staan in brasmolint-reeks.voortgang; verder met: " +
                          opdracht + "\n");
    afloop verder = voeruit(map, opdracht);
    ASSERT_TRUE(goedafgelopen(verder)) << verder.fout;
    afloop heel = reeks(tijdelijkemap(), "-j 2 --niveaus 100 1772366400 40");
    ASSERT_TRUE(goedafgelopen(heel)) << heel.fout;
    zelfdebestanden(heel.map, map, 5);
    // Given --hervat already, the command that resumes has it once.
    ASSERT_EQ(std::system(("rm '" + map + "/status'").c_str()), 0);
    afloop weer = voeruit(map, "{ env --default-signal=INT \"./it's reeks\" --hervat -j 2 "
                               "--niveaus 100 1772366400 40 & p=$!; " +
                                   wachttot("[ " + RUNSKLAAR + " -ge 1 ]") +
                                   "kill -INT $p; wait $p; }");
    EXPECT_NE(weer.fout.find("; verder met: " + opdracht + "\n"), std::string::npos) << weer.fout;
}

TEST(Reeks, WithStandardErrorClosedNoMessageLandsInAFile) {
    // A series file with a second link is written in place, and opened first: with descriptor
    // 2 closed it would get 2, and the message about the killed worker with it.
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("cd '" + map +
                           "' && echo oud > brasmolint-reeks.tsv && "
                           "ln brasmolint-reeks.tsv tweede")
                              .c_str()),
              0);
    afloop a = voeruit(map, "{ '" + REEKS + "' -j 2 --niveaus 100 1772366400 20 2>&- & p=$!; " +
                                wachttot("[ " + RUNSKLAAR + " -ge 1 ]") +
                                "kill -KILL $(ps -o pid= --ppid $p | sed -n 1p); wait $p; }");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    for (const char *naam : {"brasmolint-reeks.tsv", VOORTGANG})
        EXPECT_EQ(lees(map + "/" + naam).find("brasmolint-reeks: "), std::string::npos)
            << "the message went into " << naam;
}

TEST(Reeks, TooLittleMemoryIsReportedOnce) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer maps its shadow memory past any address-space limit";
#endif
    if (!heeft("prlimit"))
        GTEST_SKIP() << "needs prlimit (util-linux)";
    // The model is reserved before the workers, which inherit it: one message, not one each.
    // The limit is looked for in steps of 64 KB: what the program needs besides its persons
    // differs from one system to the next.
    const std::string melding = "brasmolint-reeks: kan het geheugen voor de personen niet "
                                "reserveren: Cannot allocate memory\n";
    afloop a{};
    for (long kb = 3000; kb < 200000 && a.fout != melding; kb += 64)
        a = voeruit(tijdelijkemap(), "prlimit --as=" + std::to_string(kb * 1024) + " '" + REEKS +
                                         "' -j 4 1772366400 8");
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, melding);
    EXPECT_EQ(inhoudvan(a.map), "");
}

TEST(Reeks, NoDescriptorsLeftIsReportedAsSuch) {
    // Standard input, output and error, the output files, their record and the progress file,
    // and no more: no socket for a worker. Descriptors the test inherited (a lock file that
    // flock holds for the suite) are closed first, or they would take the progress file's place.
    // The leak checker of a sanitizer build needs descriptors of its own to look at the program
    // as it exits, which would add its complaint to the one message.
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; "
                            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                            "prlimit --nofile=11 '" +
                                REEKS + "' -j 4 --niveaus 100 1772366400 4");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, "brasmolint-reeks: kan een werkproces niet starten: Too many open files\n");
    EXPECT_EQ(processenin(map), 0);
}

TEST(Reeks, AFileThatCannotGrowIsReported) {
    if (!heeft("prlimit"))
        GTEST_SKIP() << "needs prlimit (util-linux)";
    // The headers pass the early check; the first run's record of the progress file does not.
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("echo oud > '" + map + "/brasmolint-reeks.tsv'").c_str()), 0);
    afloop a = voeruit(map, "trap '' XFSZ; prlimit --fsize=400 '" + REEKS +
                                "' --niveaus 100 1772366400 2");
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout,
              "brasmolint-reeks: kan brasmolint-reeks.voortgang niet schrijven: File too large\n");
    EXPECT_EQ(lees(map + "/brasmolint-reeks.tsv"), "oud\n");
    EXPECT_EQ(inhoudvan(map), "brasmolint-reeks.tsv\nbrasmolint-reeks.voortgang\n");
}

TEST(Reeks, ASeriesFileThatCannotBePutInPlaceIsReported) {
    // Every row is written, but a folder has taken the file's name by the time it is closed.
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "{ '" + REEKS + "' --niveaus 100 1772366400 6 & p=$!; " +
                                wachttot("[ -s brasmolint-reeks.voortgang ]") +
                                "mkdir brasmolint-reeks.tsv; wait $p; }");
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout,
              "brasmolint-reeks: kan brasmolint-reeks.tsv niet schrijven: Is a directory\n");
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(inhoudvan(map), "brasmolint-reeks.tsv\nbrasmolint-reeks.voortgang\n");
}

// ---- interrupted and resumed ----

namespace {

const std::string DEELREEKS = "-j 2 --kans 15,37 --niveaus 100,40 1772366400 5";

// A whole series as DEELREEKS asks for it, run once for all the tests that compare with it.
const afloop &heel() {
    static afloop a = reeks(tijdelijkemap(), DEELREEKS);
    return a;
}

// Starts the series of DEELREEKS in map, with voor (such as "--hervat") before its arguments,
// and kills it with SIGKILL once the progress file holds klaar records (0: as soon as it runs).
// Returns the series' exit status as the shell gives it: 137 when it was killed, as asked.
int doodna(const std::string &map, int klaar, const std::string &voor = "") {
    std::string opdracht =
        "cd '" + map + "' && { '" + REEKS + "' " + voor + " " + DEELREEKS +
        " >/dev/null 2>&1 & p=$!; " +
        wachttot("{ [ " + RUNSKLAAR + " -ge " + std::to_string(klaar) + " ] || ! kill -0 $p; }") +
        "kill -KILL $p; wait $p; }";
    int status = std::system(opdracht.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of s, each with its line end.
std::vector<std::string> stukken(const std::string &s) {
    std::vector<std::string> r;
    for (size_t p = 0; p < s.size();) {
        size_t eind = s.find('\n', p);
        size_t n = eind == std::string::npos ? s.size() - p : eind + 1 - p;
        r.push_back(s.substr(p, n));
        p += n;
    }
    return r;
}

std::string samen(const std::vector<std::string> &r) {
    std::string s;
    for (const std::string &regel : r)
        s += regel;
    return s;
}

// Writes inhoud to pad, NUL bytes included.
void schrijf(const std::string &pad, const std::string &inhoud) {
    FILE *f = std::fopen(pad.c_str(), "w");
    ASSERT_NE(f, nullptr) << pad;
    std::fwrite(inhoud.data(), 1, inhoud.size(), f);
    std::fclose(f);
}

// Gives the header and every record of the progress file pad the CRC of its bytes as they now
// are, as a series writes it: the CRC-32 of the header up to the space of its "kop" line, and of
// each record up to the last space of its "klaar" line, in eight lowercase hexadecimal digits.
// The first record begins at the first line that begins with a digit, a row; each next one
// after a "klaar" line.
void herbereken(const std::string &pad) {
    std::vector<std::string> r = stukken(lees(pad));
    std::string uit;
    size_t begin = std::string::npos; // where the record being read begins in uit
    for (std::string &regel : r) {
        // The header's CRC covers every byte before it, as a record's does.
        if (begin == std::string::npos && regel.rfind("kop ", 0) == 0 && regel.back() == '\n') {
            std::string voor = uit + "kop ";
            char crc[16];
            std::snprintf(crc, sizeof crc, "%08lx\n",
                          crc32(0, reinterpret_cast<const Bytef *>(voor.data()),
                                static_cast<uInt>(voor.size())));
            uit += "kop " + std::string(crc);
            continue;
        }
        if (begin == std::string::npos && !regel.empty() && regel[0] >= '0' && regel[0] <= '9')
            begin = uit.size();
        if (begin != std::string::npos && regel.rfind("klaar ", 0) == 0 && regel.back() == '\n') {
            std::string voor = uit.substr(begin) + regel.substr(0, regel.rfind(' ') + 1);
            char crc[16];
            std::snprintf(crc, sizeof crc, "%08lx\n",
                          crc32(0, reinterpret_cast<const Bytef *>(voor.data()),
                                static_cast<uInt>(voor.size())));
            regel = regel.substr(0, regel.rfind(' ') + 1) + crc;
            uit += regel;
            begin = uit.size();
            continue;
        }
        uit += regel;
    }
    schrijf(pad, uit);
}

// Field k (from 0) of the tab-separated line regel, which ends in a line end.
std::string veld(const std::string &regel, size_t k) {
    return velden(regel.substr(0, regel.size() - 1)).at(k);
}

// Gives field k of regel the value waarde.
void zetveld(std::string &regel, size_t k, const std::string &waarde) {
    std::vector<std::string> v = velden(regel.substr(0, regel.size() - 1));
    v.at(k) = waarde;
    regel.clear();
    for (const std::string &w : v)
        regel += (regel.empty() ? "" : "\t") + w;
    regel += '\n';
}

// Adds d to field k of regel.
void telop(std::string &regel, size_t k, long long d) {
    zetveld(regel, k, std::to_string(std::stoll(veld(regel, k)) + d));
}

// Adds d to the count of outbreaks of size g in the line of outbreak sizes regel, adding the
// pair or dropping it as its count leaves or reaches 0.
void verschuif(std::string &regel, long long g, long long d) {
    std::map<long long, long long> paren;
    std::string woord = regel.substr(0, regel.find(' '));
    for (size_t p = regel.find(' '); p != std::string::npos; p = regel.find(' ', p + 1)) {
        size_t dubbel = regel.find(':', p);
        paren[std::stoll(regel.substr(p + 1))] = std::stoll(regel.substr(dubbel + 1));
    }
    paren[g] += d;
    regel = woord;
    for (auto [grootte, aantal] : paren)
        if (aantal != 0)
            regel += " " + std::to_string(grootte) + ":" + std::to_string(aantal);
    regel += '\n';
}

// Edits of the first record (lines 10 to 18: the rows of chance 15 at levels 100 and 40, their
// outbreak sizes, contact counts and generations, "klaar 0") after which every figure still
// agrees with every other.
void gebouwdplus1(std::vector<std::string> &r) {
    telop(r[9], 3, 1); // contacten_gebouwd
}
void gevalvan1naar2(std::vector<std::string> &r) {
    verschuif(r[11], 1, -1);
    verschuif(r[11], 2, 1);
    telop(r[9], 6, 1);  // besmet_som, whose rounded mean stays 5
    telop(r[9], 12, 1); // generatie1_som: the outbreak of 2 has its second person there
    // and so has generation 1 on the level's line of generations, "generaties 0:a:b 1:c:d ...".
    size_t een = r[15].find(" 1:") + 3, dubbelepunt = r[15].find(':', een);
    r[15] = r[15].substr(0, een) + std::to_string(std::stol(r[15].substr(een)) + 1) +
            r[15].substr(dubbelepunt);
}
void tweevan2naar1en3(std::vector<std::string> &r) {
    verschuif(r[11], 2, -2);
    verschuif(r[11], 1, 1);
    verschuif(r[11], 3, 1);
}

// One person of level 100 at chance 15 with one contact where it had two: 5000 persons still, but
// no longer twice contacten_over.
void eengraadminder(std::vector<std::string> &r) {
    verschuif(r[13], 2, -1);
    verschuif(r[13], 1, 1);
}

// Edits that a record without a CRC would have to catch by its figures.
void aantal1gewikkeld(std::vector<std::string> &r) {
    verschuif(r[11], 1, 4294967296); // read as 32 bits, the count of size 1 as it was
}
void gevallen5001(std::vector<std::string> &r) {
    verschuif(r[11], 0, 1);
}
void somplus1(std::vector<std::string> &r) {
    verschuif(r[11], 1, -1);
    verschuif(r[11], 2, 1);
}
void eengrootmeer(std::vector<std::string> &r) {
    // One more large outbreak of 100 in the row, its mean written anew: the row agrees with
    // itself, and its distribution with its total, but not with its large outbreaks.
    telop(r[9], 7, 1);
    telop(r[9], 8, 100);
    zetveld(r[9], 9, decimaal(std::stod(veld(r[9], 8)) / std::stod(veld(r[9], 7))));
}

// More persons of the large outbreaks than of all in generation 1 of level 100 in run 1 (chance
// 37; "generaties 0:a:b 1:c:d ..."), and as many fewer in generation 2, so that their sum still
// agrees.
void grootmeerdanalle(std::vector<std::string> &r) {
    std::string &g = r[24];
    size_t een = g.find(" 1:"), twee = g.find(" 2:");
    size_t b1 = g.find(':', een + 3) + 1, b2 = g.find(':', twee + 3) + 1;
    long alle1 = std::stol(g.substr(een + 3)), groot2 = std::stol(g.substr(b2));
    long d = alle1 + 1 - std::stol(g.substr(b1));
    ASSERT_LE(d, groot2) << g;
    g = g.substr(0, b1) + std::to_string(alle1 + 1) +
        g.substr(g.find(' ', b1), b2 - g.find(' ', b1)) + std::to_string(groot2 - d) +
        g.substr(g.find_first_of(" \n", b2));
}

// graad_kwadraat_som of level 100's row two more.
void kwadratenplus2(std::vector<std::string> &r) {
    telop(r[9], 10, 2);
}

// The last record without its "klaar" line, as a kill leaves it, and a figure of its first row
// out of range: damage, not a cut.
void afgebrokenenkapot(std::vector<std::string> &r) {
    r.pop_back();
    zetveld(r[r.size() - 8], 5, "9999");
}

// Applies bewerk to the lines of the progress file in map.
void bewerkvoortgang(const std::string &map, void (*bewerk)(std::vector<std::string> &)) {
    std::string pad = map + "/" + VOORTGANG;
    std::vector<std::string> r = stukken(lees(pad));
    ASSERT_GE(r.size(), 13u);
    bewerk(r);
    schrijf(pad, samen(r));
}

} // namespace

TEST(Hervat, AKilledSeriesResumedGivesTheSameBytes) {
    ASSERT_TRUE(goedafgelopen(heel())) << heel().fout;
    for (int klaar : {0, 1, 4, 9}) {
        std::string map = tijdelijkemap();
        doodna(map, klaar);
        EXPECT_EQ(processenin(map), 0) << "a worker outlived its parent, killed by SIGKILL";
        // Started again without --hervat: refused, the progress kept; a progress file without
        // a whole run holds nothing to keep.
        std::string voor = lees(map + "/" + VOORTGANG);
        afloop weer = reeks(map, DEELREEKS);
        if (voor.find("\nklaar ") != std::string::npos) {
            EXPECT_EQ(WEXITSTATUS(weer.status), 2) << weer.fout;
            EXPECT_NE(weer.fout.find("--hervat"), std::string::npos) << weer.fout;
            EXPECT_EQ(lees(map + "/" + VOORTGANG), voor);
        }
        afloop a = reeks(map, "--hervat " + DEELREEKS);
        ASSERT_TRUE(goedafgelopen(a)) << "killed after " << klaar << " runs: " << a.fout;
        zelfde(a, heel(), "killed after " + std::to_string(klaar) + " runs and resumed");
        EXPECT_EQ(lees(map + "/" + VOORTGANG), "") << "the progress file is removed at the end";
    }
}

TEST(Hervat, ASeriesOfAnotherCutResumesByItAndOnlyByIt) {
    afloop geheel = reeks(tijdelijkemap(), "--grens 40 " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(geheel)) << geheel.fout;
    std::string map = tijdelijkemap();
    doodna(map, 3, "--grens 40");
    std::string voor = lees(map + "/" + VOORTGANG);
    ASSERT_NE(voor.find("\nklaar "), std::string::npos) << "killed before a run was done";
    EXPECT_NE(voor.find("\nkansen 15,37\ngrens 40\nniveaus 100,40\n"), std::string::npos) << voor;
    // Resumed without the cut: progress of other arguments, refused and kept.
    afloop zonder = reeks(map, "--hervat " + DEELREEKS);
    ASSERT_TRUE(WIFEXITED(zonder.status));
    EXPECT_EQ(WEXITSTATUS(zonder.status), 2) << zonder.fout;
    EXPECT_NE(zonder.fout.find("hoort bij een reeks met andere argumenten"), std::string::npos)
        << zonder.fout;
    EXPECT_EQ(lees(map + "/" + VOORTGANG), voor);
    afloop a = reeks(map, "--hervat --grens 40 " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    zelfde(a, geheel, "--grens 40 killed and resumed");
}

TEST(Hervat, ARecordCutOffIsDroppedAndRunAgain) {
    ASSERT_TRUE(goedafgelopen(heel())) << heel().fout;
    std::string map = tijdelijkemap();
    doodna(map, 6);
    std::string voortgang = lees(map + "/" + VOORTGANG);
    // Cut the file inside its last record, in the middle of a line and at a line's end.
    size_t laatste = voortgang.rfind("klaar ");
    ASSERT_NE(laatste, std::string::npos);
    size_t vorige = voortgang.rfind("klaar ", laatste - 1);
    ASSERT_NE(vorige, std::string::npos);
    size_t regeleind = voortgang.find('\n', vorige + 200);
    for (size_t lengte : {vorige + 300, regeleind + 1}) {
        ASSERT_LT(lengte, laatste);
        FILE *f = std::fopen((map + "/" + VOORTGANG).c_str(), "w");
        std::fwrite(voortgang.data(), 1, lengte, f);
        std::fclose(f);
        afloop a = reeks(map, "--hervat " + DEELREEKS);
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        zelfde(a, heel(), "a cut-off record");
    }
}

TEST(Hervat, AFileOfTheVersionBeforeWhoseHeaderHasNoCrcResumesToTheSameBytes) {
    ASSERT_TRUE(goedafgelopen(heel())) << heel().fout;
    std::string map = tijdelijkemap();
    doodna(map, 3);
    // Version 3 wrote the same header and records, but no line "kop" with the header's CRC.
    ASSERT_EQ(
        std::system(("cd '" + map + "' && sed -n 9p " + VOORTGANG +
                     " | grep -q '^kop [0-9a-f]\\{8\\}$' && sed -i '1s/voortgang 4$/voortgang "
                     "3/; 9d' " +
                     VOORTGANG)
                        .c_str()),
        0);
    afloop a = reeks(map, "--hervat " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    zelfde(a, heel(), "a file of version 3 resumed");
}

// A progress file that does not belong to the series resumed, or was damaged.
struct vreemd {
    const char *naam;
    const char *argumenten;                     // of the resumed series
    const char *vervang;                        // sed expression applied to the progress file
    void (*bewerk)(std::vector<std::string> &); // then this edit of its lines, if any
    int herbereken;      // 1: the CRCs are then made to fit, so that the check under test refuses
    const char *melding; // part of the message
};

class Vreemd : public ::testing::TestWithParam<vreemd> {};

TEST_P(Vreemd, IsRefusedAndKept) {
    const vreemd g = GetParam();
    std::string map = tijdelijkemap();
    doodna(map, 3);
    ASSERT_EQ(std::system(("cd '" + map + "' && sed -i '" + g.vervang + "' " + VOORTGANG).c_str()),
              0);
    if (g.bewerk != nullptr)
        bewerkvoortgang(map, g.bewerk);
    if (g.herbereken)
        herbereken(map + "/" + VOORTGANG);
    std::string voor = lees(map + "/" + VOORTGANG), inhoud = inhoudvan(map);
    afloop a = reeks(map, std::string("--hervat ") + g.argumenten);
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 2);
    EXPECT_NE(a.fout.find(g.melding), std::string::npos) << a.fout;
    EXPECT_EQ(lees(map + "/" + VOORTGANG), voor) << "the progress file was changed";
    // (What the kill left stays; no file is added.)
    EXPECT_EQ(inhoudvan(map), inhoud);
}

// The lines of the progress file: 1 to 9 the header (5 the arguments, 6 to 8 where the runs come
// from, 9 its CRC); 10 to 18 run 0 (the rows of chance 15 at levels 100 and 40, their outbreak
// sizes, contact counts and generations, "klaar 0"); 19 to 27 run 1 (chance 37), and so on.
INSTANTIATE_TEST_SUITE_P(
    Hervat, Vreemd,
    ::testing::Values(
        vreemd{"AnderAantal", "-j 2 --kans 15,37 --niveaus 100,40 1772366400 6", "", nullptr, 0,
               "hoort bij een reeks met andere argumenten"},
        vreemd{"AndereKansen", "-j 2 --kans 15,38 --niveaus 100,40 1772366400 5", "", nullptr, 0,
               "andere argumenten"},
        vreemd{"AndereNiveaus", "-j 2 --kans 15,37 --niveaus 40,100 1772366400 5", "", nullptr, 0,
               "andere argumenten"},
        vreemd{"AndereGrens", "--grens 40 -j 2 --kans 15,37 --niveaus 100,40 1772366400 5", "",
               nullptr, 0, "andere argumenten"},
        vreemd{"GeenVoortgangsbestand", DEELREEKS.c_str(), "1s/.*/iets anders/", nullptr, 0,
               "regel 1: geen voortgangsbestand"},
        // As the version without CRCs wrote it.
        vreemd{"OudeVersie", DEELREEKS.c_str(),
               "1s/voortgang 4/voortgang 1/; s/^\\(klaar [0-9]*\\) [0-9a-f]*$/\\1/", nullptr, 0,
               "regel 1: een voortgangsbestand van een andere versie van brasmolint-reeks"},
        // As the version with CRCs but without contact counts and generations wrote it.
        vreemd{"VorigeVersie", DEELREEKS.c_str(), "1s/voortgang 4/voortgang 2/", nullptr, 0,
               "regel 1: een voortgangsbestand van een andere versie van brasmolint-reeks"},
        // Three edits after which the record's figures agree with each other: the CRC alone
        // tells (Hervat.TheCrcAloneCatchesEditsThatAgreeWithThemselves).
        vreemd{"GebouwdPlus1", DEELREEKS.c_str(), "", gebouwdplus1, 0,
               "regel 18: het controlegetal klopt niet"},
        vreemd{"GevalVan1Naar2", DEELREEKS.c_str(), "", gevalvan1naar2, 0,
               "regel 18: het controlegetal klopt niet"},
        vreemd{"TweeVan2Naar1En3", DEELREEKS.c_str(), "", tweevan2naar1en3, 0,
               "regel 18: het controlegetal klopt niet"},
        vreemd{"KlaarZonderControlegetal", DEELREEKS.c_str(), "18s/ [0-9a-f]*$//", nullptr, 0,
               "regel 18: de regel 'klaar' is niet 'klaar', het nummer van de run en een "
               "controlegetal"},
        vreemd{"ControlegetalHoofdletters", DEELREEKS.c_str(), "18s/ [0-9a-f]*$/ ABCDEF01/",
               nullptr, 0, "regel 18: de regel 'klaar' is niet"},
        // The rest with the CRCs made to fit: what each check catches by itself.
        vreemd{"KapotGetal", DEELREEKS.c_str(), "10s/^\\(\\([0-9]*\\t\\)\\{5\\}\\)[0-9]*/\\19999/",
               nullptr, 1, "regel 10: een veld is geen geheel getal"},
        vreemd{"NulEnRestNaRij", DEELREEKS.c_str(), "10s/$/\\x00rommel/", nullptr, 1,
               "regel 10: de regel bevat een NUL-teken"},
        vreemd{"RijVanAndereRun", DEELREEKS.c_str(), "10s/^1772366400/1772366401/", nullptr, 1,
               "regel 10: een rij van een andere run"},
        vreemd{"RijVanAndereKans", DEELREEKS.c_str(), "10s/^\\(1772366400\t\\)15/\\137/", nullptr,
               1, "regel 10: een rij van een andere run"},
        vreemd{"RijVanAnderNiveau", DEELREEKS.c_str(), "10s/^\\(1772366400\t15\t\\)100/\\140/",
               nullptr, 1, "regel 10: een rij van een andere run"},
        vreemd{"VerdelingKlopt", DEELREEKS.c_str(), "12s/ 0:/ 1:/", nullptr, 1,
               "regel 12: de uitbraakgrootten zijn geen oplopende paren"},
        vreemd{"PlusTeken", DEELREEKS.c_str(), "12s/ 1:/ 1:+/", nullptr, 1,
               "regel 12: de uitbraakgrootten zijn geen oplopende paren"},
        vreemd{"Gewikkeld", DEELREEKS.c_str(), "", aantal1gewikkeld, 1,
               "regel 12: de uitbraakgrootten zijn geen oplopende paren"},
        // Numbers as the writer writes them, without a leading zero, in a row, a pair and the
        // run's number.
        vreemd{"VoorloopnulInRij", DEELREEKS.c_str(), "10s/^/0/", nullptr, 1,
               "regel 10: een veld is geen geheel getal"},
        vreemd{"VoorloopnulInVerdeling", DEELREEKS.c_str(), "12s/ \\([1-9]\\)/ 0\\1/", nullptr, 1,
               "regel 12: de uitbraakgrootten zijn geen oplopende paren"},
        vreemd{"VoorloopnulInKlaar", DEELREEKS.c_str(), "18s/^klaar 0 /klaar 00 /", nullptr, 1,
               "regel 18: de regel 'klaar' is niet 'klaar', het nummer van de run en een "
               "controlegetal"},
        vreemd{"RestNaVerdeling", DEELREEKS.c_str(), "12s/$/x/", nullptr, 1,
               "regel 12: de uitbraakgrootten zijn geen oplopende paren"},
        vreemd{"GevallenNiet5000", DEELREEKS.c_str(), "", gevallen5001, 1,
               "regel 12: de aantallen van de uitbraakgrootten tellen niet op tot 5000"},
        vreemd{"SomNietBesmetSom", DEELREEKS.c_str(), "", somplus1, 1,
               "regel 12: de uitbraakgrootten tellen niet op tot besmet_som"},
        vreemd{"GrootNietDeVerdeling", DEELREEKS.c_str(), "", eengrootmeer, 1,
               "regel 12: de grote uitbraken passen niet bij groot_n en groot_som"},
        vreemd{"AfgebrokenRecordKapot", DEELREEKS.c_str(), "", afgebrokenenkapot, 1,
               "een veld is geen geheel getal"},
        // Nobody infected among the first cases of a row whose outbreaks infected some.
        vreemd{"EersteBesmetKlopt", DEELREEKS.c_str(),
               "10s/^\\(\\([^\t]*\t\\)\\{11\\}\\)[0-9]*/\\10/", nullptr, 1,
               "regel 10: eerste_besmet past niet"},
        // One person moved from one contact count to the next: 5000 still, the sums not.
        vreemd{"GradenKloppen", DEELREEKS.c_str(), "", eengraadminder, 1,
               "regel 14: de aantallen contacten passen niet"},
        vreemd{"GradenPlusTeken", DEELREEKS.c_str(), "14s/ 1:/ 1:+/", nullptr, 1,
               "regel 14: de aantallen contacten zijn geen oplopende paren"},
        vreemd{"GeenGraden", DEELREEKS.c_str(), "15s/^graden/verdeling/", nullptr, 1,
               "regel 15: geen regel 'graden'"},
        // Generation 3 of level 100 at chance 15 one person more: its total is no longer
        // besmet_som, while generations 0 to 2 still agree with their columns.
        vreemd{"GeneratiesKloppen", DEELREEKS.c_str(), "16s/ 3:\\([0-9]*\\):/ 3:1\\1:/", nullptr, 1,
               "regel 16: de generaties passen niet"},
        vreemd{"GeneratieOvergeslagen", DEELREEKS.c_str(), "17s/ 3:/ 4:/", nullptr, 1,
               "regel 17: de generaties zijn geen opeenvolgende"},
        vreemd{"KlaarOntbreekt", DEELREEKS.c_str(), "18s/klaar 0/klaar 7/", nullptr, 1,
               "regel 18: geen regel 'klaar' met het nummer"},
        vreemd{"KlaarTeVroeg", DEELREEKS.c_str(), "17d", nullptr, 1,
               "regel 17: een regel 'klaar' voor het record compleet is"},
        vreemd{"KlaarWeg", DEELREEKS.c_str(), "18d", nullptr, 0,
               "regel 18: geen regel 'klaar' waar die hoort"},
        // A CRC of nine digits, whose value is that of its last eight.
        vreemd{"KlaarMetNegenCijfers", DEELREEKS.c_str(), "18s/ \\([0-9a-f]*\\)$/ 0\\1/", nullptr,
               0, "regel 18: de regel 'klaar' is niet 'klaar', het nummer van de run"},
        // More persons of the large outbreaks in generation 1 than in all outbreaks, the sums
        // still agreeing.
        vreemd{"GrootMeerDanAlleInEenGeneratie", DEELREEKS.c_str(), "", grootmeerdanalle, 1,
               "regel 25: de generaties zijn geen opeenvolgende drietallen"},
        // graad_kwadraat_som two more: still even and at least twice the contacts, the
        // persons and contacts still agreeing.
        vreemd{"GraadKwadraatSomKlopt", DEELREEKS.c_str(), "", kwadratenplus2, 1,
               "regel 14: de aantallen contacten passen niet bij de regel van hun niveau"},
        // AANTAL edited lower in the header and given so: run 2 is past the series' 2 runs.
        vreemd{"RunNaDeReeks", "-j 2 --kans 15,37 --niveaus 100,40 1772366400 1",
               "s/^aantal 5$/aantal 1/", nullptr, 1, "regel 36: meer runs dan de reeks heeft"},
        // Where the runs came from: lines 6 to 8, after the arguments, each line named where it
        // is wrong; and the header's CRC on line 9.
        vreemd{"AndereModelversie", DEELREEKS.c_str(), "6s/^modelversie 2$/modelversie 3/", nullptr,
               1, "regel 6: de reeks is begonnen met modelversie 3 en rand van "},
        vreemd{"AndereGenerator", DEELREEKS.c_str(), "7s/^rand [0-9a-f]*/rand 0000abcd/", nullptr,
               1, "regel 7: de reeks is begonnen met modelversie 2 en rand van "},
        vreemd{"ModelversieOnleesbaar", DEELREEKS.c_str(), "6s/2$/x/", nullptr, 1,
               "regel 6: de modelversie, de generator of het begin is onleesbaar"},
        vreemd{"ModelversieMetPlus", DEELREEKS.c_str(), "6s/ 2$/ +2/", nullptr, 1,
               "regel 6: de modelversie, de generator of het begin is onleesbaar"},
        vreemd{"ModelversieMetVoorloopnul", DEELREEKS.c_str(), "6s/ 2$/ 02/", nullptr, 1,
               "regel 6: de modelversie, de generator of het begin is onleesbaar"},
        vreemd{"AfdrukGeenHex", DEELREEKS.c_str(), "7s/^rand ./rand z/", nullptr, 1,
               "regel 7: de modelversie, de generator of het begin is onleesbaar"},
        vreemd{"HerkomstOnleesbaar", DEELREEKS.c_str(), "8s/Z .*/Z/", nullptr, 1,
               "regel 8: de modelversie, de generator of het begin is onleesbaar"},
        vreemd{"BegonnenGisteren", DEELREEKS.c_str(), "8s/^begonnen [^ ]*/begonnen gisteren/",
               nullptr, 1, "regel 8: de modelversie, de generator of het begin is onleesbaar"},
        vreemd{"BegonnenOpEenDagDieErNietIs", DEELREEKS.c_str(),
               "8s/^begonnen [^ ]*/begonnen 2026-02-30T12:00:00Z/", nullptr, 1,
               "regel 8: de modelversie, de generator of het begin is onleesbaar"},
        vreemd{"MachineMetStuurteken", DEELREEKS.c_str(), "8s/$/\\x01/", nullptr, 1,
               "regel 8: de modelversie, de generator of het begin is onleesbaar"},
        // A machine's name changed: only the header's CRC tells.
        vreemd{"KopBeschadigd", DEELREEKS.c_str(), "8s/Z /Z x/", nullptr, 0,
               "regel 9: het controlegetal van de kop klopt niet"},
        vreemd{"KopControlegetalHoofdletters", DEELREEKS.c_str(), "9s/ .*/ ABCDEF01/", nullptr, 0,
               "regel 9: de regel 'kop' is niet 'kop' en het controlegetal van de kop"},
        vreemd{"KopregelWeg", DEELREEKS.c_str(), "9d", nullptr, 0,
               "regel 9: de kop houdt niet op met een regel 'kop'"},
        // A file of the version before without the lines of where its runs came from, as those
        // before the record was kept wrote it.
        vreemd{"ZonderHerkomst", DEELREEKS.c_str(), "1s/voortgang 4/voortgang 3/; 6,9d", nullptr, 0,
               "regel 6: geen regel 'modelversie' waar die hoort: het bestand is van een oudere"}),
    [](const ::testing::TestParamInfo<vreemd> &i) { return std::string(i.param.naam); });

namespace {

// Expects the resume of the series killed in map, whose progress file was voor, with each of
// anders before DEELREEKS in place of its own arguments refused as progress of other arguments,
// and the file kept.
void andereargumenten(const std::string &map, const std::string &voor,
                      const std::vector<std::string> &anders) {
    for (const std::string &a : anders) {
        afloop weer = reeks(map, "--hervat " + a + " " + DEELREEKS);
        ASSERT_TRUE(WIFEXITED(weer.status)) << a;
        EXPECT_EQ(WEXITSTATUS(weer.status), 2) << a << ": " << weer.fout;
        EXPECT_NE(weer.fout.find("hoort bij een reeks met andere argumenten"), std::string::npos)
            << a << ": " << weer.fout;
        EXPECT_EQ(lees(map + "/" + VOORTGANG), voor) << a;
    }
}

// Restriction strategies beside the sweep of DEELREEKS: three that thin, at two shares.
const std::string BEPERKINGEN = "--beperking willekeurig,hechtst,drukst,wandeling --behouden 30,60";
// The series of DEELREEKS with BEPERKINGEN, once for the tests that compare with it.
const afloop &heelmetbeperkingen() {
    static afloop a = reeks(tijdelijkemap(), BEPERKINGEN + " " + DEELREEKS);
    return a;
}

// Expects the series in a to have left the files and console of heelmetbeperkingen.
void zelfdemetbeperkingen(const afloop &a, const std::string &wat) {
    zelfde(a, heelmetbeperkingen(), wat);
    SCOPED_TRACE(wat);
    zelfdebeperkingen(heelmetbeperkingen().map, a.map);
}

// Kills the series of DEELREEKS with BEPERKINGEN in map once klaar runs are in, long before its
// last, and returns its progress file.
std::string doodmetbeperkingen(const std::string &map, int klaar) {
    EXPECT_EQ(doodna(map, klaar, BEPERKINGEN), 128 + SIGKILL) << "it ended before the kill";
    std::string voortgang = lees(map + "/" + VOORTGANG);
    EXPECT_NE(voortgang.find("\nklaar "), std::string::npos) << "killed before a run was done";
    EXPECT_EQ(voortgang.find("\nklaar 9 "), std::string::npos) << "killed after its last run";
    return voortgang;
}

} // namespace

TEST(Hervat, AKilledSeriesWithStrategiesResumesWithThemToTheSameBytes) {
    ASSERT_TRUE(goedafgelopen(heelmetbeperkingen())) << heelmetbeperkingen().fout;
    for (int klaar : {1, 4}) {
        std::string map = tijdelijkemap();
        std::string voor = doodmetbeperkingen(map, klaar);
        EXPECT_NE(voor.find("\nkansen 15,37\nbeperking willekeurig,hechtst,drukst,wandeling\n"
                            "behouden 30,60\nniveaus 100,40\n"),
                  std::string::npos)
            << voor;
        // Without them, or with other strategies or shares: progress of other arguments.
        andereargumenten(map, voor,
                         {"", "--beperking willekeurig,hechtst,drukst --behouden 30,60",
                          "--beperking willekeurig,hechtst,drukst,wandeling --behouden 30"});
        afloop a = reeks(map, "--hervat " + BEPERKINGEN + " " + DEELREEKS);
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        zelfdemetbeperkingen(a, "killed after " + std::to_string(klaar) + " runs and resumed");
        EXPECT_EQ(lees(map + "/" + VOORTGANG), "") << "the progress file is removed at the end";
    }
}

TEST(Hervat, ARecordCutOffInItsStrategiesRowsIsRunAgain) {
    ASSERT_TRUE(goedafgelopen(heelmetbeperkingen())) << heelmetbeperkingen().fout;
    std::string map = tijdelijkemap();
    std::string voortgang = doodmetbeperkingen(map, 3);
    // The last record cut in the middle of its second strategies' row, after all its levels.
    size_t laatste = voortgang.rfind("\nklaar "), vorige = voortgang.rfind("\nklaar ", laatste - 1);
    ASSERT_NE(vorige, std::string::npos);
    size_t rij = voortgang.find("\twillekeurig\t", vorige);
    ASSERT_LT(rij, laatste);
    size_t tweede = voortgang.find('\n', rij);
    schrijf(map + "/" + VOORTGANG, voortgang.substr(0, tweede + 30));
    afloop a = reeks(map, "--hervat " + BEPERKINGEN + " " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    zelfdemetbeperkingen(a, "a record cut off in its strategies' rows");
}

TEST(Hervat, AStrategiesLineThatDoesNotBelongIsRefusedAndKept) {
    // The lines: 1 to 11 the header (5 and 6 the strategies and their shares), 12 to 32 run 0:
    // 12 to 19 the levels', 20 to 25 the rows of willekeurig, hechtst and drukst at 30 and 60 %,
    // 26 to 31 their contact counts, 32 "klaar 0". Each edit with the CRCs made to fit.
    struct geval {
        const char *naam;
        const char *vervang; // sed expression applied to the progress file
        const char *melding; // part of the message
    } gevallen[] = {
        {"RijVanAnderDeel", "20s/^\\(1772366400\twillekeurig\t15\t\\)30/\\160/",
         "regel 20: een rij van een andere run, beperking of deel"},
        {"RijVanAndereBeperking", "20s/willekeurig/hechtst/",
         "regel 20: een rij van een andere run, beperking of deel"},
        {"RijVanAndereSeconde", "20s/^1772366400/1772366401/",
         "regel 20: een rij van een andere run, beperking of deel"},
        {"RijKapot", "20s/^\\(\\([^\t]*\t\\)\\{5\\}\\)[0-9]*/\\1x/",
         "regel 20: een veld is geen geheel getal"},
        {"GradenVanDeRijNiet", "26s/^graden 0:[0-9]*/graden/",
         "regel 26: de aantallen contacten passen niet"},
        {"ZonderBeperkingsregels", "20,31d",
         "regel 20: een regel 'klaar' voor het record compleet"},
        {"KopVanVoorDeRijen", "5s/.*/beperking/; 6d",
         "regel 5: een reeks met beperkingen van een versie die hun rijen niet bewaarde"},
    };
    std::string map = tijdelijkemap();
    std::string voortgang = doodmetbeperkingen(map, 2);
    for (const geval &g : gevallen) {
        schrijf(map + "/" + VOORTGANG, voortgang);
        ASSERT_EQ(
            std::system(("cd '" + map + "' && sed -i '" + g.vervang + "' " + VOORTGANG).c_str()),
            0);
        herbereken(map + "/" + VOORTGANG);
        std::string voor = lees(map + "/" + VOORTGANG), inhoud = inhoudvan(map);
        ASSERT_NE(voor, voortgang) << g.naam << ": the edit changed nothing";
        afloop a = reeks(map, "--hervat " + BEPERKINGEN + " " + DEELREEKS);
        ASSERT_TRUE(WIFEXITED(a.status)) << g.naam;
        EXPECT_EQ(WEXITSTATUS(a.status), 2) << g.naam;
        EXPECT_NE(a.fout.find(g.melding), std::string::npos) << g.naam << ": " << a.fout;
        EXPECT_EQ(lees(map + "/" + VOORTGANG), voor) << g.naam << ": the progress file changed";
        EXPECT_EQ(inhoudvan(map), inhoud) << g.naam;
    }
    // As killed, it resumes to the whole series.
    schrijf(map + "/" + VOORTGANG, voortgang);
    afloop a = reeks(map, "--hervat " + BEPERKINGEN + " " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    zelfdemetbeperkingen(a, "killed after 2 runs and resumed");
}

TEST(Hervat, TheCrcAloneCatchesEditsThatAgreeWithThemselves) {
    ASSERT_TRUE(goedafgelopen(heel())) << heel().fout;
    // With their CRCs made to fit, the edits that Vreemd refuses by the CRC pass every check,
    // and would have ended in other files.
    for (auto bewerk : {gebouwdplus1, gevalvan1naar2, tweevan2naar1en3}) {
        std::string map = tijdelijkemap();
        doodna(map, 3);
        bewerkvoortgang(map, bewerk);
        herbereken(map + "/" + VOORTGANG);
        afloop a = reeks(map, "--hervat " + DEELREEKS);
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        EXPECT_FALSE(bestandenvan(map) == bestandenvan(heel().map)) << "the edit changed nothing";
    }
}

TEST(Hervat, ASecondSeriesInTheSameFolderIsRefused) {
    std::string map = tijdelijkemap();
    // The first holds the progress file's lock while it runs.
    afloop a = voeruit(map, "{ '" + REEKS + "' " + DEELREEKS + " >/dev/null & p=$!; " +
                                wachttot("[ -s " + std::string(VOORTGANG) + " ]") + "'" + REEKS +
                                "' " + DEELREEKS + "; s=$?; wait $p; exit $s; }");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, BEZET);
    EXPECT_TRUE(lees(map + "/brasmolint-reeks.tsv") == lees(heel().map + "/brasmolint-reeks.tsv"))
        << "the first series did not finish as it should";
}

TEST(Hervat, KilledAndResumedTwiceFromRecordsCutOffGivesTheSameBytes) {
    ASSERT_TRUE(goedafgelopen(heel())) << heel().fout;
    // Killed after 2 runs, then resumed and killed after 4 and after 6: each time the last
    // record is cut off in the middle of a line, as a kill in the middle of writing leaves it.
    // Four of the ten runs are left after the last kill. Even so, on a busy machine the shell
    // that waits for a record can be held up until the series has ended (exit 0): such an
    // attempt tests nothing, and is made again in a fresh folder, at most three times. Any
    // other end of a killed series fails at once.
    constexpr int POGINGEN = 3;
    for (int poging = 1; poging <= POGINGEN; poging++) {
        std::string map = tijdelijkemap(), pad = map + "/" + VOORTGANG;
        int status = doodna(map, 2);
        for (int klaar : {4, 6, -1}) {
            if (status == 0)
                break;
            ASSERT_EQ(status, 128 + SIGKILL) << "the series was refused or failed";
            std::string voortgang = lees(pad);
            size_t laatste = voortgang.rfind("klaar ");
            ASSERT_NE(laatste, std::string::npos) << "killed before a record was in";
            schrijf(pad, voortgang.substr(0, laatste + 3));
            if (klaar < 0)
                break;
            status = doodna(map, klaar, "--hervat");
        }
        if (status == 0) {
            std::fprintf(stderr, "poging %d: een reeks was klaar voor ze gedood werd\n", poging);
            ASSERT_LT(poging, POGINGEN) << "each time a series ended before its kill came";
            continue;
        }
        afloop a = reeks(map, "--hervat " + DEELREEKS);
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        zelfde(a, heel(), "killed and resumed twice");
        return;
    }
}

TEST(Slot, ASeriesThatLockedARemovedFileLooksAgain) {
    if (!heeft("flock"))
        GTEST_SKIP() << "needs flock (util-linux)";
    // A opens the progress file; B opens it too and is held before its flock; A ends and
    // removes the file, and C starts with one of its own. Let go, B locks the file A removed:
    // it must see that the name has another file now, and be refused by C's lock, rather than
    // resume A's runs and remove C's file at its end.
    std::string map = tijdelijkemap();
    const std::string reeks = "'" + REEKS + "' -j 2 --niveaus 100 1772366400 6";
    afloop a = voeruit(
        map, "{ " + reeks + " >a.uit 2>a.fout & pa=$!; " + wachttot("[ " + RUNSKLAAR + " -ge 1 ]") +
                 "BRASMOLINT_FLOCK_VOOR=\"$PWD/b\" LD_PRELOAD='" + ONDERSCHEP + "' " + reeks +
                 " --hervat >b.uit 2>b.fout & pb=$!; " + wachttot("[ -e b.wacht ]") +
                 "wait $pa; echo $? >a.status; '" + REEKS +
                 "' -j 1 --niveaus 100 1772366500 300 >c.uit 2>c.fout & pc=$!; " +
                 wachttot("[ -s " + std::string(VOORTGANG) + " ]") +
                 "touch b.ga; wait $pb; echo $? >b.status; "
                 "flock -n " +
                 VOORTGANG + " true && echo vrij >slot; kill $pc; wait $pc; }");
    EXPECT_EQ(lees(map + "/a.status"), "0\n") << lees(map + "/a.fout");
    EXPECT_EQ(lees(map + "/b.status"), "1\n") << lees(map + "/b.fout");
    EXPECT_EQ(lees(map + "/b.fout"), BEZET);
    EXPECT_FALSE(bestaat(map + "/slot")) << "C's progress file was removed or is not locked";
}

TEST(Slot, AtItsEndASeriesRemovesOnlyTheFileItHolds) {
    if (!heeft("flock"))
        GTEST_SKIP() << "needs flock (util-linux)";
    // A's progress file is moved away while it runs, and C starts under the free name. A's end
    // must leave C's file, and C's lock, in place.
    std::string map = tijdelijkemap();
    afloop a = voeruit(
        map, "{ '" + REEKS + "' -j 1 --niveaus 100 1772366400 4 >a.uit 2>a.fout & pa=$!; " +
                 wachttot("[ " + RUNSKLAAR + " -ge 1 ]") + "mv " + VOORTGANG + " elders; '" +
                 REEKS + "' -j 1 --niveaus 100 1772366500 300 >c.uit 2>c.fout & pc=$!; " +
                 wachttot("[ -s " + std::string(VOORTGANG) + " ]") +
                 "wait $pa; echo $? >a.status; flock -n " + VOORTGANG +
                 " true && echo vrij >slot; kill $pc; wait $pc; }");
    EXPECT_EQ(lees(map + "/a.status"), "0\n") << lees(map + "/a.fout");
    EXPECT_FALSE(bestaat(map + "/slot")) << "C's progress file was removed or is not locked";
}

TEST(Slot, AJoinIsRefusedWhereASeriesRunsAndASeriesWhereAJoinRuns) {
    std::string w = tijdelijkemap();
    ASSERT_TRUE(goedafgelopen(reeks(w, "--niveaus 100 1772366400 2")));
    ASSERT_EQ(std::system(("mkdir '" + w + "/hier' && cp '" + w + "/brasmolint-reeks.tsv' '" + w +
                           "/brasmolint-verdeling.tsv' '" + w + "/hier/'")
                              .c_str()),
              0);
    std::string voeg = "'" + REEKS + "' --voeg-samen ..";
    // While a series runs: the join is refused and writes nothing, and the series ends well.
    std::string hier = w + "/hier";
    afloop a =
        voeruit(hier, "{ '" + REEKS +
                          "' -j 1 --niveaus 100 1772366500 20 >reeks.uit 2>reeks.fout & p=$!; " +
                          wachttot("[ " + RUNSKLAAR + " -ge 1 ]") + voeg +
                          "; s=$?; ls >na; kill $p; wait $p 2>/dev/null; exit $s; }");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, BEZET);
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(lees(hier + "/brasmolint-reeks.tsv"), lees(w + "/brasmolint-reeks.tsv"))
        << "the join wrote the series file";
    EXPECT_EQ(lees(hier + "/na").find("brasmolint-reeks-samenvatting.tsv\n"), std::string::npos)
        << "the join wrote its summary";

    // While a join holds the lock (held once it has it): the series is refused, the join ends
    // well and leaves no progress file.
    std::string d = tijdelijkemap();
    afloop b = voeruit(d, "{ BRASMOLINT_FLOCK_NA=\"$PWD/j\" LD_PRELOAD='" + ONDERSCHEP + "' '" +
                              REEKS + "' --voeg-samen '" + w + "' >j.uit 2>j.fout & p=$!; " +
                              wachttot("[ -e j.wacht ]") + "'" + REEKS +
                              "' --niveaus 100 1772366400 1; s=$?; touch j.ga; wait $p; echo $? "
                              ">j.status; rm j.wacht j.ga; exit $s; }");
    ASSERT_TRUE(WIFEXITED(b.status));
    EXPECT_EQ(WEXITSTATUS(b.status), 1);
    EXPECT_EQ(b.fout, BEZET);
    EXPECT_EQ(lees(d + "/j.status"), "0\n") << lees(d + "/j.fout");
    EXPECT_EQ(lees(d + "/brasmolint-reeks-samenvatting.tsv"),
              lees(w + "/brasmolint-reeks-samenvatting.tsv"));
    EXPECT_EQ(inhoudvan(d), "brasmolint-generaties.tsv\nbrasmolint-graden.tsv\n"
                            "brasmolint-reeks-samenvatting.tsv\nbrasmolint-reeks.json\n"
                            "brasmolint-reeks.tsv\nbrasmolint-verdeling.tsv\nj.fout\nj.status\n"
                            "j.uit\n");

    // The progress file of an interrupted series is the series', not the join's: it stays.
    std::string o = tijdelijkemap();
    ASSERT_EQ(
        std::system(("echo 'brasmolint-reeks voortgang' >'" + o + "/" + VOORTGANG + "'").c_str()),
        0);
    ASSERT_TRUE(goedafgelopen(voeruit(o, "'" + REEKS + "' --voeg-samen '" + w + "'")));
    EXPECT_EQ(lees(o + "/" + VOORTGANG), "brasmolint-reeks voortgang\n");
}

TEST(Slot, AJoinWhereNoFileCanBeMadeGoesOnWithoutALock) {
    // Only root can hand the folder to one user and its files to another.
    if (geteuid() != 0 || !heeft("setpriv"))
        GTEST_SKIP() << "needs root and setpriv";
    std::string w = tijdelijkemap(), hier = w + "/hier";
    ASSERT_TRUE(goedafgelopen(reeks(w, "--niveaus 100 1772366400 2")));
    // The join's files are there for nobody to write in place, in a folder it can make no
    // file in; no series of nobody's can run there either.
    ASSERT_EQ(std::system(("mkdir '" + hier + "' && cd '" + hier +
                           "' && touch brasmolint-reeks.tsv brasmolint-verdeling.tsv "
                           "brasmolint-generaties.tsv brasmolint-graden.tsv "
                           "brasmolint-reeks-samenvatting.tsv brasmolint-reeks.json && chown "
                           "nobody * && chmod 755 . '" +
                           w + "'")
                              .c_str()),
              0);
    afloop a = voeruit(hier, "setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
                                 bereikbarekopie(REEKS) + "' --voeg-samen ..");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(lees(hier + "/brasmolint-reeks-samenvatting.tsv"),
              lees(w + "/brasmolint-reeks-samenvatting.tsv"));
    EXPECT_FALSE(bestaat(hier + "/" + VOORTGANG));
}

TEST(Hervat, ASyncThatFailsIsReported) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "needs faketime (libfaketime)";
    // A clock a thousand times as fast reaches the half minute of the first sync within the
    // series; every fdatasync fails.
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "BRASMOLINT_FDATASYNC_FOUT=1 LD_PRELOAD='" + ONDERSCHEP + " " +
                                klokbibliotheek() + "' FAKETIME='+0 x1000' '" + REEKS +
                                "' -j 2 --niveaus 100 1772366400 8");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, "brasmolint-reeks: kan brasmolint-reeks.voortgang niet schrijven: "
                      "Input/output error\n");
    EXPECT_EQ(inhoudvan(map), std::string(VOORTGANG) + "\n");
}

// ---- other populations: --personen, --gevallen, --netwerk ----

namespace {

const std::string KLEIN = "--personen 1000 --gevallen 200";

// The network of tests/netwerk: two triangles joined by a bridge, 0-1-2 and 3-4-5 with 2-3, and
// a star, 6 with 7, 8 and 9; a comment, a repeat both ways and a self-contact, in CRLF.
const std::string NETWERKLIJST = "# twee driehoeken en een ster\r\n"
                                 "0 1\r\n1 2\r\n2 0\r\n3 4\r\n4 5\r\n5 3\r\n2 3\r\n"
                                 "6 7\r\n6 8\r\n9 6\r\n1 0\r\n2 2\r\n";

// Writes NETWERKLIJST (or tekst) to map/naam and returns map.
std::string metnetwerk(const std::string &map, const std::string &naam = "netwerk.txt",
                       const std::string &tekst = NETWERKLIJST) {
    std::ofstream(map + "/" + naam, std::ios::binary) << tekst;
    return map;
}

// The check of the series in map: its exit status and message.
afloop controleer(const std::string &map) {
    return reeks(map, "--controleer .");
}

} // namespace

TEST(Bevolking, PersonenOf5000IsTheModelsSeriesByteForByte) {
    afloop a = reeks(tijdelijkemap(), "--personen 5000 --kans 30,37 1772366400 2");
    afloop b = reeks(tijdelijkemap(), "--kans 30,37 1772366400 2");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    zelfde(a, b, "--personen 5000");
}

TEST(Bevolking, ASmallerPopulationWithFewerFirstCasesCountsByThemAndPassesItsCheck) {
    afloop a = reeks(tijdelijkemap(), "-j 2 " + KLEIN + " 1772366400 3");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    // Every level's distribution holds the 200 first cases of each of the 3 runs, and its
    // contact counts the 1000 persons of each.
    std::map<std::string, int64_t> gevallen, personen;
    for (const auto &r : rijen(lees(a.map + "/brasmolint-verdeling.tsv")))
        gevallen[r[0] + " " + r[1]] += std::stoll(r[3]);
    for (const auto &r : rijen(lees(a.map + "/brasmolint-graden.tsv")))
        personen[r[0] + " " + r[1]] += std::stoll(r[3]);
    ASSERT_EQ(gevallen.size(), 10u);
    for (const auto &[niveau, n] : gevallen)
        EXPECT_EQ(n, 600) << niveau;
    for (const auto &[niveau, n] : personen)
        EXPECT_EQ(n, 3000) << niveau;
    // besmet_n is the mean over the 200, not over 1000 or 5000.
    for (const auto &r : rijen(lees(a.map + "/brasmolint-reeks.tsv")))
        EXPECT_EQ(std::stoll(r[5]), (std::stoll(r[6]) + 100) / 200) << r[0] << " " << r[2];
    afloop c = controleer(a.map);
    EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.fout;
    nlohmann::json j = nlohmann::json::parse(lees(a.map + "/brasmolint-reeks.json"));
    EXPECT_EQ(j["personen"], 1000);
    EXPECT_EQ(j["gevallen"], 200);
    EXPECT_TRUE(j["netwerk"].is_null());
}

TEST(Bevolking, PartsOfOnePopulationJoinToTheWholeSeriesAndOfAnotherAreRefused) {
    std::string w = tijdelijkemap();
    for (const char *d : {"a", "b", "c", "heel", "hier", "ander"})
        ASSERT_EQ(mkdir((w + "/" + d).c_str(), 0777), 0);
    ASSERT_TRUE(goedafgelopen(reeks(w + "/a", KLEIN + " 1772366400 2")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/b", KLEIN + " 1772366402 1")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/c", "--personen 2000 --gevallen 200 1772366403 1")));
    afloop heel = reeks(w + "/heel", KLEIN + " 1772366400 3");
    ASSERT_TRUE(goedafgelopen(heel)) << heel.fout;
    afloop samen = voeruit(w + "/hier", "'" + REEKS + "' --voeg-samen ../a ../b");
    ASSERT_TRUE(goedafgelopen(samen)) << samen.fout;
    zelfdebestanden(w + "/heel", w + "/hier", 5);
    afloop ander = voeruit(w + "/ander", "'" + REEKS + "' --voeg-samen ../a ../c");
    EXPECT_EQ(WEXITSTATUS(ander.status), 2);
    EXPECT_NE(ander.fout.find("is van 2000 personen met 200 eerste gevallen op het netwerk van "
                              "het model, waar ../a/brasmolint-reeks.json van 1000 personen"),
              std::string::npos)
        << ander.fout;
    EXPECT_EQ(inhoudvan(w + "/ander"), "");
}

TEST(Bevolking, AKilledSeriesOfAnotherPopulationResumesByItAndOnlyByIt) {
    afloop geheel = reeks(tijdelijkemap(), KLEIN + " " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(geheel)) << geheel.fout;
    std::string map = tijdelijkemap();
    doodna(map, 3, KLEIN);
    std::string voor = lees(map + "/" + VOORTGANG);
    ASSERT_NE(voor.find("\nklaar "), std::string::npos) << "killed before a run was done";
    EXPECT_NE(voor.find("\npersonen 1000\ngevallen 200\nniveaus "), std::string::npos) << voor;
    andereargumenten(map, voor, {"", "--personen 1000", "--gevallen 200"});
    afloop a = reeks(map, "--hervat " + KLEIN + " " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    zelfde(a, geheel, KLEIN + " killed and resumed");
}

TEST(Bevolking, ANetworkFromAFileRunsAsASeriesWithItsOwnDegreesAndPassesItsCheck) {
    std::string map = metnetwerk(tijdelijkemap());
    afloop a = reeks(map, "--netwerk netwerk.txt --kans 50 --niveaus 100,50 1772366400 2");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(regels(a.uit)[0], "Netwerk uit netwerk.txt (lijst): 13 regels, 10 personen, 10 "
                                "contacten; 1 dubbel en 1 met zichzelf weggelaten.");
    // At level 100 nothing is thinned: each run's persons have the file's contact counts, 3
    // with 1 (the leaves), 4 with 2, 3 with 3 (the bridge's ends and the centre).
    std::vector<std::string> graden;
    for (const auto &r : rijen(lees(map + "/brasmolint-graden.tsv")))
        if (r[1] == "100")
            graden.push_back(r[2] + ":" + r[3]);
    EXPECT_EQ(graden, (std::vector<std::string>{"1:6", "2:8", "3:6"}));
    afloop c = controleer(map);
    EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.fout;
    nlohmann::json j = nlohmann::json::parse(lees(map + "/brasmolint-reeks.json"));
    EXPECT_EQ(j["personen"], 10);
    EXPECT_EQ(j["netwerk"]["bestand"], "netwerk.txt");
    EXPECT_EQ(j["netwerk"]["contacten"], 10);
    EXPECT_EQ(j["netwerk"]["generator"], "std::mt19937_64");
    EXPECT_EQ(j["netwerk"]["vingerafdruk"].get<std::string>().size(), 16u);
    // The same file gives the same rows, in any folder and with any workers.
    afloop b = reeks(metnetwerk(tijdelijkemap()),
                     "-j 1 --netwerk netwerk.txt --kans 50 --niveaus 100,50 1772366400 2");
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    zelfde(a, b, "the same network with one worker");
}

TEST(Bevolking, PartsOnOneNetworkJoinAndOnAnotherAreRefused) {
    std::string w = tijdelijkemap();
    for (const char *d : {"a", "b", "c", "heel", "hier", "ander"})
        ASSERT_EQ(mkdir((w + "/" + d).c_str(), 0777), 0);
    const std::string opties = "--netwerk ../netwerk.txt --kans 50 --niveaus 100,50 ";
    metnetwerk(w);
    // The same persons and one contact other: another network of as many persons.
    metnetwerk(w, "ander.txt", NETWERKLIJST + "7 8\n");
    ASSERT_TRUE(goedafgelopen(reeks(w + "/a", opties + "1772366400 2")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/b", opties + "1772366402 1")));
    ASSERT_TRUE(goedafgelopen(
        reeks(w + "/c", "--netwerk ../ander.txt --kans 50 --niveaus 100,50 1772366403 1")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/heel", opties + "1772366400 3")));
    afloop samen = voeruit(w + "/hier", "'" + REEKS + "' --voeg-samen ../a ../b");
    ASSERT_TRUE(goedafgelopen(samen)) << samen.fout;
    zelfdebestanden(w + "/heel", w + "/hier", 5);
    afloop c = controleer(w + "/hier");
    EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.fout;
    afloop ander = voeruit(w + "/ander", "'" + REEKS + "' --voeg-samen ../a ../c");
    EXPECT_EQ(WEXITSTATUS(ander.status), 2);
    EXPECT_NE(ander.fout.find("hun runs zijn niet van hetzelfde netwerk"), std::string::npos)
        << ander.fout;
    EXPECT_EQ(inhoudvan(w + "/ander"), "");
}

// ---- rewiring ----

TEST(Herschik, KeepsEveryContactCountAndRemovesTheClustering) {
    const std::string grid = "--kans 37 --niveaus 100,10 1772366400 2";
    afloop a = reeks(tijdelijkemap(), grid);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    afloop b = reeks(tijdelijkemap(), "--herschik " + grid);
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    // Every level of both seconds is thinned as without it: the same contact counts.
    EXPECT_EQ(lees(b.map + "/brasmolint-graden.tsv"), lees(a.map + "/brasmolint-graden.tsv"));
    std::vector<std::vector<std::string>> x = rijen(lees(a.map + "/brasmolint-reeks.tsv")),
                                          y = rijen(lees(b.map + "/brasmolint-reeks.tsv"));
    ASSERT_EQ(x.size(), 4u);
    ASSERT_EQ(y.size(), 4u);
    for (size_t i = 0; i < x.size(); i++) {
        for (size_t k : {0, 1, 2, 3, 4, 10})
            EXPECT_EQ(y[i][k], x[i][k]) << "row " << i << ", column " << k;
        // Some 1,700 triangles at level 100 as built, a few dozen left: a twentieth at most.
        EXPECT_GT(std::stoll(x[i][14]), 300) << "row " << i;
        EXPECT_LT(20 * std::stoll(y[i][14]), std::stoll(x[i][14])) << "row " << i;
    }
    afloop c = controleer(b.map);
    EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.fout;
    nlohmann::json j = nlohmann::json::parse(lees(b.map + "/brasmolint-reeks.json"));
    EXPECT_EQ(j["herschik"], (nlohmann::json{{"rondes", 10}, {"generator", "std::mt19937_64"}}));
    EXPECT_FALSE(
        nlohmann::json::parse(lees(a.map + "/brasmolint-reeks.json")).contains("herschik"));
    // The same rows with any workers.
    afloop d = reeks(tijdelijkemap(), "-j 1 --herschik " + grid);
    ASSERT_TRUE(goedafgelopen(d)) << d.fout;
    zelfdebestanden(b.map, d.map, 5);
}

// An option that changes how every row is measured: --herschik, --overdracht contact; in a
// series with BEPERKINGEN, the strategies' rows too.
struct meetoptie {
    const char *naam;
    const char *sleutel; // its key in the record
    const char *optie;
    std::string grond;    // before it in every part and series of the case: the strategies,
                          // fewer first cases where the outbreaks cost more
    bool beperkingen;     // grond asks for strategies
    const char *melding;  // what a join of a part measured otherwise says
    const char *kopregel; // its line in the progress file's header
};

class Meetoptie : public ::testing::TestWithParam<meetoptie> {};

TEST_P(Meetoptie, PartsJoinOnlyWithPartsMeasuredAlikeAndASeriesResumesOnlyAsItRan) {
    const meetoptie g = GetParam();
    std::string w = tijdelijkemap();
    for (const char *d : {"a", "b", "c", "heel", "hier", "ander"})
        ASSERT_EQ(mkdir((w + "/" + d).c_str(), 0777), 0);
    const std::string grond = g.grond + " ";
    const std::string grid = grond + g.optie + " --niveaus 100,40 ";
    ASSERT_TRUE(goedafgelopen(reeks(w + "/a", grid + "1772366400 2")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/b", grid + "1772366402 1")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/c", grond + "--niveaus 100,40 1772366403 1")));
    ASSERT_TRUE(goedafgelopen(reeks(w + "/heel", grid + "1772366400 3")));
    afloop samen = voeruit(w + "/hier", "'" + REEKS + "' --voeg-samen ../a ../b");
    ASSERT_TRUE(goedafgelopen(samen)) << samen.fout;
    zelfdebestanden(w + "/heel", w + "/hier", 5);
    if (g.beperkingen)
        zelfdebeperkingen(w + "/heel", w + "/hier");
    // The join's record names it as the series' does.
    nlohmann::json x = nlohmann::json::parse(lees(w + "/hier/brasmolint-reeks.json")),
                   y = nlohmann::json::parse(lees(w + "/heel/brasmolint-reeks.json"));
    EXPECT_TRUE(y.contains(g.sleutel)) << y.dump();
    EXPECT_EQ(x.value(g.sleutel, nlohmann::json()), y.value(g.sleutel, nlohmann::json()));
    for (const char *delen : {"../a ../c", "../c ../a"}) {
        afloop ander = voeruit(w + "/ander", "'" + REEKS + "' --voeg-samen " + delen);
        EXPECT_EQ(WEXITSTATUS(ander.status), 2) << delen;
        EXPECT_NE(ander.fout.find(g.melding), std::string::npos) << ander.fout;
        EXPECT_EQ(inhoudvan(w + "/ander"), "") << delen;
    }
    // A series killed with the option resumes with it, and not without it; one killed without
    // it not with it. Resumed, each is the series run through.
    afloop zonder = reeks(tijdelijkemap(), grond + DEELREEKS),
           met = reeks(tijdelijkemap(), grond + g.optie + " " + DEELREEKS);
    ASSERT_TRUE(goedafgelopen(zonder)) << zonder.fout;
    ASSERT_TRUE(goedafgelopen(met)) << met.fout;
    for (const std::string &optie : {std::string(g.optie), std::string("")}) {
        std::string map = tijdelijkemap();
        doodna(map, 3, grond + optie);
        std::string voor = lees(map + "/" + VOORTGANG);
        ASSERT_NE(voor.find("\nklaar "), std::string::npos) << "killed before a run was done";
        EXPECT_EQ(voor.find("\n" + std::string(g.kopregel) + "\n") != std::string::npos,
                  !optie.empty())
            << voor;
        afloop a = reeks(map, "--hervat " + grond + (optie.empty() ? std::string(g.optie) : "") +
                                  " " + DEELREEKS);
        EXPECT_EQ(WEXITSTATUS(a.status), 2) << optie << ": " << a.fout;
        EXPECT_NE(a.fout.find("hoort bij een reeks met andere argumenten"), std::string::npos)
            << optie << ": " << a.fout;
        EXPECT_EQ(lees(map + "/" + VOORTGANG), voor) << optie;
        afloop b = reeks(map, "--hervat " + grond + optie + " " + DEELREEKS);
        ASSERT_TRUE(goedafgelopen(b)) << optie << ": " << b.fout;
        const afloop &heel = optie.empty() ? zonder : met;
        zelfde(b, heel, "killed and resumed " + optie);
        if (g.beperkingen)
            zelfdebeperkingen(heel.map, b.map);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reeks, Meetoptie,
    ::testing::Values(
        meetoptie{"herschik", "herschik", "--herschik", "", false,
                  "herschikt is: hun runs zijn niet van hetzelfde netwerk", "herschik"},
        meetoptie{"overdracht", "overdracht", "--overdracht contact", "--gevallen 1000", false,
                  "hun uitbraken zijn niet dezelfde", "overdracht contact overdrachten"},
        // Fewer strategies where each costs a rewiring.
        meetoptie{"herschikMetBeperkingen", "herschik", "--herschik",
                  "--beperking willekeurig,hechtst --behouden 30,60", true,
                  "herschikt is: hun runs zijn niet van hetzelfde netwerk", "herschik beperkingen"},
        meetoptie{"overdrachtMetBeperkingen", "overdracht", "--overdracht contact",
                  BEPERKINGEN + " --gevallen 1000", true, "hun uitbraken zijn niet dezelfde",
                  "overdracht contact overdrachten"}),
    [](const ::testing::TestParamInfo<meetoptie> &i) { return std::string(i.param.naam); });

TEST(Herschik, ASeriesOrAPartWithStrategiesOfAVersionThatRewiredTheLevelsAloneIsRefused) {
    // That version's files: a progress file's header with the line "herschik" beside the
    // strategies, a record whose herschik lacks "beperkingen". Its rows are not this version's.
    const std::string opties = BEPERKINGEN + " --herschik --gevallen 1000";
    std::string map = tijdelijkemap();
    doodna(map, 2, opties);
    std::string voortgang = lees(map + "/" + VOORTGANG);
    const std::string nu = "\nherschik beperkingen\n";
    ASSERT_NE(voortgang.find(nu), std::string::npos) << voortgang;
    schrijf(map + "/" + VOORTGANG,
            voortgang.replace(voortgang.find(nu), nu.size(), "\nherschik\n"));
    herbereken(map + "/" + VOORTGANG);
    std::string voor = lees(map + "/" + VOORTGANG), inhoud = inhoudvan(map);
    afloop a = reeks(map, "--hervat " + opties + " " + DEELREEKS);
    EXPECT_EQ(WEXITSTATUS(a.status), 2) << a.fout;
    EXPECT_NE(a.fout.find("regel 8: een reeks met beperkingen en --herschik van een versie die "
                          "de rijen van de beperkingen niet herschikte"),
              std::string::npos)
        << a.fout;
    EXPECT_EQ(lees(map + "/" + VOORTGANG), voor);
    EXPECT_EQ(inhoudvan(map), inhoud);

    std::string w = tijdelijkemap();
    for (const char *d : {"a", "hier"})
        ASSERT_EQ(mkdir((w + "/" + d).c_str(), 0777), 0);
    ASSERT_TRUE(goedafgelopen(reeks(w + "/a", opties + " --niveaus 100,40 1772366400 1")));
    const std::string record = w + "/a/brasmolint-reeks.json";
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(lees(record));
    ASSERT_EQ(j["herschik"].erase("beperkingen"), 1u) << j.dump();
    schrijf(record, j.dump(2) + "\n");
    afloop samen = reeks(w + "/hier", "--voeg-samen ../a");
    EXPECT_EQ(WEXITSTATUS(samen.status), 2) << samen.fout;
    EXPECT_NE(samen.fout.find("../a/brasmolint-reeks.json is herschikt door een versie die de "
                              "rijen van ../a/brasmolint-beperking.tsv niet herschikte"),
              std::string::npos)
        << samen.fout;
    EXPECT_EQ(inhoudvan(w + "/hier"), "");
    // Its folder holds together as that version wrote it.
    afloop c = controleer(w + "/a");
    EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.fout;
}

// ---- passing it on per contact ----

TEST(Overdracht, PerContactRIsThatOfTheTransmissionsNearTheTheory) {
    afloop a = reeks(tijdelijkemap(), "--overdracht contact --kans 37 --niveaus 100,10 "
                                      "1772366400 4");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::vector<std::string>> s =
        rijen(lees(a.map + "/brasmolint-reeks-samenvatting.tsv"));
    std::vector<std::vector<std::string>> r = rijen(lees(a.map + "/brasmolint-reeks.tsv"));
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(r.size(), 8u);
    for (size_t l = 0; l < 2; l++) {
        // Per contact an infected first case infects each partner with the chance: T <k>, with
        // <k> the contacts left of the level's rows, each at both ends, over their persons.
        double contacten = 0;
        for (size_t i = l; i < r.size(); i += 2)
            contacten += std::stod(r[i][4]);
        const double verwacht = 0.37 * 2 * contacten / (4 * 5000.0);
        const double eerste = std::stod(s[l][13]), gemeten = std::stod(s[l][14]),
                     theorie = std::stod(s[l][16]);
        EXPECT_NEAR(eerste, verwacht, 0.05) << "level " << s[l][1];
        // Measured 2.668 against 2.721 at level 100, 1.444 against 1.464 at level 10. The
        // theory is of a random network of endless size: the neighbours' shared partners lower
        // R by about 0.05 at level 100 (rewired, the gap is 0.003), so within 0.1, twice that.
        // The generations along all contacts between infected persons gave 6.7 and 2.7.
        EXPECT_NEAR(gemeten, theorie, 0.1) << "level " << s[l][1];
    }
}

namespace {

// The record of the series in map made a record of the version before the generations per
// contact were the transmissions': its "overdracht" the word alone.
void maakoud(const std::string &map) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(lees(map + "/brasmolint-reeks.json"));
    ASSERT_TRUE(j["overdracht"].is_object()) << j.dump();
    j["overdracht"] = "contact";
    schrijf(map + "/brasmolint-reeks.json", j.dump(2) + "\n");
}

} // namespace

TEST(Overdracht, AnOldPartPerContactIsReadButJoinsOnlyWithOldOnes) {
    std::string w = tijdelijkemap();
    for (const char *d : {"a", "b", "oud", "oudb", "hier", "ander"})
        ASSERT_EQ(mkdir((w + "/" + d).c_str(), 0777), 0);
    const std::string grid = "--overdracht contact --niveaus 100,40 ";
    for (const char *d : {"a", "oud"})
        ASSERT_TRUE(goedafgelopen(reeks(w + "/" + d, grid + "1772366400 2")));
    for (const char *d : {"b", "oudb"})
        ASSERT_TRUE(goedafgelopen(reeks(w + "/" + d, grid + "1772366402 1")));
    const nlohmann::json nieuw = {{"wijze", "contact"}, {"generaties", "overdrachten"}};
    EXPECT_EQ(nlohmann::json::parse(lees(w + "/a/brasmolint-reeks.json"))["overdracht"], nieuw);
    maakoud(w + "/oud");
    maakoud(w + "/oudb");
    // Each old part with a new one, in either order: refused, whichever comes first.
    for (const char *delen : {"../a ../oudb", "../oud ../b", "../b ../oud"}) {
        afloop j = voeruit(w + "/ander", "'" + REEKS + "' --voeg-samen " + delen);
        ASSERT_TRUE(WIFEXITED(j.status)) << delen;
        EXPECT_EQ(WEXITSTATUS(j.status), 2) << delen << ": " << j.fout;
        EXPECT_NE(j.fout.find("brasmolint-reeks.json is van een versie die per contact de "
                              "generaties telde langs alle contacten tussen besmetten"),
                  std::string::npos)
            << delen << ": " << j.fout;
        EXPECT_NE(j.fout.find("de R-kolommen van het oude deel zijn niet die van de overdrachten"),
                  std::string::npos)
            << j.fout;
        EXPECT_EQ(inhoudvan(w + "/ander"), "") << delen;
    }
    // The old ones still check, draw and join among themselves, and their join stays old.
    afloop c = controleer(w + "/oud");
    EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.fout;
    if (heeft("gnuplot")) {
        afloop t = voeruit(w + "/oud", "'" + std::string(BRASMOLINT_TEKEN) + "' .");
        EXPECT_TRUE(goedafgelopen(t)) << t.fout;
    }
    afloop samen = voeruit(w + "/hier", "'" + REEKS + "' --voeg-samen ../oud ../oudb");
    ASSERT_TRUE(goedafgelopen(samen)) << samen.fout;
    EXPECT_EQ(nlohmann::json::parse(lees(w + "/hier/brasmolint-reeks.json"))["overdracht"],
              "contact");
    afloop d = controleer(w + "/hier");
    EXPECT_EQ(WEXITSTATUS(d.status), 0) << d.fout;
}

TEST(Overdracht, AnOldSeriesPerContactIsNotResumed) {
    std::string map = tijdelijkemap();
    doodna(map, 3, "--overdracht contact");
    const std::string pad = map + "/" + VOORTGANG, voortgang = lees(pad);
    ASSERT_NE(voortgang.find("\nklaar "), std::string::npos) << "killed before a run was done";
    // The header as the version before wrote it, the CRCs made to fit: that alone is refused.
    const std::string regel = "\noverdracht contact overdrachten\n";
    const size_t k = voortgang.find(regel);
    ASSERT_NE(k, std::string::npos) << voortgang;
    schrijf(pad,
            voortgang.substr(0, k) + "\noverdracht contact\n" + voortgang.substr(k + regel.size()));
    herbereken(pad);
    const std::string voor = lees(pad), inhoud = inhoudvan(map);
    afloop a = reeks(map, "--hervat --overdracht contact " + DEELREEKS);
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 2) << a.fout;
    EXPECT_NE(a.fout.find("een reeks per contact van een versie die de generaties telde langs "
                          "alle contacten tussen besmetten"),
              std::string::npos)
        << a.fout;
    EXPECT_EQ(lees(pad), voor);
    EXPECT_EQ(inhoudvan(map), inhoud);
    // As killed, it resumes.
    schrijf(pad, voortgang);
    afloop b = reeks(map, "--hervat --overdracht contact " + DEELREEKS);
    EXPECT_TRUE(goedafgelopen(b)) << b.fout;
}

// A command line that only its one fault makes refuse: exit 2, its message, nothing written.
struct bevolkingsfout {
    const char *naam;
    const char *argumenten;
    const char *melding; // part of the message
};

class Bevolkingsfout : public ::testing::TestWithParam<bevolkingsfout> {};

TEST_P(Bevolkingsfout, IsRefusedWithStatus2AndNothingWritten) {
    const bevolkingsfout g = GetParam();
    std::string map = metnetwerk(tijdelijkemap());
    ASSERT_EQ(mkdir((map + "/map").c_str(), 0777), 0);
    ASSERT_EQ(mkfifo((map + "/pijp").c_str(), 0666), 0);
    metnetwerk(map, "leeg.txt", "# niets\n");
    metnetwerk(map, "een.txt", "0 1\n2\n");
    std::string voor = inhoudvan(map);
    afloop a = reeks(map, std::string(g.argumenten) + " 1772366400 1");
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 2) << a.fout;
    EXPECT_NE(a.fout.find(g.melding), std::string::npos) << a.fout;
    EXPECT_EQ(inhoudvan(map), voor) << "a file was written";
}

INSTANTIATE_TEST_SUITE_P(
    Reeks, Bevolkingsfout,
    ::testing::Values(
        bevolkingsfout{"PersonenTeWeinig", "--personen 99",
                       "N van --personen is geen geheel getal van 100 tot en met 10000000: '99'"},
        bevolkingsfout{"PersonenTeVeel", "--personen 10000001", "tot en met 10000000"},
        bevolkingsfout{"GevallenNul", "--gevallen 0",
                       "N van --gevallen is geen geheel getal van 1 tot en met 5000: '0'"},
        bevolkingsfout{"GevallenBovenDePersonen", "--personen 1000 --gevallen 1001",
                       "van 1 tot en met 1000: '1001'"},
        bevolkingsfout{"GrensBovenDePersonen", "--personen 1000 --grens 1001",
                       "N van --grens is geen geheel getal van 1 tot en met 1000: '1001'"},
        bevolkingsfout{"PersonenEnNetwerk", "--personen 1000 --netwerk netwerk.txt",
                       "--personen en --netwerk sluiten elkaar uit"},
        bevolkingsfout{"HerschikTweeKeer", "--herschik --netwerk netwerk.txt --herschik",
                       "--herschik staat twee keer op de regel"},
        bevolkingsfout{"OverdrachtAnderWoord", "--overdracht bond",
                       "--overdracht vraagt persoon of contact: 'bond'"},
        bevolkingsfout{"OverdrachtZonderWoord",
                       "--overdracht=", "--overdracht vraagt persoon of contact: ''"},
        bevolkingsfout{"NetwerkOntbreekt", "--netwerk weg.txt", "weg.txt"},
        bevolkingsfout{"NetwerkIsEenMap", "--netwerk map", "map"},
        bevolkingsfout{"NetwerkIsEenPijp", "--netwerk pijp", "named pipe"},
        bevolkingsfout{"NetwerkLeeg", "--netwerk leeg.txt", "leeg.txt"},
        bevolkingsfout{"NetwerkMetEenNaam", "--netwerk een.txt", "een.txt:2"},
        bevolkingsfout{"GevallenBovenHetNetwerk", "--netwerk netwerk.txt --gevallen 11",
                       "N van --gevallen is groter dan de 10 personen van het netwerk: '11'"},
        bevolkingsfout{"GrensBovenHetNetwerk", "--netwerk netwerk.txt --grens 11",
                       "N van --grens is groter dan de 10 personen van het netwerk: '11'"}),
    [](const ::testing::TestParamInfo<bevolkingsfout> &i) { return std::string(i.param.naam); });

TEST(Bevolking, TheModelsOwnNetworkReadFromItsSnapshotHasTheBuiltNetworksContacts) {
    if (!heeft("faketime"))
        GTEST_SKIP() << "needs faketime (libfaketime)";
    // brasmolint's snapshot is the network of its last level, 100, unthinned; the series' run of
    // the same second builds it again at its tenth level.
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("cd '" + map + "' && " + klok("2026-03-01 12:00:00") + " '" +
                           BRASMOLINT_PROGRAMMA + "' >/dev/null")
                              .c_str()),
              0);
    afloop eigen = reeks(map, "--netwerk brasmolint.dot --niveaus 100 1772366400 1");
    ASSERT_TRUE(goedafgelopen(eigen)) << eigen.fout;
    // The snapshot writes each contact from both its persons: as many repeats as contacts.
    EXPECT_EQ(regels(eigen.uit)[0], "Netwerk uit brasmolint.dot (dot): 43601 regels, 5000 "
                                    "personen, 19298 contacten; 19298 dubbel en 0 met zichzelf "
                                    "weggelaten.");
    std::string graden = lees(map + "/brasmolint-graden.tsv");
    afloop model = reeks(tijdelijkemap(), "1772366400 1");
    ASSERT_TRUE(goedafgelopen(model)) << model.fout;
    std::vector<std::string> a, b;
    for (const auto &r : rijen(graden))
        a.push_back(r[2] + ":" + r[3]);
    for (const auto &r : rijen(lees(model.map + "/brasmolint-graden.tsv")))
        if (r[1] == "100")
            b.push_back(r[2] + ":" + r[3]);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}
