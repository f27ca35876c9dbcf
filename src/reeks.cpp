// reeks.cpp: brasmolint-reeks: brasmolint's sweep for a series of clock seconds and chances, in
// worker processes, with what one run's mean hides: how sure each figure is, the sizes of the
// outbreaks, where restriction stops them; it resumes an interrupted series and joins parts.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "argumenten.hpp"
#include "beperkingreeks.hpp"
#include "besmetting.hpp"
#include "bestand.hpp"
#include "controle.hpp"
#include "herkomst.hpp"
#include "reeksbestand.hpp"
#include "samenvatting.hpp"
#include "samenvoegen.hpp"
#include "versie.hpp"
#include "voortgang.hpp"
#include "werkers.hpp"

namespace {

opdracht o;             // what the command line asks for
const char *misluktwat; // when handling a run failed: the action and the file it failed on
const char *misluktnaam;

// What a series stopped by a signal says on standard error: one line with the runs its progress
// file keeps and the command that resumes it. Made before the runs, so that the handler, which
// may only make async-signal-safe calls, has only to write it, with the count in between.
std::string stopvoor, stopna;
std::atomic<int64_t> bewaard; // the runs in the progress file
static_assert(std::atomic<int64_t>::is_always_lock_free, "a signal handler reads the count");

void hulp() {
    std::printf(
        "%s\n"
        "Doet de sweep van brasmolint voor elk van de AANTAL kloksecondes EERSTE, EERSTE + 1,\n"
        "... (AANTAL is 1 als het ontbreekt), met dezelfde trekkingen als een brasmolint-run die\n"
        "in die seconde start, en zegt wat het gemiddelde van een run verbergt: hoe zeker elk\n"
        "cijfer is, hoe groot de uitbraken zijn en waar contactbeperking ze stopt. Op\n"
        "standaardfout staat hoe ver de reeks is en hoe lang de rest nog duurt: op een\n"
        "terminal steeds bijgewerkt, elders een regel per minuut; na een onderbreking\n"
        "(Ctrl-C) hoeveel runs bewaard zijn en de opdracht die de reeks voortzet.\n\n"
        "  -j N             N werkprocessen (standaard: de processoren die dit proces mag\n"
        "                   gebruiken); elk vraagt zo'n 5 MB\n"
        "  --kans LIJST     de besmettingskansen in hele procenten (standaard 37, die van het\n"
        "                   model); elke seconde loopt eens per kans\n"
        "  --niveaus LIJST  de contactniveaus van elke sweep, in die volgorde (standaard\n"
        "                   10-100:10)\n"
        "  --grens N        een uitbraak is groot vanaf N besmetten, 1 tot en met de personen\n"
        "                   (standaard %d): voor de kolommen groot_*, de generaties van de\n"
        "                   grote uitbraken en de kleine uitbraken van de kritieke kansen\n"
        "  --netwerk BESTAND\n"
        "                   de reeks op het netwerk uit BESTAND (een lijst van contacten, GraphML\n"
        "                   of brasmolint.dot) in plaats van dat van het model; trekkingen uit\n"
        "                   std::mt19937_64, niet uit rand()\n"
        "  --personen N     het netwerk van het model voor N personen, 100 tot en met 10000000\n"
        "                   (standaard 5000)\n"
        "  --gevallen N     N eerste gevallen per run en niveau, zonder teruglegging getrokken\n"
        "                   (standaard iedereen)\n"
        "  --toon LIJST     toont op het scherm alleen de volledige tabellen van deze kansen\n"
        "                   (uit --kans); zonder de optie toont een reeks van een kans haar\n"
        "                   volledige tabellen, en een van meer kansen eerst de kritieke\n"
        "                   kansen en dan per kans een beknopte tabel; de bestanden hebben\n"
        "                   alles\n"
        "  --beperking NAAM[,NAAM...]\n"
        "                   beperkingen naast elkaar bij hetzelfde deel behouden contacten:\n"
        "                   willekeurig, plafond (de drukste verliezen eerst), hechtst (de\n"
        "                   contacten met de meeste gemeenschappelijke partners blijven),\n"
        "                   drukst (de drukste personen verliezen al hun contacten) en\n"
        "                   wandeling (de eigen sweep van het model); met --behouden\n"
        "  --behouden LIJST het deel van de contacten dat elke beperking behoudt, in procenten;\n"
        "                   per seconde dunnen alle beperkingen hetzelfde eerste netwerk uit,\n"
        "                   met trekkingen uit std::mt19937_64\n"
        "  --herschik       verbindt na het dunnen de contacten willekeurig opnieuw, elk zijn\n"
        "                   aantal houdend (10 verwisselingen per contact, uit std::mt19937_64):\n"
        "                   dezelfde graden zonder de clustering van buren; bij elk niveau en\n"
        "                   elke beperking\n"
        "  --overdracht persoon|contact\n"
        "                   persoon (standaard, die van het model): elke bereikte persoon wordt\n"
        "                   met de kans besmet en geeft het aan al zijn contacten door; contact:\n"
        "                   het eerste geval is besmet en elk contact van een besmette geeft het\n"
        "                   met de kans door, trekkingen uit std::mt19937_64; ook bij de\n"
        "                   beperkingen\n"
        "  --hervat         zet een onderbroken reeks voort vanuit %s\n"
        "  --voeg-samen MAP...\n"
        "                   voegt de reeksen in de mappen MAP samen in deze map, precies zoals\n"
        "                   een reeks over al hun seconden\n"
        "  --controleer [MAP]\n"
        "                   controleert de reeks in MAP (standaard deze map) zoals een\n"
        "                   samenvoeging haar delen, en rekent de samenvatting en de kritieke\n"
        "                   kansen na; afloopstatus 2 en een regel met bestand en regel als\n"
        "                   iets niet klopt\n"
        "  --herkomst [MAP] controleert als --controleer, en schrijft dan in plaats van die\n"
        "                   zin een regel met tabs uit %s: programma,\n"
        "                   versie, modelversie, eerste en laatste seconde, aantal seconden,\n"
        "                   hoeveel daarvan van onbekende herkomst zijn, C-bibliotheek en\n"
        "                   vingerafdruk van rand (? wat het bestand niet weet) en de grens\n"
        "                   van de grote uitbraken; niets als het bestand er niet is\n"
        "  --version        de versie van het programma en van het model, en de generator\n"
        "  -h, --help       deze uitleg\n\n"
        "LIJST: getallen van 0 tot en met 100 en reeksen A-B of A-B:STAP, gescheiden door\n"
        "komma's, bijvoorbeeld 5-40, 0-100:5 of 20,37.\n\n"
        "Schrijft %s (een regel per seconde, kans en niveau),\n"
        "%s (de uitbraakgrootten), %s (de besmetten\n"
        "per generatie), %s (de aantallen contacten), %s\n"
        "(per kans en niveau, met R en de theorie), met meer kansen %s (waar\n"
        "uitbraken ophouden groot te worden), en %s: waar de uitkomsten vandaan\n"
        "komen (versies, generator, argumenten, seconden, tijden, machines).\n\n"
        "De seconde van een tijdstip: date -d '2026-03-01 12:00:00 UTC' +%%s\n",
        GEBRUIK, GROOTGRENS, VOORTGANGBESTAND, HERKOMSTBESTAND, REEKSBESTAND, VERDELINGBESTAND,
        GENERATIESBESTAND, GRADENBESTAND, SAMENVATTINGBESTAND, KRITIEKBESTAND, HERKOMSTBESTAND);
}

// Counts level index l of chance index k of a run: its contact counts and its persons per
// generation, every generation from 0 until the first that nobody reached.
int telgeneratiesengraden(int32_t k, int32_t l, const niveauuitslag *u) {
    for (size_t d = 0; d < u->graden.size(); d++)
        if (u->graden[d] > 0 && telgraad(k, l, static_cast<int32_t>(d), u->graden[d]) != 0)
            return -1;
    for (size_t g = 0; g < u->generaties.size() && u->generaties[g] > 0; g++)
        if (telgeneratie(k, l, static_cast<int32_t>(g), u->generaties[g],
                         u->grootgeneraties[g]) != 0)
            return -1;
    return 0;
}

// Counts run j and writes its rows to the series file.
int verwerk(int64_t j, const niveauuitslag *u) {
    const rooster &r = o.r;
    int64_t seconde = o.eerste + j / r.aantalkansen;
    int32_t k = static_cast<int32_t>(j % r.aantalkansen);
    misluktwat = "reserveren";
    misluktnaam = "het geheugen voor de samenvatting";
    if (k == 0 && telseconde(seconde) != 0)
        return -1;
    for (int32_t l = 0; l < r.aantalniveaus; l++) {
        if (telrij(k, l, &u[l].m) != 0)
            return -1;
        for (size_t g = 0; g < u[l].verdeling.size(); g++)
            if (u[l].verdeling[g] > 0 &&
                telverdeling(k, l, static_cast<int32_t>(g), u[l].verdeling[g]) != 0)
                return -1;
        if (telgeneratiesengraden(k, l, &u[l]) != 0)
            return -1;
        if (schrijfrij(uitvoer[UITREEKS].f, seconde, r.kansen[k], r.niveaus[l], &u[l].m) < 0) {
            misluktwat = "schrijven";
            misluktnaam = REEKSBESTAND;
            return -1;
        }
    }
    // The strategies' rows come after the levels.
    if (bijrijen > 0)
        return beperking_tel(seconde, k, u + r.aantalniveaus, &misluktwat, &misluktnaam);
    return 0;
}

// A run that came in: counted, written, and noted in the progress file.
int klaar(int64_t j, const niveauuitslag *u) {
    if (verwerk(j, u) != 0)
        return -1;
    misluktwat = "schrijven";
    misluktnaam = VOORTGANGBESTAND;
    // The count that a stopping signal reports goes up with the record, no signal in between.
    sigset_t alle, oud;
    sigfillset(&alle);
    sigprocmask(SIG_BLOCK, &alle, &oud);
    int r = voortgang_noteer(&o, j, u);
    if (r == 0)
        bewaard.store(j + 1);
    int reden = errno;
    sigprocmask(SIG_SETMASK, &oud, nullptr);
    errno = reden;
    return r;
}

// a as one word of the shell: as it is where it holds nothing the shell reads otherwise, in
// single quotes elsewhere.
std::string woord(const char *a) {
    if (*a != '\0' && a[std::strspn(a, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_@%+=:,./-")] == '\0')
        return a;
    std::string w = "'";
    for (; *a != '\0'; a++)
        w += *a == '\'' ? std::string("'\\''") : std::string(1, *a);
    return w + "'";
}

// Makes the line that a stopping signal writes while the series of argv runs, for runs in all:
// the command that resumes it is this one with --hervat, in the same folder.
void maakstopregel(int argc, char **argv, int64_t runs) {
    bool hervat = false;
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++)
        hervat = hervat || std::strcmp(argv[i], "--hervat") == 0;
    std::string opdracht = woord(argv[0]) + (hervat ? "" : " --hervat");
    for (int i = 1; i < argc; i++)
        opdracht += " " + woord(argv[i]);
    // After a terminal's line of progress, on a line of its own.
    stopvoor = std::string(isatty(STDERR_FILENO) == 1 ? "\n" : "") +
               "brasmolint-reeks: onderbroken; ";
    stopna = " van " + std::to_string(runs) + " runs staan in " + VOORTGANGBESTAND +
             "; verder met: " + opdracht + "\n";
}

// What a stopping signal does while the series runs: the workers killed, and the line.
void gestopt() {
    doodwerkers();
    char cijfers[24];
    char *c = cijfers + sizeof cijfers;
    for (int64_t n = bewaard.load(); c == cijfers + sizeof cijfers || n > 0; n /= 10)
        *--c = static_cast<char>('0' + n % 10);
    schrijfalles(STDERR_FILENO, stopvoor.data(), stopvoor.size());
    schrijfalles(STDERR_FILENO, c, static_cast<size_t>(cijfers + sizeof cijfers - c));
    schrijfalles(STDERR_FILENO, stopna.data(), stopna.size());
}

int tik() {
    misluktwat = "schrijven";
    misluktnaam = VOORTGANGBESTAND;
    return voortgang_tik();
}

// Reads the network of --netwerk into the series' own, for every run; says on standard output
// what was read. Refuses a file that is not one (exit 2, nothing written).
void leesreeksnetwerk() {
    static bestandsnetwerk b;
    ingelezen n;
    char melding[PATH_MAX + 512];
    int r = 0;
    try {
        r = leesnetwerk(o.netwerk, MAXPERSONEN, &n, melding, sizeof melding);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        reeksfout("reserveren", "het geheugen voor het netwerk");
    }
    if (r != 0)
        verkeerd(melding);
    if (n.personen < 2 || houdbijpersonen(&o, n.personen, melding, sizeof melding) != 0) {
        if (n.personen < 2)
            std::snprintf(melding, sizeof melding, "%s: een netwerk vraagt minstens 2 personen",
                          o.netwerk);
        verkeerd(melding);
    }
    try {
        herkomst_netwerk(o.netwerk, n,
                         vingerafdruk(n.personen, n.contacten.data(),
                                      static_cast<int64_t>(n.contacten.size())));
        b.contacten = std::move(n.contacten);
        netwerk_vancontacten(&b.vol, n.personen, b.contacten.data(),
                             static_cast<int64_t>(b.contacten.size()));
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        reeksfout("reserveren", "het geheugen voor het netwerk");
    }
    reeksnetwerk = &b;
    reekspersonen = n.personen;
    reeksgraad = n.personen - 1;
    std::printf("Netwerk uit %s (%s): %lld regels, %d personen, %lld contacten; %lld dubbel en "
                "%lld met zichzelf weggelaten.\n",
                o.netwerk, n.formaat, static_cast<long long>(n.regels), n.personen,
                static_cast<long long>(b.vol.contacten), static_cast<long long>(n.dubbel),
                static_cast<long long>(n.zelf));
}

// Reports that the folder's lock is held, by a series or a join, and ends the program.
[[noreturn]] void bezet() {
    std::fprintf(stderr,
                 "brasmolint-reeks: in deze map loopt al een reeks of een samenvoeging (%s is "
                 "bezet)\n",
                 VOORTGANGBESTAND);
    std::exit(UIT_FOUT);
}

// Reports a worker that stopped before handing back its run, and ends the series.
[[noreturn]] void mislukt() {
    char run[128] = "een werkproces is mislukt";
    if (werkrun >= 0) {
        int n = std::snprintf(run, sizeof run, "de run van seconde %lld",
                              static_cast<long long>(o.eerste + werkrun / o.r.aantalkansen));
        if (o.r.aantalkansen > 1)
            n += std::snprintf(run + n, sizeof run - static_cast<size_t>(n), " bij kans %d %%",
                               o.r.kansen[werkrun % o.r.aantalkansen]);
        std::snprintf(run + n, sizeof run - static_cast<size_t>(n), " is mislukt");
    }
    if (WIFSIGNALED(werkstatus))
        std::fprintf(stderr, "brasmolint-reeks: %s: werkproces afgebroken door signaal %d (%s)%s\n",
                     run, WTERMSIG(werkstatus), strsignal(WTERMSIG(werkstatus)),
                     WTERMSIG(werkstatus) == SIGKILL
                         ? "; vaak is dat een gebrek aan geheugen: probeer een kleinere -j"
                         : "");
    else
        std::fprintf(stderr, "brasmolint-reeks: %s: werkproces gestopt met status %d\n", run,
                     WIFEXITED(werkstatus) ? WEXITSTATUS(werkstatus) : -1);
    std::exit(UIT_FOUT);
}

} // namespace

int main(int argc, char **argv) {
    // A worker's end must be waited for, even when the caller had children ignored.
    std::signal(SIGCHLD, SIG_DFL);
    char melding[512];
    if (leesopdracht(argc, argv, &o, melding, sizeof melding) != 0)
        verkeerd(melding);
    // With descriptor 1 closed the series file would be opened on it, and the summary or the
    // explanation could never be shown.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        reeksfout("schrijven", "standaarduitvoer");
    if (o.hulp) {
        hulp();
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            reeksfout("schrijven", "standaarduitvoer");
        return 0;
    }
    if (o.versie) {
        if (!toonversie("brasmolint-reeks"))
            reeksfout("schrijven", "standaarduitvoer");
        return 0;
    }
    // From here on no message lands in a file that got descriptor 2, and a stopping signal
    // removes the temporary files and ends the workers.
    if (bestand_begin() != 0)
        reeksfout("openen", "/dev/null");
    bestand_bijsignaal(doodwerkers);
    herkomst_begin(argc, argv);
    if (o.aantalmappen > 0) {
        // A join writes the same files as a series: not both in one folder at once.
        int slot = voortgang_slot();
        if (slot == VOORTGANG_FOUT)
            reeksfout("openen", VOORTGANGBESTAND);
        if (slot == VOORTGANG_BEZET)
            bezet();
        bestand_bijsignaal(voortgang_laatslot);
        return voegsamen(o.mappen, o.aantalmappen);
    }
    // A check writes nothing, and a series puts its files in place whole: no lock.
    if (o.controle != nullptr)
        return controleer(o.controle, o.herkomst);
    herkomst_reeks(&o);

    // Read, or reserved, here, before the workers: a lack of memory shows once, and they
    // inherit the network.
    if (o.netwerk != nullptr) {
        leesreeksnetwerk();
    } else {
        maakgraaf(o.personen);
        if (eerste == nullptr || !reserveersweep(personen))
            reeksfout("reserveren", "het geheugen voor de personen");
        reekspersonen = o.personen;
    }
    reeksgevallen = o.gevallen > 0 ? o.gevallen : reekspersonen;
    reeksherschik = o.herschik;
    reeksoverdracht = o.percontact ? overdracht::contact : overdracht::persoon;
    // Every run, every file and the resumed records of a series count large outbreaks by it.
    grootgrens = o.grens;

    const char *wat, *naam;
    if (openuitvoer(o.r.aantalkansen, &wat, &naam) != 0)
        reeksfout(wat, naam);
    if (begintelling(&o.r) != 0 || (o.aantalbeperkingen > 0 && beperking_begin(&o, &o.r) != 0))
        reeksfout("reserveren", "het geheugen voor de samenvatting");
    if (o.aantalbeperkingen > 0 && beperking_open(&wat, &naam) != 0)
        reeksfout(wat, naam);

    // The progress file stays when the series fails after it began, so that it can resume.
    int voortgang = voortgang_open();
    if (voortgang == VOORTGANG_FOUT)
        reeksfout("openen", VOORTGANGBESTAND);
    if (voortgang == VOORTGANG_BEZET)
        bezet();
    if (voortgang == VOORTGANG_OUD && !o.hervat) {
        std::snprintf(melding, sizeof melding,
                      "hier staat een onderbroken reeks (%s): zet hem voort met --hervat en "
                      "dezelfde argumenten, of verwijder het bestand",
                      VOORTGANGBESTAND);
        verkeerd(melding);
    }
    int64_t van = 0;
    if (voortgang == VOORTGANG_OUD) {
        van = voortgang_hervat(&o, verwerk, melding, sizeof melding);
        if (van < 0 && errno == 0)
            verkeerd(melding);
        if (van < 0) {
            std::fprintf(stderr, "brasmolint-reeks: %s\n", melding);
            return UIT_FOUT;
        }
    }
    if (van == 0 && voortgang_begin(&o) != 0)
        reeksfout("schrijven", VOORTGANGBESTAND);
    bewaard.store(van);
    maakstopregel(argc, argv, o.aantal * o.r.aantalkansen);
    bestand_bijsignaal(gestopt);

    switch (draai(&o.r, o.eerste, van, o.aantal * o.r.aantalkansen, o.werkers, klaar, tik)) {
    case WERK_SYSTEEM:
        reeksfout(werkwat, "een werkproces");
    case WERK_MISLUKT:
        mislukt();
    case WERK_KLAAR:
        reeksfout(misluktwat, misluktnaam);
    }
    // The strategies' files go in place before the series' own and the record.
    if (o.aantalbeperkingen > 0 && beperking_sluit(&wat, &naam) != 0)
        reeksfout(wat, naam);
    if (sluituitvoer(&wat, &naam) != 0)
        reeksfout(wat, naam);
    toon(stdout, o.toon, o.aantaltoon);
    if (o.aantalbeperkingen > 0)
        beperking_toon(stdout);
    toonbestanden(stdout);
    if (o.aantalbeperkingen > 0)
        beperking_toonbestanden(stdout);
    if (voortgang_weg() != 0)
        reeksfout("verwijderen", VOORTGANGBESTAND);
    bestand_bijsignaal(doodwerkers); // nothing is left to resume
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        reeksfout("schrijven", "standaarduitvoer");
    return 0;
}
