// test_slurm.cpp: brasmolint-slurm against stand-ins for Slurm's commands and brasmolint-reeks:
// what it refuses, how it cuts and names the parts, and the job scripts it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cluster.hpp"
#include "hulp.hpp"

namespace {

const std::string GEBRUIK =
    "gebruik: brasmolint-slurm [-m MAP] EERSTE AANTAL DELEN [SBATCH-OPTIE...] [-- REEKS-OPTIE...]";

// A folder of stand-ins for Slurm's commands, and bash for the scripts to start with. sbatch
// answers with job 7, then 8, ..., or antwoord where that is given, or, from its call number
// faalt on, fails as sbatch does; with faalt 0 there is no sbatch. On its first call it makes
// the file that NEP_TAAK names, where that is set, as a task that Slurm started would. scontrol
// show config gives MaxArraySize maxarray, or with maxarray 0 fails as without a controller.
// Each call of sbatch and scancel is noted in the file aanroepen.
std::string nepslurm(int faalt, int maxarray = 0, const std::string &antwoord = "") {
    std::string bin = tijdelijkemap();
    std::string opzet =
        "cd '" + bin + "' && ln -s \"$(command -v bash)\" bash && " +
        "printf '#!/bin/sh\\necho \"scancel $*\" >> \"${0%%/*}/aanroepen\"\\n' > scancel && " +
        "printf '#!/bin/sh\\necho \"sbatch $*\" >> \"${0%%/*}/aanroepen\"\\n" +
        "n=$(grep -c ^sbatch \"${0%%/*}/aanroepen\")\\n" +
        "[ $n != 1 ] || [ -z \"$NEP_TAAK\" ] || touch \"$NEP_TAAK\"\\n" + "[ $n -lt " +
        std::to_string(faalt) + " ] || { echo \"sbatch: error: nep\" >&2; exit 1; }\\n" +
        (antwoord.empty() ? "echo $((6 + n))" : "echo '\\''" + antwoord + "'\\''") +
        "\\n' > sbatch && " +
        (maxarray > 0 ? "printf '#!/bin/sh\\nprintf \"MaxArraySize            = " +
                            std::to_string(maxarray) + "\\\\n\"\\n' > scontrol"
                      : "printf '#!/bin/sh\\necho \"scontrol: error: nep\" >&2; exit 1\\n' > "
                        "scontrol") +
        " && chmod +x sbatch scancel scontrol" + (faalt == 0 ? " && rm sbatch" : "");
    if (std::system(opzet.c_str()) != 0)
        std::abort();
    return bin;
}

} // namespace

// Input the script refuses: a message naming it, the usage line, status 2, nothing made.
struct weigering {
    const char *naam;
    const char *opzet; // shell command run in the folder first
    const char *argumenten;
    const char *noemt; // part of the message
};

class Weigering : public ::testing::TestWithParam<weigering> {};

TEST_P(Weigering, Status2AndNothingSubmittedOrMade) {
    const weigering g = GetParam();
    std::string map = tijdelijkemap();
    std::string bin = nepslurm(1000);
    ASSERT_EQ(std::system(("cd '" + map + "' && " + g.opzet).c_str()), 0);
    std::string voor = inhoudvan(map);
    afloop a = dienin(map, bin + ":" + metprogrammas(), g.argumenten);
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 2);
    std::vector<std::string> r = regels(a.fout);
    ASSERT_EQ(r.size(), 2u) << a.fout;
    EXPECT_EQ(r[0].rfind("brasmolint-slurm: ", 0), 0u) << r[0];
    EXPECT_NE(r[0].find(g.noemt), std::string::npos) << r[0];
    EXPECT_EQ(r[1], GEBRUIK);
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(inhoudvan(map), voor);
    EXPECT_FALSE(bestaat(bin + "/aanroepen")) << lees(bin + "/aanroepen");
}

