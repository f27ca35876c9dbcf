// teken.cpp: brasmolint-teken: draws what brasmolint and brasmolint-reeks left in a folder as
// pictures, with gnuplot and Graphviz, after checking a series as brasmolint-reeks does.
//
// The program only draws. Whether a series' files hold is for the readers that wrote them: the
// series is read by the check of brasmolint-reeks --controleer, with the join's own readers, and
// drawn from what they read; a series that fails its check is not drawn at all. The check ends
// its process on a refusal, so the series is read and drawn in a child process, whose one line
// of complaint the parent reports with its own. With --eindig each of several series is read so,
// one child after the other, and each child leaves what the picture takes of its series in
// memory it shares with the parent, which then compares and draws them.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "beeldtaak.hpp"
#include "beperkingreeks.hpp"
#include "bestand.hpp"
#include "dot.hpp"
#include "eindig.hpp"
#include "herkomst.hpp"
#include "reeksbeelden.hpp"
#include "reeksbestand.hpp"
#include "tekenreeks.hpp"
#include "tekenrun.hpp"
#include "tekenteksten.hpp"
#include "versie.hpp"

namespace {

constexpr char GEBRUIK[] =
    "gebruik: brasmolint-teken [--taal nl|en] [--formaat png|svg|pdf] [--log] [-h] [--version]\n"
    "                          [MAP]\n"
    "         brasmolint-teken [--taal nl|en] [--formaat png|svg|pdf] --eindig MAP MAP...\n";
constexpr int UIT_NIETGETEKEND = 1;                        // something could not be drawn
constexpr int UIT_ARGUMENT = 2;                            // the command line is refused
constexpr char CONTROLEPROGRAMMA[] = "brasmolint-reeks: "; // how the check's messages begin

// The series' files: any of them makes the folder one of a series.
constexpr const char *REEKSBESTANDEN[] = {REEKSBESTAND, SAMENVATTINGBESTAND, VERDELINGBESTAND,
                                          KRITIEKBESTAND, GENERATIESBESTAND};

// A map needs more than one chance; with one there is nothing to map, and no fault.
bool meerkansen(const reeksgegevens &g) {
    return g.kansen.size() > 1;
}

// The strategies' picture needs their files; without them the folder is the series' alone.
bool metbeperkingen(const reeksgegevens &g) {
    return !g.beperkingen.empty();
}

// A series picture: what it is, its file without the extension, its gnuplot commands, and
// whether the series has it (nullptr: every series).
struct reeksplaatje {
    const char *wat;
    const char *naam;
    std::string (*commandos)(const reeksgegevens &g, formaat f);
    bool (*heeft)(const reeksgegevens &g);
};
constexpr reeksplaatje REEKSPLAATJES[] = {
    {"Reeks", "brasmolint-reeks", reeksbeeld, nullptr},
    {"Verdeling", "brasmolint-verdeling", verdelingbeeld, nullptr},
    {"Generaties", "brasmolint-generaties", generatiesbeeld, nullptr},
    {"R", "brasmolint-r", rbeeld, nullptr},
    {"Kaart", "brasmolint-kaart", kaartbeeld, meerkansen},
    {"Beperkingen", "brasmolint-beperking", beperkingbeeld, metbeperkingen}};
constexpr size_t AANTALREEKSPLAATJES = sizeof REEKSPLAATJES / sizeof REEKSPLAATJES[0];
static_assert(AANTALREEKSPLAATJES <= MAXLOPEND, "every picture's temporary file is removed");

void hulp() {
    std::printf(
        "%s\n"
        "Tekent de uitvoer van brasmolint en brasmolint-reeks in MAP (standaard de huidige map)\n"
        "als plaatjes in die map (nodig: gnuplot uit gnuplot-nox, voor het netwerk ook sfdp uit\n"
        "graphviz):\n\n"
        "  uit brasmolint.tsv                 brasmolint-verloop.png: de gemiddelde "
        "uitbraakgrootte\n"
        "                                     per contactniveau\n"
        "  uit %s                 brasmolint-netwerk.png: de gemarkeerde uitbraak, haar\n"
        "                                     besmetten (oranjerood, of naar generatie als het\n"
        "                                     de uitbraak van de laatste persoon is) en hun\n"
        "                                     directe contacten (hemelblauw); de rest van het\n"
        "                                     netwerk is weggelaten en geteld\n"
        "  uit %s\n"
        "                                     brasmolint-reeks.png: per niveau, tegen het aandeel\n"
        "                                     behouden contacten, in drie panelen: het gemiddelde "
        "met\n"
        "                                     95 %%-band en de spreiding P10-P90 van de runs; de "
        "kans op\n"
        "                                     een grote uitbraak (Wilson-band); hun gemiddelde "
        "grootte\n"
        "  uit %s       brasmolint-verdeling.png: hoe vaak elke uitbraakgrootte\n"
        "                                     voorkomt, voor de niveaus 10, 40, 70 en 100\n"
        "  uit %s      brasmolint-generaties.png: de epidemische curve, per\n"
        "                                     generatie de nieuw besmetten in een grote uitbraak, "
        "voor\n"
        "                                     de niveaus 10, 40, 70 en 100\n"
        "  uit de samenvatting                brasmolint-r.png: R gemeten (met 95 %%-band) en "
        "volgens de\n"
        "                                     theorie tegen het aandeel behouden contacten, met R "
        "= 1\n"
        "                                     en de R0 = 2,2 van de banner\n"
        "  uit %s en de samenvatting, alleen bij een reeks met meer kansen:\n"
        "                                     brasmolint-kaart.png: de kans op een grote uitbraak "
        "per\n"
        "                                     besmettingskans en aandeel behouden contacten "
        "(kleuren op\n"
        "                                     een logaritmische schaal), met de kritieke kans per "
        "niveau\n"
        "                                     en de kans %d van het model\n"
        "  uit %s en de andere bestanden van de beperkingen,\n"
        "  alleen bij een reeks met --beperking:\n"
        "                                     brasmolint-beperking.png: per beperking de\n"
        "                                     kans op een grote uitbraak (Wilson-band, theorie\n"
        "                                     gestippeld) tegen het deel behouden contacten, met\n"
        "                                     het kritieke deel, de wandeling van het model als\n"
        "                                     die gevraagd is, en het gepaarde verschil met\n"
        "                                     willekeurig (95 %%-band)\n\n"
        "  --taal nl|en          de taal van titels, assen, sleutels en noten (standaard nl)\n"
        "  --formaat png|svg|pdf het formaat van de plaatjes en hun extensie (standaard png)\n"
        "  --log                 de generaties op een logaritmische as, waarop de vroege groei\n"
        "                        een rechte lijn is, als die van de theorie\n"
        "  --eindig MAP MAP...   tekent uit de reeksen in twee of meer mappen (van "
        "brasmolint-reeks\n"
        "                        met meer kansen en --personen, al dan niet met --herschik)\n"
        "                        brasmolint-eindig.png in de huidige map: de kritieke kans met\n"
        "                        haar 95 %%-interval tegen het aantal personen (logaritmische\n"
        "                        as), per niveau een lijn voor het netwerk van het model, een\n"
        "                        voor het herschikte en die van de theorie uit de reeksen zelf;\n"
        "                        getekend worden de niveaus die elke reeks heeft, van meer dan\n"
        "                        %zu de hoogste, het middelste en het laagste\n"
        "  -h, --help            deze uitleg\n"
        "  --version             de versie van dit programma\n\n"
        "Een reeks wordt eerst gecontroleerd zoals brasmolint-reeks --controleer dat doet, met\n"
        "dezelfde lezers en controles, en getekend uit wat die lazen; een reeks waarvan een\n"
        "bestand niet klopt wordt niet getekend, met de melding van de controle.\n"
        "%s geeft elk reeksplaatje zijn titel (eerste en laatste seconde, het aantal\n"
        "runs, ontbrekende seconden). Heeft de reeks meer kansen, dan tonen de reeks en de "
        "verdeling\n"
        "kans %d (of de kans die er het dichtst bij ligt, bij gelijke afstand de lagere). Is de\n"
        "reeks gerekend met een andere grens voor een grote uitbraak dan %d (brasmolint-reeks\n"
        "--grens), dan tekenen en noemen de plaatjes die grens. Een paneel zonder iets om te\n"
        "tekenen zegt waarom.\n\n"
        "Onderaan elk plaatje staat waar de uitkomsten vandaan komen: bij een reeks programma,\n"
        "modelversie, seconden en generator, uit %s (zoals de controle het leest).\n\n"
        "Met --eindig wordt elke map gecontroleerd zoals brasmolint-reeks --controleer dat doet.\n"
        "Geweigerd, met de map genoemd: een map waarvan een bestand niet klopt; een reeks van een\n"
        "kans (zonder %s); een op een netwerk uit een bestand (--netwerk: het\n"
        "plaatje vergelijkt de bouwer van het model bij verschillende aantallen personen); een\n"
        "reeks met een andere --overdracht of --grens dan de eerste (haar kritieke kans verschilt\n"
        "daardoor alleen al); twee reeksen van hetzelfde aantal personen die allebei wel of\n"
        "allebei niet herschikt zijn; reeksen zonder contactniveau dat ze alle hebben. Andere\n"
        "kansen, seconden en eerste gevallen mogen; de voetregel noemt de herkomst van alle\n"
        "reeksen.\n\n"
        "Het tekent wat het kan en vervangt oude plaatjes pas als een nieuw helemaal af is.\n"
        "Afloopstatus: 0 alles getekend; 1 iets kon niet getekend worden (een regel \"teken: "
        "...\"\n"
        "op standaardfout noemt wat ontbreekt of niet klopt; wat wel lukte blijft staan); 2\n"
        "onbekend argument, of reeksen die --eindig weigert (niets getekend).\n",
        GEBRUIK, DOTBESTAND, SAMENVATTINGBESTAND, VERDELINGBESTAND, GENERATIESBESTAND,
        KRITIEKBESTAND, MODELKANS, BEPERKINGSAMENVATTINGBESTAND, MAXEINDIGNIVEAUS, REEKSBESTAND,
        MODELKANS, GROOTGRENS, HERKOMSTBESTAND, KRITIEKBESTAND);
}

// Stops at once with one message: for what leaves nothing to draw, and with status UIT_ARGUMENT
// for the series of --eindig that it refuses.
[[noreturn]] void fout(const std::string &melding, int status = UIT_NIETGETEKEND) {
    std::fprintf(stderr, "teken: %s\n", melding.c_str());
    std::exit(status);
}

// Refuses the command line: one message and the usage.
[[noreturn]] void onjuist(const std::string &melding) {
    std::fprintf(stderr, "teken: %s\n%s", melding.c_str(), GEBRUIK);
    std::exit(UIT_ARGUMENT);
}

// Flushes standard output, or stops when it cannot be written.
void uitgeschreven() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        fout(std::string("kan standaarduitvoer niet schrijven: ") + std::strerror(errno));
}

