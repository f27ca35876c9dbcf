// test_samenvoegen.cpp: joining parts of series with the real brasmolint-reeks, good and broken.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "hulp.hpp"

namespace {

const std::string REEKS = BRASMOLINT_REEKS;

// A join that hangs is killed after two minutes (one takes well under a second here), so that
// it fails as a test rather than waiting for ctest.
afloop voegsamen(const std::string &map, const std::string &mappen) {
    return voeruit(map, "timeout -s KILL 120 '" + REEKS + "' --voeg-samen " + mappen);
}

// Runs brasmolint-reeks side by side, each with its arguments in its own new folder under
// wortel, standard output to the folder's file uit; true when every one exited with 0.
bool tegelijk(const std::string &wortel,
              const std::vector<std::pair<std::string, std::string>> &reeksen) {
    std::string opdracht = "cd '" + wortel + "' || exit 1; ";
    std::string wacht = "true";
    for (size_t i = 0; i < reeksen.size(); i++) {
        const std::string &map = reeksen[i].first, n = std::to_string(i);
        opdracht += "mkdir '" + map + "' && (cd '" + map + "' && '" + REEKS + "' " +
                    reeksen[i].second + " >uit 2>fout) & p" + n + "=$!; ";
        wacht += " && wait $p" + n;
    }
    return std::system((opdracht + wacht).c_str()) == 0;
}

// A part made by hand, for what a join checks rather than what the runs give: each run of a
// second, chance and level has one large outbreak, of 150, among 5000 first cases; the others
// infected nobody. Its contacts tell the seconds and levels apart. The large outbreak has 1
// person in generation 0, 49 in generation 1 and 100 in generation 2; after thinning to level
// l, 200 l persons have one contact and the rest none.
struct deel {
    std::vector<long long> seconden; // in the order of the file
    std::vector<int> kansen;         // the chances of each second, in order
    std::vector<int> niveaus;        // the levels of each chance, in order
};

// The rows of d's series file, without the header.
std::string rijen(const deel &d) {
    std::string s;
    char rij[200];
    for (long long seconde : d.seconden)
        for (int kans : d.kansen)
            for (int niveau : d.niveaus) {
                std::snprintf(rij, sizeof rij,
                              "%lld\t%d\t%d\t%lld\t%d\t0\t150\t1\t150\t150.0\t%d\t1\t49\t100\t0\n",
                              seconde, kans, niveau, 20000 + seconde % 1000, 100 * niveau,
                              200 * niveau);
                s += rij;
            }
    return s;
}

// Writes d's series file, distribution file and files of generations and contact counts into
// folder map, which it makes.
void maak(const std::string &map, const deel &d) {
    ASSERT_EQ(mkdir(map.c_str(), 0777), 0) << map;
    std::ofstream(map + "/brasmolint-reeks.tsv")
        << "seconde\tkans_p\tcontact_p\tcontacten_gebouwd\tcontacten_over\tbesmet_n\t"
           "besmet_som\tgroot_n\tgroot_som\tgroot_gem\tgraad_kwadraat_som\teerste_besmet\t"
           "generatie1_som\tgeneratie2_som\tdriehoeken\n"
        << rijen(d);
    std::ofstream g(map + "/brasmolint-generaties.tsv");
    std::ofstream k(map + "/brasmolint-graden.tsv");
    g << "kans_p\tcontact_p\tgeneratie\tbesmet_som\tgroot_som\n";
    k << "kans_p\tcontact_p\tgraad\taantal\n";
    long long runs = static_cast<long long>(d.seconden.size());
    for (int kans : d.kansen)
        for (int niveau : d.niveaus) {
            const long long per[3] = {1, 49, 100};
            for (int generatie = 0; generatie < 3; generatie++)
                g << kans << '\t' << niveau << '\t' << generatie << '\t' << per[generatie] * runs
                  << '\t' << per[generatie] * runs << '\n';
            k << kans << '\t' << niveau << "\t0\t" << (5000 - 200 * niveau) * runs << '\n';
            if (niveau > 0)
                k << kans << '\t' << niveau << "\t1\t" << 200 * niveau * runs << '\n';
        }
    std::ofstream v(map + "/brasmolint-verdeling.tsv");
    v << "kans_p\tcontact_p\tgrootte\taantal\n";
    long long n = static_cast<long long>(d.seconden.size());
    for (int kans : d.kansen)
        for (int niveau : d.niveaus)
            v << kans << '\t' << niveau << "\t0\t" << 4999 * n << '\n'
              << kans << '\t' << niveau << "\t150\t" << n << '\n';
}

// Everything below map: each name with its kind and link target, and each file's checksum.
std::string boom(const std::string &map) {
    return uitvoervan("cd '" + map + "' && find . -printf '%p %y %l\\n' | sort && " +
                      "find . -type f -exec md5sum {} + | sort");
}

} // namespace

