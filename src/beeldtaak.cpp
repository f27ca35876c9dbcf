// beeldtaak.cpp: running the drawing tools, their pictures put in place whole, the problems.
#include "beeldtaak.hpp"

#include <cassert>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each entry is one finished sentence without a line end; begintaak, eindtaak and nodig add to it
// through meld, in the order the failures are met.
std::vector<std::string> problemen; // what meld noted
// The processes started and not yet waited for, 0 in a free place. A signal handler reads
// this table, so its entries are set and cleared whole.
volatile pid_t processen[MAXLOPEND];
std::set<std::string> ontbrekend; // the tools found missing, each noted once

// The last line of what f holds, without its leading blanks: a tool's complaint.
std::string klacht(std::FILE *f) {
    std::string laatste, regel;
    // The tool wrote through a descriptor that shares this file's position, so reading has to go
    // back to the start first.
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c != '\n') {
            // Blanks are dropped only while regel is empty, so a line of blanks alone stays empty
            // and never replaces laatste: "fout\n  \n" gives "fout".
            if (!regel.empty() || (c != ' ' && c != '\t'))
                regel += static_cast<char>(c);
            continue;
        }
        if (!regel.empty())
            laatste = regel;
        regel.clear();
    }
    // Text after the last line end is still in regel and wins over laatste.
    return regel.empty() ? laatste : regel;
}

// An unnamed temporary file holding tekst, read from its start: nothing of it stays behind,
// however the program ends. nullptr with errno set when it could not be made.
std::FILE *tijdelijk(const std::string &tekst) {
    std::FILE *f = std::tmpfile();
    if (f == nullptr)
        return nullptr;
    // The tool reads through the descriptor, not through f: the text must have left the buffer and
    // the position must be 0 again, or the tool would miss input.
    if (std::fwrite(tekst.data(), 1, tekst.size(), f) != tekst.size() || std::fflush(f) != 0 ||
        std::fseek(f, 0, SEEK_SET) != 0) {
        // fclose may change errno, which the caller still needs for its message.
        int e = errno;
        std::fclose(f);
        errno = e;
        return nullptr;
    }
    return f;
}

// In the child of fork: runs argumenten with invoer, uit and fout as its standard streams.
[[noreturn]] void voerdeuit(const std::vector<std::string> &argumenten, int invoer, int uit,
                            int fout) {
    if (dup2(invoer, STDIN_FILENO) < 0 || dup2(uit, STDOUT_FILENO) < 0 ||
        dup2(fout, STDERR_FILENO) < 0)
        _exit(127);
    std::vector<char *> argv;
    for (const std::string &a : argumenten)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. Standard error is the task's fout by now, so this line is
    // what klacht later finds as the reason.
    std::fprintf(stderr, "kan %s niet starten: %s\n", argv[0], std::strerror(errno));
    // _exit skips the exit handlers and stream buffers inherited from the parent; a status other
    // than 0 makes eindtaak count the task as failed.
    _exit(127);
}

} // namespace

void volgproces(pid_t kind) {
    for (volatile pid_t &p : processen)
        if (p == 0) {
            p = kind;
            return;
        }
    assert(!"more processes than pictures");
}

void vergeetproces(pid_t kind) {
    for (volatile pid_t &p : processen)
        if (p == kind)
            p = 0;
}

// Signals all processes before waiting for the first, so that they end side by side. The test p >
// 0 matters: kill with 0 would reach the whole process group.
void stopprocessen() {
    for (volatile pid_t &p : processen)
        if (p > 0)
            kill(p, SIGTERM);
    for (volatile pid_t &p : processen)
        if (p > 0) {
            while (waitpid(p, nullptr, 0) < 0 && errno == EINTR) {
            }
            p = 0;
        }
}

void vergeetprocessen() {
    for (volatile pid_t &p : processen)
        p = 0;
}

std::string werkmap() {
    char pad[PATH_MAX];
    return getcwd(pad, sizeof pad) != nullptr ? pad : ".";
}

void meld(const std::string &probleem) {
    problemen.push_back(probleem);
}

const std::vector<std::string> &meldingen() {
    return problemen;
}

void vergeetmeldingen() {
    problemen.clear();
}

