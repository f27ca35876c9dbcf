// schatting.cpp: the estimate of the time a series has left, and the runs' schedule over the
// workers.
//
// A run's time is mostly its outbreaks: on a grid of chances 0 to 60 a run at chance 60 takes
// some hundred times one at chance 0. So the runs so far say little about those to come, which
// come in order of chance within each second: the first in are the cheapest. Each run is
// therefore taken as its work, its builds and the builds its outbreaks add (schatting.hpp), at
// the seconds per build and per outbreak build that the runs so far give. The outbreaks of a
// chance come from its own runs once one is in, and before that from percolation theory on the
// contact counts of the first run, which predicts the persons infected within a few per cent
// wherever they cost more than the build.
#include "schatting.hpp"

#include <algorithm>
#include <cassert>
#include <functional>

#include "theorie.hpp"

namespace {

constexpr int64_t GEVOLGD = 4096; // the last runs followed one by one in resttijd

rooster reeksrooster;              // the series' chances and levels
double uitbraken[MAXKANSEN];       // per chance index: its noted runs' outbreak builds, added up
int64_t kansruns[MAXKANSEN];       // and how many runs those are
double theorieuitbraak[MAXKANSEN]; // per chance index: the outbreak builds theory predicts
bool voorspeld;                    // whether theorieuitbraak holds the prediction
// The sums of the least squares of the runs' seconds t against their builds x (their levels)
// and their outbreak builds y.
double xx, xy, yy, xt, yt;

// The outbreak builds of a run of chance index k whose levels gave u.
double runuitbraak(int32_t k, const niveauuitslag *u) {
    double b = 0;
    for (int32_t l = 0; l < reeksrooster.aantalniveaus; l++)
        b += uitbraakbouwen(reeksrooster.kansen[k], u[l].m.besmetsom);
    return b;
}

// What theory predicts for a run of each chance, from the contact counts of the levels u.
void voorspel(const niveauuitslag *u) {
    for (int32_t k = 0; k < reeksrooster.aantalkansen; k++) {
        theorieuitbraak[k] = 0;
        for (int32_t l = 0; l < reeksrooster.aantalniveaus; l++) {
            const std::vector<int64_t> &aantal = u[l].graden;
            double besmet = reeksgevallen * verwachtegrootte(aantal.data(),
                                                             static_cast<int32_t>(aantal.size()),
                                                             reeksrooster.kansen[k] / 100.0,
                                                             reekspersonen);
            theorieuitbraak[k] += uitbraakbouwen(reeksrooster.kansen[k], besmet);
        }
    }
    voorspeld = true;
}

// The seconds per build, *bouw, and per outbreak build, *uitbraak, that fit the runs noted.
// A build's are the least squares of the runs' seconds at the outbreaks' rate; the outbreaks'
// rate is the least squares of what the builds leave of the seconds, held towards a build's by
// as much as one run whose outbreaks cost its builds over again would weigh. So the cheap runs,
// which come first, tell the seconds of a build, and the costly ones, once in, the seconds of
// their outbreaks on this machine, where several workers at once wait longer on the memory
// than one does. Neither is below 0, which runs whose seconds the model cannot explain (a
// costly run done quicker than its builds) could give.
void schaal(double *bouw, double *uitbraak) {
    double l = reeksrooster.aantalniveaus, lambda = l * l;
    // xx bouw + xy uitbraak = xt, (xy - lambda) bouw + (yy + lambda) uitbraak = yt.
    double c = xy - lambda, d = yy + lambda;
    double det = xx * d - xy * c; // > 0: xx > 0 once a run is noted, and yy xx >= xy^2
    *bouw = (d * xt - xy * yt) / det;
    *uitbraak = (xx * yt - c * xt) / det;
    *bouw = std::max(*bouw, 0.0);
    *uitbraak = std::max(*uitbraak, 0.0);
}

// Spreads werk seconds over the workers free after vrij[0 .. werkers - 1] as water fills a
// basin: the first free ones first, up to the level at which they are all as busy.
void spreid(double werk, double *vrij, int64_t werkers) {
    std::sort(vrij, vrij + werkers);
    double som = 0;
    int64_t n = 0; // the workers below the level
    while (n < werkers && (n == 0 || vrij[n] * static_cast<double>(n) - som < werk)) {
        som += vrij[n];
        n++;
    }
    double niveau = (som + werk) / static_cast<double>(n);
    for (int64_t w = 0; w < n; w++)
        vrij[w] = niveau;
}

} // namespace

