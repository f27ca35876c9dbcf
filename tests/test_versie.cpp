// test_versie.cpp: the generator's fingerprint and the C library, with the draws counted.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gnu/libc-version.h>

#include "hulp.hpp"
#include "versie.hpp"

// The fingerprint is the first four results after srand(1), and taking it moves no draw of a
// run in progress: neither the model's store nor the bare rand() calls after it.
TEST(Versie, TheFingerprintIsTheFirstFourResultsAfterSeed1AndTakesNoDraw) {
    const unsigned zaad = 1772366400u;
    std::vector<int> verwacht = trekkingen(zaad, 40);
    // A run in the middle of its draws, with results waiting in the store.
    zaai(zaad);
    std::vector<int> gezien;
    for (int i = 0; i < 20; i++)
        gezien.push_back(trek());
    long voor = getrokken();
    std::string afdruk = vingerafdruk();
    EXPECT_EQ(getrokken(), voor) << "the fingerprint took draws of this process";
    for (int i = 0; i < 20; i++)
        gezien.push_back(trek());
    EXPECT_EQ(gezien, verwacht) << "a draw moved";
    // The bare generator goes on as it was too, whatever the store held.
    std::srand(zaad);
    int eerste = std::rand();
    EXPECT_EQ(std::string(vingerafdruk()), afdruk) << "worked out once";
    int tweede = std::rand();
    std::srand(zaad);
    EXPECT_EQ(std::rand(), eerste);
    EXPECT_EQ(std::rand(), tweede);

    std::srand(1);
    char buf[64];
    int n = 0;
    for (int i = 0; i < VINGERAFDRUKLENGTE; i++)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), i == 0 ? "%08x" : " %08x",
                           static_cast<unsigned>(std::rand()));
    EXPECT_EQ(afdruk, buf);
    // glibc's, as every number this project's recorded outputs hold relies on.
    EXPECT_EQ(afdruk, "6b8b4567 327b23c6 643c9869 66334873");
}

TEST(Versie, TheCLibraryIsNamedWithItsVersion) {
    EXPECT_EQ(std::string(cbibliotheek()), std::string("glibc ") + gnu_get_libc_version());
}
