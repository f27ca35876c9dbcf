// test_slurm.cpp: brasmolint-slurm on a real Slurm cluster of one node, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cluster.hpp"
#include "hulp.hpp"

namespace {

const std::string SLURM = BRASMOLINT_SLURM; // the script, beside the picture script
const std::string REEKS = BRASMOLINT_REEKS;
const std::string PROGRAMMAS = BRASMOLINT_PROGRAMMAS; // the folder that holds brasmolint-reeks

constexpr int WACHTTIJD = 180; // seconds a small series may take on the test cluster, generously

// What the join writes, each exactly as one series over all the parts' seconds would; the
// last one only for a series of more than one chance.
const char *const SAMENGEVOEGD[] = {"brasmolint-reeks.tsv", "brasmolint-verdeling.tsv",
                                    "brasmolint-reeks-samenvatting.tsv", "brasmolint-kritiek.tsv"};

// The series the cluster runs in parts: 7 seconds, in parts of 3, 2 and 2, at two chances, so
// that the options reach every part and a part has a few runs to be interrupted in.
const std::string SERIE = "1772366400 7 3";
const std::string REEKSOPTIES = "--kans 30,37";

const std::string GEBRUIK =
    "gebruik: brasmolint-slurm [-m MAP] EERSTE AANTAL DELEN [SBATCH-OPTIE...] [-- REEKS-OPTIE...]";

// Runs brasmolint-slurm in map with PATH set to pad.
afloop dienin(const std::string &map, const std::string &pad, const std::string &argumenten,
              const std::string &script = SLURM) {
    return voeruit(map, "PATH='" + pad + "' '" + script + "' " + argumenten);
}

// PATH with the programs' folder first, as for a user who built them and submits.
std::string metprogrammas() {
    return PROGRAMMAS + ":" + std::getenv("PATH");
}

// The job number that the submission printed after "wat: job ", "" when it printed none.
std::string jobnummer(const std::string &uit, const std::string &wat) {
    size_t plek = uit.find(wat + ": job ");
    if (plek == std::string::npos)
        return "";
    plek += wat.size() + 6;
    return uit.substr(plek, uit.find_first_not_of("0123456789", plek) - plek);
}

// Whether Slurm holds job as ended, in whatever way.
bool afgelopen(const std::string &job) {
    std::string toestand = jobveld(job, "JobState");
    for (const char *bezig :
         {"", "PENDING", "RUNNING", "COMPLETING", "CONFIGURING", "REQUEUED", "SUSPENDED"})
        if (toestand == bezig)
            return false;
    return true;
}

// What a test that waited in vain shows: the queue and the submission's logs.
std::string stand(const std::string &uit) {
    return uitvoervan(
        "squeue 2>&1; cd '" + uit +
        "' && tail -n 20 brasmolint-slurm-samenvoegen.log deel*/brasmolint-slurm.log 2>&1");
}

// A cluster of its own for every test, stopped whatever the test did.
class Cluster : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reden = clusterontbreekt();
        if (!reden.empty())
            GTEST_SKIP() << reden;
        ASSERT_EQ(startcluster(c), "");
    }
    void TearDown() override {
        stopcluster(c);
    }

    cluster c;
};

} // namespace

