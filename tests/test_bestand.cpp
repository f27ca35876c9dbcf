// test_bestand.cpp: output files written beside their place and renamed into it, and what
// signals, links, locks and forked children do to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bestand.hpp"
#include "hulp.hpp"

namespace {

// What reached fsync and rename, in order: 's' or 'r' with the inode of the file synced or
// renamed. This test program is linked with -Wl,--wrap=fsync,--wrap=rename.
std::vector<std::pair<char, ino_t>> schijflog;

} // namespace

extern "C" {
int __real_fsync(int fd);
int __real_rename(const char *oud, const char *nieuw);

int __wrap_fsync(int fd) {
    struct stat st {};
    if (fstat(fd, &st) == 0)
        schijflog.emplace_back('s', st.st_ino);
    return __real_fsync(fd);
}

int __wrap_rename(const char *oud, const char *nieuw) {
    struct stat st {};
    if (lstat(oud, &st) == 0)
        schijflog.emplace_back('r', st.st_ino);
    return __real_rename(oud, nieuw);
}
}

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

ino_t inode(const char *naam) {
    struct stat st {};
    return stat(naam, &st) == 0 ? st.st_ino : 0;
}

// The folder pad lies in, with every link followed.
std::string mapvan(const std::string &pad) {
    size_t streep = pad.rfind('/');
    std::string map = streep == std::string::npos ? "." : pad.substr(0, streep + 1);
    char echt[PATH_MAX];
    return realpath(map.c_str(), echt) != nullptr ? echt : "";
}

std::string naamvan(const std::string &pad) {
    return pad.substr(pad.rfind('/') + 1);
}

bool islink(const char *naam) {
    struct stat st {};
    return lstat(naam, &st) == 0 && S_ISLNK(st.st_mode);
}

// In a child: ends it with status code when ok is false (gtest's checks do not reach the
// parent from there).
void eis(bool ok, int code) {
    if (!ok)
        _exit(code);
}

// Runs doe in a child process as a program of its own would run it, from a start without the
// temporary files and signal handling this test program built up. Returns the wait status;
// the child exits 0 when doe returns.
int alsprogramma(const std::function<void()> &doe) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        bestand_kind();
        doe();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// In a child: opens naam, writes a line to its temporary file and flushes it.
void begonnen(bestand *b, const char *naam) {
    eis(bestand_open(b, naam) == 0, 10);
    eis(b->tijdelijk[0] != '\0', 11);
    eis(std::fputs("nieuw\n", b->f) != EOF && std::fflush(b->f) == 0, 12);
}

bool beeindigddoor(int status, int sig) {
    return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

std::string status(int s) {
    return WIFSIGNALED(s) ? "signal " + std::to_string(WTERMSIG(s))
                          : "exit " + std::to_string(WEXITSTATUS(s));
}

} // namespace

TEST_F(Bestand, OldFileStaysUntilTheNewOneIsComplete) {
    schrijf("uit.tsv", "oud\n");
    bestand b;
    ASSERT_EQ(bestand_open(&b, "uit.tsv"), 0);
    std::fputs("nieuw\n", b.f);
    std::fflush(b.f);
    EXPECT_EQ(lees("uit.tsv"), "oud\n");
    EXPECT_EQ(lees(b.tijdelijk), "nieuw\n");
    ASSERT_EQ(bestand_sluit(&b), 0);
    EXPECT_EQ(lees("uit.tsv"), "nieuw\n");
    EXPECT_EQ(inhoudvan("."), "uit.tsv\n") << "a temporary file was left";
}

TEST_F(Bestand, ReplacedFileKeepsItsWholeMode) {
    for (mode_t m : {0640, 0600, 04755, 02750, 01644, 07777}) {
        schrijf("uit.tsv", "oud\n");
        ASSERT_EQ(chmod("uit.tsv", m), 0);
        bestand b;
        ASSERT_EQ(bestand_open(&b, "uit.tsv"), 0);
        ASSERT_STRNE(b.tijdelijk, "");
        ASSERT_EQ(bestand_sluit(&b), 0);
        EXPECT_EQ(modus("uit.tsv"), m) << std::oct << "mode 0" << m;
    }
}

