// voortgang.cpp: a series' progress file: a whole record per finished run, read back to resume.
//
// The file opens with a header that names the series' arguments, then says where its runs come
// from (the model version and the generator, herkomst.hpp); then comes one record per
// finished run, in order of run: the run's rows of the series file, a line per level with its
// outbreak sizes ("verdeling" and grootte:aantal for each size that occurred), a line per
// level with its contact counts ("graden" and graad:aantal), a line per level with its persons
// per generation ("generaties" and generatie:besmet:groot from generation 0 on), and "klaar j".
// That is everything the series' files need of the run. A record is written in one write, so a
// kill leaves at most the last record cut off; resuming drops that one and runs it again.
#include "voortgang.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "herkomst.hpp"
#include "reeksbestand.hpp"

namespace {

constexpr double SYNCTIJD = 30; // seconds between putting the records on the disk, at most
constexpr char KOPREGEL[] = "brasmolint-reeks voortgang 2\n"; // the file's first line

int fd = -1;        // the open progress file, locked
int32_t ongesynct;  // 1: records were written since the last sync
double laatstesync; // when that was, in seconds on the monotonic clock

// Writes the n values of lijst to f, separated by commas.
void schrijflijst(std::FILE *f, const int32_t *lijst, int32_t n) {
    for (int32_t i = 0; i < n; i++)
        std::fprintf(f, i == 0 ? "%d" : ",%d", lijst[i]);
    std::fputc('\n', f);
}

// The header of series o, in a buffer of the caller's to free; nullptr when out of memory.
char *maakkop(const opdracht *o, size_t *lengte) {
    char *buf = nullptr;
    std::FILE *f = open_memstream(&buf, lengte);
    if (f == nullptr)
        return nullptr;
    std::fputs(KOPREGEL, f);
    std::fprintf(f, "eerste %lld\naantal %lld\nkansen ", static_cast<long long>(o->eerste),
                 static_cast<long long>(o->aantal));
    schrijflijst(f, o->r.kansen, o->r.aantalkansen);
    std::fputs("niveaus ", f);
    schrijflijst(f, o->r.niveaus, o->r.aantalniveaus);
    if (std::fclose(f) != 0) {
        std::free(buf);
        return nullptr;
    }
    return buf;
}

// Reads a line's outbreak sizes of level l into u: "verdeling" and grootte:aantal pairs in
// ascending order of size, which must agree with the level's row. nullptr, or what is wrong.
const char *leesverdeling(const char *regel, niveauuitslag *u) {
    constexpr char WOORD[] = "verdeling";
    if (std::strncmp(regel, WOORD, sizeof WOORD - 1) != 0)
        return "geen regel 'verdeling' waar die hoort";
    std::memset(u->verdeling, 0, sizeof u->verdeling);
    int64_t gevallen = 0, som = 0, groot = 0, grootsom = 0;
    int32_t vorige = -1;
    for (const char *p = regel + sizeof WOORD - 1; *p != '\0';) {
        int g = 0, a = 0, n = 0;
        if (std::sscanf(p, " %d:%d%n", &g, &a, &n) != 2 || g <= vorige || g > PERSONEN || a < 1 ||
            a > PERSONEN || (p[n] != ' ' && p[n] != '\0'))
            return "de uitbraakgrootten zijn geen oplopende paren grootte:aantal";
        u->verdeling[g] = a;
        vorige = g;
        gevallen += a;
        som += static_cast<int64_t>(g) * a;
        if (g >= GROOTGRENS) {
            groot += a;
            grootsom += static_cast<int64_t>(g) * a;
        }
        p += n;
    }
    const meting &m = u->m;
    if (gevallen != PERSONEN || som != m.besmetsom || groot != m.groot || grootsom != m.grootsom)
        return "de uitbraakgrootten passen niet bij de regel van hun niveau";
    return nullptr;
}

// Writes level u's contact counts as a line "graden" with graad:aantal pairs.
void schrijfgradenregel(std::FILE *f, const niveauuitslag *u) {
    std::fputs("graden", f);
    for (int32_t d = 0; d <= MAXCONTACTEN; d++)
        if (u->graden[d] > 0)
            std::fprintf(f, " %d:%d", d, u->graden[d]);
    std::fputc('\n', f);
}

// Writes level u's persons per generation as a line "generaties" with generatie:besmet:groot
// triples, from generation 0 until the first that nobody reached.
void schrijfgeneratieregel(std::FILE *f, const niveauuitslag *u) {
    std::fputs("generaties", f);
    for (int32_t g = 0; g < PERSONEN && u->generaties[g] > 0; g++)
        std::fprintf(f, " %d:%d:%d", g, u->generaties[g], u->grootgeneraties[g]);
    std::fputc('\n', f);
}

// Reads a line of contact counts of a level into u, which must agree with the level's row:
// 5000 persons, twice contacten_over contacts, graad_kwadraat_som. nullptr, or what is wrong.
const char *leesgradenregel(const char *regel, niveauuitslag *u) {
    constexpr char WOORD[] = "graden";
    if (std::strncmp(regel, WOORD, sizeof WOORD - 1) != 0)
        return "geen regel 'graden' waar die hoort";
    std::memset(u->graden, 0, sizeof u->graden);
    int64_t personen = 0, contacten = 0, kwadraten = 0;
    int32_t vorige = -1;
    for (const char *p = regel + sizeof WOORD - 1; *p != '\0';) {
        int d = 0, a = 0, n = 0;
        if (std::sscanf(p, " %d:%d%n", &d, &a, &n) != 2 || d <= vorige || d > MAXCONTACTEN ||
            a < 1 || a > PERSONEN || (p[n] != ' ' && p[n] != '\0'))
            return "de aantallen contacten zijn geen oplopende paren graad:aantal";
        u->graden[d] = a;
        vorige = d;
        personen += a;
        contacten += static_cast<int64_t>(d) * a;
        kwadraten += static_cast<int64_t>(d) * d * a;
        p += n;
    }
    const meting &m = u->m;
    if (personen != PERSONEN || contacten != 2 * static_cast<int64_t>(m.over) ||
        kwadraten != m.graadkwadraat)
        return "de aantallen contacten passen niet bij de regel van hun niveau";
    return nullptr;
}

// Reads a line of persons per generation of a level into u, which must agree with the level's
// row: generation 0 its first cases infected, 1 and 2 its columns, all of them besmet_som, the
// large outbreaks' groot_som, and their generation 0 one first case each. nullptr, or what is
// wrong.
const char *leesgeneratieregel(const char *regel, niveauuitslag *u) {
    constexpr char WOORD[] = "generaties";
    if (std::strncmp(regel, WOORD, sizeof WOORD - 1) != 0)
        return "geen regel 'generaties' waar die hoort";
    std::memset(u->generaties, 0, sizeof u->generaties);
    std::memset(u->grootgeneraties, 0, sizeof u->grootgeneraties);
    int64_t alle = 0, groot = 0;
    int32_t g = 0;
    for (const char *p = regel + sizeof WOORD - 1; *p != '\0'; g++) {
        int h = 0, a = 0, b = 0, n = 0;
        if (std::sscanf(p, " %d:%d:%d%n", &h, &a, &b, &n) != 3 || h != g || g >= PERSONEN ||
            a < 1 || a > PERSONEN * PERSONEN || b < 0 || b > a || (p[n] != ' ' && p[n] != '\0'))
            return "de generaties zijn geen opeenvolgende drietallen generatie:besmet:groot";
        u->generaties[g] = a;
        u->grootgeneraties[g] = b;
        alle += a;
        groot += b;
        p += n;
    }
    const meting &m = u->m;
    if (u->generaties[0] != m.eerstebesmet || u->generaties[1] != m.generatie1 ||
        u->generaties[2] != m.generatie2 || alle != m.besmetsom || groot != m.grootsom ||
        u->grootgeneraties[0] != m.groot)
        return "de generaties passen niet bij de regel van hun niveau";
    return nullptr;
}

// Puts what was wrong, on which line, in melding; returns -1.
int64_t kapot(char *melding, size_t ruimte, int64_t regel, const char *wat) {
    std::snprintf(melding, ruimte, "%s, regel %lld: %s", VOORTGANGBESTAND,
                  static_cast<long long>(regel), wat);
    errno = 0;
    return -1;
}

// Whether the file holds at least one whole run: a line "klaar" somewhere. Sets errno and
// says so when it cannot be read; the replay then reports it.
bool heeftrun() {
    constexpr char SLOT[] = "\nklaar ";
    constexpr size_t LENGTE = sizeof SLOT - 1;
    char buf[1 << 16];
    size_t over = 0; // bytes kept from the last piece, in case the word spans two
    for (off_t plaats = 0;;) {
        ssize_t n = pread(fd, buf + over, sizeof buf - over, plaats);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0;
        plaats += n;
        size_t lengte = over + static_cast<size_t>(n);
        if (memmem(buf, lengte, SLOT, LENGTE) != nullptr)
            return true;
        over = lengte < LENGTE ? lengte : LENGTE - 1;
        std::memmove(buf, buf + lengte - over, over);
    }
}

} // namespace

