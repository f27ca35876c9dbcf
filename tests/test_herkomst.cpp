// test_herkomst.cpp: where results came from: the versions, the record beside a series and a
// join, and the refusals of a resume or a join that would mix generators or model versions.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "hulp.hpp"
#include "versie.hpp"

namespace {

using json = nlohmann::ordered_json;

const std::string PROGRAMMA = BRASMOLINT_PROGRAMMA;
const std::string REEKS = BRASMOLINT_REEKS;
const std::string TEKEN = BRASMOLINT_TEKEN;
const std::string SLURM = BRASMOLINT_SLURM;
const char RECORD[] = "brasmolint-reeks.json";
const char VOORTGANG[] = "brasmolint-reeks.voortgang";

afloop reeks(const std::string &map, const std::string &argumenten, const std::string &voor = "") {
    return voeruit(map, voor + " '" + REEKS + "' " + argumenten);
}

// The record in folder map, parsed; a discarded value when it is not JSON.
json record(const std::string &map) {
    return json::parse(lees(map + "/" + RECORD), nullptr, false);
}

// Writes r as the record of folder map.
void schrijf(const std::string &map, const json &r) {
    std::ofstream(map + "/" + RECORD) << r.dump(2) << "\n";
}

// The moment t as the record writes it.
std::string iso(std::time_t t) {
    char buf[32];
    std::tm tm;
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string machine() {
    char naam[256] = "";
    gethostname(naam, sizeof naam - 1);
    return naam;
}

// A generator that is not the C library's, as another C library would have: a 64-bit linear
// congruential one, in C, that an LD_PRELOAD puts in place of rand and srand.
constexpr char NEPBRON[] =
    "static unsigned long long toestand = 1;\n"
    "void srand(unsigned zaad) { toestand = zaad; }\n"
    "int rand(void) {\n"
    "    toestand = toestand * 6364136223846793005ULL + 1442695040888963407ULL;\n"
    "    return (int)(toestand >> 33);\n"
    "}\n";

// The fingerprint of NEPBRON's generator: its first four results after srand(1).
std::string nepafdruk() {
    unsigned long long toestand = 1;
    std::string s;
    for (int i = 0; i < VINGERAFDRUKLENGTE; i++) {
        toestand = toestand * 6364136223846793005ULL + 1442695040888963407ULL;
        char buf[16];
        std::snprintf(buf, sizeof buf, i == 0 ? "%08x" : " %08x",
                      static_cast<unsigned>(toestand >> 33));
        s += buf;
    }
    return s;
}

// "LD_PRELOAD=..." of NEPBRON built as a shared library, once; "" when there is no C compiler.
const std::string &nepgenerator() {
    static std::string voor = [] {
        if (!heeft("cc"))
            return std::string();
        std::string map = tijdelijkemap();
        std::ofstream(map + "/nep.c") << NEPBRON;
        if (std::system(("cc -shared -fPIC -o '" + map + "/nep.so' '" + map + "/nep.c'").c_str()) !=
            0) {
            ADD_FAILURE() << "the replaced generator does not build";
            return std::string();
        }
        return "LD_PRELOAD='" + map + "/nep.so'";
    }();
    return voor;
}

// Whether v is a version as the build writes it: three numbers, then " (git HASH)" or
// " (git HASH-dirty)" where the build had a work tree.
bool isversie(const std::string &v) {
    int n = 0;
    unsigned a, b, c;
    if (std::sscanf(v.c_str(), "%u.%u.%u%n", &a, &b, &c, &n) != 3 || !std::isdigit(v[0]))
        return false;
    std::string rest = v.substr(static_cast<size_t>(n));
    if (rest.empty())
        return true;
    const std::string begin = " (git ", schoon = ")", vuil = "-dirty)";
    if (rest.compare(0, begin.size(), begin) != 0)
        return false;
    rest.erase(0, begin.size());
    size_t hex = rest.find_first_not_of("0123456789abcdef");
    return hex >= 7 && hex != std::string::npos &&
           (rest.substr(hex) == schoon || rest.substr(hex) == vuil);
}

// How a message names the generator of a record or progress file of this C library.
std::string generator(const std::string &afdruk) {
    return "modelversie " + std::to_string(MODELVERSIE) + " en rand van " +
           std::string(cbibliotheek()) + " (vingerafdruk " + afdruk + ")";
}

// The stretches of seconds as the record lists them.
json stukken(const std::vector<std::pair<long long, long long>> &s) {
    json a = json::array();
    for (const auto &x : s)
        a.push_back({x.first, x.second});
    return a;
}

// Checks, as gtest expectations, the keys of record r in their order and what every record
// says of the program that wrote it.
void isrecord(const json &r, const std::vector<std::string> &argumenten) {
    ASSERT_TRUE(r.is_object()) << "not a JSON object";
    std::vector<std::string> sleutels;
    for (const auto &x : r.items())
        sleutels.push_back(x.key());
    EXPECT_EQ(sleutels,
              (std::vector<std::string>{"programma", "versie", "modelversie", "rand", "argumenten",
                                        "seconden", "herkomst_onbekend", "kansen", "niveaus",
                                        "grens", "personen", "gevallen", "netwerk", "begonnen",
                                        "klaar", "machines", "bestanden"}));
    EXPECT_EQ(r["programma"], "brasmolint-reeks");
    EXPECT_EQ(r["versie"], VERSIE);
    EXPECT_EQ(r["argumenten"], argumenten);
    EXPECT_EQ(r["grens"], 100);
}

} // namespace

// ---- versions ----

struct versievraag {
    const char *naam;
    const std::string *pad;
    const char *argumenten;
    int generator; // 1: the line names the model version and the generator too
};

class Versie : public ::testing::TestWithParam<versievraag> {};

TEST_P(Versie, OneLineExit0AndNoFileTouched) {
    const versievraag v = GetParam();
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "'" + *v.pad + "' " + v.argumenten);
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 0) << a.fout;
    // The script is run from the source tree, the programs were built from it.
    std::string verwacht = std::string(v.naam) + " " + (v.pad == &SLURM ? bronversie() : VERSIE);
    if (v.generator)
        verwacht += ", modelversie " + std::to_string(MODELVERSIE) + ", rand van " +
                    cbibliotheek() + ": " + vingerafdruk();
    EXPECT_EQ(a.uit, verwacht + "\n");
    EXPECT_EQ(a.fout, "");
    EXPECT_EQ(inhoudvan(map), "");
    EXPECT_TRUE(isversie(VERSIE)) << VERSIE;
    EXPECT_TRUE(isversie(bronversie())) << bronversie();
}

