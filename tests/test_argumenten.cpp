// test_argumenten.cpp: brasmolint-reeks's lists and command line, read into what they ask for.
#include <gtest/gtest.h>

#include <sched.h>
#include <string>
#include <vector>

#include "argumenten.hpp"

namespace {

// The values of a list, or the message about it.
struct gelezen {
    // Holds values only when leeslijst returned 0; a refused list leaves it empty, which is how
    // the tests of bad lists see the refusal.
    std::vector<int32_t> waarden;
    // Filled only when leeslijst returned something other than 0, so an accepted list leaves it
    // empty.
    std::string melding;
};

// Copies the first n values only after a return of 0. After a refusal neither w nor n is read, as
// nothing is promised about what they then hold.
gelezen leeslijstvan(const char *s) {
    // The call passes no length for this array, so leeslijst itself has to stay within MAXNIVEAUS
    // values.
    int32_t w[MAXNIVEAUS];
    int32_t n = -1;
    char melding[256] = "";
    gelezen g;
    if (leeslijst(s, w, &n, melding, sizeof melding) == 0)
        g.waarden.assign(w, w + n);
    else
        g.melding = melding;
    return g;
}

// Counts up from a and includes b only when a step lands on it: van(5, 40, 1) gives 36 values and
// van(10, 100, 10) gives ten. The step must be above 0, or the loop does not end.
std::vector<int32_t> van(int32_t a, int32_t b, int32_t stap) {
    std::vector<int32_t> v;
    for (int32_t x = a; x <= b; x += stap)
        v.push_back(x);
    return v;
}

// Reads a command line given as words after the program's name. The words stay until the
// next call, since o may point into them.
int lees(std::vector<std::string> woorden, opdracht *o, std::string *melding) {
    // Static, so that folder names the tests read from o after the return, such as o.mappen and
    // o.controle, still have their characters.
    static std::vector<std::string> bewaard;
    static std::vector<char *> argv;
    // From here on, pointers that an opdracht kept from an earlier call are stale. The tests
    // therefore look at folder names before they call lees again.
    bewaard = std::move(woorden);
    // Starts argv afresh with the program's name, which also drops the pointers to the words of
    // the previous call.
    argv.assign(1, const_cast<char *>("brasmolint-reeks"));
    // By reference: data() of a copy would point into a string that is gone at the end of the
    // turn.
    for (std::string &w : bewaard)
        argv.push_back(w.data());
    char buf[512] = "";
    // No null pointer follows the last word here, as one does in the argv of main, so the reader
    // has to stop at the count.
    int r = leesopdracht(static_cast<int>(argv.size()), argv.data(), o, buf, sizeof buf);
    *melding = buf;
    return r;
}

} // namespace

// Each list must give exactly these values, in the order written: 37,20 is not sorted. A range
// includes its end only if a step reaches it, so 0-100:30 stops at 90, since 120 would pass 100.
TEST(Leeslijst, GoodListsInTheOrderGiven) {
    struct {
        const char *lijst;
        std::vector<int32_t> waarden;
    } gevallen[] = {{"37", {37}},
                    {"0", {0}},
                    {"100", {100}},
                    {"20,37", {20, 37}},
                    {"37,20", {37, 20}},
                    {"5-40", van(5, 40, 1)},
                    {"0-100:5", van(0, 100, 5)},
                    {"0-100:30", {0, 30, 60, 90}},
                    {"7-7", {7}},
                    {"1-3,10,90-100:5", {1, 2, 3, 10, 90, 95, 100}}};
    for (auto &g : gevallen) {
        gelezen l = leeslijstvan(g.lijst);
        EXPECT_EQ(l.melding, "") << g.lijst;
        EXPECT_EQ(l.waarden, g.waarden) << g.lijst;
    }
}

// Each list must be refused for the right reason. A number too long for 64 bits counts as out of
// range instead of wrapping round to a valid one, and a value counts as given twice when a range
// already holds it: 0-100:5 includes 50, so a 50 after it is refused.
TEST(Leeslijst, BadListsAreRefusedWithAReason) {
    struct {
        const char *lijst;
        const char *reden; // part of the message
    } gevallen[] = {{"", "leeg"},
                    {",", "geen getal"},
                    {"5,", "geen getal"},
                    {",5", "geen getal"},
                    {"5,,6", "geen getal"},
                    {"a", "geen getal"},
                    {"-5", "geen getal"},
                    {"5-", "geen getal"},
                    {"5:2", "geen getal"},
                    {"1-5:", "geen getal"},
                    {" 5", "geen getal"},
                    {"5 ", "geen getal"},
                    {"5.5", "geen getal"},
                    {"101", "buiten 0 tot en met 100"},
                    {"5-101", "buiten"},
                    {"99999999999999999999", "buiten"},
                    {"0-100:0", "stap 0"},
                    {"40-5", "achteruit"},
                    {"10,10", "10 staat twee keer"},
                    {"0-20,10", "10 staat twee keer"},
                    {"0-100:5,50", "50 staat twee keer"}};
    for (auto g : gevallen) {
        gelezen l = leeslijstvan(g.lijst);
        EXPECT_TRUE(l.waarden.empty()) << "'" << g.lijst << "' accepted";
        // Compares a part of the message only, so its wording may change around the reason.
        EXPECT_NE(l.melding.find(g.reden), std::string::npos)
            << "'" << g.lijst << "': " << l.melding;
    }
}