INSTANTIATE_TEST_SUITE_P(
    Slurm, Weigering,
    ::testing::Values(
        weigering{"Niets", "true", "", "EERSTE, AANTAL en DELEN ontbreken"},
        weigering{"GeenDelen", "true", "5 12", "EERSTE, AANTAL en DELEN ontbreken"},
        weigering{"GeenDelenVoorReeksopties", "true", "5 12 -- --kans 30", "ontbreken"},
        weigering{"EersteGeenGetal", "true", "abc 12 3", "EERSTE is geen getal: 'abc'"},
        weigering{"AantalMetTeken", "true", "5 +12 3", "AANTAL is geen getal: '+12'"},
        weigering{"EersteTeGroot", "true", "9223372036854775808 1 1", "EERSTE is te groot"},
        weigering{"AantalVeelTeGroot", "true", "5 99999999999999999999 1", "AANTAL is te groot"},
        weigering{"AantalNul", "true", "5 0 1", "AANTAL moet minstens 1 zijn"},
        weigering{"DelenNul", "true", "5 12 0", "DELEN moet minstens 1 zijn"},
        weigering{"MeerDelenDanSeconden", "true", "5 2 3", "DELEN (3) is meer dan AANTAL (2)"},
        weigering{"LaatsteTeGroot", "true", "9223372036854775807 2 1", "EERSTE + AANTAL - 1"},
        weigering{"SbatchOptieVooraan", "true", "-p kort 5 12 3",
                  "'-p' (opties voor sbatch komen na DELEN)"},
        weigering{"MapOntbreekt", "true", "-m", "-m zonder MAP"},
        weigering{"ProcentInMap", "true", "-m a%j 5 12 3", "%"},
        weigering{"EigenWerkers", "true", "5 12 3 -- -j 4", "-j zet brasmolint-slurm zelf"},
        weigering{"EigenHervat", "true", "5 12 3 -p kort -- --hervat",
                  "--hervat zet brasmolint-slurm zelf"},
        weigering{"BeperkingZonderNaam", "true", "5 12 3 -- --behouden 50 --beperking",
                  "--beperking zonder NAAM"},
        weigering{"BehoudenZonderLijst", "true", "5 12 3 -- --beperking hechtst --behouden",
                  "--behouden zonder LIJST"},
        weigering{"OnbekendeBeperking", "true", "5 12 3 -- --beperking ophokken --behouden 50",
                  "brasmolint-reeks weigert de REEKS-OPTIES: --beperking: onbekende beperking"},
        weigering{"SlechteReeksoptie", "true", "5 12 3 -- --kans 200",
                  "brasmolint-reeks weigert de REEKS-OPTIES: --kans: '200' valt buiten"},
        weigering{"ReeksargumentTeVeel", "true", "5 12 3 -- 7",
                  "brasmolint-reeks weigert de REEKS-OPTIES: een argument te veel"},
        weigering{"AndereReeksInDeMap", "mkdir uit && echo '5 12 4 ' > uit/brasmolint-slurm.reeks",
                  "-m uit 5 12 3", "hoort bij een andere reeks (5 12 4 )"},
        weigering{"UitkomstInDeWeg", "touch brasmolint-reeks.tsv", "5 12 3",
                  "brasmolint-reeks.tsv bestaat al"},
        weigering{"BeperkingenInDeWeg", "touch brasmolint-beperking-verschil.tsv", "5 12 3",
                  "brasmolint-beperking-verschil.tsv bestaat al"},
        weigering{"DeelInDeWeg", "mkdir -p uit/deel03", "-m uit 5 12 12", "uit/deel03 bestaat al"},
        // An option without its list would take the first second for one.
        weigering{"KansZonderLijst", "true", "-m m1 5 4 1 -- --kans", "--kans zonder LIJST"},
        weigering{"NiveausZonderLijst", "true", "5 12 3 -- --kans 30 --niveaus",
                  "--niveaus zonder LIJST"},
        weigering{"GrensZonderN", "true", "5 12 3 -- --kans 30 --grens", "--grens zonder N"},
        weigering{"PersonenZonderN", "true", "5 12 3 -- --personen", "--personen zonder N"},
        weigering{"GevallenZonderN", "true", "5 12 3 -- --gevallen", "--gevallen zonder N"},
        weigering{"OverdrachtZonderWoord", "true", "5 12 3 -- --overdracht",
                  "--overdracht zonder persoon of contact"},
        weigering{"NetwerkZonderBestand", "true", "5 12 3 -- --netwerk",
                  "--netwerk zonder BESTAND"},
        weigering{"NetwerkOntbreekt", "true", "5 12 3 -- --netwerk weg/netwerk.txt",
                  "het netwerk 'weg/netwerk.txt' is er niet"},
        // Every part would print the explanation and count as done.
        weigering{"HulpVoorDeReeks", "true", "5 12 3 -- -h", "-h hoort niet bij de REEKS-OPTIES"},
        weigering{"LangeHulpVoorDeReeks", "true", "5 12 3 -- --kans 30 --help",
                  "--help hoort niet bij de REEKS-OPTIES"},
        weigering{"VersieVoorDeReeks", "true", "5 12 3 -- --version",
                  "--version hoort niet bij de REEKS-OPTIES: elk deel zou niets rekenen"},
        weigering{"TweedeStreepjes", "true", "5 12 3 -- --kans 30 -- 7", "een tweede --"},
        // A \ in a log's name switches sbatch's patterns off, so no part would log.
        weigering{"BackslashInMap", "true", "-m 'r\\2' 5 12 3", "MAP mag geen \\ bevatten: 'r\\2'"},
        weigering{"BackslashBovenDeMap", "mkdir 'a\\b' && ln -s 'a\\b' l", "-m l/uit 5 12 3",
                  "MAP mag geen \\ bevatten: '/"},
        weigering{"ProcentBovenDeMap", "mkdir a%j && ln -s a%j l", "-m l/uit 5 12 3",
                  "MAP mag geen % bevatten: '/"},
        weigering{"LegeMap", "true", "-m '' 5 12 3", "MAP is leeg"},
        // Lost to a command substitution, it would send the series to another folder.
        weigering{"RegeleindeAanHetEinde", "true", "-m 'uit\n' 5 12 3",
                  "MAP mag geen regeleinde bevatten: $'uit\\n'"},
        weigering{"RegeleindeBovenDeMap", "mkdir 'a\nb' && ln -s 'a\nb' l", "-m l/uit 5 12 3",
                  "MAP mag geen regeleinde bevatten: $'/"},
        // sbatch options after which sbatch submits nothing, or another script.
        weigering{"SbatchVersie", "true", "5 12 3 -V", "-V laat sbatch geen job indienen"},
        weigering{"SbatchUsage", "true", "5 12 3 -p kort --usage",
                  "--usage laat sbatch geen job indienen"},
        weigering{"SbatchTestOnly", "true", "5 12 3 --test-only",
                  "--test-only laat sbatch geen job indienen"},
        weigering{"SbatchWrap", "true", "5 12 3 --wrap=true",
                  "--wrap=true laat sbatch geen job indienen"},
        // More parts than an array job takes, by Slurm's own limit where no controller says
        // another: refused at once, however many.
        weigering{"MeerDelenDanEenArray", "true", "5 2000 1001",
                  "DELEN (1001) is meer dan een array-job van Slurm kan houden: hoogstens 1000 "
                  "(MaxArraySize 1001, de standaard van Slurm: geen controller gaf de zijne)"},
        weigering{"EindeloosVeelDelen", "true", "0 1000000000000 1000000000000",
                  "DELEN (1000000000000) is meer dan een array-job van Slurm kan houden"}),
    [](const ::testing::TestParamInfo<weigering> &i) { return std::string(i.param.naam); });