TEST(Samenvoegen, ShuffledPartsGiveTheSeriesByteForByte) {
    // One series of six seconds, and the same seconds in three parts, with 1 and 3 workers.
    std::string wortel = tijdelijkemap();
    ASSERT_TRUE(tegelijk(wortel, {{"heel", "-j3 1772366400 6"},
                                  {"d1", "1772366400"},
                                  {"d2", "-j1 1772366401 2"},
                                  {"d3", "-j3 1772366403 3"}}))
        << lees(wortel + "/heel/fout");
    ASSERT_EQ(mkdir((wortel + "/samen").c_str(), 0777), 0);
    afloop a = voegsamen(wortel + "/samen", "../d3 ../d1 ../d2");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.uit, lees(wortel + "/heel/uit"));
    EXPECT_EQ(a.fout, "");
    zelfdebestanden(a.map, wortel + "/heel", 5);
    EXPECT_EQ(inhoudvan(a.map), "brasmolint-generaties.tsv\nbrasmolint-graden.tsv\n"
                                "brasmolint-reeks-samenvatting.tsv\nbrasmolint-reeks.json\n"
                                "brasmolint-reeks.tsv\nbrasmolint-verdeling.tsv\n");
}

TEST(Samenvoegen, AGridOfChancesAndLevelsGivesTheSeriesByteForByte) {
    // The levels out of order: a join keeps the order of the sweep.
    const std::string rooster = "--kans 37,20 --niveaus 90,30,60 ";
    std::string wortel = tijdelijkemap();
    ASSERT_TRUE(tegelijk(wortel, {{"heel", rooster + "1772366400 2"},
                                  {"d1", rooster + "1772366400"},
                                  {"d2", rooster + "1772366401"}}))
        << lees(wortel + "/heel/fout");
    ASSERT_EQ(mkdir((wortel + "/samen").c_str(), 0777), 0);
    afloop a = voegsamen(wortel + "/samen", "../d2 ../d1");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.uit, lees(wortel + "/heel/uit"));
    zelfdebestanden(a.map, wortel + "/heel", 6);
}

TEST(Samenvoegen, TheCriticalChancesIntervalIsTheSameFromTheSeriesAndFromItsParts) {
    // The bootstrap draws the seconds by their place in the series: a join of parts, given in
    // any order, counts them in the same places and draws the same resamples.
    const std::string rooster = "--kans 22,27,34 --niveaus 10 ";
    std::string wortel = tijdelijkemap();
    ASSERT_TRUE(tegelijk(wortel, {{"heel", rooster + "1772366400 6"},
                                  {"d1", rooster + "1772366400 2"},
                                  {"d2", rooster + "1772366402 4"}}))
        << lees(wortel + "/heel/fout");
    ASSERT_EQ(mkdir((wortel + "/samen").c_str(), 0777), 0);
    afloop a = voegsamen(wortel + "/samen", "../d2 ../d1");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.uit, lees(wortel + "/heel/uit"));
    zelfdebestanden(a.map, wortel + "/heel", 6);
    std::vector<std::string> r = regels(lees(a.map + "/brasmolint-kritiek.tsv"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NE(velden(r[1]).at(3), "NA") << "no interval to compare: " << r[1];
}

TEST(Samenvoegen, SecondsWithGapsAreJoinedInOrderAndNamedAsStretches) {
    std::string w = tijdelijkemap();
    // Each part holds stretches of its own, which the others' seconds continue; z's first
    // second follows x's last.
    const std::vector<int> kansen = {37}, niveaus = {10, 20};
    const deel x{{100, 101, 200}, kansen, niveaus}, y{{102, 300, 301}, kansen, niveaus},
        z{{201, 202}, kansen, niveaus}, xy{{100, 101, 102, 200, 300, 301}, kansen, niveaus},
        xyz{{100, 101, 102, 200, 201, 202, 300, 301}, kansen, niveaus};
    maak(w + "/x", x);
    maak(w + "/y", y);
    maak(w + "/z", z);
    maak(w + "/xy", xy);
    maak(w + "/xyz", xyz);
    ASSERT_EQ(mkdir((w + "/j").c_str(), 0777), 0);
    afloop a = voegsamen(w + "/j", "../y ../x");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::string> r = regels(a.uit);
    ASSERT_GT(r.size(), 4u) << a.uit;
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 4),
              (std::vector<std::string>{
                  "Brasmolint-reeks: de sweep van brasmolint voor 6 seconden, in 3 stukken:",
                  "  van 100 tot en met 102 (1970-01-01 00:01:40 tot en met 1970-01-01 00:01:42 "
                  "UTC),",
                  "  van 200 tot en met 200 (1970-01-01 00:03:20 tot en met 1970-01-01 00:03:20 "
                  "UTC),",
                  "  van 300 tot en met 301 (1970-01-01 00:05:00 tot en met 1970-01-01 00:05:01 "
                  "UTC)."}));
    // The rows of both parts in order of second, and the distributions added up: those of one
    // part over all six seconds.
    zelfdebestanden(a.map, w + "/xy", 4);

    // The three parts joined, in an order where z's stretch follows one of x's, are that
    // join joined with z.
    ASSERT_EQ(mkdir((w + "/drie").c_str(), 0777), 0);
    afloop drie = voegsamen(w + "/drie", "../x ../z ../y");
    ASSERT_TRUE(goedafgelopen(drie)) << drie.fout;
    zelfdebestanden(drie.map, w + "/xyz", 4);
    ASSERT_EQ(mkdir((w + "/twee").c_str(), 0777), 0);
    afloop twee = voegsamen(w + "/twee", "../z ../j");
    ASSERT_TRUE(goedafgelopen(twee)) << twee.fout;
    EXPECT_EQ(twee.uit, drie.uit);
    zelfdebestanden(twee.map, drie.map, 5);

    // The current folder among the parts: its files are read whole before the joined ones
    // take their place.
    afloop hier = voegsamen(w + "/j", ". ../z");
    ASSERT_TRUE(goedafgelopen(hier)) << hier.fout;
    EXPECT_EQ(hier.uit, drie.uit);
    zelfdebestanden(hier.map, drie.map, 5);
}