// One opdracht serves all these calls, so the checks after each call also show that leesopdracht
// sets every such field anew and keeps nothing from the line before.
TEST(Leesopdracht, ReadsTheSeriesTheGridAndTheOptions) {
    opdracht o;
    std::string m;
    ASSERT_EQ(lees({"-j", "3", "--hervat", "--kans", "37,5-6", "--niveaus=100,0", "--grens", "40",
                    "12", "4"},
                   &o, &m),
              0)
        << m;
    EXPECT_EQ(o.eerste, 12);
    EXPECT_EQ(o.grens, 40);
    EXPECT_EQ(o.aantal, 4);
    EXPECT_EQ(o.werkers, 3);
    EXPECT_EQ(o.hervat, 1);
    EXPECT_EQ(o.aantalmappen, 0);
    // Chances come out ascending; levels keep the sweep's order.
    EXPECT_EQ(std::vector<int32_t>(o.r.kansen, o.r.kansen + o.r.aantalkansen),
              (std::vector<int32_t>{5, 6, 37}));
    EXPECT_EQ(std::vector<int32_t>(o.r.niveaus, o.r.niveaus + o.r.aantalniveaus),
              (std::vector<int32_t>{100, 0}));

    // Without options: the model's own chance and levels, one second.
    ASSERT_EQ(lees({"7"}, &o, &m), 0) << m;
    // A single number is the first second, and the count is then 1. The 0 for hervat below must
    // replace the 1 that the first call left in o.
    EXPECT_EQ(o.aantal, 1);
    EXPECT_EQ(o.hervat, 0);
    EXPECT_EQ(std::vector<int32_t>(o.r.kansen, o.r.kansen + o.r.aantalkansen),
              std::vector<int32_t>{37});
    EXPECT_EQ(std::vector<int32_t>(o.r.niveaus, o.r.niveaus + o.r.aantalniveaus), van(10, 100, 10));
    // The default must replace the 40 of the first call.
    EXPECT_EQ(o.grens, 100);

    // The cut's edges: one infected person, and everyone.
    ASSERT_EQ(lees({"--grens=1", "7"}, &o, &m), 0) << m;
    EXPECT_EQ(o.grens, 1);
    ASSERT_EQ(lees({"--grens", "5000", "7"}, &o, &m), 0) << m;
    EXPECT_EQ(o.grens, 5000);

    // The chances whose tables the console shows in full, in the order given, before or after
    // --kans; none without the option.
    EXPECT_EQ(o.aantaltoon, 0);
    // Here --toon comes before the --kans that makes 20 a chance of the series, so the check that
    // its values are chances has to wait until the whole line is read.
    ASSERT_EQ(lees({"--toon", "37,20", "--kans", "20-40", "7"}, &o, &m), 0) << m;
    EXPECT_EQ(std::vector<int32_t>(o.toon, o.toon + o.aantaltoon),
              (std::vector<int32_t>{37, 20}));
    // Needs no --kans, as 37 is the chance a series has by default.
    ASSERT_EQ(lees({"--toon=37", "7"}, &o, &m), 0) << m;
    EXPECT_EQ(o.aantaltoon, 1);

    ASSERT_EQ(lees({"--voeg-samen", "a", "-b"}, &o, &m), 0) << m;
    // Stops the test here on another count, since the two lines below read both entries.
    ASSERT_EQ(o.aantalmappen, 2);
    EXPECT_STREQ(o.mappen[0], "a");
    EXPECT_STREQ(o.mappen[1], "-b") << "everything after --voeg-samen is a folder";

    // A check of this folder, or of the folder named.
    ASSERT_EQ(lees({"--controleer"}, &o, &m), 0) << m;
    // Without a folder the check takes the current one.
    EXPECT_STREQ(o.controle, ".");
    EXPECT_EQ(o.aantalmappen, 0);
    ASSERT_EQ(lees({"--controleer", "-a"}, &o, &m), 0) << m;
    EXPECT_STREQ(o.controle, "-a") << "what follows --controleer is its folder";
    EXPECT_EQ(o.herkomst, 0);
    // The same check, that prints the record's line.
    ASSERT_EQ(lees({"--herkomst"}, &o, &m), 0) << m;
    EXPECT_STREQ(o.controle, ".");
    EXPECT_EQ(o.herkomst, 1);
    ASSERT_EQ(lees({"--herkomst", "a"}, &o, &m), 0) << m;
    EXPECT_STREQ(o.controle, "a");
    ASSERT_EQ(lees({"7"}, &o, &m), 0) << m;
    // A null pointer marks that no check is asked for, and must replace the folder of the call
    // before.
    EXPECT_EQ(o.controle, nullptr);
    EXPECT_EQ(o.herkomst, 0);
    EXPECT_EQ(o.aantalbeperkingen, 0);
    EXPECT_EQ(o.aantalbehouden, 0);

    // Strategies and shares in the order given.
    ASSERT_EQ(lees({"--beperking=hechtst,wandeling,willekeurig", "--behouden", "100,20-60:20",
                    "7"},
                   &o, &m),
              0)
        << m;
    // Names turn into strategy numbers and keep the order of the command line, unlike the chances
    // above, which come out ascending.
    EXPECT_EQ(std::vector<int32_t>(o.beperkingen, o.beperkingen + o.aantalbeperkingen),
              (std::vector<int32_t>{HECHTST, WANDELING, WILLEKEURIG}));
    // The range 20-60:20 gives 20, 40 and 60, placed after the 100 that was written first.
    EXPECT_EQ(std::vector<int32_t>(o.behouden, o.behouden + o.aantalbehouden),
              (std::vector<int32_t>{100, 20, 40, 60}));
    // Here --behouden comes first and its partner later: that the two need each other can only be
    // judged at the end of the line. A share of 0 is allowed.
    ASSERT_EQ(lees({"--hervat", "--behouden=0", "--beperking", "drukst,plafond", "7"}, &o, &m), 0)
        << m;
    EXPECT_EQ(o.hervat, 1);
    EXPECT_EQ(std::vector<int32_t>(o.beperkingen, o.beperkingen + o.aantalbeperkingen),
              (std::vector<int32_t>{DRUKST, PLAFOND}));
}

