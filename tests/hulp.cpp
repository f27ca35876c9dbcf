// hulp.cpp: what the tests share: draw bookkeeping, hand-built networks, temporary folders.
#include "hulp.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

std::vector<int> trekkingen(unsigned zaad, int n) {
    std::srand(zaad);
    std::vector<int> v(n);
    for (int &x : v)
        x = std::rand();
    std::srand(zaad);
    return v;
}

long getrokken(unsigned zaad, long grens) {
    int volgende = std::rand();
    std::srand(zaad);
    for (long n = 0; n < grens; n++)
        if (std::rand() == volgende)
            return n;
    return -1;
}

unsigned zoekzaad(int n, const std::function<bool(const std::vector<int> &)> &past) {
    for (unsigned zaad = 1;; zaad++)
        if (past(trekkingen(zaad, n)))
            return zaad;
}

void leegnetwerk() {
    maakgraaf();
    initgraaf();
    std::memset(verbonden, 0, sizeof verbonden);
}

// The first empty slot of person i (a fixture never fills all 20 and then adds one).
static int eerstelege(int32_t i) {
    int j = 0;
    while (lijst[i]->contacten[j] != nullptr)
        j++;
    return j;
}

void koppel(int32_t x, int32_t y) {
    lijst[x]->contacten[eerstelege(x)] = lijst[y];
    lijst[y]->contacten[eerstelege(y)] = lijst[x];
    verbonden[x][y] = 1;
    verbonden[y][x] = 1;
}

int aantalcontacten(int32_t i) {
    int n = 0;
    for (const persoon *q : lijst[i]->contacten)
        if (q != nullptr)
            n++;
    return n;
}

std::string tijdelijkemap() {
    const char *tmp = std::getenv("TMPDIR");
    std::string sjabloon = std::string(tmp != nullptr ? tmp : "/tmp") + "/brasmolint.XXXXXX";
    std::vector<char> pad(sjabloon.begin(), sjabloon.end());
    pad.push_back('\0');
    if (mkdtemp(pad.data()) == nullptr)
        std::abort();
    return pad.data();
}

std::string lees(const std::string &pad) {
    std::ifstream f(pad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool heeft(const char *programma) {
    bool ja = std::system(("command -v " + std::string(programma) + " >/dev/null").c_str()) == 0;
    if (!ja && std::getenv("CI") != nullptr)
        ADD_FAILURE() << programma << " is not installed";
    return ja;
}

std::string uitvoervan(const std::string &opdracht) {
    std::string s;
    std::FILE *p = popen(opdracht.c_str(), "r");
    if (p == nullptr)
        return s;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        s.append(buf, n);
    pclose(p);
    return s;
}
