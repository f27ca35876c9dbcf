// test_bestand.cpp: output files written beside their place and renamed into it.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bestand.hpp"
#include "hulp.hpp"

namespace {

// Runs each test in a fresh folder of its own.
class Bestand : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(getcwd(terug, sizeof terug), nullptr);
        ASSERT_EQ(chdir(tijdelijkemap().c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(terug), 0);
    }
    char terug[PATH_MAX];
};

void schrijf(const char *naam, const char *tekst) {
    std::FILE *f = std::fopen(naam, "w");
    ASSERT_NE(f, nullptr);
    std::fputs(tekst, f);
    std::fclose(f);
}

mode_t modus(const char *naam) {
    struct stat st {};
    EXPECT_EQ(stat(naam, &st), 0) << naam;
    return st.st_mode & 07777;
}

} // namespace

TEST_F(Bestand, OldFileStaysUntilTheNewOneIsComplete) {
    schrijf("uit.tsv", "oud\n");
    chmod("uit.tsv", 0640);
    bestand b;
    ASSERT_EQ(bestand_open(&b, "uit.tsv"), 0);
    std::fputs("nieuw\n", b.f);
    std::fflush(b.f);
    EXPECT_EQ(lees("uit.tsv"), "oud\n");
    EXPECT_EQ(lees(b.tijdelijk), "nieuw\n");
    ASSERT_EQ(bestand_sluit(&b), 0);
    EXPECT_EQ(lees("uit.tsv"), "nieuw\n");
    EXPECT_EQ(modus("uit.tsv"), 0640u) << "the replaced file's permission bits are kept";
    EXPECT_EQ(inhoudvan("."), "uit.tsv\n") << "a temporary file was left";
}

TEST_F(Bestand, NewFileGetsWhatFopenWouldGive) {
    mode_t masker = umask(027);
    bestand b;
    ASSERT_EQ(bestand_open(&b, "uit.tsv"), 0);
    ASSERT_EQ(bestand_sluit(&b), 0);
    umask(masker);
    EXPECT_EQ(modus("uit.tsv"), 0640u);
    EXPECT_EQ(inhoudvan("."), "uit.tsv\n");
}

TEST_F(Bestand, GivingUpKeepsTheOldFileAndRemovesTheTemporaryOne) {
    schrijf("uit.tsv", "oud\n");
    bestand b;
    ASSERT_EQ(bestand_open(&b, "uit.tsv"), 0);
    std::fputs("half", b.f);
    errno = ENOSPC;
    bestand_verwerp(&b);
    EXPECT_EQ(errno, ENOSPC) << "the reason of the failure is kept for the message";
    EXPECT_EQ(lees("uit.tsv"), "oud\n");
    EXPECT_EQ(inhoudvan("."), "uit.tsv\n");
}

TEST_F(Bestand, LinksAreWrittenThroughAndKept) {
    ASSERT_EQ(std::system("mkdir elders && printf 'oud\\n' > elders/echt && "
                          "ln -s elders/echt zacht && printf 'oud\\n' > hard && ln hard hard2"),
              0);
    for (const char *naam : {"zacht", "hard"}) {
        bestand b;
        ASSERT_EQ(bestand_open(&b, naam), 0) << naam;
        EXPECT_STREQ(b.tijdelijk, "") << naam << " is not written in place";
        std::fputs("nieuw\n", b.f);
        ASSERT_EQ(bestand_sluit(&b), 0) << naam;
    }
    struct stat st {};
    ASSERT_EQ(lstat("zacht", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the symbolic link was replaced";
    EXPECT_EQ(lees("elders/echt"), "nieuw\n");
    EXPECT_EQ(lees("hard2"), "nieuw\n") << "the hard link was broken";
}

TEST_F(Bestand, CreationFailuresAreReported) {
    ASSERT_EQ(mkdir("map", 0755), 0);
    bestand b;
    errno = 0;
    EXPECT_EQ(bestand_open(&b, "map"), -1);
    EXPECT_EQ(errno, EISDIR);
    errno = 0;
    EXPECT_EQ(bestand_open(&b, "weg/uit.tsv"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(inhoudvan("."), "map\n");
}
