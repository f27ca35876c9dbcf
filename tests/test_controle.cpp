// test_controle.cpp: brasmolint-reeks --controleer and --herkomst on a real series' folder, good
// and damaged.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "hulp.hpp"
#include "versie.hpp"

namespace {

const std::string REEKS = BRASMOLINT_REEKS;

// A series of two chances and three levels, and one of another chance and second, made once.
std::string goed, ander;

class Controle : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!goed.empty())
            return;
        afloop a = voeruit(tijdelijkemap(),
                           "'" + REEKS + "' --kans 30,37 --niveaus 10,50,100 1772366400 3");
        ASSERT_TRUE(goedafgelopen(a)) << a.fout;
        afloop b = voeruit(tijdelijkemap(), "'" + REEKS + "' --niveaus 10,50,100 1772366500");
        ASSERT_TRUE(goedafgelopen(b)) << b.fout;
        goed = a.map;
        ander = b.map;
    }

    // A copy of the good series, in a new folder.
    static std::string kopie() {
        std::string map = tijdelijkemap();
        EXPECT_EQ(std::system(("cp '" + goed + "'/brasmolint-* '" + map + "'").c_str()), 0);
        return map;
    }
};

int status(const afloop &a) {
    return WIFEXITED(a.status) ? WEXITSTATUS(a.status) : -1;
}

} // namespace

TEST_F(Controle, AGoodSeriesHoldsHereAndNamed) {
    const std::string klopt = "klopt: 3 seconden, 2 kansen, 3 niveaus; brasmolint-verdeling.tsv, "
                              "brasmolint-generaties.tsv, brasmolint-graden.tsv, "
                              "brasmolint-reeks-samenvatting.tsv en brasmolint-kritiek.tsv zijn "
                              "wat brasmolint-reeks.tsv geeft\n";
    afloop hier = voeruit(goed, "'" + REEKS + "' --controleer");
    EXPECT_TRUE(goedafgelopen(hier)) << hier.fout;
    EXPECT_EQ(hier.fout, "");
    EXPECT_EQ(hier.uit, "De reeks in deze map " + klopt);
    afloop daar = voeruit(tijdelijkemap(), "'" + REEKS + "' --controleer '" + goed + "'");
    EXPECT_TRUE(goedafgelopen(daar)) << daar.fout;
    EXPECT_EQ(daar.uit, "De reeks in " + goed + " " + klopt);
    afloop een = voeruit(ander, "'" + REEKS + "' --controleer");
    EXPECT_TRUE(goedafgelopen(een)) << een.fout;
    EXPECT_EQ(een.uit, "De reeks in deze map klopt: 1 seconde, 1 kans, 3 niveaus; "
                       "brasmolint-verdeling.tsv, brasmolint-generaties.tsv, brasmolint-graden.tsv "
                       "en brasmolint-reeks-samenvatting.tsv zijn wat "
                       "brasmolint-reeks.tsv geeft\n");
    // A check writes nothing.
    EXPECT_EQ(inhoudvan(goed), "brasmolint-generaties.tsv\nbrasmolint-graden.tsv\n"
                               "brasmolint-kritiek.tsv\nbrasmolint-reeks-samenvatting.tsv\n"
                               "brasmolint-reeks.json\nbrasmolint-reeks.tsv\n"
                               "brasmolint-verdeling.tsv\n");
}

TEST_F(Controle, AJoinedSeriesHolds) {
    // Two parts of the good series, joined: a join's files are a series' own.
    std::string map = tijdelijkemap();
    afloop a =
        voeruit(map, "mkdir a b && (cd a && '" + REEKS +
                         "' --kans 30,37 --niveaus 10,50,100 1772366400 2) >/dev/null && "
                         "(cd b && '" +
                         REEKS + "' --kans 30,37 --niveaus 10,50,100 1772366402) >/dev/null && '" +
                         REEKS + "' --voeg-samen b a >/dev/null && '" + REEKS + "' --controleer");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.uit.rfind("De reeks in deze map klopt: 3 seconden", 0), 0u) << a.uit;
}

TEST_F(Controle, AChanceThatInfectsNobodyHasItsGenerationZeroAndTheSeriesHolds) {
    // At chance 0 nobody is infected: each level still has its row of generation 0, of nobody,
    // which the readers require of every chance and level.
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "'" + REEKS + "' --kans 0,37 --niveaus 10,100 1772366400 2");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::string> r = regels(lees(map + "/brasmolint-generaties.tsv"));
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[1], "0\t10\t0\t0\t0");
    EXPECT_EQ(r[2], "0\t100\t0\t0\t0");
    EXPECT_EQ(r[3].rfind("37\t10\t0\t", 0), 0u) << r[3];
    afloop c = voeruit(map, "'" + REEKS + "' --controleer");
    EXPECT_TRUE(goedafgelopen(c)) << c.fout;
}