int voortgang_open() {
    fd = open(VOORTGANGBESTAND, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return VOORTGANG_FOUT;
    // The lock lasts as long as the file is open, so a series that is killed leaves none.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? VOORTGANG_BEZET : VOORTGANG_FOUT;
    // A file without a whole run is one of a series stopped before its first run came in:
    // there is nothing in it to keep.
    return heeftrun() ? VOORTGANG_OUD : VOORTGANG_NIEUW;
}

int64_t voortgang_hervat(const opdracht *o, klaarfunctie klaar, char *melding, size_t ruimte) {
    size_t koplengte = 0;
    char *kop = maakkop(o, &koplengte);
    int ander = dup(fd);
    std::FILE *f = ander >= 0 ? fdopen(ander, "r") : nullptr;
    size_t grootte = sizeof(niveauuitslag) * static_cast<size_t>(o->r.aantalniveaus);
    niveauuitslag *u = static_cast<niveauuitslag *>(std::malloc(grootte));
    if (kop == nullptr || f == nullptr || u == nullptr || lseek(fd, 0, SEEK_SET) != 0) {
        int reden = kop == nullptr || u == nullptr ? ENOMEM : errno;
        if (f != nullptr)
            std::fclose(f);
        else if (ander >= 0)
            close(ander);
        std::free(kop);
        std::free(u);
        std::snprintf(melding, ruimte, "kan %s niet lezen: %s", VOORTGANGBESTAND,
                      std::strerror(reden));
        errno = reden;
        return -1;
    }

    char *regel = nullptr;
    size_t plaats = 0;
    int64_t nummer = 0;  // line number of the last line read
    int64_t begin = 0;   // where the record being read begins
    int64_t gelezen = 0; // bytes read so far
    int64_t j = 0;       // the run whose record is being read
    int64_t uitkomst = -1;
    const rooster &r = o->r;
    // The header: as this series would write it, or the progress of other arguments. A header
    // cut off (a kill while it was written) holds no run: the series starts afresh.
    for (size_t k = 0; k < koplengte;) {
        ssize_t n = getline(&regel, &plaats, f);
        if (n <= 0 || regel[n - 1] != '\n') {
            uitkomst = 0;
            goto uit;
        }
        if (std::strncmp(regel, kop + k, static_cast<size_t>(n)) != 0) {
            if (nummer == 0)
                kapot(melding, ruimte, 1, "geen voortgangsbestand van brasmolint-reeks");
            else
                std::snprintf(melding, ruimte,
                              "%s hoort bij een reeks met andere argumenten; hervat met "
                              "dezelfde EERSTE, AANTAL, --kans en --niveaus, of verwijder het",
                              VOORTGANGBESTAND);
            errno = 0;
            goto uit;
        }
        nummer++;
        k += static_cast<size_t>(n);
        gelezen += n;
    }
    // Runs of another generator or model version would not be those of this series.
    switch (herkomst_leeskop(f, &nummer, &gelezen, melding, ruimte)) {
    case 1:
        uitkomst = 0;
        goto uit;
    case -1:
        goto uit;
    }
    begin = gelezen;
    for (;;) {
        // A record: a row per level, a line per level of outbreak sizes, one of contact
        // counts and one of generations, and "klaar j".
        int32_t regels = 4 * r.aantalniveaus + 1;
        int32_t i = 0;
        for (; i < regels; i++) {
            ssize_t n = getline(&regel, &plaats, f);
            if (n <= 0 || regel[n - 1] != '\n')
                break; // the end of the file, or a line cut off: the record is not whole
            nummer++;
            gelezen += n;
            regel[n - 1] = '\0';
            int32_t l = i % r.aantalniveaus;
            const char *fout = nullptr;
            if (i < r.aantalniveaus) {
                int64_t seconde;
                int32_t kans, niveau;
                fout = leesrij(regel, &seconde, &kans, &niveau, &u[l].m);
                if (fout == nullptr &&
                    (seconde != o->eerste + j / r.aantalkansen ||
                     kans != r.kansen[j % r.aantalkansen] || niveau != r.niveaus[l]))
                    fout = "een rij van een andere run dan die hier hoort";
            } else if (i < 2 * r.aantalniveaus) {
                fout = leesverdeling(regel, &u[l]);
            } else if (i < 3 * r.aantalniveaus) {
                fout = leesgradenregel(regel, &u[l]);
            } else if (i < 4 * r.aantalniveaus) {
                fout = leesgeneratieregel(regel, &u[l]);
            } else {
                char slot[64];
                std::snprintf(slot, sizeof slot, "klaar %lld", static_cast<long long>(j));
                if (std::strcmp(regel, slot) != 0)
                    fout = "geen regel 'klaar' met het nummer van de run waar die hoort";
            }
            if (fout != nullptr) {
                kapot(melding, ruimte, nummer, fout);
                goto uit;
            }
        }
        if (i < regels)
            break;
        if (j == o->aantal * r.aantalkansen) {
            kapot(melding, ruimte, nummer, "meer runs dan de reeks heeft");
            goto uit;
        }
        if (klaar(j, u) != 0) {
            std::snprintf(melding, ruimte, "kan de hervatte runs niet verwerken: %s",
                          std::strerror(errno));
            goto uit;
        }
        j++;
        begin = gelezen;
    }
    if (std::ferror(f)) {
        std::snprintf(melding, ruimte, "kan %s niet lezen: %s", VOORTGANGBESTAND,
                      std::strerror(errno));
        goto uit;
    }
    // A record cut off by a kill: its run is done again.
    if (ftruncate(fd, begin) != 0) {
        std::snprintf(melding, ruimte, "kan %s niet inkorten: %s", VOORTGANGBESTAND,
                      std::strerror(errno));
        goto uit;
    }
    uitkomst = j;
uit:
    int reden = errno;
    std::free(regel);
    std::fclose(f);
    std::free(kop);
    std::free(u);
    errno = reden;
    return uitkomst;
}

int voortgang_begin(const opdracht *o) {
    size_t lengte = 0;
    char *kop = maakkop(o, &lengte);
    if (kop == nullptr) {
        errno = ENOMEM;
        return -1;
    }
    std::string herkomst = herkomst_kopregels();
    bool goed = ftruncate(fd, 0) == 0 && schrijfalles(fd, kop, lengte) &&
                schrijfalles(fd, herkomst.data(), herkomst.size());
    int reden = errno;
    std::free(kop);
    errno = reden;
    ongesynct = 1;
    laatstesync = monotoon();
    return goed ? 0 : -1;
}

int voortgang_noteer(const opdracht *o, int64_t j, const niveauuitslag *u) {
    const rooster &r = o->r;
    char *buf = nullptr;
    size_t lengte = 0;
    std::FILE *f = open_memstream(&buf, &lengte);
    if (f == nullptr)
        return -1;
    int64_t seconde = o->eerste + j / r.aantalkansen;
    int32_t kans = r.kansen[j % r.aantalkansen];
    for (int32_t l = 0; l < r.aantalniveaus; l++)
        schrijfrij(f, seconde, kans, r.niveaus[l], &u[l].m);
    for (int32_t l = 0; l < r.aantalniveaus; l++) {
        std::fputs("verdeling", f);
        for (int32_t g = 0; g <= PERSONEN; g++)
            if (u[l].verdeling[g] > 0)
                std::fprintf(f, " %d:%d", g, u[l].verdeling[g]);
        std::fputc('\n', f);
    }
    for (int32_t l = 0; l < r.aantalniveaus; l++)
        schrijfgradenregel(f, &u[l]);
    for (int32_t l = 0; l < r.aantalniveaus; l++)
        schrijfgeneratieregel(f, &u[l]);
    std::fprintf(f, "klaar %lld\n", static_cast<long long>(j));
    if (std::fclose(f) != 0) {
        std::free(buf);
        errno = ENOMEM;
        return -1;
    }
    bool goed = schrijfalles(fd, buf, lengte);
    int reden = errno;
    std::free(buf);
    errno = reden;
    ongesynct = 1;
    return goed ? voortgang_tik() : -1;
}

int voortgang_tik() {
    if (ongesynct == 0 || monotoon() - laatstesync < SYNCTIJD)
        return 0;
    ongesynct = 0;
    laatstesync = monotoon();
    // A file system that cannot sync (EINVAL) has nothing to report.
    return fdatasync(fd) == 0 || errno == EINVAL ? 0 : -1;
}

int voortgang_weg() {
    int r = unlink(VOORTGANGBESTAND);
    close(fd);
    fd = -1;
    return r;
}