TEST_F(Bestand, NewFileGetsWhatFopenWouldGive) {
    mode_t masker = umask(027);
    bestand b;
    ASSERT_EQ(bestand_open(&b, "uit.tsv"), 0);
    ASSERT_EQ(bestand_sluit(&b), 0);
    EXPECT_EQ(umask(masker), 027u) << "the umask was changed";
    EXPECT_EQ(modus("uit.tsv"), 0640u);
    EXPECT_EQ(inhoudvan("."), "uit.tsv\n");
}

TEST_F(Bestand, DataReachesTheDiskBeforeTheRename) {
    bestand b;
    ASSERT_EQ(bestand_open(&b, "uit.tsv"), 0);
    std::fputs("nieuw\n", b.f);
    struct stat st {};
    ASSERT_EQ(fstat(fileno(b.f), &st), 0);
    schijflog.clear();
    ASSERT_EQ(bestand_sluit(&b), 0);
    auto hernoemd = std::find(schijflog.begin(), schijflog.end(), std::pair{'r', st.st_ino});
    ASSERT_NE(hernoemd, schijflog.end()) << "the temporary file was not renamed";
    EXPECT_NE(std::find(schijflog.begin(), hernoemd, std::pair{'s', st.st_ino}), hernoemd)
        << "renamed without an fsync of its data first";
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

// A name that leads to its file through links, or shares it with other names.
struct koppeling {
    const char *naam;
    const char *opzet; // shell command that makes the links
    const char *pad;   // the name opened
    const char *doel;  // the file that must get the new content
    bool inplaats;     // written in place, not replaced
};

class Koppeling : public ::testing::TestWithParam<koppeling> {};

TEST_P(Koppeling, LinkedFilesAreWrittenWholeAndTheLinksKept) {
    const koppeling g = GetParam();
    char terug[PATH_MAX];
    ASSERT_NE(getcwd(terug, sizeof terug), nullptr);
    ASSERT_EQ(chdir(tijdelijkemap().c_str()), 0);
    ASSERT_EQ(std::system(g.opzet), 0);
    bool link = islink(g.pad);
    ino_t voor = inode(g.doel);

    bestand b;
    ASSERT_EQ(bestand_open(&b, g.pad), 0);
    if (g.inplaats)
        EXPECT_STREQ(b.tijdelijk, "") << "not written in place";
    else
        EXPECT_TRUE(mapvan(b.tijdelijk) == mapvan(g.doel) &&
                    naamvan(b.tijdelijk).rfind(naamvan(g.doel) + ".", 0) == 0)
            << b.tijdelijk << " does not lie beside " << g.doel;
    std::fputs("nieuw\n", b.f);
    ASSERT_EQ(bestand_sluit(&b), 0);

    EXPECT_EQ(lees(g.doel), "nieuw\n");
    EXPECT_EQ(lees(g.pad), "nieuw\n");
    EXPECT_EQ(islink(g.pad), link) << "the link was replaced";
    if (voor != 0) {
        EXPECT_EQ(inode(g.doel) == voor, g.inplaats) << "replaced and written in place differ";
    }
    EXPECT_EQ(uitvoervan("find . -regex '.*\\.[^./]\\{6\\}'"), "") << "a temporary file was left";
    ASSERT_EQ(chdir(terug), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bestand, Koppeling,
    ::testing::Values(
        koppeling{"Zacht", "mkdir elders && echo oud > elders/echt && ln -s elders/echt zacht",
                  "zacht", "elders/echt", false},
        koppeling{"Keten",
                  "mkdir elders && echo oud > elders/echt && ln -s elders/echt tussen && "
                  "ln -s tussen zacht",
                  "zacht", "elders/echt", false},
        // A relative target counts from the link's own folder.
        koppeling{"RelatiefVanuitDeMapVanDeLink",
                  "mkdir -p a/b && echo oud > a/echt && ln -s ../echt a/b/zacht", "a/b/zacht",
                  "a/b/../echt", false},
        koppeling{"Absoluut",
                  "mkdir elders && echo oud > elders/echt && ln -s \"$PWD/elders/echt\" zacht",
                  "zacht", "elders/echt", false},
        koppeling{"NaarNogGeenBestand", "mkdir elders && ln -s elders/nieuw zacht", "zacht",
                  "elders/nieuw", false},
        koppeling{"Hard", "echo oud > hard && ln hard hard2", "hard", "hard2", true},
        koppeling{"ZachtNaarHard", "echo oud > hard && ln hard hard2 && ln -s hard zacht", "zacht",
                  "hard2", true}),
    [](const ::testing::TestParamInfo<koppeling> &i) { return std::string(i.param.naam); });

TEST_F(Bestand, CreationFailuresAreReported) {
    ASSERT_EQ(mkdir("map", 0755), 0);
    ASSERT_EQ(symlink("lus", "lus"), 0);
    struct {
        const char *naam;
        int reden;
    } gevallen[] = {{"map", EISDIR}, {"weg/uit.tsv", ENOENT}, {"lus", ELOOP}};
    for (auto g : gevallen) {
        bestand b;
        errno = 0;
        EXPECT_EQ(bestand_open(&b, g.naam), -1) << g.naam;
        EXPECT_EQ(errno, g.reden) << g.naam;
    }
    EXPECT_EQ(inhoudvan("."), "lus\nmap\n");
}

TEST_F(Bestand, CloseFailureOfAFileWrittenInPlaceIsReported) {
    ASSERT_EQ(symlink("/dev/full", "vol"), 0);
    bestand b;
    ASSERT_EQ(bestand_open(&b, "vol"), 0);
    EXPECT_STREQ(b.tijdelijk, "") << "a device is written in place";
    std::fputs("past in de buffer\n", b.f);
    errno = 0;
    EXPECT_EQ(bestand_sluit(&b), -1);
    EXPECT_EQ(errno, ENOSPC);
}

TEST_F(Bestand, FileWrittenInPlaceIsLockedUntilItIsClosed) {
    schrijf("hard", "oud\n");
    ASSERT_EQ(link("hard", "hard2"), 0);
    int ander = open("hard2", O_RDONLY);
    ASSERT_NE(ander, -1);
    bestand b;
    ASSERT_EQ(bestand_open(&b, "hard"), 0);
    ASSERT_STREQ(b.tijdelijk, "");
    EXPECT_EQ(flock(ander, LOCK_EX | LOCK_NB), -1) << "another run could write it meanwhile";
    EXPECT_EQ(errno, EWOULDBLOCK);
    ASSERT_EQ(bestand_sluit(&b), 0);
    EXPECT_EQ(flock(ander, LOCK_EX | LOCK_NB), 0) << "the lock outlived the file's close";
    close(ander);
}

TEST_F(Bestand, CharacterDeviceIsNotLocked) {
    // Two runs sending their files to /dev/null need not wait for each other.
    ASSERT_EQ(symlink("/dev/null", "weg1"), 0);
    ASSERT_EQ(symlink("/dev/null", "weg2"), 0);
    int s = alsprogramma([] {
        alarm(10); // ends a child that waits for a lock
        bestand een, twee;
        eis(bestand_open(&een, "weg1") == 0 && bestand_open(&twee, "weg2") == 0, 60);
        eis(bestand_sluit(&twee) == 0 && bestand_sluit(&een) == 0, 61);
    });
    EXPECT_EQ(s, 0) << status(s);
}

namespace {

// Whether /proc/locks shows process pid waiting for a lock.
bool wachtopslot(pid_t pid) {
    for (const std::string &r : regels(lees("/proc/locks"))) {
        std::vector<std::string> w;
        std::istringstream in(r);
        for (std::string s; in >> s;)
            w.push_back(s);
        if (w.size() > 5 && w[1] == "->" && w[5] == std::to_string(pid))
            return true;
    }
    return false;
}

} // namespace

TEST_F(Bestand, FileWrittenInPlaceIsEmptiedOnlyOnceTheOtherRunIsDone) {
    schrijf("hard", "van de andere run\n");
    ASSERT_EQ(link("hard", "hard2"), 0);
    int ander = open("hard", O_RDONLY); // the other run, still writing
    ASSERT_EQ(flock(ander, LOCK_EX), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(ander); // the lock belongs to the other run alone
        bestand_kind();
        bestand b;
        eis(bestand_open(&b, "hard") == 0, 10);
        eis(std::fputs("nieuw\n", b.f) != EOF && bestand_sluit(&b) == 0, 11);
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    int s = 0;
    bool klaar = false;
    for (int ms = 0; !klaar && !wachtopslot(pid) && ms < 60000; ms++) {
        klaar = waitpid(pid, &s, WNOHANG) == pid;
        usleep(1000);
    }
    EXPECT_EQ(lees("hard"), "van de andere run\n") << "emptied while another run wrote it";
    EXPECT_FALSE(klaar) << "written without waiting for the lock";
    close(ander);
    if (!klaar)
        waitpid(pid, &s, 0);
    EXPECT_EQ(s, 0) << status(s);
    EXPECT_EQ(lees("hard2"), "nieuw\n");
}

// ---- signals ----

namespace {

// Whether the default action of sig ends the process, and so whether the file unit must
// clean up before it does; SIGKILL and the crash signals are out of its reach. 32 and 33 are
// the C library's own, below SIGRTMIN.
bool moetopruimen(int sig) {
    for (int s : {SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG, SIGWINCH, SIGKILL,
                  SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGXFSZ})
        if (sig == s)
            return false;
    return sig < 32 || sig >= SIGRTMIN;
}

} // namespace

TEST_F(Bestand, EveryStoppingSignalRemovesTheTemporaryFileAndEndsTheProcessByItself) {
    for (int sig = 1; sig <= SIGRTMAX; sig++) {
        if (!moetopruimen(sig))
            continue;
        schrijf("uit.tsv", "oud\n");
        int s = alsprogramma([sig] {
            bestand b;
            begonnen(&b, "uit.tsv");
            raise(sig);
            _exit(20); // it lived on
        });
        EXPECT_TRUE(beeindigddoor(s, sig)) << "signal " << sig << ": " << status(s);
        EXPECT_EQ(inhoudvan("."), "uit.tsv\n") << "signal " << sig << " left a temporary file";
        EXPECT_EQ(lees("uit.tsv"), "oud\n");
    }
}

namespace {

volatile sig_atomic_t eigengevangen; // set by the child's own handler

void eigenhandler(int) {
    eigengevangen = 1;
}

} // namespace

TEST_F(Bestand, SignalTheCallerIgnoresOrHandlesStaysSo) {
    schrijf("uit.tsv", "oud\n");
    int s = alsprogramma([] {
        std::signal(SIGHUP, SIG_IGN); // as nohup leaves it
        std::signal(SIGUSR1, eigenhandler);
        bestand b;
        begonnen(&b, "uit.tsv");
        raise(SIGHUP);
        raise(SIGUSR1);
        eis(eigengevangen == 1, 21);
        eis(bestand_sluit(&b) == 0, 22);
    });
    EXPECT_EQ(s, 0) << status(s);
    EXPECT_EQ(lees("uit.tsv"), "nieuw\n");
    EXPECT_EQ(inhoudvan("."), "uit.tsv\n");
}

TEST_F(Bestand, SignalAfterTheRenameLeavesTheNewFileAndTouchesNothingElse) {
    schrijf("uit.tsv", "oud\n");
    int s = alsprogramma([] {
        bestand b;
        begonnen(&b, "uit.tsv");
        std::string tijdelijk = b.tijdelijk;
        eis(bestand_sluit(&b) == 0, 21);
        // Another program may now make a file of that free name; it is none of ours.
        std::FILE *f = std::fopen(tijdelijk.c_str(), "w");
        eis(f != nullptr && std::fclose(f) == 0, 22);
        raise(SIGTERM);
        _exit(23);
    });
    EXPECT_TRUE(beeindigddoor(s, SIGTERM)) << status(s);
    EXPECT_EQ(lees("uit.tsv"), "nieuw\n");
    EXPECT_EQ(uitvoervan("ls | wc -l"), "2\n") << "the other program's file was removed";
}

TEST_F(Bestand, ForkedWorkerNeverRemovesItsParentsFiles) {
    // bestand_kind called or not yet called (the moment between fork and the call).
    for (bool kind : {true, false}) {
        schrijf("uit.tsv", "oud\n");
        int s = alsprogramma([kind] {
            bestand b;
            begonnen(&b, "uit.tsv");
            pid_t werker = fork();
            if (werker == 0) {
                if (kind) {
                    bestand_kind();
                    bestand eigen; // the worker's own file is its own to clean up
                    begonnen(&eigen, "werker.tsv");
                }
                raise(SIGTERM);
                _exit(30);
            }
            int w = 0;
            waitpid(werker, &w, 0);
            eis(beeindigddoor(w, SIGTERM), 31);
            eis(access(b.tijdelijk, F_OK) == 0, 32); // the parent's file is still there
            eis(bestand_sluit(&b) == 0, 33);
        });
        EXPECT_EQ(s, 0) << (kind ? "after" : "before") << " bestand_kind: " << status(s);
        EXPECT_EQ(lees("uit.tsv"), "nieuw\n");
        EXPECT_EQ(inhoudvan("."), "uit.tsv\n");
    }
}

namespace {

char gevraagd[PATH_MAX]; // the temporary file the stop function looks for

// A stop function: leaves a mark of whether the temporary file was gone when it ran.
void merk() {
    int fd = open(access(gevraagd, F_OK) == 0 ? "voor" : "na", O_CREAT | O_WRONLY, 0644);
    close(fd);
}

} // namespace

TEST_F(Bestand, StopFunctionRunsAfterTheCleanUp) {
    int s = alsprogramma([] {
        bestand_bijsignaal(merk);
        bestand b;
        begonnen(&b, "uit.tsv");
        std::strcpy(gevraagd, b.tijdelijk);
        raise(SIGINT);
        _exit(40);
    });
    EXPECT_TRUE(beeindigddoor(s, SIGINT)) << status(s);
    EXPECT_EQ(inhoudvan("."), "na\n") << "the stop function did not run, or before the clean-up";
}

TEST_F(Bestand, ClosedStandardDescriptorsAreOpenedOnDevNull) {
    int s = alsprogramma([] {
        close(0);
        close(2);
        eis(bestand_begin() == 0, 50);
        struct stat nul {
        }, fd0{}, fd2{};
        eis(stat("/dev/null", &nul) == 0, 51);
        eis(fstat(0, &fd0) == 0 && fstat(2, &fd2) == 0, 52);
        eis(fd0.st_rdev == nul.st_rdev && fd2.st_rdev == nul.st_rdev, 53);
        bestand b;
        begonnen(&b, "uit.tsv");
        eis(fileno(b.f) > 2, 54);
        eis(bestand_sluit(&b) == 0, 55);
    });
    EXPECT_EQ(s, 0) << status(s);
}

// A regular file opens blocking again; anything else fails at once with its reason, a named
// pipe without a writer included, which a plain open would wait on for ever.
TEST_F(Bestand, OpeningToReadTakesOnlyARegularFileAndNeverWaits) {
    schrijf("gewoon", "inhoud\n");
    ASSERT_EQ(mkdir("map", 0755), 0);
    ASSERT_EQ(mkfifo("pijp", 0644), 0);
    struct stat st;
    int fd = bestand_openlezen("gewoon", &st);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 7);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);

    struct geval {
        const char *naam;
        int reden;         // errno
        const char *soort; // bestand_soort of the stat, for a file that is not one
    };
    for (const geval &g : {geval{"ontbreekt", ENOENT, nullptr}, geval{"map", EISDIR, nullptr},
                           geval{"pijp", EFTYPE_GEENBESTAND, "een named pipe"},
                           geval{"/dev/null", EFTYPE_GEENBESTAND, "een apparaat"}}) {
        errno = 0;
        EXPECT_EQ(bestand_openlezen(g.naam, &st), -1) << g.naam;
        EXPECT_EQ(errno, g.reden) << g.naam;
        if (g.soort != nullptr) {
            EXPECT_STREQ(bestand_soort(&st), g.soort) << g.naam;
        }
    }
}