// What the command line asks for.
struct tekenopdracht {
    taal t = taal::nl;
    formaat f = formaat::png;
    bool log = false;                 // --log: the generations on a logarithmic axis
    bool eindig = false;              // --eindig: the critical chances of the series in mappen
    const char *map = nullptr;        // the folder to draw in; nullptr: the current one
    std::vector<const char *> mappen; // the folders given: the series' with --eindig
};

// Reads the command line, in order: -h and --version answer at once.
tekenopdracht leesargumenten(int argc, char **argv) {
    tekenopdracht o;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            hulp();
            uitgeschreven();
            std::exit(0);
        }
        if (a == "--version") {
            std::printf("brasmolint-teken %s\n", VERSIE);
            uitgeschreven();
            std::exit(0);
        }
        if (a == "--log" || a == "--eindig") {
            (a == "--log" ? o.log : o.eindig) = true;
            continue;
        }
        const size_t is = a.find('=');
        const std::string optie = a.substr(0, is);
        if (optie != "--taal" && optie != "--formaat") {
            if (a.empty() || a[0] == '-')
                onjuist("onbekend argument '" + a + "'");
            o.mappen.push_back(argv[i]);
            continue;
        }
        if (is == std::string::npos && i + 1 == argc)
            onjuist(optie + " vraagt een waarde");
        const std::string waarde = is == std::string::npos ? argv[++i] : a.substr(is + 1);
        if (optie == "--taal" && (waarde == "nl" || waarde == "en"))
            o.t = waarde == "nl" ? taal::nl : taal::en;
        else if (optie == "--taal")
            onjuist("--taal kent nl en en, niet '" + waarde + "'");
        else if (waarde == "png" || waarde == "svg" || waarde == "pdf")
            o.f = waarde == "png" ? formaat::png : waarde == "svg" ? formaat::svg : formaat::pdf;
        else
            onjuist("--formaat kent png, svg en pdf, niet '" + waarde + "'");
    }
    if (o.eindig && o.mappen.size() < 2)
        onjuist("--eindig vraagt twee mappen of meer, niet " + std::to_string(o.mappen.size()));
    if (o.eindig && o.log)
        onjuist("--log geldt de generaties van een reeks, niet --eindig");
    if (!o.eindig && o.mappen.size() > 1)
        onjuist("onbekend argument '" + std::string(o.mappen[1]) + "'");
    if (!o.eindig && !o.mappen.empty())
        o.map = o.mappen[0];
    return o;
}

