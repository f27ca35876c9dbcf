// meting.cpp: measuring a run's sweep for a series of runs, and quantiles over a series.
#include "meting.hpp"

#include <cassert>
#include <cmath>

#include "besmetting.hpp"

int32_t niveau(int32_t k) {
    return 10 * (k + 1);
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

bool meetrun(int64_t seconde, meting m[NIVEAUS]) {
    maakgraaf();
    if (eerste == nullptr)
        return false;
    // brasmolint seeds with the clock's seconds cut to the generator's unsigned seed.
    zaai(static_cast<unsigned>(seconde));
    for (int32_t k = 0; k < NIVEAUS; k++) {
        initgraaf();
        verbind();
        m[k].gebouwd = aantalcontacten();
        reduceer(niveau(k));
        m[k].over = aantalcontacten();
        m[k].besmet = groeisnelheid();
        telgroot(&m[k].groot, &m[k].grootsom);
    }
    return true;
}

double kwantiel(const double *oplopend, int64_t n, double p) {
    assert(n > 0 && p >= 0 && p <= 1);
    double rang = static_cast<double>(n - 1) * p;
    int64_t onder = static_cast<int64_t>(std::floor(rang));
    if (onder >= n - 1)
        return oplopend[n - 1];
    return oplopend[onder] +
           (rang - static_cast<double>(onder)) * (oplopend[onder + 1] - oplopend[onder]);
}