bool nodig(const char *tool, const char *pakket) {
    const char *pad = std::getenv("PATH");
    std::string mappen = pad != nullptr ? pad : "/usr/local/bin:/usr/bin:/bin";
    // The bound is <= so that an empty last entry counts too, as the current folder: with "/bin:"
    // van becomes 5, the size, and "." is still tried.
    for (size_t van = 0; van <= mappen.size();) {
        size_t tot = mappen.find(':', van);
        if (tot == std::string::npos)
            tot = mappen.size();
        std::string map = tot > van ? mappen.substr(van, tot - van) : ".";
        struct stat st;
        std::string programma = map + "/" + tool;
        // A folder may carry execute permission as well, hence the test for a regular file.
        if (stat(programma.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(programma.c_str(), X_OK) == 0)
            return true;
        van = tot + 1;
    }
    if (ontbrekend.insert(tool).second)
        meld(std::string(tool) + " ontbreekt (Debian-pakket " + pakket + ")");
    return false;
}

bool begintaak(beeldtaak *t, const char *wat, const std::string &beeld,
               const std::vector<std::string> &argumenten, const std::string &invoer) {
    t->wat = wat;
    t->beeld = beeld;
    t->tool = argumenten.at(0);
    t->kind = 0;
    t->fout = nullptr;
    struct stat st;
    // Refused before a temporary file is made or a tool is started.
    if (stat(beeld.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        meld("kan " + beeld + " niet schrijven: er staat een map met die naam");
        return false;
    }
    if (bestand_open(&t->b, t->beeld.c_str()) != 0) {
        meld("kan geen tijdelijk bestand voor " + beeld + " aanmaken in " + werkmap() + ": " +
             std::strerror(errno));
        return false;
    }
    std::FILE *in = tijdelijk(invoer);
    // When the first file failed, the second is not tried, so errno still tells why.
    t->fout = in != nullptr ? std::tmpfile() : nullptr;
    if (in == nullptr || t->fout == nullptr) {
        meld("kan geen tijdelijk bestand voor " + t->tool + " aanmaken: " + std::strerror(errno));
    } else {
        // Standard output goes nowhere else until the picture is done.
        std::fflush(stdout);
        t->kind = fork();
        if (t->kind == 0)
            voerdeuit(argumenten, fileno(in), fileno(t->b.f), fileno(t->fout));
        if (t->kind < 0) {
            // From -1 to 0, the one value that the cleanup below and eindtaak take as not started.
            t->kind = 0;
            meld("kan " + t->tool + " niet starten: " + std::strerror(errno));
        } else {
            volgproces(t->kind);
        }
    }
    // The tool has its own descriptor since the fork, so this one can go.
    if (in != nullptr)
        std::fclose(in);
    if (t->kind == 0) {
        bestand_verwerp(&t->b);
        if (t->fout != nullptr)
            std::fclose(t->fout);
        t->fout = nullptr;
    }
    return t->kind != 0;
}

bool eindtaak(beeldtaak *t) {
    if (t->kind == 0)
        return false;
    int status = 0;
    while (waitpid(t->kind, &status, 0) < 0 && errno == EINTR) {
    }
    // Once waited for, the number may be given to another process, which stopprocessen must not
    // signal.
    vergeetproces(t->kind);
    t->kind = 0;
    struct stat st;
    bool gelukt = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The size comes from the open file, which the tool filled directly; a failing fstat counts as
    // empty.
    bool leeg = fstat(fileno(t->b.f), &st) != 0 || st.st_size == 0;
    // Read before fclose, which makes the unnamed file disappear.
    std::string waarom = klacht(t->fout);
    std::fclose(t->fout);
    t->fout = nullptr;
    if (gelukt && !leeg) {
        if (bestand_sluit(&t->b) == 0) {
            std::printf("%s getekend in: %s\n", t->wat, t->beeld.c_str());
            return true;
        }
        meld("kan " + t->beeld + " niet neerzetten: " + std::strerror(errno));
        return false;
    }
    bestand_verwerp(&t->b);
    // Success without a byte written gets its own reason, whatever klacht found. A signal is named
    // only when the tool left no complaint, as in "afgebroken door signaal 15" after SIGTERM.
    if (gelukt)
        waarom = "geen uitvoer";
    else if (waarom.empty() && WIFSIGNALED(status))
        waarom = std::string("afgebroken door signaal ") + std::to_string(WTERMSIG(status));
    meld(t->tool + " kon " + t->beeld + " niet tekenen: " + waarom);
    return false;
}
