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
#include "versie.hpp"

namespace {

constexpr char UITKOMSTBESTAND[] = "brasmolint.tsv"; // the results table, in the current directory
constexpr int UIT_FOUT = 1;                          // exit status of a run that failed
constexpr int UIT_GEBRUIK = 2;                       // exit status of refused arguments
constexpr char GEBRUIK[] = "gebruik: brasmolint [-h | --version]";

// Reports on standard error that naam could not be given the action wat, with the system's
// reason from errno, and ends the run with UIT_FOUT. Exiting removes the temporary file of a
// results file not yet in place, so the old one stays as it was.
[[noreturn]] void fout(const char *wat, const char *naam) {
    std::fprintf(stderr, "brasmolint: kan %s niet %s: %s\n", naam, wat, std::strerror(errno));
    std::exit(UIT_FOUT);
}

void hulp() {
    std::printf("%s\n\n", GEBRUIK);
    std::printf(
        "Bouwt voor elk contactniveau van 10 tot 100 procent een willekeurig contactnetwerk\n"
        "van %i personen, dunt het uit tot dat niveau en geeft de gemiddelde grootte van\n"
        "een uitbraak. Schrijft de tabel naar %s en het laatste netwerk, met een\n"
        "uitbraak erop, naar %s, in de huidige map. De trekkingen hangen af van de\n"
        "klokseconde waarin de run start.\n\n"
        "  -h, --help  deze uitleg\n"
        "  --version   de versie van het programma en van het model, en de generator\n",
        PERSONEN, UITKOMSTBESTAND, DOTBESTAND);
}

// The only arguments are -h or --help, which prints the usage, and --version, which prints the
// version line, each alone; either ends the program. Anything else, an argument after them too,
// is refused, with the usage, before any file is touched.
void leesargumenten(int argc, char **argv) {
    if (argc < 2)
        return;
    const char *a = argv[1];
    bool hulpvraag = std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0;
    bool versievraag = std::strcmp(a, "--version") == 0;
    if ((hulpvraag || versievraag) && argc > 2) {
        std::fprintf(stderr, "brasmolint: een argument te veel na %s: '%s'\n%s\n", a, argv[2],
                     GEBRUIK);
        std::exit(UIT_GEBRUIK);
    }
    if (!hulpvraag && !versievraag) {
        std::fprintf(stderr, "brasmolint: %s: '%s'\n%s\n",
                     a[0] == '-' && a[1] != '\0' ? "onbekende optie" : "onverwacht argument", a,
                     GEBRUIK);
        std::exit(UIT_GEBRUIK);
    }
    if (hulpvraag) {
        hulp();
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            fout("schrijven", "standaarduitvoer");
        std::exit(0);
    }
    if (!toonversie("brasmolint"))
        fout("schrijven", "standaarduitvoer");
    std::exit(0);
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

int main(int argc, char **argv) {
    leesargumenten(argc, argv);
    // With descriptor 1 closed the output could never be shown; bestand_begin would hide that.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        fout("schrijven", "standaarduitvoer");
    if (bestand_begin() != 0)
        fout("openen", "/dev/null");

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
    if (eerste == nullptr || !reserveersweep(personen) || !dot_reserveer())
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
