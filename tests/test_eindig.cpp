// test_eindig.cpp: the picture of finite size from series made by hand: its data, its levels,
// its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "eindig.hpp"
#include "hulp.hpp"
#include "tekenteksten.hpp"

namespace {

// A series as the picture takes it: 16 runs of 23 chances, cut 100, of this build's record;
// per level its critical chance, bounds and theory.
eindigreeks handreeks(const char *map, int32_t personen, bool herschik,
                      const std::vector<eindigpunt> &punten) {
    eindigreeks r{};
    r.map = map;
    r.personen = personen;
    r.grens = 100;
    r.kansen = 23;
    r.eerstekans = 8;
    r.runs = 16;
    r.herschik = herschik;
    for (const eindigpunt &p : punten)
        r.punten[r.aantalpunten++] = p;
    std::strcpy(r.programma, "brasmolint-reeks 1.0.0");
    std::strcpy(r.modelversie, "2");
    std::strcpy(r.generator, "glibc 2.36 6b8b4567");
    return r;
}

// Six series of three populations, rewired and not, given out of order; level 50 only in some.
// At 5000 persons rewired level 10 has no critical chance inside its grid.
std::vector<eindigreeks> zes() {
    return {
        handreeks("c", 5000, true, {{100, 14.2, 14.0, 14.4, 13.6}, {10, NAN, NAN, NAN, 25.1}}),
        handreeks(
            "a", 1000, false,
            {{100, 18.0, 17.8, 18.1, 13.7}, {50, 20, 19, 21, 17}, {10, 30.4, 29.6, 31.2, 25.2}}),
        handreeks("e", 100000, false,
                  {{100, 14.0, 13.7, 14.3, 13.6}, {10, 26.0, 25.5, 26.5, 25.0}}),
        handreeks("b", 1000, true, {{100, 16.9, 16.5, 17.3, 13.7}, {10, 28.8, NAN, NAN, 25.2}}),
        handreeks("d", 5000, false, {{100, 15.0, 14.7, 15.2, 13.6}, {10, 27.1, 26.7, 27.5, 25.1}}),
        handreeks("f", 100000, true, {{100, 13.7, 13.5, 13.9, 13.6}, {10, 25.2, 25.0, 25.4, 25.0}}),
    };
}

} // namespace

// Per level a block of the series not rewired and one of those rewired, each by persons: the
// persons, the critical chance, its bounds and the theory, as the series gave them (NaN for NA).
TEST(Eindig, EachKindsPointsStandInABlockOfTheirOwnOrderedByPersons) {
    kiestaal(taal::nl);
    const std::string s = eindigbeeld(zes(), formaat::svg);
    using rij = std::vector<std::string>;
    EXPECT_EQ(gnuplotblok(s, "niveau0"),
              (std::vector<rij>{{"1000", "18", "17.8", "18.1", "13.7"},
                                {"5000", "15", "14.7", "15.2", "13.6"},
                                {"100000", "14", "13.7", "14.3", "13.6"}}))
        << s;
    EXPECT_EQ(gnuplotblok(s, "niveau0herschikt"),
              (std::vector<rij>{{"1000", "16.9", "16.5", "17.3", "13.7"},
                                {"5000", "14.2", "14", "14.4", "13.6"},
                                {"100000", "13.7", "13.5", "13.9", "13.6"}}));
    EXPECT_EQ(gnuplotblok(s, "niveau1"),
              (std::vector<rij>{{"1000", "30.4", "29.6", "31.2", "25.2"},
                                {"5000", "27.1", "26.7", "27.5", "25.1"},
                                {"100000", "26", "25.5", "26.5", "25"}}));
    EXPECT_EQ(gnuplotblok(s, "niveau1herschikt"),
              (std::vector<rij>{{"1000", "28.8", "NaN", "NaN", "25.2"},
                                {"5000", "NaN", "NaN", "NaN", "25.1"},
                                {"100000", "25.2", "25", "25.4", "25"}}));
    // Level 50, which not every series has, is not drawn.
    EXPECT_TRUE(gnuplotblok(s, "niveau2").empty());
    EXPECT_EQ(s.find("niveau 50"), std::string::npos);
    // Each kind named in the key by its level, the theory once a level; the rewired points
    // open, the model's filled, and each drawn from its own block.
    for (const char *sleutel :
         {"$niveau0 using ($1/1.025):2:3:4 with yerrorbars linewidth 1.5 pointtype -1 linecolor "
          "rgb \"#0072B2\" notitle, \"\" using ($1/1.025):2 with linespoints linewidth 2 "
          "pointsize 1.3 pointtype 7 dashtype 1 linecolor rgb \"#0072B2\" title \"niveau 100: het "
          "model\"",
          "$niveau0herschikt using ($1*1.025):2:3:4 with yerrorbars linewidth 1.5 pointtype -1 "
          "linecolor rgb \"#0072B2\" notitle, \"\" using ($1*1.025):2 with linespoints "
          "linewidth 2 pointsize 1.3 pointtype 6 dashtype 2 linecolor rgb \"#0072B2\" title "
          "\"niveau 100: herschikt\"",
          "$niveau0 using 1:5 with lines linewidth 2 dashtype 3 linecolor rgb \"#0072B2\" title "
          "\"niveau 100: theorie\"",
          "title \"niveau 10: herschikt\""})
        EXPECT_NE(s.find(sleutel), std::string::npos) << sleutel << " missing in\n" << s;
    EXPECT_EQ(s.find("$niveau0herschikt using 1:5"), std::string::npos) << "the theory twice";
    // Every population a named tic; the point outside its grid named; the widest interval.
    EXPECT_NE(s.find("set xtics (\"1.000\" 1000, \"5.000\" 5000, \"100.000\" 100000)\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\"Niet getekend: geen kritieke kans binnen de kansen van de reeks (NA) op "
                     "niveau 10 bij 5.000 personen, herschikt.\""),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\"95 %-interval van de kritieke kans (breedste: ± 0.8)\""), std::string::npos)
        << s;
    EXPECT_NE(s.find("De kritieke kans tegen het aantal personen: het netwerk van het model, "
                     "herschikt en niet"),
              std::string::npos)
        << s;
}