TEST(Slurm, ThePartsAreAtMostWhatTheClustersArrayJobsTake) {
    // A controller that says MaxArraySize 11 takes tasks 1 to 10.
    std::string bin = nepslurm(1000, 11);
    afloop a = dienin(tijdelijkemap(), bin + ":" + metprogrammas(), "-m uit 1 20 11");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 2);
    EXPECT_EQ(regels(a.fout).at(0), "brasmolint-slurm: DELEN (11) is meer dan een array-job van "
                                    "Slurm kan houden: hoogstens 10 (MaxArraySize 11 van dit "
                                    "cluster)");
    EXPECT_EQ(inhoudvan(a.map), "");
    EXPECT_FALSE(bestaat(bin + "/aanroepen"));
    a = dienin(tijdelijkemap(), bin + ":" + metprogrammas(), "-m uit 1 20 10");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_NE(lees(bin + "/aanroepen").find(" --array=1-10 "), std::string::npos);
    // Without a controller, as many as Slurm's own limit takes, made and named at once.
    bin = nepslurm(1000);
    a = dienin(tijdelijkemap(), bin + ":" + metprogrammas(), "-m uit 1 2000 1000");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(regels(a.uit).at(1), "  in " + a.map + "/uit/deel0001 tot en met " + a.map +
                                       "/uit/deel1000, elk met een logboek brasmolint-slurm.log");
    EXPECT_EQ(regels(inhoudvan(a.map + "/uit")).size(), 1003u);
}

