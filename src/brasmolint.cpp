// brasmolint.cpp: the run: banner, the sweep over the contact levels, the results, the snapshot.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "besmetting.hpp"
#include "bestand.hpp"
#include "dot.hpp"
#include "graaf.hpp"

namespace {

constexpr char UITKOMSTBESTAND[] = "brasmolint.tsv"; // the results table, in the current directory
constexpr int UIT_FOUT = 1;                          // exit status of a run that failed

// Reports on standard error that naam could not be given the action wat, with the system's
// reason from errno, and ends the run with UIT_FOUT. Exiting removes the temporary file of a
// results file not yet in place, so the old one stays as it was.
[[noreturn]] void fout(const char *wat, const char *naam) {
    std::fprintf(stderr, "brasmolint: kan %s niet %s: %s\n", naam, wat, std::strerror(errno));
    std::exit(UIT_FOUT);
}

void kopregels() {
    std::printf("Brasmolint Monte-Carlo graafmodelletje (netwerk)\n");
    std::printf("om het effect van contactbeperking te simuleren\n");
    std::printf("op de verspreiding van een virus. Niet realistisch!\n");
    std::printf("Copyright (c) 2026 de makers van Brasmolint\n");
    std::printf("\n");
    std::printf("%i personen in totaal.\n", PERSONEN);
    std::printf("%i gemiddeld aantal dagelijkse contacten (zonder contactbeperking).\n",
                GEMCONTACTEN);
    std::printf("%i contacten maximaal per persoon.\n", MAXCONTACTEN);
    std::printf("De R0 is %f en b is %f.\n", R0, B);
    std::printf("\n");
    std::printf("Uitrekenen. Geduld...\n");
    std::printf("\n");
}

} // namespace

int main() {
    // With descriptor 1 closed the results file would be opened on it and receive the console
    // output; and the output could never be shown anyway.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        fout("schrijven", "standaarduitvoer");

    kopregels();
    bestand uit;
    if (bestand_open(&uit, UITKOMSTBESTAND) != 0)
        fout("aanmaken", UITKOMSTBESTAND);
    // Flushing the header tells at once whether the file takes writes, before the long sweep.
    if (std::fputs("aantal\tcontact_p\tbesmet_n\n", uit.f) == EOF || std::fflush(uit.f) != 0)
        fout("schrijven", UITKOMSTBESTAND);
    std::printf(">\taantal\tcontact\tbesmet\n");
    std::printf(">\t[n]\t[%%]\t[n]\n");

    zaai(static_cast<unsigned>(std::time(nullptr)));
    maakgraaf();
    if (eerste == nullptr)
        fout("reserveren", "het geheugen voor de personen");

    for (int32_t contact = 10; contact <= 100; contact += 10) {
        initgraaf();
        verbind();
        reduceer(contact);
        int32_t besmet = groeisnelheid();
        std::printf(">\t%i\t%i\t%i\n", PERSONEN, contact, besmet);
        if (std::fprintf(uit.f, "%i\t%i\t%i\n", PERSONEN, contact, besmet) < 0)
            fout("schrijven", UITKOMSTBESTAND);
    }
    if (bestand_sluit(&uit) != 0)
        fout("schrijven", UITKOMSTBESTAND);

    zoekuitbraak();
    int d = dot();
    if (d != 0)
        fout(d == DOT_AANMAKEN ? "aanmaken" : "schrijven", DOTBESTAND);

    std::printf("Uitkomsten opgeslagen in: %s\n", UITKOMSTBESTAND);
    std::printf("Graphviz opgeslagen in:   %s\n", DOTBESTAND);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        fout("schrijven", "standaarduitvoer");
    return 0;
}