TEST_F(Controle, ASeriesOrJoinOfOneChanceRemovesTheCriticalChancesOfAnEarlierGrid) {
    // Over the good series of two chances: a series of one, and a join of one, each in a copy.
    const std::string bestanden = "brasmolint-generaties.tsv\nbrasmolint-graden.tsv\n"
                                  "brasmolint-reeks-samenvatting.tsv\nbrasmolint-reeks.json\n"
                                  "brasmolint-reeks.tsv\nbrasmolint-verdeling.tsv\n";
    for (const std::string &opdracht :
         {std::string("--niveaus 10,50,100 1772366500"), "--voeg-samen '" + ander + "'"}) {
        std::string map = kopie();
        afloop a = voeruit(map, "'" + REEKS + "' " + opdracht);
        ASSERT_TRUE(goedafgelopen(a)) << opdracht << ": " << a.fout;
        EXPECT_EQ(inhoudvan(map), bestanden) << opdracht;
        afloop c = voeruit(map, "'" + REEKS + "' --controleer");
        EXPECT_TRUE(goedafgelopen(c)) << opdracht << ": " << c.fout;
    }
    // One that cannot be removed is said before the runs, and nothing is written.
    std::string map = tijdelijkemap();
    ASSERT_EQ(mkdir((map + "/brasmolint-kritiek.tsv").c_str(), 0777), 0);
    afloop a = voeruit(map, "'" + REEKS + "' --niveaus 10 1772366500");
    EXPECT_EQ(status(a), 1) << a.fout;
    EXPECT_EQ(a.fout, "brasmolint-reeks: kan brasmolint-kritiek.tsv niet verwijderen: Is a "
                      "directory\n");
    EXPECT_EQ(inhoudvan(map), "brasmolint-kritiek.tsv\n");
}

TEST_F(Controle, ASeriesKilledBeforeItsRecordIsRefusedUntilItIsResumed) {
    // Killed at its sixth rename, that of its record, after its five files were put in place:
    // complete files without the record beside the progress file, whose runs they are not yet.
    std::string w = tijdelijkemap(), map = w + "/reeks";
    const std::string reeks = "--niveaus 10,50 1772366400 2";
    afloop a = voeruit(w, "mkdir reeks && cd reeks && BRASMOLINT_RENAME_DOOD=6 LD_PRELOAD='" +
                              std::string(BRASMOLINT_ONDERSCHEP) + "' '" + REEKS + "' " + reeks);
    ASSERT_EQ(status(a), 128 + SIGKILL) << a.fout; // as the shell that ran it says
    ASSERT_TRUE(bestaat(map + "/brasmolint-reeks-samenvatting.tsv"));
    ASSERT_FALSE(bestaat(map + "/brasmolint-reeks.json"));
    ASSERT_NE(lees(map + "/brasmolint-reeks.voortgang").find("\nklaar 1 "), std::string::npos);
    const std::string onderbroken = "brasmolint-reeks.voortgang houdt de runs van een onderbroken "
                                    "of lopende reeks, niet die van de bestanden ernaast";
    afloop c = voeruit(map, "'" + REEKS + "' --controleer");
    EXPECT_EQ(status(c), 2) << c.fout;
    EXPECT_EQ(c.fout, "brasmolint-reeks: ./" + onderbroken +
                          ": zet die reeks voort met --hervat, of verwijder het\n");
    // As a part it would be joined with its seconds of unknown origin; and a join over it
    // would write files that --hervat then replaces.
    afloop j = voeruit(tijdelijkemap(), "'" + REEKS + "' --voeg-samen '" + map + "'");
    EXPECT_EQ(status(j), 2) << j.fout;
    EXPECT_EQ(regels(j.fout).at(0), "brasmolint-reeks: " + map + "/" + onderbroken +
                                        ": zet die reeks voort met --hervat, of verwijder het");
    std::string voor = inhoudvan(map);
    afloop hier = voeruit(map, "'" + REEKS + "' --voeg-samen '" + goed + "'");
    EXPECT_EQ(status(hier), 2) << hier.fout;
    EXPECT_EQ(regels(hier.fout).at(0),
              "brasmolint-reeks: hier staat een onderbroken reeks (brasmolint-reeks.voortgang), "
              "waarover een samenvoeging niets mag schrijven: zet die voort met --hervat, of "
              "verwijder het bestand");
    EXPECT_EQ(inhoudvan(map), voor);
    // Resumed, it is whole, and holds.
    afloop weer = voeruit(map, "'" + REEKS + "' --hervat " + reeks);
    ASSERT_TRUE(goedafgelopen(weer)) << weer.fout;
    afloop daarna = voeruit(map, "'" + REEKS + "' --controleer");
    EXPECT_TRUE(goedafgelopen(daarna)) << daarna.fout;
}

