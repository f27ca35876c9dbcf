// gnuplot.cpp: texts made gnuplot strings, numbers made data, the terminals and the foot line.
#include "gnuplot.hpp"

#include <cmath>
#include <cstdio>

#include "kleuren.hpp"

namespace {

constexpr int PDFDPI = 96; // PNG pixels to the inch of a PDF picture

// Pixels as inches for the PDF terminal, to the hundredth, cut off.
std::string inches(int pixels) {
    char s[32];
    std::snprintf(s, sizeof s, "%d.%02din", pixels / PDFDPI, pixels % PDFDPI * 100 / PDFDPI);
    return s;
}

} // namespace

const char *extensie(formaat f) {
    switch (f) {
    case formaat::svg:
        return "svg";
    case formaat::pdf:
        return "pdf";
    case formaat::png:
        break;
    }
    return "png";
}

std::string gnuplottekst(const std::string &s) {
    std::string uit = "\"";
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            uit += '\\';
            uit += c;
        } else if (c == '\n') {
            uit += "\\n";
        } else if (c == '`' || b < ' ' || b == 0x7f) {
            // Octal after a 0, which makes gnuplot take three digits more, and no digit after
            // them: so that a digit after it stays a digit.
            char oct[8];
            std::snprintf(oct, sizeof oct, "\\0%03o", b);
            uit += oct;
        } else {
            uit += c;
        }
    }
    return uit + "\"";
}

std::string getal(double x) {
    if (!std::isfinite(x))
        return "NaN";
    char s[40];
    std::snprintf(s, sizeof s, "%.10g", x);
    return s;
}

std::string datablok(const char *naam, const tabel &t) {
    std::string uit = std::string("$") + naam + " << EOD\n";
    for (const std::vector<double> &rij : t) {
        for (size_t i = 0; i < rij.size(); i++)
            uit += (i > 0 ? "\t" : "") + getal(rij[i]);
        uit += '\n';
    }
    return uit + "EOD\n";
}

std::string sleutel(const std::string &titel) {
    return titel.empty() ? "notitle" : "title " + gnuplottekst(titel);
}

std::string leegpaneel(const std::string &waarom) {
    return "set yrange [0:1]\nset label 98 " + gnuplottekst(waarom) +
           " at graph 0.5, graph 0.5 center front\n";
}

std::string ticlijst(const std::vector<std::pair<std::string, double>> &tics) {
    std::string uit = "(";
    for (size_t i = 0; i < tics.size(); i++) {
        // gnuplot takes a tic's text for a format, as in set format: a % stands doubled.
        std::string tekst;
        for (char c : tics[i].first)
            tekst += c == '%' ? "%%" : std::string(1, c);
        uit += (i > 0 ? ", " : "") + gnuplottekst(tekst) + " " + getal(tics[i].second);
    }
    return uit + ")";
}

std::string terminal(formaat f, int breed, int hoog) {
    const std::string maat = std::to_string(breed) + "," + std::to_string(hoog);
    switch (f) {
    case formaat::svg:
        return "set terminal svg size " + maat +
               " dynamic enhanced font \"Sans,11\" background rgb \"#FFFFFF\"\n";
    case formaat::pdf:
        return "set terminal pdfcairo size " + inches(breed) + "," + inches(hoog) +
               " font \",11\"\n";
    case formaat::png:
        break;
    }
    return "set terminal pngcairo size " + maat + " font \",11\"\n";
}

std::string voetlabel(const std::string &voet, int regel) {
    return "set label " + std::to_string(99 - regel) + " " + gnuplottekst(voet) +
           " at screen 0.995, character " + getal(0.8 + regel * VOETSTAP) +
           " right font \",8\" textcolor rgb \"" + VOETKLEUR + "\" noenhanced\n";
}
