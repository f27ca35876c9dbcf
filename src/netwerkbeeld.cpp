// netwerkbeeld.cpp: the marked outbreak of a snapshot, drawn by Graphviz's sfdp.
//
// The snapshot is read by the network reader (netwerkbestand.hpp) and sfdp gets only what it
// draws, as a graph of its own written by the snapshot's writer (dot.hpp): the infected persons
// and their direct contacts, with the contacts that touch an infected person. The snapshot
// marks the outbreak of the last person when that one infected anyone, and else one found by
// drawing persons, whose first case the file does not tell. So where the last person is
// infected the outbreak is its own: the infected are coloured by generation, their
// breadth-first distance from it over infected persons, each with it as tooltip; else they are
// all one colour.
#include "netwerkbeeld.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "beeldtaak.hpp"
#include "dot.hpp"
#include "kleuren.hpp"
#include "netwerkbestand.hpp"
#include "tekenrun.hpp"
#include "tekenteksten.hpp"

namespace {

constexpr char NETWERK[] = "brasmolint-netwerk";
constexpr char PUNT[] = "&#9679; "; // a dot of a colour in the legend, and its space
constexpr char VOETNAAM[] = "voet"; // the node that carries the foot line, of class voet

// What is drawn of a snapshot, and what is left out.
struct uitbraak {
    std::vector<dotknoop> knopen;                  // the contacts first, the infected last
    std::vector<std::array<int32_t, 2>> contacten; // those that touch an infected person
    int64_t besmet;                                // infected persons
    int64_t personen;                              // persons in the snapshot
    int64_t wegpersonen;                           // persons left out
    int64_t wegcontacten;                          // contacts left out
    int32_t laatste;                               // the last generation; -1: not known
};

// s as text of an HTML-like label: its markup characters as entities.
std::string html(const std::string &s) {
    std::string uit;
    for (char c : s)
        uit += c == '&'   ? "&amp;"
               : c == '<' ? "&lt;"
               : c == '>' ? "&gt;"
               : c == '"' ? "&quot;"
                          : std::string(1, c);
    return uit;
}

std::string gekleurd(const char *kleur, const std::string &tekst) {
    return "<font color=\"" + std::string(kleur) + "\">" + tekst + "</font>";
}

std::string klein(int punten, const std::string &tekst) {
    return "<font point-size=\"" + std::to_string(punten) + "\">" + tekst + "</font>";
}

// The generation of each infected person (-1 for the others): the breadth-first distance from
// the last person over infected persons, when it is infected; -1 everywhere else.
std::vector<int32_t> generaties(const ingelezen &n) {
    std::vector<int32_t> generatie(n.besmet.size(), -1);
    const int32_t eerste = n.personen - 1;
    if (eerste < 0 || !n.besmet[eerste])
        return generatie;
    std::vector<std::vector<int32_t>> buren(n.besmet.size());
    for (const std::array<int32_t, 2> &c : n.contacten)
        if (n.besmet[c[0]] && n.besmet[c[1]]) {
            buren[c[0]].push_back(c[1]);
            buren[c[1]].push_back(c[0]);
        }
    std::deque<int32_t> rij = {eerste};
    generatie[eerste] = 0;
    for (; !rij.empty(); rij.pop_front())
        for (int32_t b : buren[rij.front()])
            if (generatie[b] < 0) {
                generatie[b] = generatie[rij.front()] + 1;
                rij.push_back(b);
            }
    return generatie;
}

// The outbreak of snapshot n: the infected and their direct contacts, in the colours of the
// legend, and the contacts that touch an infected person.
uitbraak kiesuitbraak(const ingelezen &n) {
    uitbraak u{};
    u.personen = n.personen;
    const std::vector<int32_t> generatie = generaties(n);
    u.laatste = -1;
    for (int32_t g : generatie)
        u.laatste = std::max(u.laatste, g);
    std::vector<uint8_t> buur(n.besmet.size());
    for (const std::array<int32_t, 2> &c : n.contacten)
        if (n.besmet[c[0]] || n.besmet[c[1]]) {
            buur[c[0]] = buur[c[1]] = 1;
            u.contacten.push_back(c);
        }
    std::vector<dotknoop> zieken;
    dotknoop eerste{}; // the first case, drawn last of all; no name where it is not infected
    for (int32_t p = 0; p < n.personen; p++) {
        const std::string naam = std::to_string(p);
        if (!n.besmet[p] && buur[p]) {
            u.knopen.push_back({naam, {{"fillcolor", GEZONDKLEUR, 0}}});
        } else if (n.besmet[p] && generatie[p] == 0) {
            eerste = {naam,
                      {{"fillcolor", EERSTEKLEUR, 0},
                       {"width", "0.16", 0},
                       {"tooltip", tekst(T::generatie, {"0"}), 0}}};
        } else if (n.besmet[p] && generatie[p] > 0) {
            // Generations 1 to laatste spread evenly over the palette.
            const size_t i = static_cast<size_t>(generatie[p] - 1) * AANTALGENERATIEKLEUREN /
                             static_cast<size_t>(u.laatste);
            zieken.push_back(
                {naam,
                 {{"fillcolor", GENERATIEKLEUREN[i], 0},
                  {"width", "0.07", 0},
                  {"tooltip", tekst(T::generatie, {std::to_string(generatie[p])}), 0}}});
        } else if (n.besmet[p]) {
            zieken.push_back({naam, {{"fillcolor", BESMETKLEUR, 0}, {"width", "0.07", 0}}});
        }
        u.besmet += n.besmet[p];
    }
    // The infected last, so that the outbreak is drawn on top, and the first case on top of it.
    if (!eerste.naam.empty())
        zieken.push_back(eerste);
    u.wegpersonen = u.personen - static_cast<int64_t>(u.knopen.size() + zieken.size());
    u.knopen.insert(u.knopen.end(), zieken.begin(), zieken.end());
    u.wegcontacten = static_cast<int64_t>(n.contacten.size() - u.contacten.size());
    return u;
}

// The legend of the first case and the generations 1 to laatste: a dot per colour used, with
// the generations it stands for, as kiesuitbraak spreads them.
std::string generatielegenda(int32_t laatste) {
    const int64_t n = AANTALGENERATIEKLEUREN, g = laatste;
    std::string legenda = gekleurd(EERSTEKLEUR, PUNT) + html(tekst(T::eerstegeval)) + "   ";
    if (g > 0)
        legenda += html(tekst(T::generatie, {""}));
    for (int64_t i = 0; g > 0 && i < n; i++) {
        // Colour i stands for the generations x from 1 with floor((x - 1) n / g) = i.
        const int64_t van = (i * g + n - 1) / n + 1, tot = ((i + 1) * g + n - 1) / n;
        if (van > tot)
            continue;
        legenda += gekleurd(GENERATIEKLEUREN[i], PUNT) + std::to_string(van) +
                   (van == tot ? "" : "-" + std::to_string(tot)) + "   ";
    }
    return legenda;
}

// The title above the outbreak: what it is, its counts and the legend, and what was left out.
// Graphviz writes each piece of text between two tags as an SVG text element of its own, whose
// leading spaces an SVG viewer drops ("1718of the 5000"): a space beside a tag ends the piece
// before it, as in the dots of the legend, which carry their space in their own colour.
std::string titel(const uitbraak &u) {
    // The count in bold: the text is filled with a mark that no text holds, escaped, and the
    // mark then replaced, so that only the text is escaped and not the tags.
    const std::string merk = "\x01";
    std::string besmet = html(tekst(T::netwerkbesmet, {merk, std::to_string(u.personen)}));
    const size_t k = besmet.find(merk), na = k + merk.size();
    const bool spatie = na < besmet.size() && besmet[na] == ' ';
    besmet.replace(k, merk.size() + spatie,
                   "<b>" + std::to_string(u.besmet) + (spatie ? " " : "") + "</b>");
    std::string t = html(tekst(T::netwerk)) + "<br/>" + besmet + "<br/>";
    if (u.laatste >= 0)
        t += klein(9, html(tekst(T::generatiekleur, {std::to_string(u.personen - 1)}))) + "<br/>" +
             generatielegenda(u.laatste) + "  ";
    else
        t += gekleurd(BESMETKLEUR, PUNT) + html(tekst(T::besmet)) + "      ";
    t += gekleurd(GEZONDKLEUR, PUNT) + html(tekst(T::gezond));
    return t + "<br/>" +
           klein(9, html(tekst(T::weggelaten,
                               {std::to_string(u.wegpersonen), std::to_string(u.wegcontacten)})));
}

// The graph sfdp draws in format f: the outbreak with its title above it and, as a text of its
// own that the packing of components puts below it on the right, the foot line. Packed, the
// drawing is not stretched to fill its size: the nodes keep room around them instead (sep),
// which spreads an outbreak of a few thousand persons over some 8 inches, at most.
std::string netwerkgraaf(const uitbraak &u, formaat f) {
    std::vector<dotknoop> knopen = u.knopen;
    knopen.push_back({VOETNAAM,
                      {{"class", VOETNAAM, 0},
                       {"shape", "plaintext", 0},
                       {"sortv", "2", 0},
                       {"label", gekleurd(VOETKLEUR, klein(7, html(runvoet()))), 1}}});
    std::vector<dotattribuut> graaf = {
        {"size", "8,8", 0},    {"bgcolor", "white", 0},      {"outputorder", "edgesfirst", 0},
        {"labelloc", "t", 0},  {"fontsize", "11", 0},        {"fontname", "Sans", 0},
        {"pack", "true", 0},   {"packmode", "array_ru1", 0}, {"sep", "+10", 0},
        {"label", titel(u), 1}};
    if (f == formaat::png)
        graaf.push_back({"dpi", "96", 0});
    char *tekst = nullptr;
    size_t lengte = 0;
    std::FILE *uit = open_memstream(&tekst, &lengte);
    bool goed = uit != nullptr && schrijfdotgraaf(uit, graaf, knopen, u.contacten);
    if (uit != nullptr)
        goed = std::fclose(uit) == 0 && goed;
    std::string graafinhoud = goed ? std::string(tekst, lengte) : "";
    std::free(tekst);
    return graafinhoud;
}

// sfdp drawing the graph on its standard input in format f: every person a small dot, every
// contact a thin grey line.
std::vector<std::string> sfdpopdracht(formaat f) {
    return {"sfdp", std::string("-T") + extensie(f), "-Nshape=point", "-Nwidth=0.05",
            "-Npenwidth=0", "-Nlabel=", "-Nfontname=Sans", "-Ecolor=#40404040", "-Epenwidth=0.4",
            // Named as the file sfdp draws.
            "/dev/stdin"};
}

} // namespace

void tekennetwerk(formaat f) {
    const std::string beeld = std::string(NETWERK) + "." + extensie(f);
    std::string inhoud;
    if (!bruikbaar(DOTBESTAND, beeld, &inhoud))
        return;
    ingelezen n;
    char melding[1024];
    if (leesnetwerk(DOTBESTAND, INT32_MAX, &n, melding, sizeof melding) != 0) {
        meld(std::string(DOTBESTAND) + " is geen Graphviz-bestand van brasmolint: " + melding);
        return;
    }
    if (!nodig("sfdp", "graphviz"))
        return;
    const std::string graaf = netwerkgraaf(kiesuitbraak(n), f);
    if (graaf.empty()) {
        meld("geen geheugen voor de graaf van " + beeld);
        return;
    }
    beeldtaak t;
    if (begintaak(&t, "Netwerk", beeld, sfdpopdracht(f), graaf))
        eindtaak(&t);
}