bool bestaat(const char *naam) {
    struct stat st;
    return stat(naam, &st) == 0;
}

// In the child: reads the series by its check, which ends this process on a refusal, says
// which series it is, draws its pictures side by side (the generations on a logarithmic axis
// with log) and writes each problem as a line on standard error.
[[noreturn]] void tekenreeksalskind(formaat f, bool log) {
    reeksgegevens g;
    leesreeks(&g, ".");
    g.logschaal = log;
    std::printf("%s\n", reeksregel(g).c_str());
    beeldtaak taken[AANTALREEKSPLAATJES];
    bool gestart[AANTALREEKSPLAATJES] = {};
    for (size_t i = 0; i < AANTALREEKSPLAATJES && nodig("gnuplot", "gnuplot-nox"); i++)
        if (REEKSPLAATJES[i].heeft == nullptr || REEKSPLAATJES[i].heeft(g))
            gestart[i] = begintaak(&taken[i], REEKSPLAATJES[i].wat,
                                   std::string(REEKSPLAATJES[i].naam) + "." + extensie(f),
                                   {"gnuplot"}, REEKSPLAATJES[i].commandos(g, f));
    for (size_t i = 0; i < AANTALREEKSPLAATJES; i++)
        if (gestart[i])
            eindtaak(&taken[i]);
    for (const std::string &p : meldingen())
        std::fprintf(stderr, "%s\n", p.c_str());
    std::fflush(stdout);
    std::exit(meldingen().empty() ? 0 : UIT_NIETGETEKEND);
}