TEST(Slurm, TheVersionAmongTheSbatchOptionsIsTheScriptsOwn) {
    std::string bin = nepslurm(1000);
    afloop a = dienin(tijdelijkemap(), bin + ":" + metprogrammas(), "5 12 3 -p kort --version");
    EXPECT_TRUE(goedafgelopen(a)) << a.fout;
    EXPECT_EQ(a.uit, "brasmolint-slurm " + bronversie() + "\n");
    EXPECT_EQ(inhoudvan(a.map), "");
    EXPECT_FALSE(bestaat(bin + "/aanroepen")) << "sbatch was asked";
}

// On a standard output that takes no write, what the script writes there fails with status 1
// and one line, as the programs' do (its version: test_herkomst.cpp); a submission that could not
// report its jobs says they are submitted.
TEST(Slurm, AFullStandardOutputIsStatus1) {
    for (const char *vraag : {"-h", "-m uit 5 12 3"}) {
        std::string bin = nepslurm(1000);
        afloop a = voeruit(tijdelijkemap(),
                           "PATH='" + bin + ":" + metprogrammas() + "' '" + SLURM + "' " + vraag,
                           ">/dev/full");
        ASSERT_TRUE(WIFEXITED(a.status)) << vraag;
        EXPECT_EQ(WEXITSTATUS(a.status), 1) << vraag;
        std::string melding = std::string(vraag) == "-m uit 5 12 3"
                                  ? "brasmolint-slurm: kan standaarduitvoer niet schrijven; de "
                                    "jobs 7 en 8 zijn wel ingediend\n"
                                  : "brasmolint-slurm: kan standaarduitvoer niet schrijven\n";
        EXPECT_EQ(a.fout, melding) << vraag;
    }
}

TEST(Slurm, HelpPrintsTheUsageAndExits0) {
    for (const char *vraag : {"-h", "--help", "5 12 3 -p kort --help"}) {
        std::string bin = nepslurm(1000);
        afloop a = dienin(tijdelijkemap(), bin + ":" + metprogrammas(), vraag);
        EXPECT_TRUE(goedafgelopen(a)) << vraag;
        EXPECT_EQ(a.uit.rfind(GEBRUIK + "\n", 0), 0u) << vraag;
        EXPECT_EQ(a.fout, "");
        EXPECT_EQ(inhoudvan(a.map), "") << vraag;
        EXPECT_FALSE(bestaat(bin + "/aanroepen"));
    }
}

// How the parts are cut and named, as the submission reports it and Slurm names their logs.
struct verdeling {
    const char *naam;
    const char *argumenten;
    const char *taken;    // the last task's index
    const char *seconden; // the report's words on the seconds
    const char *eerste;   // the first part's folder
    const char *laatste;  // the last part's folder
    const char *log;      // the name sbatch is given for the parts' logs, in uit/
};

class Verdeling : public ::testing::TestWithParam<verdeling> {};

