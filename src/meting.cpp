// meting.cpp: measuring a run's sweep for a series of runs.
#include "meting.hpp"

#include <cassert>
#include <cstring>
#include <vector>

#include "besmetting.hpp"

int32_t grootgrens = GROOTGRENS;

rooster eigenrooster() {
    rooster r{};
    r.kansen[0] = BESMETGRENS;
    r.aantalkansen = 1;
    for (int32_t k = 0; k < 10; k++)
        r.niveaus[k] = 10 * (k + 1);
    r.aantalniveaus = 10;
    return r;
}

void telgroot(int32_t *groot, int32_t *som) {
    *groot = 0;
    *som = 0;
    for (int32_t n : grootte)
        if (n >= grootgrens) {
            ++*groot;
            *som += n;
        }
}

namespace {

// Each person's number of contacts in the network as it stands, counted into u->graden, and
// the sum of their squares into u->m.graadkwadraat.
void telgraden(niveauuitslag *u) {
    std::memset(u->graden, 0, sizeof u->graden);
    u->m.graadkwadraat = 0;
    for (int32_t i = 0; i < personen; i++) {
        int32_t d = 0;
        for (int32_t q : lijst[i].contacten)
            d += q != LEEG;
        u->graden[d]++;
        u->m.graadkwadraat += d * d;
    }
}

} // namespace

void meetrun(int64_t seconde, int32_t kans, const int32_t *niveaus, int32_t aantal,
             niveauuitslag *u) {
    assert(eerste != nullptr && aantal <= MAXNIVEAUS);
    // The store works out its infection bits when it takes results ahead: the chance goes
    // first, then the seeding empties the store.
    kansgrens = kans;
    // brasmolint seeds with the clock's seconds cut to the generator's unsigned seed.
    zaai(static_cast<unsigned>(seconde));
    for (int32_t k = 0; k < aantal; k++) {
        meting &m = u[k].m;
        initgraaf();
        verbind();
        m.gebouwd = static_cast<int32_t>(aantalcontacten());
        reduceer(niveaus[k]);
        m.over = static_cast<int32_t>(aantalcontacten());
        telgraden(&u[k]);
        static std::vector<int64_t> alle, groot;
        alle.clear();
        groot.clear();
        m.besmet = groeisnelheid_generaties(&alle, &groot, grootgrens);
        std::memset(u[k].generaties, 0, sizeof u[k].generaties);
        std::memset(u[k].grootgeneraties, 0, sizeof u[k].grootgeneraties);
        for (size_t g = 0; g < alle.size(); g++)
            u[k].generaties[g] = static_cast<int32_t>(alle[g]);
        for (size_t g = 0; g < groot.size(); g++)
            u[k].grootgeneraties[g] = static_cast<int32_t>(groot[g]);
        telgroot(&m.groot, &m.grootsom);
        std::memset(u[k].verdeling, 0, sizeof u[k].verdeling);
        m.besmetsom = 0;
        for (int32_t g : grootte) {
            u[k].verdeling[g]++;
            m.besmetsom += g;
        }
        m.eerstebesmet = PERSONEN - u[k].verdeling[0];
        m.generatie1 = u[k].generaties[1];
        m.generatie2 = u[k].generaties[2];
    }
}