TEST(Samenvoegen, AnOutputThatCannotBeWrittenIsStatus1AndLeavesTheOldFiles) {
    std::string w = tijdelijkemap();
    maak(w + "/a", deel{{100}, {37}, {10}});
    ASSERT_EQ(mkdir((w + "/hier").c_str(), 0777), 0);
    ASSERT_EQ(std::system(("cd '" + w + "/hier' && echo oud > brasmolint-reeks.tsv && " +
                           "ln -s /dev/full brasmolint-reeks-samenvatting.tsv")
                              .c_str()),
              0);
    std::string voor = boom(w);
    afloop a = voegsamen(w + "/hier", "../a");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    EXPECT_EQ(a.fout, "brasmolint-reeks: kan brasmolint-reeks-samenvatting.tsv niet schrijven: "
                      "No space left on device\n");
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(boom(w), voor) << "a file was left or changed";
}

TEST(Samenvoegen, TooFewDescriptorsAreStatus1WithoutTheUsage) {
    // However few the descriptors, the join either succeeds or says it could not do what it
    // must; at some limit a part's file is the one it cannot open, which is no fault of the
    // part.
    std::string w = tijdelijkemap();
    maak(w + "/a", deel{{100, 101}, {37}, {10, 20}});
    ASSERT_EQ(mkdir((w + "/hier").c_str(), 0777), 0);
    bool deelniet = false;
    for (int n = 4; n <= 16; n++) {
        // The leak checker of a sanitizer build needs descriptors of its own to look at the
        // program as it exits.
        afloop a =
            voeruit(w + "/hier", "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                                 "prlimit --nofile=" +
                                     std::to_string(n) + " '" + REEKS + "' --voeg-samen ../a");
        ASSERT_TRUE(WIFEXITED(a.status)) << n << " descriptors";
        // Too few for the loader even to start the program (the count depends on what this
        // test inherited), or enough for the join.
        if (WEXITSTATUS(a.status) == 0 ||
            a.fout.find("error while loading shared libraries") != std::string::npos)
            continue;
        EXPECT_EQ(WEXITSTATUS(a.status), 1) << n << " descriptors: " << a.fout;
        std::vector<std::string> f = regels(a.fout);
        ASSERT_EQ(f.size(), 1u) << n << " descriptors: " << a.fout;
        EXPECT_EQ(f[0].rfind("brasmolint-reeks: kan ", 0), 0u) << f[0];
        EXPECT_EQ(f[0].substr(f[0].size() - 21), ": Too many open files") << f[0];
        EXPECT_EQ(a.uit, "");
        deelniet = deelniet || f[0] == "brasmolint-reeks: kan ../a/brasmolint-reeks.tsv niet "
                                       "lezen: Too many open files";
    }
    EXPECT_TRUE(deelniet) << "no limit at which a part's file could not be opened";
    EXPECT_EQ(lees(w + "/hier/brasmolint-reeks.tsv"), lees(w + "/a/brasmolint-reeks.tsv"))
        << "the join never succeeded";
}

TEST(Samenvoegen, ARecordTooLargeToHoldIsStatus1AndLeavesNoLockFile) {
    // A record larger than any series writes, sparse, so that it costs nothing here; and one of
    // a size the reader takes, whose values need more memory than the join may have. Either is
    // a lack of memory, no fault of the part: status 1, one line, no usage, and the lock file
    // the join made is gone with it.
    std::string w = tijdelijkemap();
    maak(w + "/a", deel{{100}, {37}, {10}});
    maak(w + "/b", deel{{101}, {37}, {10}});
    ASSERT_EQ(std::system(("cd '" + w +
                           "' && truncate -s 100M a/brasmolint-reeks.json && { "
                           "printf '['; yes 0, | head -c 40000000 | tr -d '\n'; printf '0]'; } "
                           ">b/brasmolint-reeks.json")
                              .c_str()),
              0);
    ASSERT_EQ(mkdir((w + "/hier").c_str(), 0777), 0);
    std::string voor = boom(w);
    std::vector<std::pair<std::string, std::string>> gevallen = {{"", "a"}};
#ifndef __SANITIZE_ADDRESS__
    // (AddressSanitizer reserves more address space than any such limit.)
    if (heeft("prlimit"))
        gevallen.emplace_back("prlimit --as=200000000 ", "b");
#endif
    for (const auto &[grens, deel] : gevallen) {
        afloop a = voeruit(w + "/hier", grens + "'" + REEKS + "' --voeg-samen ../" + deel);
        ASSERT_TRUE(WIFEXITED(a.status)) << deel << ": ended by a signal";
        EXPECT_EQ(WEXITSTATUS(a.status), 1) << deel << ": " << a.fout;
        EXPECT_EQ(a.fout, "brasmolint-reeks: kan ../" + deel +
                              "/brasmolint-reeks.json niet lezen: Cannot allocate memory\n");
        EXPECT_EQ(a.uit, "");
        EXPECT_EQ(boom(w), voor) << deel << ": a file was left or changed";
    }
}