INSTANTIATE_TEST_SUITE_P(Herkomst, Versie,
                         ::testing::Values(versievraag{"brasmolint", &PROGRAMMA, "--version", 1},
                                           versievraag{"brasmolint-reeks", &REEKS, "--version", 1},
                                           // The options before it are checked and pass.
                                           versievraag{"brasmolint-reeks", &REEKS,
                                                       "--kans 20 --version", 1},
                                           versievraag{"brasmolint-teken", &TEKEN, "--version", 0},
                                           versievraag{"brasmolint-slurm", &SLURM, "--version", 0}),
                         [](const ::testing::TestParamInfo<versievraag> &i) {
                             return std::string(i.param.pad == &PROGRAMMA ? "Brasmolint"
                                                : i.param.pad == &REEKS   ? "Reeks"
                                                : i.param.pad == &TEKEN   ? "Teken"
                                                                          : "Slurm") +
                                    std::to_string(i.index);
                         });

// A version line that cannot be written is a failure, with one line on standard error, for each
// program. (The picture program answers for its own.)
TEST(Herkomst, AVersionLineThatCannotBeWrittenIsStatus1) {
    for (const std::string *pad : {&PROGRAMMA, &REEKS, &SLURM}) {
        std::string map = tijdelijkemap();
        afloop a = voeruit(map, "'" + *pad + "' --version", ">/dev/full");
        ASSERT_TRUE(WIFEXITED(a.status)) << *pad;
        EXPECT_EQ(WEXITSTATUS(a.status), 1) << *pad << ": " << a.fout;
        EXPECT_EQ(regels(a.fout).size(), 1u) << *pad << ": " << a.fout;
        EXPECT_NE(a.fout.find("standaarduitvoer"), std::string::npos) << *pad << ": " << a.fout;
        EXPECT_EQ(inhoudvan(map), "") << *pad;
    }
}

// ---- the record of a series ----

struct reeksvraag {
    const char *naam;
    const char *argumenten;
    std::vector<int> kansen;
    std::vector<int> niveaus;
    std::vector<std::string> bestanden;
};

class Reeksrecord : public ::testing::TestWithParam<reeksvraag> {};

TEST_P(Reeksrecord, SaysWhereTheSeriesCameFrom) {
    const reeksvraag &v = GetParam();
    std::string map = tijdelijkemap();
    std::time_t voor = std::time(nullptr);
    afloop a = reeks(map, v.argumenten);
    std::time_t na = std::time(nullptr);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    json r = record(map);
    std::vector<std::string> argumenten = {REEKS};
    for (const std::string &w : regels(uitvoervan("printf '%s\\n' " + std::string(v.argumenten))))
        argumenten.push_back(w);
    isrecord(r, argumenten);
    EXPECT_EQ(r["modelversie"], MODELVERSIE);
    EXPECT_EQ(r["rand"], (json{{"bibliotheek", cbibliotheek()}, {"vingerafdruk", vingerafdruk()}}));
    EXPECT_EQ(r["seconden"], (json{{"eerste", 1772366400},
                                   {"laatste", 1772366401},
                                   {"aantal", 2},
                                   {"stukken", stukken({{1772366400, 1772366401}})}}));
    EXPECT_EQ(r["herkomst_onbekend"], json::array());
    EXPECT_EQ(r["kansen"], v.kansen);
    EXPECT_EQ(r["niveaus"], v.niveaus);
    ASSERT_TRUE(r["begonnen"].is_string() && r["klaar"].is_string());
    EXPECT_LE(iso(voor), r["begonnen"].get<std::string>());
    EXPECT_LE(r["begonnen"].get<std::string>(), r["klaar"].get<std::string>());
    EXPECT_LE(r["klaar"].get<std::string>(), iso(na));
    EXPECT_EQ(r["machines"], std::vector<std::string>{machine()});
    // The files beside it, every one there, and nothing else.
    EXPECT_EQ(r["bestanden"], v.bestanden);
    std::vector<std::string> namen = v.bestanden;
    namen.push_back(RECORD);
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(regels(inhoudvan(map)), namen);
}

