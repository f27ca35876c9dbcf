// beperking.cpp: the restriction strategies' rules for which contacts a network keeps.
#include "beperking.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "generator.hpp"

const char *const BEPERKINGNAMEN[AANTALBEPERKINGEN] = {"wandeling", "willekeurig", "plafond",
                                                       "hechtst", "drukst"};

namespace {

// The contacts still held while a rule takes from the busiest persons: each person's row of
// contact numbers, shortened as contacts go, and the persons ordered by how many they hold, so
// that a busiest person and one of its contacts are found in constant time and the whole
// thinning takes time of the order of the contacts.
struct drukte {
    std::vector<uint32_t> rij;    // the rows of vol's places: contact numbers, each row's held
                                  // ones first
    std::vector<uint32_t> plaats; // plaats[2e + kant]: where contact e stands in the row of
                                  // its person c[e][kant]
    std::vector<uint32_t> graad;  // graad[i]: the contacts person i holds now
    std::vector<int32_t> orde;    // the persons by graad, fewest first
    std::vector<int32_t> opplek;  // opplek[i]: i's place in orde
    std::vector<int64_t> vanaf;   // vanaf[d]: the first place in orde of a person holding d;
                                  // vanaf[hoogste + 1] is the persons
    uint32_t hoogste;             // no one holds more than this now
};

// d for vol, made from the contacts c, before anything goes.
void begindrukte(const netwerk &vol, const contact *c, drukte *d) {
    d->rij = vol.nummer;
    d->plaats.assign(2 * static_cast<size_t>(vol.contacten), 0);
    d->graad.assign(static_cast<size_t>(vol.personen), 0);
    d->hoogste = hoogstegraad(vol);
    d->vanaf.assign(d->hoogste + 2, 0);
    for (int32_t i = 0; i < vol.personen; i++) {
        const rijkop &r = vol.rijen[i];
        d->graad[i] = r.aantal;
        d->vanaf[r.aantal + 1]++;
        for (uint32_t j = r.begin; j < r.begin + r.aantal; j++) {
            uint32_t e = vol.nummer[j];
            d->plaats[2 * e + (c[e][0] == i ? 0 : 1)] = j;
        }
    }
    for (uint32_t g = 1; g <= d->hoogste + 1; g++)
        d->vanaf[g] += d->vanaf[g - 1];
    d->orde.assign(static_cast<size_t>(vol.personen), 0);
    d->opplek.assign(static_cast<size_t>(vol.personen), 0);
    std::vector<int64_t> volgende(d->vanaf.begin(), d->vanaf.end() - 1);
    for (int32_t i = 0; i < vol.personen; i++) {
        int64_t p = volgende[d->graad[i]]++;
        d->orde[p] = i;
        d->opplek[i] = static_cast<int32_t>(p);
    }
}

// One of the persons who hold the most contacts now, drawn; at least one holds one.
int32_t drukste(drukte *d) {
    while (d->vanaf[d->hoogste] == d->vanaf[d->hoogste + 1])
        d->hoogste--;
    assert(d->hoogste > 0);
    int64_t van = d->vanaf[d->hoogste];
    return d->orde[van + static_cast<int64_t>(eigentrek(
                             static_cast<uint64_t>(d->vanaf[d->hoogste + 1] - van)))];
}

// Person i holds one contact fewer: it moves to the front of its count's persons, which makes
// it the last of the count below.
void eenminder(drukte *d, int32_t i) {
    uint32_t g = d->graad[i]--;
    int64_t eerst = d->vanaf[g]++;
    int32_t ander = d->orde[eerst];
    std::swap(d->orde[eerst], d->orde[d->opplek[i]]);
    d->opplek[ander] = d->opplek[i];
    d->opplek[i] = static_cast<int32_t>(eerst);
}

// Contact e of vol (made from c) goes from both its rows: the row's last held contact takes its
// place.
void haalweg(const netwerk &vol, const contact *c, uint32_t e, drukte *d) {
    for (int kant = 0; kant < 2; kant++) {
        int32_t i = c[e][kant];
        uint32_t hier = d->plaats[2 * e + kant];
        uint32_t laatste = vol.rijen[i].begin + d->graad[i] - 1;
        uint32_t f = d->rij[laatste];
        d->rij[hier] = f;
        d->plaats[2 * f + (c[f][0] == i ? 0 : 1)] = hier;
        eenminder(d, i);
    }
}

// The rules that take from the busiest, PLAFOND and DRUKST: marks in weg the contacts that go
// until behoud remain.
void neemvandrukste(int32_t beperking, const netwerk &vol, const contact *c, int64_t behoud,
                    std::vector<uint8_t> *weg) {
    static drukte d;
    begindrukte(vol, c, &d);
    for (int64_t over = vol.contacten; over > behoud;) {
        int32_t p = drukste(&d);
        // PLAFOND takes one contact, then looks for the busiest again; DRUKST empties p.
        do {
            uint32_t e = d.rij[vol.rijen[p].begin + eigentrek(d.graad[p])];
            (*weg)[e] = 1;
            haalweg(vol, c, e, &d);
            over--;
        } while (beperking == DRUKST && d.graad[p] > 0 && over > behoud);
    }
}

// HECHTST: marks in weg all but the behoud contacts with the most partners in common, equals
// in an order drawn.
void houdhechtste(const netwerk &vol, const std::vector<int32_t> &gemeen, int64_t behoud,
                  std::vector<uint8_t> *weg) {
    assert(gemeen.size() == static_cast<size_t>(vol.contacten));
    static std::vector<uint32_t> orde;
    orde.resize(static_cast<size_t>(vol.contacten));
    for (size_t e = 0; e < orde.size(); e++)
        orde[e] = static_cast<uint32_t>(e);
    for (size_t e = orde.size(); e > 1; e--)
        std::swap(orde[e - 1], orde[eigentrek(e)]);
    std::stable_sort(orde.begin(), orde.end(),
                     [&gemeen](uint32_t a, uint32_t b) { return gemeen[a] > gemeen[b]; });
    for (size_t k = static_cast<size_t>(behoud); k < orde.size(); k++)
        (*weg)[orde[k]] = 1;
}

} // namespace