// The check's line of complaint as this program reports it: without its program's name and
// the "./" of this folder.
std::string zonderprogramma(std::string regel) {
    if (regel.rfind(CONTROLEPROGRAMMA, 0) == 0)
        regel.erase(0, std::strlen(CONTROLEPROGRAMMA));
    for (size_t k = 0; (k = regel.find("./", k)) != std::string::npos;)
        if (k == 0 || regel[k - 1] == ' ' || regel[k - 1] == '(')
            regel.erase(k, 2);
        else
            k += 2;
    return regel;
}

// Runs werk in a child process, whose standard error goes to an unnamed temporary file, and waits
// for it; werk ends the process, or returns to end it with status 0. Returns the child's exit
// status and puts its lines on standard error in *klachten, as this program reports them; -1,
// with the reason there, where it could not be started or a signal ended it.
int alskind(const std::function<void()> &werk, std::vector<std::string> *klachten) {
    std::FILE *f = std::tmpfile();
    if (f == nullptr) {
        klachten->push_back(std::string("kan geen tijdelijk bestand aanmaken: ") +
                            std::strerror(errno));
        return -1;
    }
    uitgeschreven();
    pid_t kind = fork();
    if (kind == 0) {
        bestand_kind();
        vergeetprocessen();
        bestand_bijsignaal(stopprocessen);
        vergeetmeldingen();
        if (dup2(fileno(f), STDERR_FILENO) < 0)
            std::_Exit(UIT_NIETGETEKEND);
        werk();
        std::exit(0);
    }
    if (kind > 0)
        volgproces(kind);
    int status = 0;
    while (kind > 0 && waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
    vergeetproces(kind);
    int uit = -1;
    if (kind < 0)
        klachten->push_back(std::string("kan de reeks niet lezen: ") + std::strerror(errno));
    else if (WIFSIGNALED(status))
        klachten->push_back("het lezen of tekenen van de reeks is afgebroken door signaal " +
                            std::to_string(WTERMSIG(status)));
    else
        uit = WEXITSTATUS(status);
    std::rewind(f);
    char regel[8192];
    while (std::fgets(regel, sizeof regel, f) != nullptr) {
        std::string r = regel;
        if (!r.empty() && r.back() == '\n')
            r.pop_back();
        if (!r.empty())
            klachten->push_back(zonderprogramma(r));
    }
    std::fclose(f);
    return uit;
}

// Draws the series in the current folder in a child process, and notes what it reports; with
// log the generations on a logarithmic axis.
void tekenreeks(formaat f, bool log) {
    std::vector<std::string> klachten;
    alskind([f, log] { tekenreeksalskind(f, log); }, &klachten);
    for (const std::string &k : klachten)
        meld(k);
}

// Reads each series of mappen by its check, in a child process of its own, refuses them with
// status UIT_ARGUMENT where the check or eindigweigering does, and draws brasmolint-eindig from
// them in the current folder.
void tekeneindig(const std::vector<const char *> &mappen, formaat f) {
    const size_t ruimte = mappen.size() * sizeof(eindigreeks);
    void *gedeeld =
        mmap(nullptr, ruimte, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (gedeeld == MAP_FAILED)
        fout(std::string("kan geen geheugen voor de reeksen krijgen: ") + std::strerror(errno));
    eindigreeks *gelezen = static_cast<eindigreeks *>(gedeeld);
    std::vector<eindigreeks> reeksen;
    for (size_t i = 0; i < mappen.size(); i++) {
        std::vector<std::string> klachten;
        const int status = alskind([&] { leeseindig(mappen[i], &gelezen[i]); }, &klachten);
        if (status != 0 && klachten.empty())
            klachten.push_back(std::string("het lezen van ") + mappen[i] +
                               " is mislukt met afloopstatus " + std::to_string(status));
        // A series that cannot be read is refused as bad input; a reading that was stopped or
        // could not start leaves only nothing drawn.
        if (status != 0)
            fout(samengevoegd(klachten, "; "), status < 0 ? UIT_NIETGETEKEND : UIT_ARGUMENT);
        reeksen.push_back(gelezen[i]);
    }
    munmap(gedeeld, ruimte);
    const std::string weigering = eindigweigering(reeksen);
    if (!weigering.empty())
        fout(weigering, UIT_ARGUMENT);
    if (access(".", W_OK) != 0)
        fout("kan niet schrijven in " + werkmap() + ": geen schrijfrecht, dus geen plaatje");
    auto [minst, meest] = std::minmax_element(
        reeksen.begin(), reeksen.end(), [](auto &a, auto &b) { return a.personen < b.personen; });
    std::printf("%s\n", tekst(T::eindignoot,
                              {std::to_string(reeksen.size()), duizendtallen(minst->personen),
                               duizendtallen(meest->personen), niveaulijst(eindigniveaus(reeksen))})
                            .c_str());
    beeldtaak t;
    if (nodig("gnuplot", "gnuplot-nox") &&
        begintaak(&t, "Eindige grootte", std::string("brasmolint-eindig.") + extensie(f),
                  {"gnuplot"}, eindigbeeld(reeksen, f)))
        eindtaak(&t);
}

// Draws what brasmolint and brasmolint-reeks left in the folder of o (the current one where it
// names none) in that folder, noting what it could not draw.
void tekenmap(const tekenopdracht &o) {
    if (o.map != nullptr && chdir(o.map) != 0)
        fout(std::string("kan niet naar ") + o.map + ": " + std::strerror(errno));
    const bool run = bestaat(UITKOMSTENBESTAND) || bestaat(DOTBESTAND);
    bool reeks = false;
    for (const char *b : REEKSBESTANDEN)
        reeks = reeks || bestaat(b);
    if (!run && !reeks)
        fout("niets te tekenen in " + werkmap() + ": geen " + UITKOMSTENBESTAND + " of " +
             DOTBESTAND + " (van brasmolint), geen " + REEKSBESTAND + ", " + SAMENVATTINGBESTAND +
             ", " + VERDELINGBESTAND + " of " + KRITIEKBESTAND + " (van brasmolint-reeks)");
    if (access(".", W_OK) != 0)
        fout("kan niet schrijven in " + werkmap() + ": geen schrijfrecht, dus geen plaatje");
    if (run)
        tekenrun(o.f);
    if (reeks)
        tekenreeks(o.f, o.log);
}

} // namespace

int main(int argc, char **argv) {
    // A tool's end must be waited for, even when the caller had children ignored.
    std::signal(SIGCHLD, SIG_DFL);
    const tekenopdracht o = leesargumenten(argc, argv);
    kiestaal(o.t);
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1)
        fout("kan standaarduitvoer niet schrijven: die is gesloten");
    if (bestand_begin() != 0)
        fout(std::string("kan /dev/null niet openen: ") + std::strerror(errno));
    // A stopping signal ends the drawing tools and the series' process with this one.
    bestand_bijsignaal(stopprocessen);
    if (o.eindig)
        tekeneindig(o.mappen, o.f);
    else
        tekenmap(o);
    uitgeschreven();
    if (!meldingen().empty())
        fout(samengevoegd(meldingen(), "; "));
    return 0;
}
