// letterlijk.cpp: the straightforward forms of the model's costly operations.
#include "letterlijk.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <queue>

#include "besmetting.hpp"
#include "dot.hpp"
#include "graaf.hpp"

namespace letterlijk {

// Goes through the persons in ascending number, so each call of verbind_persoon finds what the
// calls for lower numbers left; doorloop calls initgraaf before it at each level.
void verbind() {
    for (int32_t i = 0; i < personen; i++)
        verbind_persoon(i);
}

// One draw comes before each slot is looked at, so an empty slot costs a draw too. With procent 30
// a draw of 129 (remainder 29) ends person i's turn and keeps the remaining contacts, while 130
// goes on to remove slot j. With 100 the first draw ends every turn and nothing is removed.
void reduceer(int32_t procent) {
    for (int32_t i = 0; i < personen; i++) {
        persoon *p = &lijst[i];
        for (int32_t j = 0; j < MAXCONTACTEN; j++) {
            if (trek() % 100 < procent)
                break;
            int32_t q = p->contacten[j];
            // A slot emptied earlier from a partner's side also ends the turn here, even with
            // occupied slots after it.
            if (q == LEEG)
                break;
            // Empties the partner's side as well, so contacts stay mutual.
            for (int32_t k = 0; k < MAXCONTACTEN; k++) {
                if (lijst[q].contacten[k] == i) {
                    lijst[q].contacten[k] = LEEG;
                    break;
                }
            }
            p->contacten[j] = LEEG;
        }
    }
}

int32_t groeisnelheid() {
    int64_t som = 0;
    grootte.resize(static_cast<size_t>(personen));
    for (int32_t i = 0; i < personen; i++) {
        // Each person starts an outbreak of its own; without the reset the flags of the previous
        // one would still stand.
        besmet_reset();
        besmet_hulp(&lijst[i]);
        grootte[i] = aantalbesmet();
        som += grootte[i];
    }
    return gemiddelde(som, personen);
}

std::vector<int64_t> generaties(int32_t eerstegeval) {
    std::vector<int64_t> per;
    if (lijst[eerstegeval].besmet != 1)
        return per;
    std::vector<int32_t> afstand(static_cast<size_t>(personen), -1);
    std::queue<int32_t> rij;
    afstand[eerstegeval] = 0;
    rij.push(eerstegeval);
    while (!rij.empty()) {
        int32_t p = rij.front();
        rij.pop();
        // The queue yields persons in order of distance, so per grows by at most one zeroed place
        // at a time. A first case with two partners who share a third infected contact gives 1, 2,
        // 1.
        if (static_cast<size_t>(afstand[p]) >= per.size())
            per.resize(afstand[p] + 1);
        per[afstand[p]]++;
        for (int32_t n : lijst[p].contacten) {
            if (n == LEEG)
                continue;
            // The distance is set on queueing, not on popping, so a person reached through two
            // partners is counted once.
            if (lijst[n].besmet == 1 && afstand[n] < 0) {
                afstand[n] = afstand[p] + 1;
                rij.push(n);
            }
        }
    }
    return per;
}

int32_t groeisnelheid_generaties(std::vector<int64_t> *alle, std::vector<int64_t> *groot,
                                 int32_t grens) {
    int64_t som = 0;
    grootte.resize(static_cast<size_t>(personen));
    for (int32_t i = 0; i < personen; i++) {
        besmet_reset();
        besmet_hulp(&lijst[i]);
        grootte[i] = aantalbesmet();
        som += grootte[i];
        // Must run before the next besmet_reset, as it reads this outbreak's flags.
        std::vector<int64_t> per = generaties(i);
        for (std::vector<int64_t> *doel : {alle, groot}) {
            if (doel == groot && grootte[i] < grens)
                continue;
            // Grows only, so counts from longer or earlier outbreaks stay; the caller starts with
            // empty vectors for a fresh tally.
            if (doel->size() < per.size())
                doel->resize(per.size());
            for (size_t g = 0; g < per.size(); g++)
                (*doel)[g] += per[g];
        }
    }
    return gemiddelde(som, personen);
}

int dot() {
    std::FILE *f = std::fopen(DOTBESTAND, "w");
    if (f == nullptr)
        return -1;
    std::fprintf(f, "strict graph {\n\n");
    for (int32_t i = 0; i < personen; i++)
        std::fprintf(f, "%i [label=\"%c #%i\", style=filled, fillcolor=%s]\n", i,
                     lijst[i].besmet == 1 ? 'X' : '~', i, lijst[i].besmet == 1 ? "red" : "green");
    std::fprintf(f, "\n");
    // A mutual contact is written from both sides; the strict graph merges the two into one edge.
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            if (q != LEEG)
                std::fprintf(f, "%i -- %i\n", i, q);
    std::fprintf(f, "\n}\n");
    // Closing writes out what is still buffered, so a failure there also gives -1.
    return std::fclose(f) == 0 ? 0 : -1;
}

// The parameters hide this namespace's functions of the same names, so the same sweep runs
// whichever forms are passed.
int32_t doorloop(void (*verbind)(), void (*reduceer)(int32_t), int32_t (*groeisnelheid)(),
                 int (*dot)()) {
    maakgraaf();
    int32_t som = 0;
    for (int32_t contact = 10; contact <= 100; contact += 10) {
        initgraaf();
        verbind();
        reduceer(contact);
        som += groeisnelheid();
    }
    zoekuitbraak();
    dot();
    return som;
}

} // namespace letterlijk