INSTANTIATE_TEST_SUITE_P(
    Herkomst, Reeksrecord,
    ::testing::Values(reeksvraag{"Reeks",
                                 "-j 2 --niveaus 100,40 1772366400 2",
                                 {37},
                                 {100, 40},
                                 {"brasmolint-reeks.tsv", "brasmolint-verdeling.tsv",
                                  "brasmolint-generaties.tsv", "brasmolint-graden.tsv",
                                  "brasmolint-reeks-samenvatting.tsv"}},
                      reeksvraag{"Rooster",
                                 "--kans 37,20 --niveaus=100,40 -- 1772366400 2",
                                 {20, 37},
                                 {100, 40},
                                 {"brasmolint-reeks.tsv", "brasmolint-verdeling.tsv",
                                  "brasmolint-generaties.tsv", "brasmolint-graden.tsv",
                                  "brasmolint-reeks-samenvatting.tsv", "brasmolint-kritiek.tsv"}}),
    [](const ::testing::TestParamInfo<reeksvraag> &i) { return std::string(i.param.naam); });

// ---- joins ----

namespace {

const std::string DEELOPTIES = "-j 2 --niveaus 100,40 ";

// Parts of the seconds 1772366400 to 1772366405 with 1772366404 missing, made once: a of
// two seconds, b of one, c of one after the gap; and the whole of a, b and c as one series.
struct delen {
    std::string wortel;
    bool goed;
};

const delen &gemaakt() {
    static delen d = [] {
        delen x{tijdelijkemap(), true};
        for (const auto &[naam, seconden] : std::vector<std::pair<std::string, std::string>>{
                 {"a", "1772366400 2"}, {"b", "1772366402 2"}, {"c", "1772366405 1"}}) {
            std::string map = x.wortel + "/" + naam;
            mkdir(map.c_str(), 0777);
            x.goed = x.goed && goedafgelopen(reeks(map, DEELOPTIES + seconden));
        }
        return x;
    }();
    return d;
}

// A copy of part naam in a new folder; returns the folder.
std::string kopie(const std::string &naam) {
    std::string map = tijdelijkemap() + "/" + naam;
    std::system(("cp -r '" + gemaakt().wortel + "/" + naam + "' '" + map + "'").c_str());
    return map;
}

afloop voegsamen(const std::string &map, const std::string &mappen) {
    return voeruit(map, "'" + REEKS + "' --voeg-samen " + mappen);
}

} // namespace

TEST(Herkomst, AJoinMergesTheSecondsMachinesStartAndEndOfItsParts) {
    ASSERT_TRUE(gemaakt().goed);
    std::string a = kopie("a"), b = kopie("b"), c = kopie("c");
    // Parts that ran at other times and elsewhere, as on a cluster.
    json ra = record(a), rb = record(b), rc = record(c);
    ra["begonnen"] = "2026-01-02T03:04:05Z";
    rb["machines"] = {"knoop7", machine()};
    rc["klaar"] = "2030-01-01T00:00:00Z";
    schrijf(a, ra);
    schrijf(b, rb);
    schrijf(c, rc);
    std::string map = tijdelijkemap();
    afloop j = voegsamen(map, "'" + c + "' '" + a + "' '" + b + "'");
    ASSERT_TRUE(goedafgelopen(j)) << j.fout;
    json r = record(map);
    isrecord(r, {REEKS, "--voeg-samen", c, a, b});
    EXPECT_EQ(r["modelversie"], MODELVERSIE);
    EXPECT_EQ(r["rand"], ra["rand"]);
    EXPECT_EQ(r["seconden"],
              (json{{"eerste", 1772366400},
                    {"laatste", 1772366405},
                    {"aantal", 5},
                    {"stukken", stukken({{1772366400, 1772366403}, {1772366405, 1772366405}})}}));
    EXPECT_EQ(r["herkomst_onbekend"], json::array());
    EXPECT_EQ(r["kansen"], std::vector<int>{37});
    EXPECT_EQ(r["niveaus"], (std::vector<int>{100, 40}));
    EXPECT_EQ(r["begonnen"], "2026-01-02T03:04:05Z") << "the earliest start of the parts";
    EXPECT_EQ(r["klaar"], "2030-01-01T00:00:00Z") << "the latest end of the parts";
    EXPECT_EQ(r["machines"], (std::vector<std::string>{machine(), "knoop7"}));
    EXPECT_EQ(r["bestanden"],
              (std::vector<std::string>{"brasmolint-reeks.tsv", "brasmolint-verdeling.tsv",
                                        "brasmolint-generaties.tsv", "brasmolint-graden.tsv",
                                        "brasmolint-reeks-samenvatting.tsv"}));
    // Its line gives the seconds over the gap, and only those the join holds.
    afloop h = reeks(map, "--herkomst");
    EXPECT_TRUE(goedafgelopen(h)) << h.fout;
    EXPECT_EQ(h.uit, std::string("brasmolint-reeks\t") + VERSIE + "\t" +
                         std::to_string(MODELVERSIE) + "\t1772366400\t1772366405\t5\t0\t" +
                         cbibliotheek() + "\t" + vingerafdruk() + "\t100\n");
}

