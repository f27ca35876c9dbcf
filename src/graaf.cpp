// graaf.cpp: the population's records, building the random contact network and thinning it.
#include "graaf.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

persoon *lijst[PERSONEN];
persoon *eerste;
int32_t verbonden[PERSONEN][PERSONEN];

namespace {

constexpr int32_t MAXPOGINGEN = 2500;           // attempts in a row without a contact end a turn
constexpr int32_t BUURT = 6;                    // persons above it pick neighbours 0..5 back
constexpr int32_t BUURTKANS = 50;               // a draw modulo 100 below it picks a neighbour
constexpr int32_t DOELGRENS = 2 * GEMCONTACTEN; // targets are drawn modulo this

// The first empty slot of p, or MAXCONTACTEN when all are occupied.
int32_t eerstevrij(const persoon *p) {
    int32_t j = 0;
    while (j < MAXCONTACTEN && p->contacten[j] != nullptr)
        j++;
    return j;
}

} // namespace

void maakgraaf() {
    if (eerste != nullptr)
        return;
    for (int32_t i = 0; i < PERSONEN; i++) {
        lijst[i] = static_cast<persoon *>(std::malloc(sizeof(persoon)));
        if (lijst[i] == nullptr) {
            for (int32_t k = 0; k < i; k++) {
                std::free(lijst[k]);
                lijst[k] = nullptr;
            }
            errno = ENOMEM;
            return;
        }
    }
    eerste = lijst[0];
}

void initgraaf() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        persoon *p = lijst[i];
        p->besmet = 0;
        p->bezocht = 0;
        for (int32_t j = 0; j < MAXCONTACTEN; j++)
            p->contacten[j] = nullptr;
    }
}

void verbind_persoon(int32_t i) {
    persoon *p = lijst[i];
    int32_t doel = std::rand() % DOELGRENS;
    if (doel == 0)
        doel = 1;
    if (doel > MAXCONTACTEN)
        doel = MAXCONTACTEN;

    int32_t voortgang = 0;
    int32_t pogingen = 0;
    while (voortgang < doel) {
        if (++pogingen > MAXPOGINGEN)
            return;
        int32_t r = std::rand() % 100;
        int32_t b = (r < BUURTKANS && i > BUURT) ? i - std::rand() % BUURT : std::rand() % PERSONEN;
        persoon *q = lijst[b];
        if (b == i || q->contacten[MAXCONTACTEN - 1] != nullptr || verbonden[i][b] == 1 ||
            verbonden[b][i] == 1)
            continue;

        // Every occupied slot passed over counts as progress: this is the model's rule.
        int32_t j = eerstevrij(p);
        voortgang += j;
        if (j == MAXCONTACTEN)
            return;
        p->contacten[j] = q;
        verbonden[i][b] = 1;
        q->contacten[eerstevrij(q)] = p; // b's last slot is empty, so there is a free one
        verbonden[b][i] = 1;
        pogingen = 0;
        voortgang++;
    }
}

void verbind() {
    std::memset(verbonden, 0, sizeof verbonden);
    for (int32_t i = 0; i < PERSONEN; i++)
        verbind_persoon(i);
}

void reduceer(int32_t procent) {
    for (int32_t i = 0; i < PERSONEN; i++) {
        persoon *p = lijst[i];
        for (int32_t j = 0; j < MAXCONTACTEN; j++) {
            if (std::rand() % 100 < procent)
                break;
            persoon *q = p->contacten[j];
            if (q == nullptr)
                break;
            for (int32_t k = 0; k < MAXCONTACTEN; k++) {
                if (q->contacten[k] == p) {
                    q->contacten[k] = nullptr;
                    break;
                }
            }
            int32_t n = nummer(q);
            verbonden[n][i] = 0;
            p->contacten[j] = nullptr;
            verbonden[i][n] = 0;
        }
    }
}

int32_t nummer(const persoon *p) {
    for (int32_t n = 0; n < PERSONEN; n++)
        if (lijst[n] == p)
            return n;
    return -1;
}