TEST_F(Cluster, ThreePartsGiveTheFilesOfOneSeriesAlsoWhenAPartIsRequeued) {
    std::string map = tijdelijkemap();
    std::string uit = map + "/uit";
    std::string cpus = std::to_string(std::min(2, c.cpus));
    afloop a =
        dienin(map, metprogrammas(),
               "-m uit " + SERIE + " --cpus-per-task=" + cpus + " --time=10 -- " + REEKSOPTIES);
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string delen = jobnummer(a.uit, "Delen"), samen = jobnummer(a.uit, "Samenvoegen");
    ASSERT_NE(delen, "") << a.uit;
    ASSERT_NE(samen, "") << a.uit;
    EXPECT_NE(a.uit.find("\nUitkomst in: " + uit + "\n"), std::string::npos) << a.uit;

    // Slurm puts part 1 back in the queue once its progress file holds a whole run (a record
    // ends in a line "klaar j" and its CRC), and the part goes on from there. Should the part be done by
    // then, it is requeued done and must do nothing.
    std::string taak = delen + "_1";
    ASSERT_TRUE(wachttot(
        [&] {
            return lees(uit + "/deel1/brasmolint-reeks.voortgang").find("\nklaar ") !=
                       std::string::npos ||
                   afgelopen(taak);
        },
        WACHTTIJD))
        << stand(uit);
    std::system(("scontrol requeue " + taak + " 2>/dev/null").c_str());

    afloop lokaal = voeruit(tijdelijkemap(), "'" + REEKS + "' " + REEKSOPTIES + " 1772366400 7");
    ASSERT_TRUE(goedafgelopen(lokaal)) << lokaal.fout;
    ASSERT_TRUE(wachttot([&] { return afgelopen(samen); }, WACHTTIJD)) << stand(uit);
    std::string samenlog = lees(uit + "/brasmolint-slurm-samenvoegen.log");
    ASSERT_EQ(jobveld(samen, "JobState"), "COMPLETED") << samenlog << stand(uit);
    for (const char *f : SAMENGEVOEGD) {
        std::string s = lees(uit + "/" + f);
        EXPECT_NE(s, "") << f;
        EXPECT_TRUE(s == lees(lokaal.map + "/" + f)) << f << " differs from the local series";
    }
    EXPECT_NE(samenlog.find("brasmolint-slurm: klaar; de uitkomst staat in " + uit + "\n"),
              std::string::npos)
        << samenlog;
    // The join's record knows where every part came from: all seven seconds, from the parts'
    // records, the requeued one's included.
    std::string record = lees(uit + "/brasmolint-reeks.json");
    EXPECT_NE(record.find("\"aantal\": 7,"), std::string::npos) << record;
    EXPECT_NE(record.find("\"herkomst_onbekend\": [],"), std::string::npos) << record;
    // The sbatch options reach both jobs, and the CPUs Slurm gives a part are its workers.
    EXPECT_EQ(jobveld(delen + "_2", "TimeLimit"), "00:10:00");
    EXPECT_EQ(jobveld(samen, "TimeLimit"), "00:10:00");
    EXPECT_EQ(jobveld(delen + "_2", "NumCPUs"), cpus);
    std::string log2 = lees(uit + "/deel2/brasmolint-slurm.log");
    EXPECT_NE(log2.find("deel 2: seconden 1772366403 tot en met 1772366404 met " + cpus +
                        " werkprocessen, poging 1\n"),
              std::string::npos)
        << log2;

    // The join drew with the picture script beside this one.
    if (heeft("gnuplot")) {
        EXPECT_TRUE(bestaat(uit + "/brasmolint-reeks.png")) << samenlog;
    }

    // The same series again, from a bin folder as installed, none of it on the PATH, where
    // the picture script fails as it does without gnuplot: every part is done already and
    // does nothing, and the join gives the same files, without pictures.
    std::string bin = tijdelijkemap();
    ASSERT_EQ(std::system(("cd '" + bin + "' && cp '" + SLURM + "' . && ln -s '" + REEKS +
                           "' . && printf '#!/bin/sh\\necho \"teken: gnuplot ontbreekt\" >&2\\n"
                           "exit 1\\n' > brasmolint-teken && chmod +x brasmolint-teken")
                              .c_str()),
              0);
    afloop b = dienin(map, "/usr/sbin:/usr/bin:/sbin:/bin",
                      "-m uit " + SERIE + " --cpus-per-task=" + cpus + " -- " + REEKSOPTIES,
                      bin + "/brasmolint-slurm");
    ASSERT_TRUE(goedafgelopen(b)) << b.fout;
    EXPECT_EQ(b.uit.rfind("Opnieuw ingediend:", 0), 0u) << b.uit;
    std::string samen2 = jobnummer(b.uit, "Samenvoegen");
    ASSERT_TRUE(wachttot([&] { return afgelopen(samen2); }, WACHTTIJD)) << stand(uit);
    samenlog = lees(uit + "/brasmolint-slurm-samenvoegen.log");
    EXPECT_EQ(jobveld(samen2, "JobState"), "COMPLETED") << samenlog;
    EXPECT_NE(samenlog.find("teken: gnuplot ontbreekt\nbrasmolint-slurm: geen plaatjes (zie "
                            "hierboven); de bestanden zijn wel samengevoegd\n"),
              std::string::npos)
        << samenlog;
    for (int k = 1; k <= 3; k++) {
        std::vector<std::string> r =
            regels(lees(uit + "/deel" + std::to_string(k) + "/brasmolint-slurm.log"));
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back(), "brasmolint-slurm: deel " + std::to_string(k) + " is al klaar");
    }
    for (const char *f : SAMENGEVOEGD)
        EXPECT_TRUE(lees(uit + "/" + f) == lees(lokaal.map + "/" + f)) << f;
}