TEST(Herkomst, APartWithoutARecordIsJoinedAsBeforeItsSecondsOfUnknownOrigin) {
    ASSERT_TRUE(gemaakt().goed);
    std::string a = kopie("a"), b = kopie("b"), c = kopie("c");
    ASSERT_EQ(std::remove((b + "/" + RECORD).c_str()), 0);
    std::string heel = tijdelijkemap();
    ASSERT_TRUE(goedafgelopen(reeks(heel, DEELOPTIES + "1772366400 4")));
    std::string eerst = tijdelijkemap();
    afloop j = voegsamen(eerst, "'" + a + "' '" + b + "'");
    ASSERT_TRUE(goedafgelopen(j)) << j.fout;
    zelfdebestanden(eerst, heel, 5);
    json r = record(eerst);
    isrecord(r, {REEKS, "--voeg-samen", a, b});
    EXPECT_EQ(r["herkomst_onbekend"], stukken({{1772366402, 1772366403}}));
    EXPECT_EQ(r["seconden"]["stukken"], stukken({{1772366400, 1772366403}}));
    EXPECT_EQ(r["modelversie"], MODELVERSIE) << "from the part that has a record";
    EXPECT_EQ(r["begonnen"], record(a)["begonnen"]);
    EXPECT_EQ(r["machines"], record(a)["machines"]);

    // Joined again, the seconds stay of unknown origin.
    std::string weer = tijdelijkemap();
    j = voegsamen(weer, "'" + c + "' '" + eerst + "'");
    ASSERT_TRUE(goedafgelopen(j)) << j.fout;
    EXPECT_EQ(record(weer)["herkomst_onbekend"], stukken({{1772366402, 1772366403}}));
    EXPECT_EQ(record(weer)["seconden"]["aantal"], 5);

    // Without any record nothing is known of the runs but their seconds.
    ASSERT_EQ(std::remove((c + "/" + RECORD).c_str()), 0);
    std::string niets = tijdelijkemap();
    j = voegsamen(niets, "'" + b + "' '" + c + "'");
    ASSERT_TRUE(goedafgelopen(j)) << j.fout;
    r = record(niets);
    EXPECT_TRUE(r["modelversie"].is_null());
    EXPECT_EQ(r["rand"], (json{{"bibliotheek", nullptr}, {"vingerafdruk", nullptr}}));
    EXPECT_TRUE(r["begonnen"].is_null() && r["klaar"].is_null());
    EXPECT_EQ(r["machines"], json::array());
    EXPECT_EQ(r["herkomst_onbekend"],
              stukken({{1772366402, 1772366403}, {1772366405, 1772366405}}));
    afloop h = reeks(niets, "--herkomst");
    EXPECT_TRUE(goedafgelopen(h)) << h.fout;
    EXPECT_EQ(h.uit, std::string("brasmolint-reeks\t") + VERSIE +
                         "\t?\t1772366402\t1772366405\t3\t3\t?\t?\t100\n")
        << "what the record does not know";
}

// A part b whose record keeps it out of a join with part a, every other check passing.
struct herkomstfout {
    const char *naam;
    std::function<bool(const std::string &b, std::string *melding)> maak; // false: skip
};

// The start of the refusal of a record that is not one a series writes.
const std::string GEENHERKOMST =
    "{B}/brasmolint-reeks.json is geen herkomstbestand van brasmolint-reeks: ";

// What the reader says of a group of fields that is not as this program writes it.
const std::string PROGRAMMAFOUT =
    "geen programma brasmolint-reeks met een versie zoals het die schrijft";
const std::string GENERATORFOUT = "geen modelversie of rand met bibliotheek en vingerafdruk";
const std::string SECONDENFOUT =
    "eerste, laatste en aantal van de seconden passen niet bij hun stukken";
const std::string TIJDENFOUT = "geen machines, begonnen of klaar";

// A case whose part b has its record changed by bewerk, refused with melding.
herkomstfout recordfout(const char *naam, void (*bewerk)(json &r), const std::string &melding) {
    return herkomstfout{naam, [bewerk, melding](const std::string &b, std::string *m) {
                            json r = record(b);
                            bewerk(r);
                            schrijf(b, r);
                            *m = melding;
                            return true;
                        }};
}

