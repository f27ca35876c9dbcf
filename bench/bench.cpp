// bench.cpp: the model's stages and a whole run's model work, fast and straightforward, the
// draws alone that no correct program can do without, and reading a large network file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "beperking.hpp"
#include "besmetting.hpp"
#include "dot.hpp"
#include "generator.hpp"
#include "graaf.hpp"
#include "netwerk.hpp"
#include "letterlijk.hpp"
#include "netwerkbestand.hpp"
#include "samenvatting.hpp"
#include "telrand.hpp"

namespace {

constexpr unsigned ZAAD = 1772366400; // the clock of 2026-03-01 12:00:00 UTC

// A fresh network of the given level under ZAAD.
void netwerk(int32_t procent) {
    maakgraaf();
    initgraaf();
    zaai(ZAAD);
    verbind();
    reduceer(procent);
}

void bm_verbind(benchmark::State &s, void (*bouw)()) {
    maakgraaf();
    for (auto _ : s) {
        s.PauseTiming();
        initgraaf();
        zaai(ZAAD);
        s.ResumeTiming();
        bouw();
    }
}

// Level 10 removes the most contacts.
void bm_reduceer(benchmark::State &s, void (*dun)(int32_t)) {
    for (auto _ : s) {
        s.PauseTiming();
        netwerk(100);
        s.ResumeTiming();
        dun(10);
    }
}

// Level 100 has the largest outbreaks.
void bm_groeisnelheid(benchmark::State &s, int32_t (*meet)()) {
    netwerk(100);
    for (auto _ : s) {
        zaai(ZAAD);
        benchmark::DoNotOptimize(meet());
    }
}

// The same sweep with every outbreak's generations counted, as a series does.
void bm_generaties(benchmark::State &s) {
    std::vector<int64_t> alle, groot;
    netwerk(100);
    for (auto _ : s) {
        zaai(ZAAD);
        benchmark::DoNotOptimize(groeisnelheid_generaties(&alle, &groot, 100));
    }
}

void bm_dot(benchmark::State &s, int (*schrijf)()) {
    netwerk(100);
    zaai(ZAAD);
    groeisnelheid();
    for (auto _ : s)
        benchmark::DoNotOptimize(schrijf());
}

// The built level-100 network of ZAAD as a list, before any thinning, as the strategies take it.
void lijstnetwerk(struct netwerk *n, std::vector<contact> *c) {
    netwerk(100);
    c->clear();
    for (int32_t i = 0; i < personen; i++)
        for (int32_t q : lijst[i].contacten)
            if (q > i)
                c->push_back(contact{i, q});
    netwerk_vancontacten(n, personen, c->data(), static_cast<int64_t>(c->size()));
}

// A strategy's thinning of that network to half its contacts, with the contacts left made into
// the network the outbreaks walk: to set beside uitbraken/uitlijst, one level's outbreaks on the
// whole network.
void bm_beperk(benchmark::State &s, int32_t beperking) {
    static struct netwerk vol, dun;
    static std::vector<contact> c, over;
    static std::vector<int32_t> gemeen;
    lijstnetwerk(&vol, &c);
    telgemeen(vol, &gemeen);
    for (auto _ : s) {
        eigenzaai(ZAAD, BESMETGRENS, 50);
        beperk(beperking, vol, c.data(), gemeen, 50, &over);
        netwerk_vancontacten(&dun, vol.personen, over.data(), static_cast<int64_t>(over.size()));
    }
}

// hechtst's count of common partners, once per network (and second), not once per share.
void bm_gemeen(benchmark::State &s) {
    static struct netwerk vol;
    static std::vector<contact> c;
    static std::vector<int32_t> gemeen;
    lijstnetwerk(&vol, &c);
    for (auto _ : s)
        telgemeen(vol, &gemeen);
}

// The outbreaks of one network, with their generations as a series counts them, per infected
// person reached: the built level-100 network of ZAAD walked from its records' rows with
// rand's draws, or the same contacts as a file gives them, a list walked with the generator of
// its own; and that list with the outbreaks passed on per contact.
void bm_uitbraken(benchmark::State &s, bool uitlijst, overdracht wijze) {
    static struct netwerk n;
    static std::vector<contact> c;
    if (uitlijst) {
        lijstnetwerk(&n, &c);
    } else {
        netwerk(100);
        netwerk_vangraaf(&n);
    }
    std::vector<int64_t> alle, groot;
    int64_t besmet = 0;
    for (auto _ : s) {
        alle.clear();
        groot.clear();
        if (uitlijst)
            eigenzaai(ZAAD, BESMETGRENS, 100);
        else
            zaai(ZAAD);
        besmet += veeg(n, nullptr, n.personen, uitlijst ? EIGENBRON : RANDBRON, &alle, &groot,
                       GROOTGRENS, wijze);
    }
    // Seconds per infected person reached: the time over the infected, summed over iterations.
    s.counters["per_besmette"] = benchmark::Counter(
        static_cast<double>(besmet), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void snel() {
    zaai(ZAAD);
    letterlijk::doorloop(verbind, reduceer, groeisnelheid, dot);
}

void doorloop_snel(benchmark::State &s) {
    for (auto _ : s)
        snel();
}

void doorloop_letterlijk(benchmark::State &s) {
    for (auto _ : s) {
        zaai(ZAAD);
        letterlijk::doorloop(letterlijk::verbind, letterlijk::reduceer, letterlijk::groeisnelheid,
                             letterlijk::dot);
    }
}

// As many bare std::rand() % 100 calls as the whole run takes draws, and nothing else.
void doorloop_alleentrekkingen(benchmark::State &s) {
    snel();
    const long n = getrokken();
    for (auto _ : s) {
        zaai(ZAAD);
        for (long k = 0; k < n; k++)
            benchmark::DoNotOptimize(std::rand() % 100);
    }
    s.counters["trekkingen"] = static_cast<double>(n);
}

// A grid of 61 chances and 11 levels over seconden seconds, counted from rows made up so that
// the small outbreaks peak inside the grid, near 30 - l / 10 at level l.
void kritiekrooster(int64_t seconden) {
    rooster r{};
    for (int32_t k = 0; k <= 60; k++)
        r.kansen[r.aantalkansen++] = k;
    for (int32_t l = 0; l <= 100; l += 10)
        r.niveaus[r.aantalniveaus++] = l;
    if (begintelling(&r) != 0)
        std::abort();
    for (int64_t i = 0; i < seconden; i++)
        for (int32_t k = 0; k < r.aantalkansen; k++)
            for (int32_t l = 0; l < r.aantalniveaus; l++) {
                int32_t afstand = k - 30 + r.niveaus[l] / 10;
                int32_t klein =
                    200000 - 100 * afstand * afstand + static_cast<int32_t>(i * 7 % 13) * 50;
                meting m{20000, 10000, 0, klein + 1000 * k, 5 * k, 1000 * k, 0, 0, 0, 0, 0};
                if (telrij(k, l, &m) != 0)
                    std::abort();
            }
}

// The file of critical chances of that grid over s.range(0) seconds: nearly all of it is the
// bootstrap, 1000 resamples of the seconds for all 11 levels. The counting is not timed.
void kritiek_bootstrap(benchmark::State &s) {
    std::FILE *f = std::fopen("/dev/null", "w");
    for (auto _ : s) {
        s.PauseTiming();
        kritiekrooster(s.range(0));
        s.ResumeTiming();
        schrijfkritiek(f);
    }
    std::fclose(f);
}

// Reading an edge list of 5,000,000 contacts among 1,000,000 persons, as maaknetwerk makes it
// by default (seed 1), into the temporary folder at the first iteration.
void netwerk_lezen(benchmark::State &s) {
    constexpr char BESTAND[] = "netwerk.txt";
    static const bool gemaakt =
        std::system(
            ("'" BRASMOLINT_MAAKNETWERK "' " + std::string(BESTAND) + " >/dev/null").c_str()) == 0;
    if (!gemaakt) {
        s.SkipWithError("maaknetwerk failed");
        return;
    }
    ingelezen n;
    char melding[1024];
    for (auto _ : s)
        if (leesnetwerk(BESTAND, INT32_MAX, &n, melding, sizeof melding) != 0) {
            s.SkipWithError(melding);
            return;
        }
    s.counters["regels"] = static_cast<double>(n.regels);
    s.counters["contacten"] = static_cast<double>(n.contacten.size());
}
// The triangles of the built level-100 network of ZAAD, which a series counts at every level
// beside its outbreaks (uitbraken/gebouwd): what the count adds to a row.
void bm_driehoeken(benchmark::State &s) {
    static struct netwerk n;
    netwerk(100);
    netwerk_vangraaf(&n);
    for (auto _ : s)
        benchmark::DoNotOptimize(driehoeken(n));
}

// The outbreaks of the model's level-100 network built for s.range(0) persons, from the same
// number of first cases drawn at random, generations counted as a series counts them: the cost
// per infected person reached at 5000 against that at a million, where the stamps and rows no
// longer fit the caches.
constexpr int32_t GROOTTEGEVALLEN = 20;

// Records for n persons in place of those made before: maakgraaf makes them once a process.
void maakgraafvoor(int32_t n) {
    std::free(lijst);
    lijst = nullptr;
    eerste = nullptr;
    maakgraaf(n);
}

void bm_grootte(benchmark::State &s) {
    static struct netwerk n;
    maakgraafvoor(static_cast<int32_t>(s.range(0)));
    initgraaf();
    zaai(ZAAD);
    verbind();
    reduceer(100);
    netwerk_vangraaf(&n);
    std::vector<int32_t> gevallen;
    eigenzaai(ZAAD, BESMETGRENS, 100);
    eigensteekproef(n.personen, GROOTTEGEVALLEN, &gevallen);
    std::vector<int64_t> alle, groot;
    int64_t besmet = 0;
    for (auto _ : s) {
        alle.clear();
        groot.clear();
        zaai(ZAAD);
        besmet += veeg(n, gevallen.data(), GROOTTEGEVALLEN, RANDBRON, &alle, &groot, GROOTGRENS);
    }
    s.counters["per_besmette"] = benchmark::Counter(
        static_cast<double>(besmet), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    s.counters["besmet"] = static_cast<double>(besmet) / static_cast<double>(s.iterations());
    maakgraafvoor(PERSONEN);
}

// Every case reports the median (and mean and spread) of HERHALINGEN repetitions; the whole
// runs take ITERATIES iterations each, the stages as many as the library finds it needs.
constexpr int HERHALINGEN = 5;
constexpr int ITERATIES = 2;

benchmark::internal::Benchmark *herhaald(benchmark::internal::Benchmark *b) {
    return b->Unit(benchmark::kMillisecond)->Repetitions(HERHALINGEN)->ReportAggregatesOnly(true);
}

void meld() {
    herhaald(benchmark::RegisterBenchmark("verbind/snel", bm_verbind, verbind));
    herhaald(benchmark::RegisterBenchmark("verbind/letterlijk", bm_verbind, letterlijk::verbind));
    herhaald(benchmark::RegisterBenchmark("reduceer/snel", bm_reduceer, reduceer));
    herhaald(
        benchmark::RegisterBenchmark("reduceer/letterlijk", bm_reduceer, letterlijk::reduceer));
    herhaald(benchmark::RegisterBenchmark("groeisnelheid/snel", bm_groeisnelheid, groeisnelheid));
    herhaald(benchmark::RegisterBenchmark("groeisnelheid/letterlijk", bm_groeisnelheid,
                                          letterlijk::groeisnelheid));
    herhaald(benchmark::RegisterBenchmark("groeisnelheid/generaties", bm_generaties));
    herhaald(benchmark::RegisterBenchmark("uitbraken/gebouwd", bm_uitbraken, false,
                                          overdracht::persoon));
    herhaald(benchmark::RegisterBenchmark("uitbraken/uitlijst", bm_uitbraken, true,
                                          overdracht::persoon));
    herhaald(benchmark::RegisterBenchmark("uitbraken/percontact", bm_uitbraken, true,
                                          overdracht::contact));
    herhaald(benchmark::RegisterBenchmark("uitbraken/personen", bm_grootte))
        ->Arg(PERSONEN)
        ->Arg(1000000);
    herhaald(benchmark::RegisterBenchmark("driehoeken/gebouwd", bm_driehoeken));
    herhaald(benchmark::RegisterBenchmark("beperking/gemeen", bm_gemeen));
    for (int32_t b = WILLEKEURIG; b < AANTALBEPERKINGEN; b++)
        herhaald(benchmark::RegisterBenchmark((std::string("beperking/") + BEPERKINGNAMEN[b]).c_str(),
                                              bm_beperk, b));
    herhaald(benchmark::RegisterBenchmark("dot/snel", bm_dot, dot));
    herhaald(benchmark::RegisterBenchmark("dot/letterlijk", bm_dot, letterlijk::dot));
    herhaald(benchmark::RegisterBenchmark("doorloop/snel", doorloop_snel))->Iterations(ITERATIES);
    herhaald(benchmark::RegisterBenchmark("doorloop/letterlijk", doorloop_letterlijk))
        ->Iterations(ITERATIES);
    herhaald(benchmark::RegisterBenchmark("doorloop/alleentrekkingen", doorloop_alleentrekkingen))
        ->Iterations(ITERATIES);
    herhaald(benchmark::RegisterBenchmark("kritiek/bootstrap", kritiek_bootstrap))
        ->Arg(100)
        ->Arg(1000)
        ->Iterations(ITERATIES);
    herhaald(benchmark::RegisterBenchmark("netwerk/lezen", netwerk_lezen));
}

} // namespace

int main(int argc, char **argv) {
    // The snapshots land in a folder of their own, under TMPDIR when it is set.
    const char *tmp = std::getenv("TMPDIR");
    std::string map =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/brasmolint-bench.XXXXXX";
    if (mkdtemp(map.data()) == nullptr || chdir(map.c_str()) != 0) {
        std::perror(map.c_str());
        return 1;
    }
    meld();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::system(("rm -rf '" + map + "'").c_str());
    return 0;
}