TEST_F(Cluster, AFailedPartCancelsTheJoinAndNothingIsJoined) {
    std::string map = tijdelijkemap();
    std::string uit = map + "/uit";
    // Held, so that part 2 can be broken before it starts: its series file is a folder, so its
    // series cannot put the file in place.
    afloop a = dienin(map, metprogrammas(), "-m uit 1772366400 3 3 --cpus-per-task=1 --hold");
    ASSERT_TRUE(goedafgelopen(a)) << a.fout;
    std::string delen = jobnummer(a.uit, "Delen"), samen = jobnummer(a.uit, "Samenvoegen");
    ASSERT_NE(samen, "") << a.uit;
    ASSERT_EQ(std::system(("mkdir '" + uit + "/deel2/brasmolint-reeks.tsv'").c_str()), 0);
    ASSERT_EQ(std::system(("scontrol release " + delen + "," + samen).c_str()), 0);

    ASSERT_TRUE(wachttot(
        [&] {
            return afgelopen(samen) && afgelopen(delen + "_1") && afgelopen(delen + "_2") &&
                   afgelopen(delen + "_3");
        },
        WACHTTIJD))
        << stand(uit);
    EXPECT_EQ(jobveld(samen, "JobState"), "CANCELLED");
    EXPECT_EQ(jobveld(samen, "Reason"), "DependencyNeverSatisfied");
    EXPECT_EQ(jobveld(delen + "_2", "JobState"), "FAILED");
    EXPECT_EQ(jobveld(delen + "_1", "JobState"), "COMPLETED");
    EXPECT_EQ(inhoudvan(uit), "brasmolint-slurm-deel.sh\nbrasmolint-slurm-samenvoegen.log\n"
                              "brasmolint-slurm-samenvoegen.sh\nbrasmolint-slurm.reeks\n"
                              "deel1\ndeel2\ndeel3\n")
        << "something was joined";
    std::string melding =
        "brasmolint-slurm: deel 2 (" + uit + "/deel2, job " + delen +
        "_2) is mislukt: brasmolint-reeks gaf status 1; er wordt niet samengevoegd\n";
    std::string samenlog = lees(uit + "/brasmolint-slurm-samenvoegen.log");
    EXPECT_EQ(samenlog, melding);
    std::string log2 = lees(uit + "/deel2/brasmolint-slurm.log");
    EXPECT_NE(log2.find(melding), std::string::npos) << log2;
}

// ---- without a cluster: what the script refuses, checked before anything is submitted ----

namespace {

// A folder of stand-ins for Slurm's commands, and bash for the scripts to start with. sbatch
// answers with job 7, then 8, ..., or, from its call number faalt on, fails as sbatch does;
// with faalt 0 there is no sbatch. Each call is noted in the file aanroepen.
std::string nepslurm(int faalt) {
    std::string bin = tijdelijkemap();
    std::string opzet =
        "cd '" + bin + "' && ln -s \"$(command -v bash)\" bash && " +
        "printf '#!/bin/sh\\necho \"scancel $*\" >> \"${0%%/*}/aanroepen\"\\n' > scancel && " +
        "printf '#!/bin/sh\\necho \"sbatch $*\" >> \"${0%%/*}/aanroepen\"\\n" +
        "n=$(grep -c ^sbatch \"${0%%/*}/aanroepen\")\\n" + "[ $n -lt " + std::to_string(faalt) +
        " ] || { echo \"sbatch: error: nep\" >&2; exit 1; }\\n" +
        "echo $((6 + n))\\n' > sbatch && chmod +x sbatch scancel" +
        (faalt == 0 ? " && rm sbatch" : "");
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
        weigering{"SlechteReeksoptie", "true", "5 12 3 -- --kans 200",
                  "brasmolint-reeks weigert de REEKS-OPTIES: --kans: '200' valt buiten"},
        weigering{"ReeksargumentTeVeel", "true", "5 12 3 -- 7",
                  "brasmolint-reeks weigert de REEKS-OPTIES: een argument te veel"},
        weigering{"AndereReeksInDeMap", "mkdir uit && echo '5 12 4 ' > uit/brasmolint-slurm.reeks",
                  "-m uit 5 12 3", "hoort bij een andere reeks (5 12 4 )"},
        weigering{"UitkomstInDeWeg", "touch brasmolint-reeks.tsv", "5 12 3",
                  "brasmolint-reeks.tsv bestaat al"},
        weigering{"DeelInDeWeg", "mkdir -p uit/deel03", "-m uit 5 12 12", "uit/deel03 bestaat al"}),
    [](const ::testing::TestParamInfo<weigering> &i) { return std::string(i.param.naam); });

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

// A submission that cannot be completed: status 1 and a message, and no part left queued
// without its join.
struct indienfout {
    const char *naam;
    int faalt;             // sbatch's first failing call, 0 for no sbatch (see nepslurm)
    bool programmas;       // the programs' folder is on the PATH
    std::string melding;   // the last line on standard error
    const char *aanroepen; // what was called of Slurm, with its first argument
};

class Indienfout : public ::testing::TestWithParam<indienfout> {};

TEST_P(Indienfout, Status1AndNoPartWithoutItsJoin) {
    const indienfout g = GetParam();
    std::string bin = nepslurm(g.faalt);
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
                   "brasmolint-slurm: sbatch ontbreekt (Debian-pakket slurm-client)", ""}),
    [](const ::testing::TestParamInfo<indienfout> &i) { return std::string(i.param.naam); });