class Herkomstfout : public ::testing::TestWithParam<herkomstfout> {};

TEST_P(Herkomstfout, RefusesThePartNamingBothAndWritesNothing) {
    ASSERT_TRUE(gemaakt().goed);
    std::string a = kopie("a"), b = kopie("b"), melding;
    if (!GetParam().maak(b, &melding))
        GTEST_SKIP() << "no C compiler (cc) for the replaced generator";
    // The parts as the join is given them.
    for (const auto &[wat, door] :
         std::vector<std::pair<std::string, std::string>>{{"{A}", a}, {"{B}", b}})
        for (size_t k; (k = melding.find(wat)) != std::string::npos;)
            melding.replace(k, wat.size(), door);
    std::string map = tijdelijkemap();
    afloop j = voegsamen(map, "'" + a + "' '" + b + "'");
    ASSERT_TRUE(WIFEXITED(j.status));
    EXPECT_EQ(WEXITSTATUS(j.status), 2) << j.fout;
    EXPECT_NE(j.fout.find("brasmolint-reeks: " + melding), std::string::npos) << j.fout;
    EXPECT_EQ(j.uit, "");
    EXPECT_EQ(inhoudvan(map), "");
}

INSTANTIATE_TEST_SUITE_P(
    Herkomst, Herkomstfout,
    ::testing::Values(
        // Made under another generator: the same program, rand replaced.
        herkomstfout{"AndereGenerator",
                     [](const std::string &b, std::string *melding) {
                         if (nepgenerator().empty())
                             return false;
                         std::system(("rm -rf '" + b + "'/* && mkdir -p '" + b + "'").c_str());
                         if (!goedafgelopen(reeks(b, DEELOPTIES + "1772366402 2", nepgenerator())))
                             return false;
                         *melding = "{B}/brasmolint-reeks.json heeft " + generator(nepafdruk()) +
                                    ", waar {A}/brasmolint-reeks.json " +
                                    generator(vingerafdruk()) + " heeft";
                         return true;
                     }},
        // Of the model version before this one, which this program knows.
        herkomstfout{"AndereModelversie",
                     [](const std::string &b, std::string *melding) {
                         json r = record(b);
                         r["modelversie"] = MODELVERSIE - 1;
                         schrijf(b, r);
                         *melding = "{B}/brasmolint-reeks.json heeft modelversie " +
                                    std::to_string(MODELVERSIE - 1) + " en rand van " +
                                    std::string(cbibliotheek()) + " (vingerafdruk " +
                                    vingerafdruk() + "), waar {A}/brasmolint-reeks.json " +
                                    generator(vingerafdruk()) + " heeft";
                         return true;
                     }},
        // Counted by another cut: every check of its files passes, as they agree with it.
        herkomstfout{"AndereGrens",
                     [](const std::string &b, std::string *melding) {
                         std::system(("rm -rf '" + b + "'/* && mkdir -p '" + b + "'").c_str());
                         if (!goedafgelopen(reeks(b, "--grens 40 " + DEELOPTIES + "1772366402 2")))
                             return false;
                         *melding = "{B}/brasmolint-reeks.json heeft grens 40, waar "
                                    "{A}/brasmolint-reeks.json grens 100 heeft";
                         return true;
                     }},
        // Rewired, its strategies' rows too or not; no other word of it.
        recordfout(
            "HerschikBeperkingenNietWaar",
            [](json &r) {
                r["herschik"] = {
                    {"rondes", 10}, {"generator", "std::mt19937_64"}, {"beperkingen", false}};
            },
            GEENHERKOMST + "geen herschik met rondes en generator"),
        recordfout(
            "HerschikMetEenAndereSleutel",
            [](json &r) {
                r["herschik"] = {{"rondes", 10}, {"generator", "std::mt19937_64"}, {"ook", true}};
            },
            GEENHERKOMST + "geen herschik met rondes en generator"),
        recordfout(
            "GrensGeenGetal", [](json &r) { r["grens"] = "100"; },
            GEENHERKOMST + "geen grens van 1 tot en met 5000"),
        recordfout(
            "GrensNul", [](json &r) { r["grens"] = 0; }, GEENHERKOMST + "geen grens"),
        recordfout(
            "ZonderGrens", [](json &r) { r.erase("grens"); }, GEENHERKOMST + "geen grens"),
        herkomstfout{"GeenJSON",
                     [](const std::string &b, std::string *melding) {
                         std::ofstream(b + "/" + RECORD) << "{\"programma\": ";
                         *melding = GEENHERKOMST + "geen JSON-object";
                         return true;
                     }},
        // Every text field as this program writes it, and no other: no command, no backslash,
        // no control character, which would reach a picture's command language or split the
        // line of --herkomst.
        recordfout(
            "ZonderVersie", [](json &r) { r["versie"] = 1; }, GEENHERKOMST + PROGRAMMAFOUT),
        recordfout(
            "AnderProgramma", [](json &r) { r["programma"] = "`touch PWNED`"; },
            GEENHERKOMST + PROGRAMMAFOUT),
        recordfout(
            "VersieMetOpdracht", [](json &r) { r["versie"] = "1.0.0 $(touch PWNED)"; },
            GEENHERKOMST + PROGRAMMAFOUT),
        recordfout(
            "VersieMetBackslash", [](json &r) { r["versie"] = "1.0.0 (git c57b4fa\\)"; },
            GEENHERKOMST + PROGRAMMAFOUT),
        recordfout(
            "VersieGeenVersie", [](json &r) { r["versie"] = "nieuw"; },
            GEENHERKOMST + PROGRAMMAFOUT),
        recordfout(
            "ZonderGenerator", [](json &r) { r.erase("rand"); }, GEENHERKOMST + GENERATORFOUT),
        recordfout(
            "BibliotheekMetOpdracht", [](json &r) { r["rand"]["bibliotheek"] = "`touch PWNED`"; },
            GEENHERKOMST + GENERATORFOUT),
        recordfout(
            "BibliotheekMetRegeleinde", [](json &r) { r["rand"]["bibliotheek"] = "glibc 2.36\n"; },
            GEENHERKOMST + GENERATORFOUT),
        // Not hexadecimal: unreadable, not another generator.
        recordfout(
            "AfdrukGeenHex",
            [](json &r) { r["rand"]["vingerafdruk"] = "6b8b4567 327b23c6 643c9869 6633487z"; },
            GEENHERKOMST + GENERATORFOUT),
        recordfout(
            "AfdrukZzz", [](json &r) { r["rand"]["vingerafdruk"] = "zzz"; },
            GEENHERKOMST + GENERATORFOUT),
        // A model version without its generator would join any other unchecked.
        recordfout(
            "ModelversieZonderGenerator",
            [](json &r) {
                r["modelversie"] = MODELVERSIE + 1;
                r["rand"]["vingerafdruk"] = nullptr;
            },
            GEENHERKOMST + "de modelversie, de bibliotheek en de vingerafdruk zijn niet alle drie "
                           "bekend of alle drie onbekend"),
        recordfout(
            "GeneratorZonderModelversie", [](json &r) { r["modelversie"] = nullptr; },
            GEENHERKOMST + "de modelversie, de bibliotheek en de vingerafdruk zijn niet alle drie"),
        // Model versions this program does not know, read as the whole numbers they are.
        recordfout(
            "ModelversieNegatief", [](json &r) { r["modelversie"] = -1; },
            GEENHERKOMST + "modelversie -1, die dit programma niet kent (het kent 1 tot en met " +
                std::to_string(MODELVERSIE) + ")"),
        recordfout(
            "ModelversieTeHoog", [](json &r) { r["modelversie"] = 99; },
            GEENHERKOMST + "modelversie 99, die dit programma niet kent"),
        recordfout(
            "ModelversieVoorbij32Bits", [](json &r) { r["modelversie"] = 4294967298LL; },
            GEENHERKOMST + "modelversie 4294967298, die dit programma niet kent"),
        recordfout(
            "ModelversieVoorbij64Bits", [](json &r) { r["modelversie"] = 18446744073709551614ULL; },
            GEENHERKOMST + "modelversie 18446744073709551614, die dit programma niet kent"),
        recordfout(
            "ModelversieGebroken", [](json &r) { r["modelversie"] = 2.0; },
            GEENHERKOMST + GENERATORFOUT),
        // The seconds: as many as their stretches hold, from the first to the last.
        recordfout(
            "EersteVerkeerd", [](json &r) { r["seconden"]["eerste"] = 1772366401; },
            GEENHERKOMST + SECONDENFOUT),
        recordfout(
            "LaatsteVerkeerd", [](json &r) { r["seconden"]["laatste"] = 1772366404; },
            GEENHERKOMST + SECONDENFOUT),
        recordfout(
            "AantalVerkeerd", [](json &r) { r["seconden"]["aantal"] = 3; },
            GEENHERKOMST + SECONDENFOUT),
        recordfout(
            "StukkenOverlappen",
            [](json &r) {
                r["seconden"]["stukken"] =
                    stukken({{1772366402, 1772366403}, {1772366403, 1772366403}});
            },
            GEENHERKOMST + "geen seconden met hun stukken"),
        recordfout(
            "StukkenAchteruit",
            [](json &r) {
                r["seconden"]["stukken"] =
                    stukken({{1772366403, 1772366403}, {1772366402, 1772366402}});
            },
            GEENHERKOMST + "geen seconden met hun stukken"),
        // Unknown seconds that are not the series', which a check would report and a join copy.
        recordfout(
            "OnbekendBuitenDeSeconden",
            [](json &r) {
                r["herkomst_onbekend"] = stukken({{0, 1000000000000000000LL}});
            },
            GEENHERKOMST + "herkomst_onbekend noemt seconden die niet bij de stukken horen"),
        recordfout(
            "OnbekendNegatief",
            [](json &r) {
                r["herkomst_onbekend"] = stukken({{-9223372036854775807LL, 9223372036854775807LL}});
            },
            GEENHERKOMST + "geen seconden met hun stukken"),
        // Consistent in itself near the largest second, so that it reaches the comparison.
        recordfout(
            "StukkenAanHetEinde",
            [](json &r) {
                r["seconden"] = {
                    {"eerste", 9223372036854775806LL},
                    {"laatste", 9223372036854775807LL},
                    {"aantal", 2},
                    {"stukken", stukken({{9223372036854775806LL, 9223372036854775807LL}})}};
            },
            "{B}/brasmolint-reeks.json noemt andere seconden dan er in {B}/brasmolint-reeks.tsv "
            "staan"),
        // A record left from another series beside this one's files.
        recordfout(
            "AndereSeconden",
            [](json &r) {
                r["seconden"] = {{"eerste", 1772366402},
                                 {"laatste", 1772366402},
                                 {"aantal", 1},
                                 {"stukken", stukken({{1772366402, 1772366402}})}};
            },
            "{B}/brasmolint-reeks.json noemt andere seconden dan er in {B}/brasmolint-reeks.tsv "
            "staan"),
        // The grid, held to the series file's; the files, to those a series of its chances
        // writes.
        recordfout(
            "AndereKansen", [](json &r) { r["kansen"] = {99}; },
            "{B}/brasmolint-reeks.json noemt kansen 99 en niveaus 100,40, waar "
            "{B}/brasmolint-reeks.tsv kansen 37 en niveaus 100,40 heeft: het hoort bij een andere "
            "reeks"),
        recordfout(
            "AndereNiveaus",
            [](json &r) {
                r["niveaus"] = {1, 2};
            },
            "{B}/brasmolint-reeks.json noemt kansen 37 en niveaus 1,2, waar "
            "{B}/brasmolint-reeks.tsv kansen 37 en niveaus 100,40 heeft"),
        recordfout(
            "KansTweeKeer",
            [](json &r) {
                r["kansen"] = {37, 37};
            },
            GEENHERKOMST + "geen kansen en niveaus"),
        recordfout(
            "ZonderKansen", [](json &r) { r.erase("kansen"); },
            GEENHERKOMST + "geen kansen en niveaus"),
        recordfout(
            "ZonderBestanden", [](json &r) { r.erase("bestanden"); },
            GEENHERKOMST + "geen bestanden"),
        recordfout(
            "BestandenVanMeerKansen",
            [](json &r) { r["bestanden"].push_back("brasmolint-kritiek.tsv"); },
            "{B}/brasmolint-reeks.json noemt andere bestanden dan de 5 die een reeks van 1 kans "
            "schrijft"),
        // Per contact the record says how the generations were counted, in its own words.
        recordfout(
            "OverdrachtMetAndereGeneraties",
            [](json &r) {
                r["overdracht"] = {{"wijze", "contact"}, {"generaties", "contacten"}};
            },
            GEENHERKOMST + "geen overdracht persoon of contact"),
        recordfout(
            "ZonderArgumenten", [](json &r) { r.erase("argumenten"); },
            GEENHERKOMST + "geen argumenten"),
        // When and where, as the record writes them.
        recordfout(
            "BegonnenGisteren", [](json &r) { r["begonnen"] = "gisteren"; },
            GEENHERKOMST + TIJDENFOUT),
        recordfout(
            "KlaarOpEenDagDieErNietIs", [](json &r) { r["klaar"] = "2026-02-30T12:00:00Z"; },
            GEENHERKOMST + TIJDENFOUT),
        recordfout(
            "MachineMetRegeleinde", [](json &r) { r["machines"] = {"knoop\n7"}; },
            GEENHERKOMST + TIJDENFOUT),
        herkomstfout{"Onleesbaar",
                     [](const std::string &b, std::string *melding) {
                         std::remove((b + "/" + RECORD).c_str());
                         mkdir((b + "/" + RECORD).c_str(), 0777);
                         *melding = "kan {B}/brasmolint-reeks.json niet lezen: Is a directory";
                         return true;
                     }}),
    [](const ::testing::TestParamInfo<herkomstfout> &i) { return std::string(i.param.naam); });