TEST_F(Controle, ADamagedBoundOfTheCriticalChanceIsRefused) {
    // A grid whose critical chance at level 10 has its interval; its lower bound one decimal
    // lower, which no other check sees.
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "'" + REEKS + "' --kans 22,27,34 --niveaus 10 1772366400 4");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::vector<std::string> r = regels(lees(map + "/brasmolint-kritiek.tsv"));
    ASSERT_EQ(r.size(), 2u);
    const std::string laag = velden(r[1]).at(3);
    ASSERT_NE(laag, "NA") << r[1];
    ASSERT_EQ(std::system(("cd '" + map +
                           "' && awk -F '\\t' -v OFS='\\t' 'NR == 2 { $4 = sprintf(\"%.1f\", $4 - "
                           "0.1) } 1' brasmolint-kritiek.tsv > t && mv t brasmolint-kritiek.tsv")
                              .c_str()),
              0);
    std::string voor = inhoudvan(map);
    afloop b = voeruit(map, "'" + REEKS + "' --controleer");
    EXPECT_EQ(status(b), 2) << b.fout;
    EXPECT_EQ(b.uit, "");
    char verwacht[200];
    std::snprintf(verwacht, sizeof verwacht,
                  "brasmolint-reeks: ./brasmolint-kritiek.tsv, regel 2: kritieke_kans_laag is "
                  "%.1f, waar brasmolint-reeks.tsv %s geeft\n",
                  std::stod(laag) - 0.1, laag.c_str());
    EXPECT_EQ(b.fout, verwacht);
    EXPECT_EQ(inhoudvan(map), voor) << "a check wrote something";
}

// A damaged folder: what breaks it, and the one line that must name the file and the line.
// Each damage passes every other check.
struct schade {
    const char *naam;
    const char *opzet;   // shell command run in a copy of the good series, $ANDER the other one
    const char *melding; // the message, after "brasmolint-reeks: " and up to here
};

class Beschadigd : public Controle, public ::testing::WithParamInterface<schade> {};

TEST_P(Beschadigd, IsRefusedWithStatus2AndOneLineNamingFileAndLine) {
    const schade &g = GetParam();
    std::string map = kopie();
    ASSERT_EQ(std::system(("cd '" + map + "' && ANDER='" + ander + "' && " + g.opzet).c_str()), 0);
    std::string voor = inhoudvan(map);
    // A check that waits on a named pipe is killed, and fails, long before ctest's timeout.
    afloop a = voeruit(map, "timeout -s KILL 60 '" + REEKS + "' --controleer");
    EXPECT_EQ(status(a), 2) << a.fout;
    EXPECT_EQ(a.uit, "");
    std::vector<std::string> f = regels(a.fout);
    ASSERT_EQ(f.size(), 1u) << a.fout;
    std::string begin = std::string("brasmolint-reeks: ") + g.melding;
    EXPECT_EQ(f[0].substr(0, begin.size()), begin) << f[0];
    EXPECT_EQ(inhoudvan(map), voor) << "a check wrote something";
}