TEST_P(Verdeling, TheReportNamesTheSecondsAndTheFolders) {
    const verdeling g = GetParam();
    std::string bin = nepslurm(1000);
    afloop a =
        dienin(tijdelijkemap(), bin + ":" + metprogrammas(), std::string("-m uit ") + g.argumenten);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string u = a.map + "/uit/";
    std::vector<std::string> r = regels(a.uit);
    ASSERT_EQ(r.size(), 5u) << a.uit;
    EXPECT_EQ(r[0], std::string("Delen: job 7 (taken 7_1 tot en met 7_") + g.taken +
                        "), de seconden " + g.seconden + ",");
    EXPECT_EQ(r[1], "  in " + u + g.eerste + " tot en met " + u + g.laatste +
                        ", elk met een logboek brasmolint-slurm.log");
    EXPECT_EQ(r[2], "Samenvoegen: job 8, zodra alle delen gelukt zijn; logboek " + u +
                        "brasmolint-slurm-samenvoegen.log");
    EXPECT_EQ(r[3], "Uitkomst in: " + a.map + "/uit");
    EXPECT_EQ(r[4], "Volgen: squeue -j 7,8");
    EXPECT_TRUE(bestaat(u + g.eerste) && bestaat(u + g.laatste));
    std::string aanroepen = lees(bin + "/aanroepen");
    EXPECT_NE(aanroepen.find(std::string(" --array=1-") + g.taken + " "), std::string::npos)
        << aanroepen;
    EXPECT_NE(aanroepen.find(" --output=" + u + g.log + " "), std::string::npos) << aanroepen;
}

INSTANTIATE_TEST_SUITE_P(
    Slurm, Verdeling,
    ::testing::Values(
        // A leading zero is no octal.
        verdeling{"GelijkeDelen", "010 12 3", "3", "10 tot en met 21, 4 per deel", "deel1", "deel3",
                  "deel%1a/brasmolint-slurm.log"},
        verdeling{"OngelijkeDelen", "0 11 3", "3", "0 tot en met 10, 3 tot 4 per deel", "deel1",
                  "deel3", "deel%1a/brasmolint-slurm.log"},
        verdeling{"EenDeel", "5 1 1", "1", "5 tot en met 5, 1 per deel", "deel1", "deel1",
                  "deel%1a/brasmolint-slurm.log"},
        verdeling{"TotDeLaatsteSeconde", "9223372036854775806 2 2", "2",
                  "9223372036854775806 tot en met 9223372036854775807, 1 per deel", "deel1",
                  "deel2", "deel%1a/brasmolint-slurm.log"},
        // Two digits, so that the folders sort in order, and Slurm pads the logs' names alike.
        verdeling{"TwaalfDelen", "5 12 12", "12", "5 tot en met 16, 1 per deel", "deel01", "deel12",
                  "deel%2a/brasmolint-slurm.log"}),
    [](const ::testing::TestParamInfo<verdeling> &i) { return std::string(i.param.naam); });

// A name with a leading dash is a folder like any other, made and named exactly as given.
TEST(Slurm, AFolderNameWithADashIsMadeAsGiven) {
    for (const std::string naam : {"-streep", "--help", "-"}) {
        std::string bin = nepslurm(1000);
        afloop a = dienin(tijdelijkemap(), bin + ":" + metprogrammas(), "-m '" + naam + "' 5 4 2");
        ASSERT_TRUE(goedafgelopen(a)) << naam << ": " << a.fout;
        std::string u = a.map + "/" + naam;
        EXPECT_NE(a.uit.find("\nUitkomst in: " + u + "\n"), std::string::npos) << a.uit;
        EXPECT_EQ(inhoudvan(u), "brasmolint-slurm-deel.sh\nbrasmolint-slurm-samenvoegen.sh\n"
                                "brasmolint-slurm.reeks\ndeel1\ndeel2\n")
            << naam;
        EXPECT_NE(lees(bin + "/aanroepen").find(" --output=" + u + "/deel%1a/"), std::string::npos)
            << naam;
    }
}

// A submission that cannot be completed: status 1 and a message, and no part left queued
// without its join.
struct indienfout {
    const char *naam;
    int faalt;                 // sbatch's first failing call, 0 for no sbatch (see nepslurm)
    bool programmas;           // the programs' folder is on the PATH
    std::string melding;       // the last line on standard error
    const char *aanroepen;     // what was called of Slurm, with its first argument
    const char *antwoord = ""; // what sbatch answers instead of a job number ("": the number)
};

