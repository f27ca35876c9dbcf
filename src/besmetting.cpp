// besmetting.cpp: infection cascades over the contact slots and the mean outbreak size.
#include "besmetting.hpp"

#include <cmath>
#include <cstdlib>

namespace {

// A draw below this infects: 100 * KANS in single precision is 36.54, so 0..36 do.
constexpr float DREMPEL = 100.0f * KANS;

// One person's chance of infection: takes one draw and tells whether it infects.
bool trekbesmet() {
    return static_cast<float>(std::rand() % 100) < DREMPEL;
}

int32_t aantalbezocht() {
    int32_t n = 0;
    for (int32_t i = 0; i < PERSONEN; i++)
        if (lijst[i]->bezocht == 1)
            n++;
    return n;
}

} // namespace

void besmet_hulp(persoon *p) {
    if (p == nullptr || p->bezocht == 1)
        return;
    // Visited before the draw, so a person whose draw failed is passed over when reached again.
    p->bezocht = 1;
    if (!trekbesmet())
        return;
    p->besmet = 1;
    // Recursion depth is the length of the chain of infected persons, at most 5000 frames of
    // a pointer and a counter each: far within any usual stack.
    for (int32_t j = 0; j < MAXCONTACTEN; j++)
        besmet_hulp(p->contacten[j]);
}

void besmet_reset() {
    for (int32_t i = 0; i < PERSONEN; i++) {
        lijst[i]->besmet = 0;
        lijst[i]->bezocht = 0;
    }
}

int32_t aantalbesmet() {
    int32_t n = 0;
    for (int32_t i = 0; i < PERSONEN; i++)
        if (lijst[i]->besmet == 1)
            n++;
    return n;
}

int32_t gemiddelde(int32_t som) {
    float gem = static_cast<float>(som) / static_cast<float>(PERSONEN);
    return static_cast<int32_t>(std::round(static_cast<double>(gem)));
}

int32_t groeisnelheid() {
    int32_t som = 0;
    for (int32_t i = 0; i < PERSONEN; i++) {
        besmet_reset();
        besmet_hulp(lijst[i]);
        som += aantalbesmet();
    }
    return gemiddelde(som);
}

void zoekuitbraak() {
    while (aantalbesmet() == 0) {
        if (aantalbezocht() == PERSONEN)
            return;
        besmet_hulp(lijst[std::rand() % PERSONEN]);
    }
}
