// eindig.cpp: the series of the picture of finite size, read by their check, and which of them
// the picture refuses to set side by side.
//
// Nothing here reads a file. A series is read as every series picture reads it (leesreeks:
// the check of brasmolint-reeks --controleer, with the join's readers, its critical chances
// recomputed from its series file and held to its file of critical chances), its record by the
// join's reader (herkomst_deelbevolking).
#include "eindig.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "herkomst.hpp"
#include "tekenreeks.hpp"
#include "tekenteksten.hpp"

namespace {

// Copies s into doel, cut short with "..." where it does not fit.
template <size_t N> void kopieer(char (&doel)[N], std::string s) {
    static_assert(N > 4, "room for a cut text");
    if (s.size() >= N)
        s = s.substr(0, N - 4) + "...";
    std::memcpy(doel, s.c_str(), s.size() + 1);
}

// How a refusal says that series r passes an outbreak on.
std::string doorgeven(const eindigreeks &r) {
    return r.percontact ? "per contact" : "per persoon";
}

bool heeftniveau(const eindigreeks &r, int32_t niveau) {
    return std::any_of(r.punten, r.punten + r.aantalpunten,
                       [niveau](const eindigpunt &p) { return p.niveau == niveau; });
}

} // namespace

void leeseindig(const char *map, eindigreeks *r) {
    reeksgegevens g;
    leesreeks(&g, map);
    bevolking wie{PERSONEN, PERSONEN, "", 0, 0};
    std::string bestand;
    herkomst_deelbevolking(&wie, &bestand);
    r->map = map;
    r->personen = wie.personen;
    r->grens = g.grens;
    r->kansen = static_cast<int32_t>(g.kansen.size());
    r->eerstekans = g.kansen.front();
    r->runs = g.runs;
    r->eigennetwerk = !wie.netwerk.empty();
    r->herschik = wie.herschik != 0;
    r->percontact = wie.percontact != 0;
    r->aantalpunten = 0;
    for (const kritiekrij &k : g.kritiek)
        r->punten[r->aantalpunten++] = {k.niveau, k.k.kans, k.k.laag, k.k.hoog, k.k.theorie};
    std::sort(r->punten, r->punten + r->aantalpunten,
              [](const eindigpunt &a, const eindigpunt &b) { return a.niveau > b.niveau; });
    // The fields of the record's line, as the foot line of every series picture names them.
    const std::vector<std::string> v = herkomstvelden();
    const std::string onbekend = tekst(T::onbekend);
    kopieer(r->programma, v.empty() ? onbekend : v[0] + " " + v[1]);
    kopieer(r->modelversie, v.empty() ? onbekend : v[2]);
    kopieer(r->generator, v.empty() ? onbekend : v[7] + " " + v[8]);
}

std::string eindigweigering(const std::vector<eindigreeks> &r) {
    for (const eindigreeks &a : r) {
        if (a.eigennetwerk)
            return std::string(a.map) +
                   " is gerekend op een netwerk uit een bestand (--netwerk): --eindig zet het "
                   "netwerk van het model bij verschillende aantallen personen naast elkaar "
                   "(--personen)";
        if (a.kansen == 1)
            return std::string(a.map) + " is een reeks van een kans (" +
                   std::to_string(a.eerstekans) +
                   " %) en heeft zo geen kritieke kans: --eindig vraagt reeksen van meer kansen "
                   "(--kans LIJST)";
    }
    const eindigreeks &eerste = r.front();
    for (const eindigreeks &a : r) {
        if (a.percontact != eerste.percontact)
            return std::string(a.map) + " geeft besmetting door " + doorgeven(a) + ", waar " +
                   eerste.map + " dat " + doorgeven(eerste) +
                   " doet (--overdracht): hun kritieke kansen zijn niet te vergelijken";
        if (a.grens != eerste.grens)
            return std::string(a.map) + " telt een uitbraak groot vanaf " +
                   std::to_string(a.grens) + " besmet, waar " + eerste.map + " dat vanaf " +
                   std::to_string(eerste.grens) +
                   " doet (--grens): hun kritieke kansen zijn niet te vergelijken";
    }
    for (size_t i = 0; i < r.size(); i++)
        for (size_t j = 0; j < i; j++)
            if (r[i].personen == r[j].personen && r[i].herschik == r[j].herschik)
                return std::string(r[j].map) + " en " + r[i].map + " zijn allebei van " +
                       std::to_string(r[i].personen) + " personen en " +
                       (r[i].herschik ? "herschikt" : "niet herschikt") +
                       ": --eindig tekent een reeks per aantal personen, herschikt en niet";
    if (eindigniveaus(r).empty()) {
        // The first series that leaves the levels before it none in common.
        std::vector<int32_t> samen;
        for (int32_t p = 0; p < eerste.aantalpunten; p++)
            samen.push_back(eerste.punten[p].niveau);
        for (const eindigreeks &a : r) {
            std::vector<int32_t> over;
            for (int32_t n : samen)
                if (heeftniveau(a, n))
                    over.push_back(n);
            if (over.empty())
                return std::string(a.map) + " heeft geen van de contactniveaus (" +
                       niveaulijst(samen) + ") die de mappen ervoor gemeen hebben";
            samen = over;
        }
    }
    return "";
}

std::vector<int32_t> eindigniveaus(const std::vector<eindigreeks> &r) {
    std::vector<int32_t> samen;
    for (int32_t p = 0; !r.empty() && p < r.front().aantalpunten; p++) {
        const int32_t n = r.front().punten[p].niveau;
        if (std::all_of(r.begin(), r.end(),
                        [n](const eindigreeks &a) { return heeftniveau(a, n); }))
            samen.push_back(n);
    }
    if (samen.size() > MAXEINDIGNIVEAUS)
        samen = {samen.front(), samen[samen.size() / 2], samen.back()};
    static_assert(MAXEINDIGNIVEAUS == 3, "the highest, the middle one and the lowest");
    return samen;
}

std::string niveaulijst(const std::vector<int32_t> &niveaus) {
    std::vector<std::string> s;
    for (int32_t n : niveaus)
        s.push_back(std::to_string(n));
    return samengevoegd(s, ", ");
}

std::string duizendtallen(int64_t n) {
    assert(n >= 0);
    std::string cijfers = std::to_string(n), uit;
    const std::string teken = tekst(T::duizendteken);
    for (size_t i = 0; i < cijfers.size(); i++) {
        if (i > 0 && (cijfers.size() - i) % 3 == 0)
            uit += teken;
        uit += cijfers[i];
    }
    return uit;
}