int32_t beperkingnummer(const char *naam, size_t lengte) {
    for (int32_t b = 0; b < AANTALBEPERKINGEN; b++)
        if (std::strlen(BEPERKINGNAMEN[b]) == lengte &&
            std::strncmp(naam, BEPERKINGNAMEN[b], lengte) == 0)
            return b;
    return -1;
}

int64_t behoudaantal(int64_t contacten, int32_t procent) {
    assert(procent >= 0 && procent <= 100);
    return (contacten * procent + 50) / 100;
}

void telgemeen(const netwerk &vol, std::vector<int32_t> *gemeen) {
    assert(vol.nummer.size() == vol.buur.size());
    gemeen->assign(static_cast<size_t>(vol.contacten), 0);
    // merk[q] == i + 1: q is a partner of i. One place more for geenbuur, never marked.
    std::vector<uint32_t> merk(static_cast<size_t>(vol.personen) + 1, 0);
    for (int32_t i = 0; i < vol.personen; i++) {
        const rijkop &r = vol.rijen[i];
        uint32_t stempel = static_cast<uint32_t>(i) + 1;
        for (uint32_t j = r.begin; j < r.begin + r.aantal; j++)
            merk[vol.buur[j]] = stempel;
        // Each contact once, from the row of its lower-numbered person.
        for (uint32_t j = r.begin; j < r.begin + r.aantal; j++) {
            uint32_t q = vol.buur[j];
            if (q < static_cast<uint32_t>(i))
                continue;
            const rijkop &s = vol.rijen[q];
            int32_t samen = 0;
            for (uint32_t h = s.begin; h < s.begin + s.aantal; h++)
                samen += merk[vol.buur[h]] == stempel;
            (*gemeen)[vol.nummer[j]] = samen;
        }
    }
}

void beperk(int32_t beperking, const netwerk &vol, const contact *c,
            const std::vector<int32_t> &gemeen, int32_t procent, std::vector<contact> *behouden) {
    assert(beperking > WANDELING && beperking < AANTALBEPERKINGEN);
    assert(vol.nummer.size() == vol.buur.size());
    int64_t behoud = behoudaantal(vol.contacten, procent);
    behouden->clear();
    if (beperking == WILLEKEURIG) {
        // Contacts are counted in 32 bits where they are places of buur (netwerk.cpp).
        static std::vector<int32_t> gekozen;
        eigensteekproef(static_cast<int32_t>(vol.contacten), static_cast<int32_t>(behoud),
                        &gekozen);
        for (int32_t e : gekozen)
            behouden->push_back(c[e]);
        return;
    }
    static std::vector<uint8_t> weg;
    weg.assign(static_cast<size_t>(vol.contacten), 0);
    if (beperking == HECHTST)
        houdhechtste(vol, gemeen, behoud, &weg);
    else
        neemvandrukste(beperking, vol, c, behoud, &weg);
    for (int64_t e = 0; e < vol.contacten; e++)
        if (!weg[e])
            behouden->push_back(c[e]);
    assert(static_cast<int64_t>(behouden->size()) == behoud);
}