class Indienfout : public ::testing::TestWithParam<indienfout> {};

TEST_P(Indienfout, Status1AndNoPartWithoutItsJoin) {
    const indienfout g = GetParam();
    std::string bin = nepslurm(g.faalt, 0, g.antwoord);
    // Without sbatch, without the system's folders too: Slurm's clients live there.
    std::string pad =
        bin + (g.programmas ? ":" + PROGRAMMAS : "") + (g.faalt > 0 ? ":/usr/bin:/bin" : "");
    afloop a = dienin(tijdelijkemap(), pad, "-m uit 5 12 3");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1);
    std::vector<std::string> r = regels(a.fout);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.back(), g.melding);
    EXPECT_EQ(a.uit, "");
    std::string aanroepen;
    for (const std::string &regel : regels(lees(bin + "/aanroepen")))
        aanroepen += regel.substr(0, regel.find(' ', regel.find(' ') + 1)) + "\n";
    EXPECT_EQ(aanroepen, g.aanroepen);
    // Nothing was submitted (or what was is cancelled), so nothing is left: not even MAP.
    EXPECT_EQ(inhoudvan(a.map), "");
}

INSTANTIATE_TEST_SUITE_P(
    Slurm, Indienfout,
    ::testing::Values(
        indienfout{"DelenGeweigerd", 1, true, "brasmolint-slurm: sbatch kon de delen niet indienen",
                   "sbatch --parsable\n"},
        indienfout{"SamenvoegenGeweigerd", 2, true,
                   "brasmolint-slurm: sbatch kon het samenvoegen niet indienen; de delen (job 7) "
                   "zijn geannuleerd",
                   "sbatch --parsable\nsbatch --parsable\nscancel 7\n"},
        indienfout{"GeenReeks", 1000, false,
                   "brasmolint-slurm: brasmolint-reeks staat niet naast " + SLURM +
                       " en niet in PATH",
                   ""},
        indienfout{"GeenSbatch", 0, true,
                   "brasmolint-slurm: sbatch ontbreekt (Debian-pakket slurm-client)", ""},
        // What sbatch --version would say, taken for a job number.
        indienfout{"GeenJobnummer", 1000, true,
                   "brasmolint-slurm: sbatch gaf geen jobnummer voor de delen maar 'slurm 22.05.8'",
                   "sbatch --parsable\n", "slurm 22.05.8"}),
    [](const ::testing::TestParamInfo<indienfout> &i) { return std::string(i.param.naam); });

// A submission that fails leaves the folder as it found it, so that a corrected command there
// is taken; one that fails on resubmitting keeps the series already submitted.
TEST(Slurm, AFailedSubmissionLeavesNothingAndACorrectedOneIsTaken) {
    std::string map = tijdelijkemap();
    ASSERT_EQ(std::system(("mkdir '" + map + "/al' && touch '" + map + "/al/notitie'").c_str()), 0);
    std::string faalt = nepslurm(1) + ":" + metprogrammas();
    for (const char *uit : {"al", "al/nieuw/uit"}) {
        afloop a = dienin(map, faalt, std::string("-m ") + uit + " 5 12 3 -- --kans 30");
        EXPECT_EQ(WEXITSTATUS(a.status), 1) << a.fout;
        EXPECT_EQ(inhoudvan(map + "/al"), "notitie\n") << uit;
    }
    afloop b = dienin(map, nepslurm(1000) + ":" + metprogrammas(), "-m al 5 12 4 -- --kans 37");
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    std::string ingediend = inhoudvan(map + "/al");
    EXPECT_EQ(ingediend, "brasmolint-slurm-deel.sh\nbrasmolint-slurm-samenvoegen.sh\n"
                         "brasmolint-slurm.reeks\ndeel1\ndeel2\ndeel3\ndeel4\nnotitie\n");
    afloop c = dienin(map, nepslurm(1) + ":" + metprogrammas(), "-m al 5 12 4 -- --kans 37");
    EXPECT_EQ(WEXITSTATUS(c.status), 1) << c.fout;
    EXPECT_EQ(inhoudvan(map + "/al"), ingediend);
}

