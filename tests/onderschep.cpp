// onderschep.cpp: a library preloaded into the real programs to hold a flock at a chosen moment
// or make fdatasync fail, so that a test can set two processes' steps in the order it wants.
//
// BRASMOLINT_FLOCK_VOOR=PAD: the first flock waits before it locks; BRASMOLINT_FLOCK_NA=PAD: it
// waits once it has locked. Waiting, it makes the file PAD.wacht and goes on once PAD.ga is
// there. BRASMOLINT_MKOSTEMP_WACHT=PAD: the first mkostemp waits so before it makes its file (a
// join's first output, between its two passes over the parts). BRASMOLINT_FDATASYNC_FOUT=1:
// every fdatasync fails with EIO. BRASMOLINT_RENAME_DOOD=N: the N-th rename kills the process
// (SIGKILL) before it renames, as a kill at that moment would.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

int eerder; // 1 once the first flock has been through

// Makes PAD.wacht and waits, 1 ms at a time, until PAD.ga is there.
void wacht(const char *pad) {
    std::string p = pad;
    int d = open((p + ".wacht").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (d >= 0)
        close(d);
    while (access((p + ".ga").c_str(), F_OK) != 0)
        usleep(1000);
}

} // namespace

extern "C" int flock(int fd, int operation) {
    using soort = int (*)(int, int);
    static soort echt = reinterpret_cast<soort>(dlsym(RTLD_NEXT, "flock"));
    const char *voor = std::getenv("BRASMOLINT_FLOCK_VOOR");
    const char *na = std::getenv("BRASMOLINT_FLOCK_NA");
    int eerste = eerder == 0;
    eerder = 1;
    if (eerste && voor != nullptr)
        wacht(voor);
    int r = echt(fd, operation);
    int reden = errno;
    if (eerste && na != nullptr && r == 0)
        wacht(na);
    errno = reden;
    return r;
}

extern "C" int fdatasync(int fd) {
    using soort = int (*)(int);
    static soort echt = reinterpret_cast<soort>(dlsym(RTLD_NEXT, "fdatasync"));
    if (std::getenv("BRASMOLINT_FDATASYNC_FOUT") != nullptr) {
        errno = EIO;
        return -1;
    }
    return echt(fd);
}

extern "C" int rename(const char *oud, const char *nieuw) {
    using soort = int (*)(const char *, const char *);
    static soort echt = reinterpret_cast<soort>(dlsym(RTLD_NEXT, "rename"));
    static int renames;
    const char *dood = std::getenv("BRASMOLINT_RENAME_DOOD");
    if (dood != nullptr && ++renames == std::atoi(dood))
        raise(SIGKILL);
    return echt(oud, nieuw);
}

extern "C" int mkostemp(char *sjabloon, int vlaggen) {
    using soort = int (*)(char *, int);
    static soort echt = reinterpret_cast<soort>(dlsym(RTLD_NEXT, "mkostemp"));
    static int eerder;
    const char *pad = std::getenv("BRASMOLINT_MKOSTEMP_WACHT");
    if (eerder++ == 0 && pad != nullptr)
        wacht(pad);
    return echt(sjabloon, vlaggen);
}
