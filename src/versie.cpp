// versie.cpp: the generator's fingerprint, the C library's name, and the version line.
#include "versie.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace {

constexpr char ONBEKEND[] = "onbekend";

// The fingerprint once worked out, "" before: eight digits and a blank or the NUL per result.
char afdruk[VINGERAFDRUKLENGTE * 9];

} // namespace

const char *vingerafdruk() {
    if (afdruk[0] != '\0')
        return afdruk;
    // The generator's state is one per process: seeding it here would move every later draw
    // of a run in progress. A child has a copy of its own to seed and draw from.
    int buis[2];
    if (pipe2(buis, O_CLOEXEC) != 0)
        return ONBEKEND;
    pid_t kind = fork();
    if (kind == 0) {
        close(buis[0]);
        int uitkomst[VINGERAFDRUKLENGTE];
        std::srand(1);
        for (int &u : uitkomst)
            u = std::rand();
        ssize_t n = write(buis[1], uitkomst, sizeof uitkomst);
        _exit(n == static_cast<ssize_t>(sizeof uitkomst) ? 0 : 1);
    }
    close(buis[1]);
    // The stream reads on through short reads, as the child's results come in.
    int uitkomst[VINGERAFDRUKLENGTE];
    std::FILE *f = kind > 0 ? fdopen(buis[0], "r") : nullptr;
    bool goed = f != nullptr && std::fread(uitkomst, sizeof uitkomst, 1, f) == 1;
    if (f != nullptr)
        std::fclose(f);
    else
        close(buis[0]);
    int status = 0;
    if (kind > 0)
        while (waitpid(kind, &status, 0) < 0 && errno == EINTR) {
        }
    if (!goed)
        return ONBEKEND;
    size_t k = 0;
    for (int i = 0; i < VINGERAFDRUKLENGTE; i++)
        k += static_cast<size_t>(std::snprintf(afdruk + k, sizeof afdruk - k,
                                               i == 0 ? "%08x" : " %08x",
                                               static_cast<unsigned>(uitkomst[i])));
    return afdruk;
}

const char *cbibliotheek() {
#if defined(__GLIBC__)
    static char naam[64];
    if (naam[0] == '\0')
        std::snprintf(naam, sizeof naam, "glibc %s", gnu_get_libc_version());
    return naam;
#else
    return ONBEKEND;
#endif
}

bool toonversie(const char *programma) {
    std::printf("%s %s, modelversie %d, rand van %s: %s\n", programma, VERSIE, MODELVERSIE,
                cbibliotheek(), vingerafdruk());
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