// A submission whose join is refused after Slurm started a part, which left its log in the
// part's folder: that folder stays, and with it the series' record and job scripts, so that the
// same command there goes on with it; the empty part folders go.
TEST(Slurm, AFailedSubmissionKeepsTheSeriesOfAPartThatStarted) {
    std::string bin = nepslurm(2);
    afloop a =
        voeruit(tijdelijkemap(), "NEP_TAAK=uit/deel2/brasmolint-slurm.log PATH='" + bin + ":" +
                                     metprogrammas() + "' '" + SLURM + "' -m uit 5 12 3");
    ASSERT_TRUE(WIFEXITED(a.status));
    EXPECT_EQ(WEXITSTATUS(a.status), 1) << a.fout;
    EXPECT_EQ(regels(a.fout).back(), "brasmolint-slurm: sbatch kon het samenvoegen niet indienen; "
                                     "de delen (job 7) zijn geannuleerd");
    EXPECT_EQ(inhoudvan(a.map + "/uit"), "brasmolint-slurm-deel.sh\nbrasmolint-slurm-samenvoegen."
                                         "sh\nbrasmolint-slurm.reeks\ndeel2\n");
    EXPECT_EQ(inhoudvan(a.map + "/uit/deel2"), "brasmolint-slurm.log\n");
}

namespace {

// A stand-in for brasmolint-reeks in a folder of its own that notes each call's arguments, one
// a line, after a line "aanroep", in the file aanroepen there, and succeeds.
std::string nepreeks() {
    std::string bin = tijdelijkemap();
    std::string opzet =
        "cd '" + bin +
        "' && printf '#!/bin/sh\\n{ echo aanroep; printf \"%%s\\\\n\" \"$@\"; } "
        ">> \"${0%%/*}/aanroepen\"\\n' > brasmolint-reeks && chmod +x brasmolint-reeks";
    if (std::system(opzet.c_str()) != 0)
        std::abort();
    return bin;
}

} // namespace

// The part's job script as a task of Slurm runs it: as many workers as the task has CPUs,
// whatever the node has, and its seconds after a -- that no option can take for its list.
TEST(Slurm, APartRunsAsManyWorkersAsItsTaskHasCPUs) {
    std::string reeks = nepreeks();
    afloop a = dienin(tijdelijkemap(), nepslurm(1000) + ":" + reeks + ":/usr/bin:/bin",
                      "-m uit 1772366400 7 3 -- --kans 30,37 --beperking hechtst,drukst "
                      "--behouden 30,60");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string uit = a.map + "/uit";
    ASSERT_EQ(std::system(("rm '" + reeks + "/aanroepen'").c_str()), 0);
    afloop taak = voeruit(uit, "SLURM_ARRAY_JOB_ID=7 SLURM_ARRAY_TASK_ID=2 SLURM_CPUS_PER_TASK=3 "
                               "SLURM_CPUS_ON_NODE=8 bash brasmolint-slurm-deel.sh");
    ASSERT_TRUE(goedafgelopen(taak)) << taak.fout;
    EXPECT_EQ(lees(reeks + "/aanroepen"),
              "aanroep\n-j\n3\n--hervat\n--kans\n30,37\n--beperking\nhechtst,drukst\n"
              "--behouden\n30,60\n--\n1772366403\n2\n");
    EXPECT_EQ(taak.uit, "brasmolint-slurm: deel 2: seconden 1772366403 tot en met 1772366404 met 3 "
                        "werkprocessen, poging 1\nbrasmolint-slurm: deel 2 klaar: seconden "
                        "1772366403 tot en met 1772366404\n");
    // Done, the part does nothing when Slurm runs it again.
    afloop weer = voeruit(uit, "SLURM_ARRAY_JOB_ID=7 SLURM_ARRAY_TASK_ID=2 SLURM_CPUS_PER_TASK=3 "
                               "bash brasmolint-slurm-deel.sh");
    EXPECT_EQ(weer.uit, "brasmolint-slurm: deel 2 is al klaar\n");
    EXPECT_EQ(regels(lees(reeks + "/aanroepen")).size(), 13u);
}