TEST(Herkomst, PartsOfACutOfTheirOwnJoinByItAndNotBesideAPartOfAnother) {
    std::string w = tijdelijkemap();
    for (const auto &[naam, seconden] : std::vector<std::pair<std::string, std::string>>{
             {"a", "1772366400 2"}, {"b", "1772366402 1"}, {"heel", "1772366400 3"}}) {
        std::string map = w + "/" + naam;
        mkdir(map.c_str(), 0777);
        ASSERT_TRUE(goedafgelopen(reeks(map, "--grens 40 " + DEELOPTIES + seconden))) << naam;
    }
    std::string map = tijdelijkemap();
    afloop j = voegsamen(map, "'" + w + "/b' '" + w + "/a'");
    ASSERT_TRUE(goedafgelopen(j)) << j.fout;
    zelfdebestanden(map, w + "/heel", 5);
    EXPECT_EQ(record(map)["grens"], 40);
    EXPECT_NE(j.uit.find("Een uitbraak is groot vanaf 40 besmetten"), std::string::npos) << j.uit;
    // A part without a record is of a version that knew no cut but 100.
    std::string oud = kopie("c");
    ASSERT_EQ(std::remove((oud + "/" + RECORD).c_str()), 0);
    std::string weer = tijdelijkemap();
    j = voegsamen(weer, "'" + oud + "' '" + w + "/a'");
    ASSERT_TRUE(WIFEXITED(j.status));
    EXPECT_EQ(WEXITSTATUS(j.status), 2) << j.fout;
    std::string melding = "brasmolint-reeks: " + w + "/a/brasmolint-reeks.json heeft grens 40, " +
                          "waar " + oud + ", zonder brasmolint-reeks.json, grens 100 heeft";
    EXPECT_NE(j.fout.find(melding), std::string::npos) << j.fout;
    EXPECT_EQ(inhoudvan(weer), "");
}