INSTANTIATE_TEST_SUITE_P(
    Controle, Beschadigd,
    ::testing::Values(
        // The summary: one decimal more or less, a row missing or too many, another header.
        schade{"SamenvattingEenDecimaal",
               "awk -F '\\t' -v OFS='\\t' 'NR == 3 { $9 = sprintf(\"%.1f\", $9 + 0.1) } 1' "
               "brasmolint-reeks-samenvatting.tsv > t && mv t brasmolint-reeks-samenvatting.tsv",
               "./brasmolint-reeks-samenvatting.tsv, regel 3: groot_kans is "},
        schade{"SamenvattingMistEenRij", "sed -i '$d' brasmolint-reeks-samenvatting.tsv",
               "./brasmolint-reeks-samenvatting.tsv, regel 7: het bestand houdt op, waar "
               "brasmolint-reeks.tsv nog een rij geeft: 37\t100\t"},
        schade{
            "SamenvattingEenRijTeVeel",
            "tail -n 1 brasmolint-reeks-samenvatting.tsv >> brasmolint-reeks-samenvatting.tsv",
            "./brasmolint-reeks-samenvatting.tsv, regel 8: een rij meer dan brasmolint-reeks.tsv "
            "geeft"},
        schade{"SamenvattingAndereKop",
               "sed -i '1s/groot_gem_ci/groot_ci/' "
               "brasmolint-reeks-samenvatting.tsv",
               "./brasmolint-reeks-samenvatting.tsv, regel 1: de kopregel is niet die van een "
               "brasmolint-reeks-samenvatting.tsv"},
        schade{"SamenvattingEenKolomMinder",
               "sed -i '3s/\\t[^\\t]*$//' brasmolint-reeks-samenvatting.tsv",
               "./brasmolint-reeks-samenvatting.tsv, regel 3: de rij heeft 19 kolommen, waar "
               "brasmolint-reeks.tsv er 20 geeft"},
        schade{"SamenvattingLeeg", ": > brasmolint-reeks-samenvatting.tsv",
               "./brasmolint-reeks-samenvatting.tsv is leeg"},
        schade{"SamenvattingMetCrlf", "sed -i 's/$/\\r/' brasmolint-reeks-samenvatting.tsv",
               "./brasmolint-reeks-samenvatting.tsv, regel 1: de regel eindigt op CR LF"},
        schade{"SamenvattingVanEenAndereReeks", "cp \"$ANDER/brasmolint-reeks-samenvatting.tsv\" .",
               "./brasmolint-reeks-samenvatting.tsv, regel 2: kans_p is 37, waar "
               "brasmolint-reeks.tsv 30 geeft"},
        schade{"GeenSamenvatting", "rm brasmolint-reeks-samenvatting.tsv",
               "kan ./brasmolint-reeks-samenvatting.tsv niet lezen: No such file or directory"},
        // The critical chances: a decimal, and the file beside a series of one chance.
        schade{"KritiekEenDecimaal",
               "awk -F '\\t' -v OFS='\\t' 'NR == 2 { $2 = sprintf(\"%.1f\", $2 - 0.1) } 1' "
               "brasmolint-kritiek.tsv > t && mv t brasmolint-kritiek.tsv",
               "./brasmolint-kritiek.tsv, regel 2: behouden_p is "},
        schade{"KritiekBijEenKans",
               "rm ./brasmolint-* && cp \"$ANDER\"/brasmolint-* . && printf "
               "'contact_p\\tbehouden_p\\tkritieke_kans\\t"
               "groot_kans_daar\\n10\\t42.9\\tNA\\tNA\\n' > brasmolint-kritiek.tsv",
               "./brasmolint-kritiek.tsv hoort bij een andere reeks: de reeks in deze map heeft "
               "maar een "
               "kans (37 %)"},
        // The distribution: a first case moved from size 0 to size 1, the counts of another
        // series.
        schade{"VerdelingEenGevalVerschoven",
               "awk -F '\\t' -v OFS='\\t' 'NR == 2 { $4-- } NR == 3 { $4++ } 1' "
               "brasmolint-verdeling.tsv > t && mv t brasmolint-verdeling.tsv",
               "./brasmolint-verdeling.tsv, regel "},
        schade{"VerdelingVanEenAndereReeks", "cp \"$ANDER/brasmolint-verdeling.tsv\" .",
               "./brasmolint-verdeling.tsv, regel 1: de aantallen van kans 30 %, niveau 10 "
               "tellen op tot 0 in plaats van 15000"},
        // Anything but a regular file in a file's place: a named pipe would be waited on for
        // ever, a device read without end.
        schade{"SamenvattingIsEenNamedPipe",
               "rm brasmolint-reeks-samenvatting.tsv && mkfifo brasmolint-reeks-samenvatting.tsv",
               "./brasmolint-reeks-samenvatting.tsv is geen gewoon bestand maar een named pipe"},
        schade{"KritiekIsEenNamedPipe",
               "rm brasmolint-kritiek.tsv && mkfifo brasmolint-kritiek.tsv",
               "./brasmolint-kritiek.tsv is geen gewoon bestand maar een named pipe"},
        schade{"RecordIsEenNamedPipe", "rm brasmolint-reeks.json && mkfifo brasmolint-reeks.json",
               "./brasmolint-reeks.json is geen gewoon bestand maar een named pipe"},
        schade{"RecordIsDevZero", "ln -sf /dev/zero brasmolint-reeks.json",
               "./brasmolint-reeks.json is geen gewoon bestand maar een apparaat"},
        // The record: of other seconds.
        schade{"RecordVanEenAndereReeks", "cp \"$ANDER/brasmolint-reeks.json\" .",
               "./brasmolint-reeks.json noemt andere seconden dan er in ./brasmolint-reeks.tsv "
               "staan: het hoort bij een andere reeks"},
        // The record: another cut, by which the large outbreaks of the distribution are not
        // those of the series file.
        schade{"RecordMetAndereGrens",
               "sed -i 's/\"grens\": 100,/\"grens\": 40,/' brasmolint-reeks.json",
               "./brasmolint-verdeling.tsv, regel 475: de uitbraakgrootten van kans 30 %, niveau "
               "10 passen niet bij besmet_som, groot_n en groot_som in ./brasmolint-reeks.tsv"},
        // A number with a leading zero, in each file: read only as the writer writes it, so
        // that no reader in another language takes it for octal.
        schade{"ReeksMetVoorloopnul", "sed -i '2s/^/0/' brasmolint-reeks.tsv",
               "./brasmolint-reeks.tsv, regel 2: een veld is geen geheel getal binnen zijn bereik"},
        schade{"VerdelingMetVoorloopnul",
               "sed -i '2s/\\t\\([0-9]*\\)$/\\t0\\1/' brasmolint-verdeling.tsv",
               "./brasmolint-verdeling.tsv, regel 2: aantal is geen geheel getal van 1 of meer"},
        schade{
            "GeneratiesMetVoorloopnul",
            "sed -i '2s/\\t\\([0-9]*\\)$/\\t0\\1/' brasmolint-generaties.tsv",
            "./brasmolint-generaties.tsv, regel 2: besmet_som of groot_som is geen geheel getal"},
        schade{
            "GradenMetVoorloopnul", "sed -i '2s/^\\([0-9]*\\)\\t/0\\1\\t/' brasmolint-graden.tsv",
            "./brasmolint-graden.tsv, regel 2: een veld is geen geheel getal binnen zijn bereik"},
        // The series file: a row missing, CR LF.
        schade{"ReeksMistEenRij", "sed -i '9d' brasmolint-reeks.tsv",
               "./brasmolint-reeks.tsv, regel 9: seconde 1772366401 heeft kans 30 %, niveau 100 "
               "waar kans 30 %, niveau 50 hoort"},
        schade{"ReeksMetCrlf", "sed -i 's/$/\\r/' brasmolint-reeks.tsv",
               "./brasmolint-reeks.tsv, regel 1: de regel eindigt op CR LF"}),
    [](const ::testing::TestParamInfo<schade> &i) { return std::string(i.param.naam); });

