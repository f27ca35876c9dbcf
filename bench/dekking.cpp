// dekking.cpp: how often the critical chance's 95 % interval holds the critical chance, measured
// on one long series cut into short ones.
//
//     dekking MAP N...
//
// Reads the series in MAP (its series file and record, as a join reads them), takes the critical
// chance of all its seconds as the true one, cuts its seconds into consecutive series of N and
// prints per N and level how many of their intervals hold the true chance. The true chance has
// an uncertainty of its own, of a short series' over the square root of their number: a long
// series makes it small.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "herkomst.hpp"
#include "meting.hpp"
#include "reeksbestand.hpp"
#include "samenvatting.hpp"

namespace {

// One row of the series file.
struct rij {
    int64_t seconde; // its run's second
    int32_t k;       // its chance's index in the grid
    int32_t l;       // its level's index
    meting m;        // what the row holds
};

[[noreturn]] void fout(const std::string &wat) {
    std::fprintf(stderr, "dekking: %s\n", wat.c_str());
    std::exit(2);
}

// The index of w in v, added at the end when it is not there.
int32_t plaats(int32_t *v, int32_t *aantal, int32_t w) {
    for (int32_t i = 0; i < *aantal; i++)
        if (v[i] == w)
            return i;
    v[*aantal] = w;
    return (*aantal)++;
}

// Reads the series in map: its population and cut from the record, its grid and rows from the
// series file.
void leesreeks(const std::string &map, rooster *r, std::vector<rij> *rijen) {
    char melding[1024];
    bevolking wie;
    if (herkomst_leesdeel(map.c_str(), &grootgrens, &wie, melding, sizeof melding) < 0)
        fout(melding);
    reekspersonen = wie.personen;
    reeksgevallen = wie.gevallen;
    std::FILE *f = std::fopen((map + "/" + REEKSBESTAND).c_str(), "r");
    if (f == nullptr)
        fout(map + "/" + REEKSBESTAND + ": " + std::strerror(errno));
    *r = rooster{};
    char regel[MAXREGEL];
    for (int64_t n = 1; std::fgets(regel, sizeof regel, f) != nullptr; n++) {
        if (n == 1)
            continue; // the header
        regel[std::strcspn(regel, "\n")] = '\0';
        rij x;
        int32_t kans, niveau;
        const char *waarom = leesrij(regel, &x.seconde, &kans, &niveau, &x.m);
        if (waarom != nullptr)
            fout(REEKSBESTAND + (", regel " + std::to_string(n)) + ": " + waarom);
        // The chances come in ascending order within a second, the levels in sweep order.
        x.k = plaats(r->kansen, &r->aantalkansen, kans);
        x.l = plaats(r->niveaus, &r->aantalniveaus, niveau);
        rijen->push_back(x);
    }
    std::fclose(f);
}

// Counts the rows of the seconds van .. tot - 1 (rows in order of second) and gives each
// level's critical chance into c.
void kritiekvan(const rooster &r, const std::vector<rij> &rijen, int64_t van, int64_t tot,
                std::vector<kritiek> *c) {
    if (begintelling(&r) != 0)
        fout(std::strerror(errno));
    int64_t vorige = -1;
    for (const rij &x : rijen) {
        if (x.seconde < van || x.seconde >= tot)
            continue;
        if (x.seconde != vorige && telseconde(x.seconde) != 0)
            fout(std::strerror(errno));
        vorige = x.seconde;
        if (telrij(x.k, x.l, &x.m) != 0)
            fout(std::strerror(errno));
    }
    c->resize(static_cast<size_t>(r.aantalniveaus));
    for (int32_t l = 0; l < r.aantalniveaus; l++)
        rekenkritiek(l, &(*c)[static_cast<size_t>(l)]);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        fout("gebruik: dekking MAP N...");
    rooster r;
    std::vector<rij> rijen;
    leesreeks(argv[1], &r, &rijen);
    if (rijen.empty())
        fout("de reeks heeft geen rijen");
    const int64_t eerste = rijen.front().seconde, laatste = rijen.back().seconde;
    std::vector<kritiek> waar;
    kritiekvan(r, rijen, eerste, laatste + 1, &waar);
    std::printf("n\tniveau\twaar\treeksen\tmet_interval\tdekt\tdekking\tbreedte_gem\n");
    for (int i = 2; i < argc; i++) {
        const int64_t n = std::atoll(argv[i]);
        if (n < 2)
            fout(std::string("N is geen aantal seconden van 2 of meer: ") + argv[i]);
        std::vector<int64_t> reeksen(static_cast<size_t>(r.aantalniveaus)),
            met(static_cast<size_t>(r.aantalniveaus)), dekt(static_cast<size_t>(r.aantalniveaus));
        std::vector<double> breedte(static_cast<size_t>(r.aantalniveaus));
        std::vector<kritiek> c;
        for (int64_t van = eerste; van + n <= laatste + 1; van += n) {
            kritiekvan(r, rijen, van, van + n, &c);
            for (size_t l = 0; l < c.size(); l++) {
                reeksen[l]++;
                if (std::isnan(c[l].laag))
                    continue;
                met[l]++;
                dekt[l] += c[l].laag <= waar[l].kans && waar[l].kans <= c[l].hoog;
                breedte[l] += c[l].hoog - c[l].laag;
            }
        }
        for (size_t l = 0; l < reeksen.size(); l++)
            std::printf("%lld\t%d\t%.1f\t%lld\t%lld\t%lld\t%.3f\t%.2f\n",
                        static_cast<long long>(n), r.niveaus[l], waar[l].kans,
                        static_cast<long long>(reeksen[l]), static_cast<long long>(met[l]),
                        static_cast<long long>(dekt[l]),
                        met[l] > 0 ? static_cast<double>(dekt[l]) / static_cast<double>(met[l])
                                   : std::nan(""),
                        met[l] > 0 ? breedte[l] / static_cast<double>(met[l]) : std::nan(""));
    }
    return 0;
}