// ---- resuming ----

namespace {

const std::string HERVATREEKS = "-j 2 --niveaus 100,40 1772366400 6";

// Starts HERVATREEKS in map and stops it with signaal once the progress file holds klaar
// records.
void stopna(const std::string &map, int klaar, const char *signaal) {
    std::string opdracht =
        "cd '" + map + "' && { '" + REEKS + "' " + HERVATREEKS +
        " >/dev/null 2>&1 & p=$!; for i in $(seq 4000); do [ \"$(grep -c '^klaar' " + VOORTGANG +
        " 2>/dev/null)\" -ge " + std::to_string(klaar) + " ] && break; sleep 0.005; done; kill -" +
        signaal + " $p; wait $p; }";
    std::system(opdracht.c_str());
}

} // namespace

TEST(Herkomst, AResumeUnderAnotherGeneratorIsRefusedNamingBothAndChangesNothing) {
    if (nepgenerator().empty())
        GTEST_SKIP() << "no C compiler (cc) for the replaced generator";
    // The library replaces the program's rand: its fingerprint says so.
    afloop v = reeks(tijdelijkemap(), "--version", nepgenerator());
    ASSERT_NE(v.uit.find(nepafdruk()), std::string::npos) << v.uit;
    std::string map = tijdelijkemap();
    stopna(map, 2, "KILL");
    std::string voor = lees(map + "/" + VOORTGANG), inhoud = inhoudvan(map);
    ASSERT_NE(voor.find("\nklaar 1 "), std::string::npos);
    afloop a = reeks(map, "--hervat " + HERVATREEKS, nepgenerator());
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 2);
    EXPECT_NE(a.fout.find("brasmolint-reeks: " + std::string(VOORTGANG) +
                          ", regel 7: de reeks is begonnen met " + generator(vingerafdruk()) +
                          ", dit programma heeft " + generator(nepafdruk()) + ";"),
              std::string::npos)
        << a.fout;
    EXPECT_EQ(lees(map + "/" + VOORTGANG), voor) << "the progress file was changed";
    EXPECT_EQ(inhoudvan(map), inhoud) << "a file was added or removed";
    // Under its own generator it goes on.
    a = reeks(map, "--hervat " + HERVATREEKS);
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
}