// Each line must give -1 and a message naming the option or word at fault. Two lines fail on
// arithmetic: from second 9223372036854775807 a count of 2 would end one past the largest 64-bit
// number, and 9223372036854775807 seconds from 0 fit by themselves, but not times the two chances
// of 0-1.
TEST(Leesopdracht, BadCommandLinesNameWhatIsWrong) {
    struct {
        std::vector<std::string> woorden;
        const char *melding; // part of the message
    } gevallen[] = {{{"5", "-1"}, "AANTAL is geen geheel getal van 0 of meer: '-1'"},
                    {{"-1"}, "EERSTE is geen geheel getal van 0 of meer: '-1'"},
                    {{"99999999999999999999x"}, "EERSTE is geen geheel getal"},
                    {{"99999999999999999999"}, "EERSTE is te groot"},
                    {{"--kans", "0-101", "5"}, "--kans: '0-101' valt buiten"},
                    {{"--niveaus", "10,10", "5"}, "--niveaus: 10 staat twee keer"},
                    {{"5", "--kans"}, "--kans vraagt een LIJST"},
                    {{"--kansen", "5"}, "onbekende optie: '--kansen'"},
                    {{"--voeg-samen"}, "minstens een MAP"},
                    {{"5", "--voeg-samen", "a"}, "alleen mappen"},
                    {{"--kans", "20", "--voeg-samen", "a"}, "alleen mappen"},
                    {{"--controleer", "a", "b"}, "--controleer neemt een MAP, niet meer: 'b'"},
                    {{"5", "--controleer"}, "--controleer neemt alleen een MAP"},
                    {{"-j", "2", "--controleer", "a"}, "--controleer neemt alleen een MAP"},
                    {{"--controleer", ""}, "--controleer: MAP is een lege naam"},
                    {{"--herkomst", "a", "b"}, "--herkomst neemt een MAP, niet meer: 'b'"},
                    {{"--kans", "20", "--herkomst"}, "--herkomst neemt alleen een MAP"},
                    {{"--herkomst", ""}, "--herkomst: MAP is een lege naam"},
                    {{"--grens", "0", "5"},
                     "N van --grens is geen geheel getal van 1 tot en met 5000: '0'"},
                    {{"--grens", "5001", "5"},
                     "N van --grens is geen geheel getal van 1 tot en met 5000: '5001'"},
                    {{"--grens=99999999999999999999", "5"}, "'99999999999999999999'"},
                    {{"--grens", "abc", "5"}, "N van --grens is geen geheel getal"},
                    {{"--grens=10x", "5"}, "'10x'"},
                    {{"--grens", "+40", "5"}, "'+40'"},
                    {{"--grens", "", "5"}, "N van --grens is geen geheel getal"},
                    {{"--grens="}, "N van --grens is geen geheel getal"},
                    {{"5", "--grens"}, "--grens vraagt een uitbraakgrootte N"},
                    {{"--grens", "40", "--voeg-samen", "a"}, "alleen mappen"},
                    {{"--grens", "40", "--controleer"}, "--controleer neemt alleen een MAP"},
                    {{"--toon", "20", "5"}, "--toon: 20 is geen kans van de reeks (--kans)"},
                    {{"--kans", "20,37", "--toon", "20,30", "5"},
                     "--toon: 30 is geen kans van de reeks"},
                    {{"--toon", "37,37", "5"}, "--toon: 37 staat twee keer"},
                    {{"5", "--toon"}, "--toon vraagt een LIJST"},
                    {{"--toon", "37", "--voeg-samen", "a"}, "alleen mappen"},
                    {{"--toon", "37", "--herkomst"}, "--herkomst neemt alleen een MAP"},
                    {{"9223372036854775807", "2"}, "EERSTE + AANTAL - 1"},
                    {{"--beperking", "hechtst,ophokken", "--behouden", "50", "5"},
                     "--beperking: onbekende beperking 'ophokken'"},
                    {{"--beperking", "hechtst,", "--behouden", "50", "5"},
                     "onbekende beperking ''"},
                    {{"--beperking=", "--behouden", "50", "5"}, "onbekende beperking ''"},
                    {{"--beperking", "Hechtst", "--behouden", "50", "5"},
                     "onbekende beperking 'Hechtst'"},
                    {{"--beperking", "drukst,hechtst,drukst", "--behouden", "50", "5"},
                     "--beperking: drukst staat twee keer in 'drukst,hechtst,drukst'"},
                    {{"--behouden", "50", "5", "--beperking"}, "--beperking vraagt een NAAM"},
                    {{"--beperking", "hechtst", "5"}, "--beperking vraagt --behouden LIJST"},
                    {{"--behouden", "50", "5"}, "--behouden vraagt --beperking"},
                    {{"--beperking", "hechtst", "--behouden", "0-101", "5"},
                     "--behouden: '0-101' valt buiten 0 tot en met 100"},
                    {{"--beperking", "hechtst", "--behouden", "50,40-60", "5"},
                     "--behouden: 50 staat twee keer"},
                    {{"--beperking", "hechtst", "5", "--behouden"}, "--behouden vraagt een LIJST"},
                    {{"--beperking", "hechtst", "--behouden", "50", "--voeg-samen", "a"},
                     "alleen mappen"},
                    {{"--behouden", "50", "--controleer"}, "--controleer neemt alleen een MAP"},
                    // Runs are numbered over seconds and chances in 64 bits.
                    {{"--kans", "0-1", "0", "9223372036854775807"}, "te groot"}};
    for (auto &g : gevallen) {
        // A fresh opdracht and message per line, so a text left by the previous case cannot
        // satisfy the search below.
        opdracht o;
        std::string m;
        EXPECT_EQ(lees(g.woorden, &o, &m), -1) << g.melding;
        EXPECT_NE(m.find(g.melding), std::string::npos) << m;
    }
}

// Narrows the set of processors this thread may run on to two and expects two workers. On a
// machine with more processors, a default that counted them all would fail here.
TEST(Leesopdracht, WorkersDefaultToTheProcessorsThisProcessMayUse) {
    cpu_set_t oud;
    ASSERT_EQ(sched_getaffinity(0, sizeof oud, &oud), 0);
    if (CPU_COUNT(&oud) < 2)
        GTEST_SKIP() << "needs two processors to choose from";
    cpu_set_t twee;
    CPU_ZERO(&twee);
    // Takes the first two processors of the old set, which need not be 0 and 1. The loop ends
    // because the check above found at least two.
    for (int c = 0, n = 0; n < 2; c++)
        if (CPU_ISSET(c, &oud)) {
            CPU_SET(c, &twee);
            n++;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof twee, &twee), 0);
    opdracht o;
    std::string m;
    int r = lees({"5"}, &o, &m);
    // Put back before r is judged: a failing ASSERT leaves the test at once, and the tests after
    // it would then run on two processors.
    ASSERT_EQ(sched_setaffinity(0, sizeof oud, &oud), 0);
    ASSERT_EQ(r, 0) << m;
    EXPECT_EQ(o.werkers, 2);
}