TEST(Samenvoegen, APartsSeriesFileReplacedOrChangedBetweenThePassesIsRefused) {
    // The join waits at its first output, between its two passes, while the test replaces part
    // a's series file by a copy (a new file on the same device) or writes another figure into
    // it in place, of the same length; the second pass would count rows the first never
    // checked.
    for (const auto &[wat, hoe] : std::vector<std::pair<std::string, std::string>>{
             {"vervangen", "cp $f $f.t && mv $f.t $f"},
             {"veranderd", "sed 's/^100\t37\t10\t20100\t/100\t37\t10\t20109\t/' $f >../t && "
                           "! cmp -s ../t $f && cat ../t >$f"}}) {
        std::string w = tijdelijkemap();
        maak(w + "/a", deel{{100, 101}, {37}, {10}});
        ASSERT_EQ(mkdir((w + "/hier").c_str(), 0777), 0);
        afloop a = voeruit(
            w + "/hier",
            "{ BRASMOLINT_MKOSTEMP_WACHT=\"$PWD/m\" LD_PRELOAD='" +
                std::string(BRASMOLINT_ONDERSCHEP) + "' timeout -s KILL 60 '" + REEKS +
                "' --voeg-samen ../a & p=$!; for i in $(seq 4000); do [ -e m.wacht ] && break; "
                "sleep 0.005; done; sleep 0.05; f=../a/brasmolint-reeks.tsv; " +
                hoe + " && touch m.ga; wait $p; }");
        ASSERT_TRUE(WIFEXITED(a.status)) << wat;
        EXPECT_EQ(WEXITSTATUS(a.status), 2) << wat << ": " << a.fout;
        EXPECT_EQ(regels(a.fout).at(0), "brasmolint-reeks: ../a/brasmolint-reeks.tsv is " + wat +
                                            " terwijl het samengevoegd werd");
        EXPECT_EQ(a.uit, "");
        EXPECT_EQ(inhoudvan(w + "/hier"), "m.ga\nm.wacht\n") << wat << ": a file was written";
    }
}

TEST(Samenvoegen, APartWithoutContactsKeepsNoneOfThem) {
    // A network without contacts at all, as a part of level 0 contacts may hold: none kept.
    std::string w = tijdelijkemap();
    maak(w + "/a", deel{{100, 101}, {20, 37}, {0, 10}});
    ASSERT_EQ(
        std::system(
            ("cd '" + w +
             "/a' && sed -i -e '2,$s/^\\([0-9]*\t[0-9]*\t[0-9]*\t\\)[0-9]*\t[0-9]*\t/\\10\t0\t/' "
             "-e '2,$s/\t[0-9]*\\(\t1\t49\t100\t0\\)$/\t0\\1/' brasmolint-reeks.tsv && "
             "sed -i -e '/\t1\t[0-9]*$/d' -e '2,$s/\t0\t[0-9]*$/\t0\t10000/' "
             "brasmolint-graden.tsv")
                .c_str()),
        0);
    ASSERT_EQ(mkdir((w + "/hier").c_str(), 0777), 0);
    afloop a = voegsamen(w + "/hier", "../a");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::string> r = regels(lees(w + "/hier/brasmolint-reeks-samenvatting.tsv"));
    ASSERT_EQ(r.size(), 5u);
    // behouden_p, the third column of each row.
    for (size_t i = 1; i < r.size(); i++)
        EXPECT_EQ(velden(r[i]).at(2), "0.0") << r[i];
    EXPECT_EQ(lees(w + "/hier/brasmolint-kritiek.tsv"),
              "contact_p\tbehouden_p\tkritieke_kans\tkritieke_kans_laag\tkritieke_kans_hoog\t"
              "groot_kans_daar\tkritieke_kans_theorie\n"
              "0\t0.0\tNA\tNA\tNA\tNA\tNA\n10\t0.0\tNA\tNA\tNA\tNA\tNA\n");
}

TEST(Samenvoegen, APartOfAVersionBeforeTheTrianglesJoinsWithThemUnknown) {
    // Part d1 as versions before the triangles wrote its series file, without their column:
    // joined with d2 of this version, every other file is that of the whole series, the old
    // part's rows say NA for their triangles, the new part's keep theirs, and the transitivity,
    // known only where every run's triangles are, is NA; the joined folder passes the check.
    std::string wortel = tijdelijkemap();
    ASSERT_TRUE(tegelijk(wortel, {{"heel", "1772366400 3"},
                                  {"d1", "1772366400 2"},
                                  {"d2", "1772366402"}}))
        << lees(wortel + "/heel/fout");
    ASSERT_EQ(std::system(("sed -i 's/\t[^\t]*$//' '" + wortel + "/d1/brasmolint-reeks.tsv'")
                              .c_str()),
              0);
    ASSERT_EQ(velden(regels(lees(wortel + "/d1/brasmolint-reeks.tsv")).at(1)).size(), 14u);
    ASSERT_EQ(mkdir((wortel + "/samen").c_str(), 0777), 0);
    afloop a = voegsamen(wortel + "/samen", "../d1 ../d2");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::string> heel = regels(lees(wortel + "/heel/brasmolint-reeks.tsv"));
    std::vector<std::string> samen = regels(lees(a.map + "/brasmolint-reeks.tsv"));
    ASSERT_EQ(samen.size(), heel.size());
    EXPECT_EQ(samen[0], heel[0]) << "the header of this version";
    for (size_t i = 1; i < samen.size(); i++) {
        std::vector<std::string> v = velden(samen[i]), w = velden(heel[i]);
        ASSERT_EQ(v.size(), 15u) << samen[i];
        EXPECT_EQ(v.back(), v[0] == "1772366402" ? w.back() : "NA") << samen[i];
        v.pop_back();
        w.pop_back();
        EXPECT_EQ(v, w) << samen[i];
    }
    for (const char *f : {"brasmolint-verdeling.tsv", "brasmolint-generaties.tsv",
                          "brasmolint-graden.tsv"})
        EXPECT_EQ(lees(a.map + "/" + f), lees(wortel + "/heel/" + f)) << f;
    for (const std::string &r : regels(lees(a.map + "/brasmolint-reeks-samenvatting.tsv")))
        EXPECT_TRUE(r.rfind("kans_p", 0) == 0 || velden(r).back() == "NA") << r;
    afloop c = voeruit(a.map, "'" + REEKS + "' --controleer");
    EXPECT_TRUE(goedafgelopen(c)) << c.fout;
}

