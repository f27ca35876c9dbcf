// test_gnuplot.cpp: texts as gnuplot strings, read back by gnuplot itself, and the table of the
// pictures' texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "gnuplot.hpp"
#include "hulp.hpp"
#include "tekenteksten.hpp"

namespace {

// What gnuplot prints for the commands in opdracht, run in folder map.
std::string gnuplotzegt(const std::string &map, const std::string &opdracht) {
    std::ofstream(map + "/in.gp") << opdracht;
    return uitvoervan("cd '" + map + "' && gnuplot in.gp 2>&1");
}

} // namespace

// Every text, whatever it holds, reaches gnuplot as the string it is, and nothing of it is run:
// not a backquote, which gnuplot runs as a shell command even between double quotes, not a
// line end, after which the rest would be a command of its own.
TEST(Gnuplottekst, GnuplotReadsBackEveryTextAsItIsAndRunsNothing) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    const std::string gevallen[] = {
        "gewoon, met ± en 37 %",
        "een \"aanhalingsteken\" en een 'enkel'",
        "een \\ backslash, \\n, \\\\ en \\\" aan het eind \\",
        "`touch gedraaid1`",
        "$(touch gedraaid2) en ${HOME}",
        "regel 1\nregel 2\n\"; system(\"touch gedraaid3\"); print \"",
        "tab\there, CR\r, \x01 en \x7f",
        "@GPVAL_TERM en \\140touch gedraaid4\\140",
        "cijfers na een escape: \x01" "23",
    };
    for (const std::string &tekst : gevallen) {
        const std::string s = gnuplottekst(tekst);
        // One line of command text, opening and closing with its quotes.
        EXPECT_EQ(s.find('\n'), std::string::npos) << s;
        EXPECT_EQ(s.find('`'), std::string::npos) << s;
        std::string map = tijdelijkemap();
        EXPECT_EQ(gnuplotzegt(map, "print " + s + "\n"), tekst + "\n") << s;
        EXPECT_EQ(inhoudvan(map), "in.gp\n") << "gnuplot ran something of " << s;
    }
}

// The table has each text in both languages, with as many %s in each.
TEST(Tekenteksten, EveryTextHasBothLanguagesWithTheSameBlanks) {
    auto blanks = [](const std::string &s) {
        size_t n = 0;
        for (size_t k = s.find("%s"); k != std::string::npos; k = s.find("%s", k + 2))
            n++;
        return n;
    };
    for (int i = 0; i < static_cast<int>(T::aantal); i++) {
        const std::string nl = tekstvorm(static_cast<T>(i), taal::nl);
        const std::string en = tekstvorm(static_cast<T>(i), taal::en);
        EXPECT_FALSE(nl.empty()) << i;
        EXPECT_FALSE(en.empty()) << i;
        EXPECT_EQ(blanks(nl), blanks(en)) << nl << " | " << en;
    }
    kiestaal(taal::en);
    EXPECT_EQ(tekst(T::smal, {"3.2", "persons"}), "widest 95 % band: ± 3.2 persons");
    kiestaal(taal::nl);
    EXPECT_EQ(tekst(T::smal, {"3.2", "personen"}), "breedste 95 %-band: ± 3.2 personen");
}
