// test_beperkingreeks.cpp: brasmolint-reeks with --beperking and --behouden: what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

#include "hulp.hpp"

namespace {

const std::string REEKS = BRASMOLINT_REEKS;

// A command line that only its one fault makes refuse: exit 2, its message, nothing written.
struct beperkingsfout {
    const char *naam;
    const char *argumenten;
    const char *melding; // part of the message
};

class Beperkingsfout : public ::testing::TestWithParam<beperkingsfout> {};

} // namespace

TEST_P(Beperkingsfout, IsRefusedWithStatus2AndNothingWritten) {
    const beperkingsfout g = GetParam();
    std::string map = tijdelijkemap();
    afloop a = voeruit(map, "'" + REEKS + "' " + g.argumenten);
    ASSERT_TRUE(WIFEXITED(a.status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(a.status), 2) << a.fout;
    EXPECT_EQ(a.fout.rfind("brasmolint-reeks: ", 0), 0u) << a.fout;
    EXPECT_NE(a.fout.find(g.melding), std::string::npos) << a.fout;
    EXPECT_EQ(a.uit, "");
    EXPECT_EQ(inhoudvan(map), "") << "a file was written";
}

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
                       "--behouden: 50 staat twee keer"},
        beperkingsfout{"HervatMetBeperking",
                       "--hervat --beperking hechtst --behouden 50 1772366400",
                       "--hervat kan nog niet met --beperking"}),
    [](const ::testing::TestParamInfo<beperkingsfout> &i) { return std::string(i.param.naam); });