// A set of parts that is refused, made from parts a (seconds 100 to 102), b (103, 104), c (102),
// k (other chances) and n (the levels in another order). The series files of a and b have four
// rows a second: chances 20 and 37, levels 10 and 20; their distributions two rows a chance and
// level: size 0, then 150.
struct weigering {
    const char *naam;
    const char *opzet;   // shell command run in the folder of the parts first
    const char *mappen;  // the parts, for a join in the folder hier beside them
    const char *melding; // standard error's first line, after "brasmolint-reeks: "
};

class Weigering : public ::testing::TestWithParam<weigering> {};

TEST_P(Weigering, IsStatus2WithTheFileAndLineAndWritesNothing) {
    const weigering g = GetParam();
    std::string w = tijdelijkemap();
    const std::vector<int> kansen = {20, 37}, niveaus = {10, 20};
    maak(w + "/a", deel{{100, 101, 102}, kansen, niveaus});
    maak(w + "/b", deel{{103, 104}, kansen, niveaus});
    maak(w + "/c", deel{{102}, kansen, niveaus});
    maak(w + "/k", deel{{105}, {20, 40}, niveaus});
    maak(w + "/n", deel{{105}, kansen, {20, 10}});
    ASSERT_EQ(mkdir((w + "/hier").c_str(), 0777), 0);
    for (const char *bestand : BESTANDEN)
        std::ofstream(w + "/hier/" + bestand) << "oud\n";
    ASSERT_EQ(std::system(("cd '" + w + "' && " + g.opzet).c_str()), 0) << g.opzet;
    std::string voor = boom(w);
    afloop a = voegsamen(w + "/hier", g.mappen);
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 2);
    std::vector<std::string> f = regels(a.fout);
    ASSERT_EQ(f.size(), 6u) << a.fout; // the message and the usage's five lines
    EXPECT_EQ(f[0], std::string("brasmolint-reeks: ") + g.melding);
    EXPECT_EQ(f[1].rfind("gebruik: brasmolint-reeks ", 0), 0u) << f[1];
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(boom(w), voor) << "a file was written or changed";
}