double uitbraakbouwen(int32_t kans, double besmet) {
    // Nobody is infected at chance 0, and nobody reached but the first cases, which the build
    // counts.
    // The rates are those of the model's 5000 persons; a build of another population costs in
    // proportion to its persons, and a person reached or infected costs the same.
    double schaal = static_cast<double>(PERSONEN) / reekspersonen;
    return kans == 0 ? 0 : besmet * schaal * (PERBESMETTE + PERBEREIKTE * 100 / kans);
}

void schatting_begin(const rooster *r) {
    reeksrooster = *r;
    std::fill(uitbraken, uitbraken + MAXKANSEN, 0.0);
    std::fill(kansruns, kansruns + MAXKANSEN, 0);
    voorspeld = false;
    xx = xy = yy = xt = yt = 0;
}

void schatting_noteer(int32_t k, const niveauuitslag *u, double duur) {
    assert(k >= 0 && k < reeksrooster.aantalkansen);
    if (!voorspeld)
        voorspel(u);
    double x = reeksrooster.aantalniveaus, y = runuitbraak(k, u);
    xx += x * x;
    xy += x * y;
    yy += y * y;
    xt += x * duur;
    yt += y * duur;
    uitbraken[k] += y;
    kansruns[k]++;
}

double schatting_duur(int32_t k) {
    assert(k >= 0 && k < reeksrooster.aantalkansen);
    if (!voorspeld)
        return 0;
    double y = kansruns[k] > 0 ? uitbraken[k] / static_cast<double>(kansruns[k])
                               : theorieuitbraak[k];
    double bouw, uitbraak;
    schaal(&bouw, &uitbraak);
    return bouw * reeksrooster.aantalniveaus + uitbraak * y;
}

bool schatting_gegrond() {
    if (!voorspeld)
        return false;
    double l = reeksrooster.aantalniveaus, bouwen = 0, uitbraak = 0, meeste = 0;
    bool alle = true; // every chance has runs noted: nothing rests on the prediction
    for (int32_t k = 0; k < reeksrooster.aantalkansen; k++) {
        alle = alle && kansruns[k] > 0;
        bouwen += l * static_cast<double>(kansruns[k]);
        uitbraak += uitbraken[k];
        meeste = std::max(meeste, kansruns[k] > 0
                                      ? uitbraken[k] / static_cast<double>(kansruns[k])
                                      : theorieuitbraak[k]);
    }
    return alle || uitbraak >= bouwen || meeste < l;
}

double resttijd(int64_t van, int64_t tot, int32_t aantalkansen, const double *duur, double *vrij,
                int64_t werkers) {
    assert(werkers > 0 && aantalkansen > 0 && van <= tot);
    // The runs before the last GEVOLGD, spread evenly: whole rounds of the chances and the rest.
    int64_t gevolgd = std::max(van, tot - GEVOLGD);
    if (gevolgd > van) {
        double ronde = 0;
        for (int32_t k = 0; k < aantalkansen; k++)
            ronde += duur[k];
        int64_t rondes = (gevolgd - van) / aantalkansen;
        double werk = static_cast<double>(rondes) * ronde;
        for (int64_t j = van + rondes * aantalkansen; j < gevolgd; j++)
            werk += duur[j % aantalkansen];
        spreid(werk, vrij, werkers);
    }
    // A heap with the worker free first on top.
    std::make_heap(vrij, vrij + werkers, std::greater<double>());
    for (int64_t j = gevolgd; j < tot; j++) {
        std::pop_heap(vrij, vrij + werkers, std::greater<double>());
        vrij[werkers - 1] += duur[j % aantalkansen];
        std::push_heap(vrij, vrij + werkers, std::greater<double>());
    }
    return *std::max_element(vrij, vrij + werkers);
}