// ---- the record's line ----

namespace {

// What the reader says of a generator that is not as this program writes it.
const char GENERATORFOUT[] =
    "./brasmolint-reeks.json is geen herkomstbestand van brasmolint-reeks: "
    "geen modelversie of rand met bibliotheek en vingerafdruk";

// The line --herkomst gives for the good series, with onbekend seconds of unknown origin and
// the C library bieb; its cut is the default.
std::string herkomstregel(const std::string &onbekend, const std::string &bieb) {
    return std::string("brasmolint-reeks\t") + VERSIE + "\t" + std::to_string(MODELVERSIE) +
           "\t1772366400\t1772366402\t3\t" + onbekend + "\t" + bieb + "\t" + vingerafdruk() +
           "\t100\n";
}

// The good series' record, changed, and what --herkomst then says.
struct herkomstgeval {
    const char *naam;
    const char *opzet;   // shell command run in a copy of the good series, $ANDER the other one
    std::string uit;     // all of standard output
    int status;          // the exit status
    const char *melding; // the one line on standard error, after "brasmolint-reeks: " and up
                         // to here ("": none)
};

class Herkomstregel : public Controle, public ::testing::WithParamInterface<herkomstgeval> {};

} // namespace

TEST_P(Herkomstregel, ChecksTheSeriesAndGivesItsRecordInOneLine) {
    const herkomstgeval &g = GetParam();
    std::string map = kopie();
    ASSERT_EQ(std::system(("cd '" + map + "' && ANDER='" + ander + "' && " + g.opzet).c_str()), 0);
    afloop a = voeruit(map, "'" + REEKS + "' --herkomst");
    EXPECT_EQ(status(a), g.status) << a.fout;
    EXPECT_EQ(a.uit, g.uit);
    if (g.melding[0] == '\0') {
        EXPECT_EQ(a.fout, "");
    } else {
        std::vector<std::string> f = regels(a.fout);
        ASSERT_EQ(f.size(), 1u) << a.fout;
        std::string begin = std::string("brasmolint-reeks: ") + g.melding;
        EXPECT_EQ(f[0].substr(0, begin.size()), begin) << f[0];
    }
    if (g.status == 0) {
        afloop daar = voeruit(tijdelijkemap(), "'" + REEKS + "' --herkomst '" + map + "'");
        EXPECT_EQ(daar.uit, g.uit) << "of the folder named";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controle, Herkomstregel,
    ::testing::Values(
        herkomstgeval{"Goed", "true", herkomstregel("0", cbibliotheek()), 0, ""},
        // Two stretches of unknown origin, as a join of older parts leaves them.
        herkomstgeval{
            "DeelsOnbekend",
            "sed -i 's/\"herkomst_onbekend\": \\[\\]/\"herkomst_onbekend\": "
            "[[1772366400, 1772366400], [1772366402, 1772366402]]/' brasmolint-reeks.json",
            herkomstregel("2", cbibliotheek()), 0, ""},
        // A tab, a line end or a CR in a field would move every field after it, or split the
        // line: no writer of this program writes one, and the record is refused.
        herkomstgeval{"TabInBibliotheek",
                      "sed -i 's/\"bibliotheek\": \"[^\"]*\"/\"bibliotheek\": \"glibc\\\\t9\"/' "
                      "brasmolint-reeks.json",
                      "", 2, GENERATORFOUT},
        herkomstgeval{"RegeleindeInBibliotheek",
                      "sed -i 's/\"bibliotheek\": \"[^\"]*\"/\"bibliotheek\": \"glibc\\\\n9\"/' "
                      "brasmolint-reeks.json",
                      "", 2, GENERATORFOUT},
        herkomstgeval{"CrInVersie",
                      "sed -i 's/\"versie\": \"[^\"]*\"/\"versie\": \"1.0.0\\\\r\"/' "
                      "brasmolint-reeks.json",
                      "", 2,
                      "./brasmolint-reeks.json is geen herkomstbestand van brasmolint-reeks: geen "
                      "programma brasmolint-reeks met een versie"},
        // Held to the series file: its chances, and the seconds of unknown origin among its own.
        herkomstgeval{"KansenVanEenAndereReeks",
                      "sed -i '/\"kansen\"/,/]/c\\  \"kansen\": [99],' brasmolint-reeks.json", "",
                      2,
                      "./brasmolint-reeks.json noemt kansen 99 en niveaus 10,50,100, waar "
                      "./brasmolint-reeks.tsv kansen 30,37 en niveaus 10,50,100 heeft"},
        herkomstgeval{"OnbekendBuitenDeReeks",
                      "sed -i 's/\"herkomst_onbekend\": \\[\\]/\"herkomst_onbekend\": "
                      "[[0, 1000000000000000000]]/' brasmolint-reeks.json",
                      "", 2,
                      "./brasmolint-reeks.json is geen herkomstbestand van brasmolint-reeks: "
                      "herkomst_onbekend noemt seconden die niet bij de stukken horen"},
        // A series of an older version, without a record: it holds, and there is no line.
        herkomstgeval{"GeenRecord", "rm brasmolint-reeks.json", "", 0, ""},
        herkomstgeval{"GeenJSON", "echo '{' >brasmolint-reeks.json", "", 2,
                      "./brasmolint-reeks.json is geen herkomstbestand van brasmolint-reeks: geen "
                      "JSON-object"},
        herkomstgeval{"RecordVanEenAndereReeks", "cp \"$ANDER/brasmolint-reeks.json\" .", "", 2,
                      "./brasmolint-reeks.json noemt andere seconden dan er in "
                      "./brasmolint-reeks.tsv staan: het hoort bij een andere reeks"},
        // The rest of the series is checked as --controleer checks it.
        herkomstgeval{"SamenvattingMistEenRij", "sed -i '$d' brasmolint-reeks-samenvatting.tsv", "",
                      2,
                      "./brasmolint-reeks-samenvatting.tsv, regel 7: het bestand houdt op, waar "
                      "brasmolint-reeks.tsv nog een rij geeft: 37\t100\t"}),
    [](const ::testing::TestParamInfo<herkomstgeval> &i) { return std::string(i.param.naam); });
