// meting.cpp: measuring a run's sweep for a series of runs.
#include "meting.hpp"

#include <cassert>
#include <cstring>

#include "besmetting.hpp"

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
        if (n >= GROOTGRENS) {
            ++*groot;
            *som += n;
        }
}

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
        m.gebouwd = aantalcontacten();
        reduceer(niveaus[k]);
        m.over = aantalcontacten();
        m.besmet = groeisnelheid();
        telgroot(&m.groot, &m.grootsom);
        std::memset(u[k].verdeling, 0, sizeof u[k].verdeling);
        m.besmetsom = 0;
        for (int32_t g : grootte) {
            u[k].verdeling[g]++;
            m.besmetsom += g;
        }
    }
}
