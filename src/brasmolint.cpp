// brasmolint.cpp: the run: banner, the sweep over the contact levels, the results, the snapshot.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "besmetting.hpp"
#include "dot.hpp"
#include "graaf.hpp"

namespace {

constexpr char UITKOMSTBESTAND[] = "brasmolint.tsv"; // the results table, in the current directory
constexpr int UIT_FOUT = 1;                          // exit status of a run that failed

// Reports on standard error that naam could not be given the action wat, with the system's
// reason from errno, and ends the run with UIT_FOUT.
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
    FILE *uit = std::fopen(UITKOMSTBESTAND, "w");
    if (uit == nullptr)
        fout("aanmaken", UITKOMSTBESTAND);
    // Flushing the header tells at once whether the file takes writes, before the long sweep.
    if (std::fputs("aantal\tcontact_p\tbesmet_n\n", uit) == EOF || std::fflush(uit) != 0)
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
        if (std::fprintf(uit, "%i\t%i\t%i\n", PERSONEN, contact, besmet) < 0)
            fout("schrijven", UITKOMSTBESTAND);
    }
    if (std::fclose(uit) != 0)
        fout("schrijven", UITKOMSTBESTAND);

    zoekuitbraak();
    if (dot() != 0)
        fout("schrijven", DOTBESTAND);

    std::printf("Uitkomsten opgeslagen in: %s\n", UITKOMSTBESTAND);
    std::printf("Graphviz opgeslagen in:   %s\n", DOTBESTAND);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        fout("schrijven", "standaarduitvoer");
    return 0;
}