// The foot line names each record's program, model version and generator once where they
// agree, each different one where they do not, and the runs as a range.
TEST(Eindig, TheFootLineNamesWhatTheSeriesCameFrom) {
    kiestaal(taal::nl);
    std::vector<eindigreeks> r = zes();
    EXPECT_NE(eindigbeeld(r, formaat::png)
                  .find("\"brasmolint-reeks 1.0.0, modelversie 2, rand glibc 2.36 6b8b4567; 6 "
                        "reeksen van 16 seconden\""),
              std::string::npos);
    std::strcpy(r[3].programma, "brasmolint-reeks 0.9.0");
    std::strcpy(r[4].modelversie, "onbekend");
    r[5].runs = 64;
    EXPECT_NE(eindigbeeld(r, formaat::png)
                  .find("\"brasmolint-reeks 1.0.0 / brasmolint-reeks 0.9.0, modelversie 2 / "
                        "onbekend, rand glibc 2.36 6b8b4567; 6 reeksen van 16-64 seconden\""),
              std::string::npos);
}

// The title says which kinds there are, how they pass it on, the cut, and the runs.
TEST(Eindig, TheTitleNamesWhatIsCompared) {
    kiestaal(taal::en);
    std::vector<eindigreeks> r = zes();
    r.erase(std::remove_if(r.begin(), r.end(), [](auto &a) { return a.herschik; }), r.end());
    for (eindigreeks &a : r) {
        a.percontact = true;
        a.grens = 40;
    }
    const std::string s = eindigbeeld(r, formaat::svg);
    EXPECT_NE(s.find("\"The critical chance against the population: the model's network\\n"
                     "{/*0.85 passed on per contact (--overdracht contact); large outbreaks from "
                     "40 infected; 16 runs per chance}\""),
              std::string::npos)
        << s;
    EXPECT_EQ(s.find("rewired"), std::string::npos) << s;
    EXPECT_NE(s.find("title \"level 100: the model\""), std::string::npos) << s;
    EXPECT_EQ(s.find("niveau "), std::string::npos) << "no Dutch: " << s;
    // One kind alone: its points at their persons.
    EXPECT_NE(s.find("$niveau0 using 1:2:3:4 with yerrorbars"), std::string::npos) << s;
    kiestaal(taal::nl);
}

TEST(Eindig, DrawsTheLevelsEveryMapHasAtMostThree) {
    struct {
        std::vector<std::vector<int32_t>> niveaus; // per series, as its file lists them
        std::vector<int32_t> getekend;
    } gevallen[] = {
        {{{100, 10}, {10, 100}}, {100, 10}},
        {{{100, 50, 10}, {100, 10}, {50, 100}}, {100}},
        {{{100, 80, 50, 30, 10}, {10, 30, 50, 80, 100}}, {100, 50, 10}},
        {{{100, 70, 40, 10, 0}, {100, 70, 40, 10}}, {100, 40, 10}},
        {{{100}, {50}}, {}},
    };
    for (const auto &g : gevallen) {
        std::vector<eindigreeks> r;
        int32_t personen = 1000;
        for (const std::vector<int32_t> &niveaus : g.niveaus) {
            std::vector<eindigpunt> punten;
            for (int32_t n : niveaus)
                punten.push_back({n, 20, 19, 21, 15});
            r.push_back(handreeks("m", personen *= 2, false, punten));
            // As leeseindig leaves them: highest first.
            std::sort(r.back().punten, r.back().punten + r.back().aantalpunten,
                      [](auto &a, auto &b) { return a.niveau > b.niveau; });
        }
        EXPECT_EQ(eindigniveaus(r), g.getekend) << niveaulijst(g.getekend);
    }
}