TEST(Herkomst, TheRecordIsWholeOrAbsentAfterAKillAndAResumeKeepsTheStart) {
    std::string map = tijdelijkemap();
    ASSERT_TRUE(goedafgelopen(reeks(map, HERVATREEKS)));
    std::string oud = lees(map + "/" + RECORD);
    ASSERT_TRUE(record(map).is_object());
    for (const char *signaal : {"TERM", "KILL"}) {
        // Each time a new series, not the resumption of the one stopped before.
        std::remove((map + "/" + VOORTGANG).c_str());
        stopna(map, 2, signaal);
        ASSERT_NE(lees(map + "/" + VOORTGANG).find("\nklaar 1 "), std::string::npos) << signaal;
        EXPECT_EQ(lees(map + "/" + RECORD), oud) << "killed with " << signaal;
        if (std::string(signaal) == "TERM") {
            EXPECT_EQ(uitvoervan("ls '" + map + "' | grep -c 'json\\.'"), "0\n")
                << "a temporary record was left";
        }
    }
    // The progress file says when and where the series began; the record keeps that.
    std::vector<std::string> r = regels(lees(map + "/" + VOORTGANG));
    ASSERT_GE(r.size(), 8u);
    ASSERT_EQ(r[7].rfind("begonnen ", 0), 0u) << r[7];
    std::string begonnen = r[7].substr(9, 20);
    EXPECT_EQ(r[7].substr(30), machine());
    afloop a = reeks(map, "--hervat " + HERVATREEKS);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    json nieuw = record(map);
    isrecord(nieuw, {REEKS, "--hervat", "-j", "2", "--niveaus", "100,40", "1772366400", "6"});
    EXPECT_EQ(nieuw["begonnen"], begonnen);
    EXPECT_EQ(nieuw["machines"], std::vector<std::string>{machine()});
    EXPECT_EQ(nieuw["seconden"]["aantal"], 6);
}