INSTANTIATE_TEST_SUITE_P(
    Samenvoegen, Weigering,
    ::testing::Values(
        weigering{"DubbeleSeconde", "true", "../b ../c ../a",
                  "../c/brasmolint-reeks.tsv, regel 2: seconde 102 staat ook in "
                  "../a/brasmolint-reeks.tsv, regel 10"},
        weigering{"DezelfdeMapTweeKeer", "true", "../a ../b ../a/.",
                  "../a/./brasmolint-reeks.tsv is hetzelfde bestand als ../a/brasmolint-reeks.tsv: "
                  "die map staat twee keer bij de delen"},
        weigering{"NiveauOntbreekt", "sed -i 7d a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 7: seconde 101 heeft kans 37 %, niveau 10 "
                  "waar kans 20 %, niveau 20 hoort"},
        weigering{"KansOntbreekt", "sed -i 8,9d a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 8: de rijen van seconde 101 houden op voor "
                  "kans 37 %, niveau 10"},
        weigering{"LaatsteRijOntbreekt", "sed -i '$d' b/brasmolint-reeks.tsv", "../a ../b",
                  "../b/brasmolint-reeks.tsv, regel 8: de rijen van seconde 104 houden op voor "
                  "kans 37 %, niveau 20"},
        weigering{"NiveauTweeKeer",
                  "sed -i '3s/^100\\t20\\t20/100\\t20\\t10/' a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 3: niveau 10 staat twee keer bij seconde "
                  "100, kans 20 %"},
        weigering{"KansenNietOplopend", "sed -i '4s/^100\\t37/100\\t10/' a/brasmolint-reeks.tsv",
                  "../a",
                  "../a/brasmolint-reeks.tsv, regel 4: kans 10 % na kans 20 %: de kansen lopen "
                  "niet op"},
        weigering{"SecondenNietOplopend",
                  "cd b && f=brasmolint-reeks.tsv && { sed -n 1p $f; sed -n 6,9p $f; sed -n 2,5p "
                  "$f; } >t "
                  "&& mv t $f",
                  "../a ../b",
                  "../b/brasmolint-reeks.tsv, regel 6: seconde 103 na seconde 104: de seconden "
                  "lopen niet op"},
        weigering{"GemengdeKansen", "true", "../a ../b ../k",
                  "../k/brasmolint-reeks.tsv, regel 2: kansen 20,40 en niveaus 10,20, waar "
                  "../a/brasmolint-reeks.tsv kansen 20,37 en niveaus 10,20 heeft"},
        weigering{"GemengdeNiveaus", "true", "../a ../n",
                  "../n/brasmolint-reeks.tsv, regel 2: kansen 20,37 en niveaus 20,10, waar "
                  "../a/brasmolint-reeks.tsv kansen 20,37 en niveaus 10,20 heeft"},
        weigering{"Kopregel", "sed -i '1s/kans_p/kans/' b/brasmolint-reeks.tsv", "../a ../b",
                  "../b/brasmolint-reeks.tsv, regel 1: de kopregel is niet die van een "
                  "brasmolint-reeks.tsv"},
        weigering{"KopregelVerdeling", "sed -i '1s/$/\\tmeer/' a/brasmolint-verdeling.tsv",
                  "../a ../b",
                  "../a/brasmolint-verdeling.tsv, regel 1: de kopregel is niet die van een "
                  "brasmolint-verdeling.tsv"},
        weigering{"GeenRijen", "sed -i '2,$d' b/brasmolint-reeks.tsv", "../a ../b",
                  "../b/brasmolint-reeks.tsv heeft geen rijen onder de kopregel"},
        weigering{"CrLf", "sed -i '3s/$/\\r/' a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 3: de regel eindigt op CR LF, een "
                  "Windows-regeleinde; alleen LF hoort"},
        weigering{"NulTeken", "sed -i '5s/^100/1\\x000/' a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 5: de regel bevat een NUL-teken"},
        weigering{"Afgebroken", "truncate -s -1 a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 13: de regel houdt op zonder regeleinde (is "
                  "het bestand afgebroken?)"},
        weigering{"SlechtGetal", "sed -i '4s/\\t20100\\t/\\t201x0\\t/' a/brasmolint-reeks.tsv",
                  "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 4: een veld is geen geheel getal binnen zijn "
                  "bereik"},
        weigering{"TeWeinigGeteld", "sed -i '4s/14997$/14996/' a/brasmolint-verdeling.tsv",
                  "../a ../b",
                  "../a/brasmolint-verdeling.tsv, regel 5: de aantallen van kans 20 %, niveau 20 "
                  "tellen op tot 14999 in plaats van 15000 (5000 eerste gevallen in elk van de 3 "
                  "runs)"},
        weigering{"TeVeelGeteld", "sed -i '2s/14997$/99999999999999/' a/brasmolint-verdeling.tsv",
                  "../a ../b",
                  "../a/brasmolint-verdeling.tsv, regel 2: de aantallen van kans 20 %, niveau 10 "
                  "tellen op tot meer dan 15000 (5000 eerste gevallen in elk van de 3 runs)"},
        weigering{"GrootteNietBijDeRijen",
                  "sed -i '3s/\\t150\\t/\\t151\\t/' a/brasmolint-verdeling.tsv", "../a ../b",
                  "../a/brasmolint-verdeling.tsv, regel 3: de uitbraakgrootten van kans 20 %, "
                  "niveau 10 passen niet bij besmet_som, groot_n en groot_som in "
                  "../a/brasmolint-reeks.tsv"},
        weigering{
            "VerdelingNietOpVolgorde",
            "cd b && f=brasmolint-verdeling.tsv && { sed -n 1p $f; sed -n 3p $f; sed -n 2p $f; "
            "sed -n '4,$p' $f; } >t && mv t $f",
            "../a ../b",
            "../b/brasmolint-verdeling.tsv, regel 3: de rijen staan niet op volgorde van "
            "kans, niveau en grootte"},
        // The totals still agree, the large outbreaks do not: one of 300 where the rows have
        // two of 150; and two of 100 and 150 beside one of 50, where the rows have 150 twice.
        weigering{"GrootAantalNietBijDeRijen",
                  "cd b && f=brasmolint-verdeling.tsv && { sed -n 1p $f; printf "
                  "'20\\t10\\t0\\t9999\\n20\\t10\\t300\\t1\\n'; sed -n '4,$p' $f; } >t && mv t $f",
                  "../a ../b",
                  "../b/brasmolint-verdeling.tsv, regel 3: de uitbraakgrootten van kans 20 %, "
                  "niveau 10 passen niet bij besmet_som, groot_n en groot_som in "
                  "../b/brasmolint-reeks.tsv"},
        weigering{
            "GrootSomNietBijDeRijen",
            "cd b && f=brasmolint-verdeling.tsv && { sed -n 1p $f; printf "
            "'20\\t10\\t0\\t9997\\n20\\t10\\t50\\t1\\n20\\t10\\t100\\t1\\n20\\t10\\t150\\t1\\n'; "
            "sed -n '4,$p' $f; } >t && mv t $f",
            "../a ../b",
            "../b/brasmolint-verdeling.tsv, regel 5: de uitbraakgrootten van kans 20 %, "
            "niveau 10 passen niet bij besmet_som, groot_n en groot_som in "
            "../b/brasmolint-reeks.tsv"},
        // Every count and sum still agrees.
        weigering{"GrootteTweeKeer",
                  "cd b && f=brasmolint-verdeling.tsv && { sed -n 1p $f; printf "
                  "'20\\t10\\t0\\t9998\\n20\\t10\\t150\\t1\\n20\\t10\\t150\\t1\\n'; sed -n '4,$p' "
                  "$f; } >t && mv t $f",
                  "../a ../b",
                  "../b/brasmolint-verdeling.tsv, regel 4: grootte 150 staat twee keer bij kans "
                  "20 %, niveau 10"},
        weigering{"MeerOverDanGebouwd",
                  "sed -i '2s/\\t20100\\t1000\\t/\\t20100\\t20101\\t/' a/brasmolint-reeks.tsv",
                  "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 2: meer contacten over dan gebouwd"},
        // Opening one would wait for a writer for ever; reading a device would never end, or
        // end at once.
        weigering{"NamedPipe", "rm b/brasmolint-reeks.tsv && mkfifo b/brasmolint-reeks.tsv",
                  "../a ../b",
                  "../b/brasmolint-reeks.tsv is geen gewoon bestand maar een named pipe"},
        weigering{"Apparaat", "ln -sf /dev/null a/brasmolint-verdeling.tsv", "../a ../b",
                  "../a/brasmolint-verdeling.tsv is geen gewoon bestand maar een apparaat"},
        // The record of a part likewise, which is read first; the join holds the folder's lock
        // meanwhile, and leaves no lock file.
        weigering{"RecordIsEenNamedPipe", "mkfifo b/brasmolint-reeks.json", "../a ../b",
                  "../b/brasmolint-reeks.json is geen gewoon bestand maar een named pipe"},
        weigering{"RecordIsDevZero", "ln -s /dev/zero a/brasmolint-reeks.json", "../a ../b",
                  "../a/brasmolint-reeks.json is geen gewoon bestand maar een apparaat"},
        weigering{"OnleesbaarBestand",
                  "rm a/brasmolint-verdeling.tsv && mkdir a/brasmolint-verdeling.tsv", "../a ../b",
                  "kan ../a/brasmolint-verdeling.tsv niet lezen: Is a directory"},
        weigering{"BestandOntbreekt", "rm b/brasmolint-verdeling.tsv", "../a ../b",
                  "kan ../b/brasmolint-verdeling.tsv niet lezen: No such file or directory"},
        weigering{"MapOntbreekt", "true", "../a ../weg",
                  "kan ../weg/brasmolint-reeks.tsv niet lezen: No such file or directory"},
        // The files of generations and contact counts of part a, 3 seconds: per chance and
        // level 3, 147 and 300 persons in generations 0 to 2 (lines 2-4, 5-7, ...), 9000
        // persons without a contact and 6000 with one at level 10 (lines 2-3), 3000 and 12000
        // at level 20 (lines 4-5).
        weigering{"KopregelGeneraties", "sed -i '1s/groot_som/groot/' a/brasmolint-generaties.tsv",
                  "../a ../b",
                  "../a/brasmolint-generaties.tsv, regel 1: de kopregel is niet die van een "
                  "brasmolint-generaties.tsv"},
        weigering{"GeneratiesNietOpVolgorde",
                  "cd a && f=brasmolint-generaties.tsv && { sed -n 1p $f; sed -n 3p $f; sed -n 2p "
                  "$f; sed -n '4,$p' $f; } >t && mv t $f",
                  "../a ../b",
                  "../a/brasmolint-generaties.tsv, regel 2: de rijen staan niet op volgorde van "
                  "kans, niveau en generatie, elke generatie vanaf 0"},
        // Generation 0 one more and generation 2 one fewer: the total still agrees.
        weigering{"GeneratieNulKlopt",
                  "sed -i -e '5s/\t0\t3\t3$/\t0\t4\t3/' -e '7s/\t300\t300$/\t299\t299/' "
                  "a/brasmolint-generaties.tsv",
                  "../a ../b",
                  "../a/brasmolint-generaties.tsv, regel 7: de generaties 0, 1, 2 en hun sommen "
                  "van kans 20 %, niveau 20 passen niet bij ../a/brasmolint-reeks.tsv"},
        weigering{"GeneratieTeVeel",
                  "sed -i '4s/\t300\t300$/\t301\t300/' a/brasmolint-generaties.tsv", "../a ../b",
                  "../a/brasmolint-generaties.tsv, regel 4: de generaties van kans 20 %, niveau 10 "
                  "passen niet bij ../a/brasmolint-reeks.tsv"},
        // Generation 1 without a person, its persons moved to generation 2: the sums agree.
        weigering{"GeneratieZonderBesmetten",
                  "sed -i -e '3s/\t147\t147$/\t0\t0/' -e '4s/\t300\t300$/\t447\t447/' "
                  "a/brasmolint-generaties.tsv",
                  "../a ../b",
                  "../a/brasmolint-generaties.tsv, regel 3: generatie 1 besmette niemand"},
        weigering{"GeneratiesOntbreken", "sed -i 5,7d a/brasmolint-generaties.tsv", "../a ../b",
                  "../a/brasmolint-generaties.tsv, regel 5: kans 20 %, niveau 20 heeft geen "
                  "generaties"},
        weigering{"GeneratiesOntbrekenAanHetEind", "sed -i 11,13d b/brasmolint-generaties.tsv",
                  "../a ../b",
                  "../b/brasmolint-generaties.tsv, regel 10: kans 37 %, niveau 20 heeft geen "
                  "generaties"},
        weigering{"KopregelGraden", "sed -i '1s/graad/k/' b/brasmolint-graden.tsv", "../a ../b",
                  "../b/brasmolint-graden.tsv, regel 1: de kopregel is niet die van een "
                  "brasmolint-graden.tsv"},
        weigering{"GradenTellenNiet", "sed -i '2s/9000$/8999/' a/brasmolint-graden.tsv",
                  "../a ../b",
                  "../a/brasmolint-graden.tsv, regel 3: de personen, contacten en kwadraten van "
                  "kans 20 %, niveau 10 passen niet bij ../a/brasmolint-reeks.tsv"},
        // 5000 persons a run still, but one contact fewer.
        weigering{"GradenContactenTellenNiet",
                  "sed -i -e '2s/9000$/9001/' -e '3s/6000$/5999/' a/brasmolint-graden.tsv",
                  "../a ../b",
                  "../a/brasmolint-graden.tsv, regel 3: de personen, contacten en kwadraten van "
                  "kans 20 %, niveau 10 passen niet bij ../a/brasmolint-reeks.tsv"},
        // The series file's squares two more, still even and at least twice the contacts.
        weigering{
            "GraadKwadraatKlopt",
            "sed -i '2s/\t2000\t1\t49\t100\t0$/\t2002\t1\t49\t100\t0/' a/brasmolint-reeks.tsv",
            "../a ../b",
            "../a/brasmolint-graden.tsv, regel 3: de personen, contacten en kwadraten van "
            "kans 20 %, niveau 10 passen niet bij ../a/brasmolint-reeks.tsv"},
        weigering{"GradenNietOpVolgorde",
                  "cd b && f=brasmolint-graden.tsv && { sed -n 1p $f; sed -n 3p $f; sed -n 2p $f; "
                  "sed -n '4,$p' $f; } >t && mv t $f",
                  "../a ../b",
                  "../b/brasmolint-graden.tsv, regel 3: de rijen staan niet op volgorde van kans, "
                  "niveau en graad"},
        // The persons with one contact in two rows: every count and sum still agrees.
        weigering{"GraadTweeKeer",
                  "sed -i '3s/\t1\t6000$/\t1\t3000\\n20\t10\t1\t3000/' a/brasmolint-graden.tsv",
                  "../a ../b",
                  "../a/brasmolint-graden.tsv, regel 4: de rijen staan niet op volgorde van kans, "
                  "niveau en graad"},
        // A field cut short: the row still agrees with itself, not with the generations.
        weigering{"VeldAfgekort", "sed -i '2s/\t100\t0$/\t10\t0/' a/brasmolint-reeks.tsv",
                  "../a ../b",
                  "../a/brasmolint-generaties.tsv, regel 4: de generaties 0, 1, 2 en hun sommen "
                  "van kans 20 %, niveau 10 passen niet bij ../a/brasmolint-reeks.tsv"},
        // More triangles than the contact counts have connected triples (here none).
        weigering{"DriehoekenTeVeel", "sed -i '2s/\t0$/\t1/' a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 2: driehoeken past niet bij "
                  "graad_kwadraat_som en contacten_over"},
        // A column more, in the series file and in the distribution.
        weigering{"ReeksKolomTeVeel", "sed -i '3s/$/\t0/' a/brasmolint-reeks.tsv", "../a ../b",
                  "../a/brasmolint-reeks.tsv, regel 3: geen 15 velden gescheiden door tabs"},
        weigering{"VerdelingKolomTeVeel", "sed -i '3s/$/\t0/' b/brasmolint-verdeling.tsv",
                  "../a ../b",
                  "../b/brasmolint-verdeling.tsv, regel 3: geen 4 velden gescheiden door tabs"},
        weigering{"GraadTeGroot", "sed -i '3s/\t1\t6000$/\t21\t6000/' a/brasmolint-graden.tsv",
                  "../a ../b",
                  "../a/brasmolint-graden.tsv, regel 3: een veld is geen geheel getal binnen zijn "
                  "bereik"},
        weigering{"GeneratiesOntbreekt", "rm b/brasmolint-generaties.tsv", "../a ../b",
                  "kan ../b/brasmolint-generaties.tsv niet lezen: No such file or directory"},
        // Written in place, through the link, it would empty part a before it was read.
        weigering{"UitvoerIsEenLinkNaarEenDeel",
                  "ln -sf ../a/brasmolint-reeks.tsv hier/brasmolint-reeks.tsv", "../a ../b",
                  "brasmolint-reeks.tsv in deze map is hetzelfde bestand als "
                  "../a/brasmolint-reeks.tsv en zou overschreven worden voordat het gelezen is"},
        // A second hard link is written in place as well, to any part's file.
        weigering{"UitvoerIsEenHardeLinkNaarEenDeel",
                  "ln -f b/brasmolint-verdeling.tsv hier/brasmolint-reeks-samenvatting.tsv",
                  "../a ../b",
                  "brasmolint-reeks-samenvatting.tsv in deze map is hetzelfde bestand als "
                  "../b/brasmolint-verdeling.tsv en zou overschreven worden voordat het gelezen "
                  "is"},
        // This folder as a part, its series file with a second link elsewhere.
        weigering{
            "DezeMapMetEenTweedeLink",
            "cp a/brasmolint-reeks.tsv a/brasmolint-verdeling.tsv a/brasmolint-generaties.tsv "
            "a/brasmolint-graden.tsv hier/ && ln hier/brasmolint-reeks.tsv elders",
            ". ../b",
            "brasmolint-reeks.tsv in deze map is hetzelfde bestand als "
            "./brasmolint-reeks.tsv en zou overschreven worden voordat het gelezen is"}),
    [](const ::testing::TestParamInfo<weigering> &i) { return std::string(i.param.naam); });