// Where no critical chance is there to draw, not even the theory's, the plot says why and
// gnuplot draws it all the same.
TEST(Eindig, NothingToDrawSaysWhy) {
    if (!heeft("gnuplot"))
        GTEST_SKIP() << "needs gnuplot-nox";
    kiestaal(taal::nl);
    const std::vector<eindigreeks> r = {handreeks("a", 1000, false, {{0, NAN, NAN, NAN, NAN}}),
                                        handreeks("b", 2000, true, {{0, NAN, NAN, NAN, NAN}})};
    const std::string s = eindigbeeld(r, formaat::svg);
    EXPECT_NE(s.find("Geen kritieke kans om te tekenen, ook niet volgens de theorie"),
              std::string::npos)
        << s;
    std::string map = tijdelijkemap();
    std::ofstream(map + "/in.gp") << s;
    EXPECT_EQ(
        std::system(
            ("gnuplot < '" + map + "/in.gp' > '" + map + "/uit.svg' 2>'" + map + "/fout'").c_str()),
        0)
        << lees(map + "/fout");
    EXPECT_NE(lees(map + "/uit.svg").find("</svg>"), std::string::npos);
}

TEST(Eindig, ThousandsAreMarkedAsTheLanguageMarksThem) {
    for (auto [t, n, uit] : {std::tuple<taal, int64_t, const char *>{taal::nl, 100000, "100.000"},
                             {taal::en, 100000, "100,000"},
                             {taal::nl, 999, "999"},
                             {taal::en, 1000, "1,000"},
                             {taal::nl, 10000000, "10.000.000"}}) {
        kiestaal(t);
        EXPECT_EQ(duizendtallen(n), uit);
    }
    kiestaal(taal::nl);
}

// Three levels of eight populations, rewired and not, most of them without a critical chance
// inside their grid, and a long foot line: the title, the key, the notes and the foot (each
// broken into lines) keep within the canvas, in both languages.
TEST(Eindig, EveryTextStaysWithinTheCanvasWithThreeLevelsAndManyNotes) {
    if (!heeft("gnuplot") || !heeft("rsvg-convert") || !heeft("pdftoppm"))
        GTEST_SKIP() << "needs gnuplot-nox, librsvg2-bin and poppler-utils";
    std::vector<eindigreeks> r;
    for (int32_t personen : {1000, 2000, 5000, 10000, 20000, 50000, 100000, 1000000})
        for (bool herschik : {false, true}) {
            const double kans = personen == 1000 ? 20 : NAN;
            r.push_back(handreeks(
                "m", personen, herschik,
                {{100, kans, 19, 21, 13.6}, {50, NAN, NAN, NAN, 17}, {10, NAN, NAN, NAN, 25}}));
            std::strcpy(r.back().generator, std::string(EINDIGTEKST - 1, 'x').c_str());
            // Two versions: a foot line too long for one line.
            std::strcpy(r.back().programma, herschik ? "brasmolint-reeks 1.0.0 (git 3c838f1-dirty)"
                                                     : "brasmolint-reeks 1.0.0 (git 3c838f1)");
        }
    for (taal t : {taal::nl, taal::en}) {
        kiestaal(t);
        std::string map = tijdelijkemap();
        std::ofstream(map + "/in.gp") << eindigbeeld(r, formaat::svg);
        ASSERT_EQ(std::system(("gnuplot < '" + map + "/in.gp' > '" + map + "/uit.svg'").c_str()),
                  0);
        EXPECT_EQ(buitendoek(map + "/uit.svg"), 0) << map;
        const std::string svg = lees(map + "/uit.svg");
        EXPECT_NE(lees(map + "/in.gp").find("set label 98 \"brasmolint-reeks"), std::string::npos)
            << "the foot line in two";
        EXPECT_NE(svg.find(t == taal::nl ? "1.000.000 personen, herschikt."
                                         : "1,000,000 persons, rewired."),
                  std::string::npos)
            << "the last note's end";
    }
    kiestaal(taal::nl);
}
