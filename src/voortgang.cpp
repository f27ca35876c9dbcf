// voortgang.cpp: a series' progress file: a whole record per finished run, read back to resume.
//
// The file opens with a header that names the series' arguments (the cut only when it is not
// the default, so that a file of a series begun before the cut could be chosen still resumes),
// then says where its runs come from (the model version and the generator, herkomst.hpp), and
// ends in "kop c", c the CRC-32 of the header's bytes up to and including the space before it
// (a file of version 3 has no such line, and resumes as before); then
// comes one record per finished run, in order of run: the run's rows of the series file, a line per
// level with its outbreak sizes ("verdeling" and grootte:aantal for each size that occurred), a
// line per level with its contact counts ("graden" and graad:aantal), a line per level with its
// persons per generation ("generaties" and generatie:besmet:groot from generation 0 on); in a
// series with restriction strategies (beperkingreeks.hpp) then the run's rows of the strategies'
// series file, strategy by strategy and share by share, and a line of contact counts for each;
// and last "klaar j c", where c is the CRC-32 of every byte of the record before it (up to and
// including the space in front of it) in eight lowercase hexadecimal digits. That is everything the
// series' files need of the run. A record is written in one write, so a kill leaves at most the
// last record cut off; resuming drops that one and runs it again. Any other damage, even one
// that leaves the record's figures agreeing with each other, is caught by the CRC and refused.
#include "voortgang.hpp"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "beperking.hpp"
#include "beperkingreeks.hpp"
#include "herkomst.hpp"
#include "netwerk.hpp"
#include "reeksbestand.hpp"

namespace {

constexpr double SYNCTIJD = 30; // seconds between putting the records on the disk, at most
// The file's first line; its number goes up with every change of the format.
constexpr char KOPREGEL[] = "brasmolint-reeks voortgang 4\n";
// That of the version before, whose header had no CRC of its own; its records are this
// version's, and it resumes as it did.
constexpr char KOPREGEL3[] = "brasmolint-reeks voortgang 3\n";
// The line that named the strategies before the records held their rows.
constexpr char OUDEBEPERKING[] = "beperking\n";
// The rewiring's line: of the levels alone, or, in a series with strategies, of their rows too;
// a series with strategies whose header has HERSCHIK is of a version that rewired the levels
// alone.
constexpr char HERSCHIK[] = "herschik\n";
constexpr char HERSCHIKBEPERKINGEN[] = "herschik beperkingen\n";
// The line of a series per contact whose generations were counted along all contacts between
// infected persons; this version's line says they are counted along the transmissions.
constexpr char OUDEOVERDRACHT[] = "overdracht contact\n";
constexpr char OVERDRACHT[] = "overdracht contact overdrachten\n";
constexpr char KOPCRC[] = "kop ";    // how the header's last line begins
constexpr int32_t MAXKOPREGELS = 17; // lines of a header: the first, 4 to 12 of the arguments
                                     // (the cut, the network, the persons and the first cases
                                     // only where they are not the model's, the strategies and
                                     // their shares, the rewiring and the passing on per
                                     // contact only where asked), 3 of where its runs come
                                     // from, its CRC
constexpr char KLAAR[] = "klaar ";   // how a record's last line begins
constexpr int CRCCIJFERS = 8;        // hexadecimal digits of a CRC

int fd = -1;        // the open progress file, locked
int32_t samen;      // 1: the lock is a join's, the file only there to be locked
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
    // Not the last line of the arguments: a header with it and one without then differ in a line
    // that both have, and each is refused as one of other arguments when the other is resumed.
    if (o->grens != GROOTGRENS)
        std::fprintf(f, "grens %d\n", o->grens);
    // The population, as the cut, only where it is not the model's: a resume of another
    // network, size or number of first cases is refused as one of other arguments.
    if (reeksnetwerk != nullptr)
        std::fprintf(f, "netwerk %016llx\n",
                     static_cast<unsigned long long>(vingerafdruk(
                         reeksnetwerk->vol.personen, reeksnetwerk->contacten.data(),
                         reeksnetwerk->vol.contacten)));
    if (reekspersonen != PERSONEN)
        std::fprintf(f, "personen %d\n", reekspersonen);
    if (reeksgevallen != reekspersonen)
        std::fprintf(f, "gevallen %d\n", reeksgevallen);
    // The strategies and shares as asked: their rows are in the records, and a resume of other
    // ones, or without them, is refused as one of other arguments. (A file begun before the
    // records held them has the line OUDEBEPERKING, which no series writes now.)
    if (o->aantalbeperkingen > 0) {
        std::fputs("beperking ", f);
        for (int32_t i = 0; i < o->aantalbeperkingen; i++)
            std::fprintf(f, i == 0 ? "%s" : ",%s", BEPERKINGNAMEN[o->beperkingen[i]]);
        std::fputs("\nbehouden ", f);
        schrijflijst(f, o->behouden, o->aantalbehouden);
    }
    if (reeksherschik)
        std::fputs(o->aantalbeperkingen > 0 ? HERSCHIKBEPERKINGEN : HERSCHIK, f);
    if (reeksoverdracht == overdracht::contact)
        std::fputs(OVERDRACHT, f);
    std::fputs("niveaus ", f);
    schrijflijst(f, o->r.niveaus, o->r.aantalniveaus);
    if (std::fclose(f) != 0) {
        std::free(buf);
        return nullptr;
    }
    return buf;
}

// Reads a line's outbreak sizes into u: "verdeling" and grootte:aantal pairs in ascending order
// of size, which must agree with the level's row, read into u->m before. nullptr, or what is
// wrong.
const char *leesverdeling(const char *regel, niveauuitslag *u) {
    constexpr char WOORD[] = "verdeling";
    if (std::strncmp(regel, WOORD, sizeof WOORD - 1) != 0)
        return "geen regel 'verdeling' waar die hoort";
    u->verdeling.clear();
    int64_t gevallen = 0, som = 0, groot = 0, grootsom = 0;
    int64_t vorige = -1;
    for (const char *p = regel + sizeof WOORD - 1; *p != '\0';) {
        int64_t g = 0, a = 0;
        // Whatever follows a pair but the space of the next is caught as the next pair.
        if (*p++ != ' ' || leesbestandsgetal(&p, reekspersonen, &g) != 1 || *p++ != ':' ||
            leesbestandsgetal(&p, reeksgevallen, &a) != 1 || g <= vorige || a < 1)
            return "de uitbraakgrootten zijn geen oplopende paren grootte:aantal";
        u->verdeling.resize(static_cast<size_t>(g) + 1);
        u->verdeling[g] = a;
        vorige = g;
        gevallen += a;
        som += g * a;
        if (g >= grootgrens) {
            groot += a;
            grootsom += g * a;
        }
    }
    const meting &m = u->m;
    if (gevallen != reeksgevallen) {
        static char reden[96];
        std::snprintf(reden, sizeof reden,
                      "de aantallen van de uitbraakgrootten tellen niet op tot %d eerste gevallen",
                      reeksgevallen);
        return reden;
    }
    if (som != m.besmetsom)
        return "de uitbraakgrootten tellen niet op tot besmet_som van de rij van hun niveau";
    if (groot != m.groot || grootsom != m.grootsom)
        return "de grote uitbraken passen niet bij groot_n en groot_som van de rij van hun niveau";
    return nullptr;
}

// Writes level u's contact counts as a line "graden" with graad:aantal pairs.
void schrijfgradenregel(std::FILE *f, const niveauuitslag *u) {
    std::fputs("graden", f);
    for (size_t d = 0; d < u->graden.size(); d++)
        if (u->graden[d] > 0)
            std::fprintf(f, " %zu:%lld", d, static_cast<long long>(u->graden[d]));
    std::fputc('\n', f);
}

// Writes level u's persons per generation as a line "generaties" with generatie:besmet:groot
// triples, from generation 0 until the first that nobody reached.
void schrijfgeneratieregel(std::FILE *f, const niveauuitslag *u) {
    std::fputs("generaties", f);
    for (size_t g = 0; g < u->generaties.size() && u->generaties[g] > 0; g++)
        std::fprintf(f, " %zu:%lld:%lld", g, static_cast<long long>(u->generaties[g]),
                     static_cast<long long>(u->grootgeneraties[g]));
    std::fputc('\n', f);
}

// Reads a line of contact counts of a level into u, which must agree with the level's row:
// 5000 persons, twice contacten_over contacts, graad_kwadraat_som. nullptr, or what is wrong.
const char *leesgradenregel(const char *regel, niveauuitslag *u) {
    constexpr char WOORD[] = "graden";
    if (std::strncmp(regel, WOORD, sizeof WOORD - 1) != 0)
        return "geen regel 'graden' waar die hoort";
    u->graden.clear();
    int64_t personen = 0, contacten = 0, kwadraten = 0;
    int64_t vorige = -1;
    for (const char *p = regel + sizeof WOORD - 1; *p != '\0';) {
        int64_t d = 0, a = 0;
        // Whatever follows a pair but the space of the next is caught as the next pair.
        if (*p++ != ' ' || leesbestandsgetal(&p, reeksgraad, &d) != 1 || *p++ != ':' ||
            leesbestandsgetal(&p, reekspersonen, &a) != 1 || d <= vorige || a < 1)
            return "de aantallen contacten zijn geen oplopende paren graad:aantal";
        u->graden.resize(static_cast<size_t>(d) + 1);
        u->graden[d] = a;
        vorige = d;
        personen += a;
        contacten += d * a;
        kwadraten += d * d * a;
    }
    const meting &m = u->m;
    if (personen != reekspersonen || contacten != 2 * m.over ||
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
    u->generaties.clear();
    u->grootgeneraties.clear();
    int64_t alle = 0, groot = 0;
    int64_t volgende = 0; // the generation the next triple must have
    for (const char *p = regel + sizeof WOORD - 1; *p != '\0'; volgende++) {
        int64_t g = 0, a = 0, b = 0;
        // Whatever follows a triple but the space of the next is caught as the next triple.
        if (*p++ != ' ' || leesbestandsgetal(&p, reekspersonen - 1, &g) != 1 || *p++ != ':' ||
            leesbestandsgetal(&p, int64_t{reekspersonen} * reeksgevallen, &a) != 1 ||
            *p++ != ':' ||
            leesbestandsgetal(&p, a, &b) != 1 || g != volgende || a < 1)
            return "de generaties zijn geen opeenvolgende drietallen generatie:besmet:groot";
        u->generaties.push_back(a);
        u->grootgeneraties.push_back(b);
        alle += a;
        groot += b;
    }
    const meting &m = u->m;
    // A generation beyond the last that anyone reached has nobody.
    auto per = [](const std::vector<int64_t> &v, size_t g) { return g < v.size() ? v[g] : 0; };
    if (per(u->generaties, 0) != m.eerstebesmet || per(u->generaties, 1) != m.generatie1 ||
        per(u->generaties, 2) != m.generatie2 || alle != m.besmetsom || groot != m.grootsom ||
        per(u->grootgeneraties, 0) != m.groot)
        return "de generaties passen niet bij de regel van hun niveau";
    return nullptr;
}

// The lines of a record before its "klaar" line: a row per level, then per level a line of
// outbreak sizes, then one of contact counts, then one of generations; then a row per
// strategy and share (bijrijen of them), then a line of contact counts for each.
int32_t recordregels(const rooster *r) {
    return 4 * r->aantalniveaus + 2 * bijrijen;
}

// Reads line i (from 0) of the strategies' lines of run j's record, regel without its line end,
// into the strategies' entries u, in the order of the plan (beperkingplan).
const char *leesbeperkingregel(const opdracht *o, int64_t j, int32_t i, const char *regel,
                               niveauuitslag *u) {
    if (i >= bijrijen)
        return leesgradenregel(regel, &u[i - bijrijen]);
    const rooster &r = o->r;
    const beperkingsplan &p = beperkingplan;
    assert(bijrijen == p.aantal * p.aantalbehouden);
    int64_t seconde;
    int32_t beperking, kans, behouden;
    const char *fout = leesbeperkingrij(regel, &seconde, &beperking, &kans, &behouden, &u[i].m);
    if (fout == nullptr &&
        (seconde != o->eerste + j / r.aantalkansen || kans != r.kansen[j % r.aantalkansen] ||
         beperking != p.beperkingen[i / p.aantalbehouden] ||
         behouden != p.behouden[i % p.aantalbehouden]))
        fout = "een rij van een andere run, beperking of deel dan die hier hoort";
    return fout;
}

// Reads line i (from 0) of run j's record, regel of lengte bytes without its line end, into u:
// the run's row of level i, or after the rows the outbreak sizes, the contact counts or the
// generations of level i % aantalniveaus.
// nullptr, or what is wrong.
const char *leesrecordregel(const opdracht *o, int64_t j, int32_t i, const char *regel,
                            size_t lengte, niveauuitslag *u) {
    const rooster &r = o->r;
    if (std::strlen(regel) != lengte)
        return "de regel bevat een NUL-teken";
    int32_t l = i % r.aantalniveaus;
    if (i >= 4 * r.aantalniveaus)
        return leesbeperkingregel(o, j, i - 4 * r.aantalniveaus, regel, u + r.aantalniveaus);
    if (i >= 3 * r.aantalniveaus)
        return leesgeneratieregel(regel, &u[l]);
    if (i >= 2 * r.aantalniveaus)
        return leesgradenregel(regel, &u[l]);
    if (i >= r.aantalniveaus)
        return leesverdeling(regel, &u[l]);
    int64_t seconde;
    int32_t kans, niveau;
    const char *fout = leesrij(regel, &seconde, &kans, &niveau, &u[l].m);
    if (fout == nullptr && (seconde != o->eerste + j / r.aantalkansen ||
                            kans != r.kansen[j % r.aantalkansen] || niveau != r.niveaus[l]))
        fout = "een rij van een andere run dan die hier hoort";
    return fout;
}

// Reads the end of a line at p, of rest bytes: a CRC as CRCCIJFERS lowercase hexadecimal digits,
// then the line end, into *c. Returns whether it is one.
bool leescrc(const char *p, size_t rest, uLong *c) {
    if (rest != CRCCIJFERS + 1 || p[CRCCIJFERS] != '\n')
        return false;
    *c = 0;
    for (int i = 0; i < CRCCIJFERS; i++) {
        int d = p[i] >= '0' && p[i] <= '9'   ? p[i] - '0'
                : p[i] >= 'a' && p[i] <= 'f' ? p[i] - 'a' + 10
                                             : -1;
        if (d < 0)
            return false;
        *c = 16 * *c + static_cast<uLong>(d);
    }
    return true;
}

// Reads a record's last line, regel of lengte bytes with its line end, "klaar j c": puts j in
// *run and whether c is the CRC of the record's bytes in *goed, given the CRC crc of all its
// lines before. False when the line is not of that form.
bool leesklaar(const char *regel, size_t lengte, uLong crc, int64_t *run, bool *goed) {
    const char *p = regel + sizeof KLAAR - 1;
    if (leesbestandsgetal(&p, INT64_MAX, run) != 1 || *p++ != ' ')
        return false;
    size_t voor = static_cast<size_t>(p - regel); // the bytes the CRC covers
    uLong c = 0;
    if (lengte < voor || !leescrc(p, lengte - voor, &c))
        return false;
    *goed = crc32(crc, reinterpret_cast<const Bytef *>(regel), static_cast<uInt>(voor)) == c;
    return true;
}

// Puts what was wrong, on which line, in melding; returns -1.
int64_t kapot(char *melding, size_t ruimte, int64_t regel, const char *wat) {
    std::snprintf(melding, ruimte, "%s, regel %lld: %s", VOORTGANGBESTAND,
                  static_cast<long long>(regel), wat);
    errno = 0;
    return -1;
}

// Reads the header of a file of this version from f, from its first line on, to its last line,
// "kop c", and checks that c is the CRC of the header's bytes up to and including the space
// before it; counts its lines in *nummer. Returns 0; 1 when the file ends before that line is
// whole (a kill while the header was written: it holds no run); or -1 with what is wrong in
// melding (errno 0): no such line where the header ends, or a CRC that does not fit.
int kopcontrole(std::FILE *f, char **regel, size_t *plaats, int64_t *nummer, char *melding,
                size_t ruimte) {
    uLong crc = crc32(0, Z_NULL, 0);
    for (int32_t i = 0; i < MAXKOPREGELS; i++) {
        ssize_t n = getline(regel, plaats, f);
        if (n < 0 && std::ferror(f)) {
            int reden = errno;
            std::snprintf(melding, ruimte, "kan %s niet lezen: %s", VOORTGANGBESTAND,
                          std::strerror(reden));
            errno = reden;
            return -1;
        }
        if (n <= 0 || (*regel)[n - 1] != '\n')
            return 1;
        ++*nummer;
        // A header's lines begin with a word; a run's record with the number of a second.
        if (std::isdigit(static_cast<unsigned char>((*regel)[0])))
            break;
        if (std::strncmp(*regel, KOPCRC, sizeof KOPCRC - 1) != 0) {
            crc = crc32(crc, reinterpret_cast<const Bytef *>(*regel), static_cast<uInt>(n));
            continue;
        }
        uLong c = 0;
        const size_t voor = sizeof KOPCRC - 1;
        if (!leescrc(*regel + voor, static_cast<size_t>(n) - voor, &c))
            return static_cast<int>(
                kapot(melding, ruimte, *nummer,
                      "de regel 'kop' is niet 'kop' en het controlegetal van de kop"));
        if (crc32(crc, reinterpret_cast<const Bytef *>(*regel), static_cast<uInt>(voor)) != c)
            return static_cast<int>(
                kapot(melding, ruimte, *nummer,
                      "het controlegetal van de kop klopt niet: de kop is beschadigd"));
        return 0;
    }
    return static_cast<int>(
        kapot(melding, ruimte, *nummer, "de kop houdt niet op met een regel 'kop'"));
}

// 1 when the progress file open on d holds at least one whole run, a line "klaar" somewhere; 0
// when it holds none; -1 with errno set when it cannot be read.
int heeftrun(int d) {
    constexpr char SLOT[] = "\nklaar ";
    constexpr size_t LENGTE = sizeof SLOT - 1;
    char buf[1 << 16];
    size_t over = 0; // bytes kept from the last piece, in case the word spans two
    for (off_t plaats = 0;;) {
        ssize_t n = pread(d, buf + over, sizeof buf - over, plaats);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? -1 : 0;
        plaats += n;
        size_t lengte = over + static_cast<size_t>(n);
        if (memmem(buf, lengte, SLOT, LENGTE) != nullptr)
            return 1;
        over = lengte < LENGTE ? lengte : LENGTE - 1;
        std::memmove(buf, buf + lengte - over, over);
    }
}

// 1 when descriptor d holds the file that has the progress file's name, 0 when the name is
// gone or has another file, -1 (errno set) when that cannot be told. Async-signal-safe.
int houdtnaam(int d) {
    struct stat vast, naam;
    if (fstat(d, &vast) != 0)
        return -1;
    if (stat(VOORTGANGBESTAND, &naam) != 0)
        return errno == ENOENT ? 0 : -1;
    return vast.st_dev == naam.st_dev && vast.st_ino == naam.st_ino;
}

// Opens the progress file as vlaggen asks and locks it into fd. The lock holds on the file that
// was opened, and another series may have removed that one, at its end, between the open and
// the lock: a lock on a removed file keeps no one out, and this series would later remove the
// file of the next by its name. So the file is opened again until the one locked is the one the
// name has. Returns 0, VOORTGANG_BEZET or VOORTGANG_FOUT (errno set).
int vergrendel(int vlaggen) {
    for (;;) {
        int d = open(VOORTGANGBESTAND, vlaggen | O_CLOEXEC, 0666);
        if (d < 0)
            return VOORTGANG_FOUT;
        int zelfde = flock(d, LOCK_EX | LOCK_NB) == 0 ? houdtnaam(d) : -1;
        if (zelfde == 1) {
            fd = d;
            return 0;
        }
        int reden = errno;
        close(d);
        errno = reden;
        if (zelfde < 0)
            return reden == EWOULDBLOCK ? VOORTGANG_BEZET : VOORTGANG_FOUT;
    }
}

} // namespace

int voortgang_open() {
    // The lock lasts as long as the file is open, so a series that is killed leaves none.
    int r = vergrendel(O_RDWR | O_CREAT | O_APPEND);
    if (r != 0)
        return r;
    // A file without a whole run is one of a series stopped before its first run came in:
    // there is nothing in it to keep. One that cannot be read is left to the replay to report.
    return heeftrun(fd) != 0 ? VOORTGANG_OUD : VOORTGANG_NIEUW;
}

int voortgang_heeftruns(const char *map, char *pad, struct stat *st) {
    size_t n = std::strlen(map);
    if (std::snprintf(pad, PATH_MAX, "%s%s%s", map, n > 0 && map[n - 1] == '/' ? "" : "/",
                      VOORTGANGBESTAND) >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int d = bestand_openlezen(pad, st);
    if (d < 0)
        return errno == ENOENT ? 0 : -1;
    int runs = heeftrun(d);
    int reden = errno;
    close(d);
    errno = reden;
    return runs;
}

int voortgang_slot() {
    int r = vergrendel(O_RDWR | O_CREAT);
    if (r == VOORTGANG_FOUT && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // A file this user may not write can still be locked; a folder where it can make none
        // and that has none is one where no series of this user can run.
        r = vergrendel(O_RDONLY);
        if (r == VOORTGANG_FOUT && errno == ENOENT)
            return VOORTGANG_NIEUW;
    }
    if (r != 0)
        return r;
    samen = 1;
    // At the join's end its lock goes with it, and the progress file it made for the lock.
    std::atexit(voortgang_laatslot);
    return VOORTGANG_NIEUW;
}

void voortgang_laatslot() {
    struct stat st;
    if (samen == 1 && fd >= 0 && fstat(fd, &st) == 0 && st.st_size == 0 && houdtnaam(fd) == 1)
        unlink(VOORTGANGBESTAND);
}

int64_t voortgang_hervat(const opdracht *o, klaarfunctie klaar, char *melding, size_t ruimte) {
    size_t koplengte = 0;
    char *kop = maakkop(o, &koplengte);
    int ander = dup(fd);
    std::FILE *f = ander >= 0 ? fdopen(ander, "r") : nullptr;
    std::vector<niveauuitslag> uitslag;
    niveauuitslag *u = nullptr;
    try {
        uitslag.resize(static_cast<size_t>(o->r.aantalniveaus + bijrijen));
        u = uitslag.data();
    } catch (const std::bad_alloc &) {
    }
    if (kop == nullptr || f == nullptr || u == nullptr || lseek(fd, 0, SEEK_SET) != 0) {
        int reden = kop == nullptr || u == nullptr ? ENOMEM : errno;
        if (f != nullptr)
            std::fclose(f);
        else if (ander >= 0)
            close(ander);
        std::free(kop);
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
    int32_t versie3 = 0; // 1: the file is of the version before, its header without a CRC
    const int32_t regels = recordregels(&o->r);
    // The header: as this series would write it, or the progress of other arguments. A header
    // cut off (a kill while it was written) holds no run: the series starts afresh. One of this
    // version has its CRC checked first, whole; one of the version before has none.
    for (size_t k = 0; k < koplengte;) {
        ssize_t n = getline(&regel, &plaats, f);
        if (n <= 0 || regel[n - 1] != '\n') {
            uitkomst = 0;
            goto uit;
        }
        if (nummer == 0 && std::strcmp(regel, KOPREGEL3) == 0) {
            versie3 = 1; // a first line as long as this version's
        } else if (nummer == 0 && std::strcmp(regel, KOPREGEL) == 0) {
            int64_t kopregels = 0;
            int gecontroleerd = fseeko(f, 0, SEEK_SET) == 0
                                    ? kopcontrole(f, &regel, &plaats, &kopregels, melding, ruimte)
                                    : -1;
            if (gecontroleerd == 1)
                uitkomst = 0;
            if (gecontroleerd == 0 && fseeko(f, n, SEEK_SET) != 0) {
                std::snprintf(melding, ruimte, "kan %s niet lezen: %s", VOORTGANGBESTAND,
                              std::strerror(errno));
                gecontroleerd = -1;
            }
            if (gecontroleerd != 0)
                goto uit;
        } else if (std::strncmp(regel, kop + k, static_cast<size_t>(n)) != 0) {
            constexpr char SOORT[] = "brasmolint-reeks voortgang ";
            if (nummer == 0 && std::strncmp(regel, SOORT, sizeof SOORT - 1) == 0)
                kapot(melding, ruimte, 1,
                      "een voortgangsbestand van een andere versie van brasmolint-reeks, dat "
                      "deze niet kan hervatten; zet de reeks daarmee voort, of verwijder het");
            else if (nummer == 0)
                kapot(melding, ruimte, 1, "geen voortgangsbestand van brasmolint-reeks");
            else if (std::strcmp(regel, OUDEBEPERKING) == 0)
                kapot(melding, ruimte, nummer + 1,
                      "een reeks met beperkingen van een versie die hun rijen niet bewaarde: "
                      "die is niet te hervatten; verwijder het bestand en begin de reeks opnieuw");
            else if (std::strcmp(regel, HERSCHIK) == 0 &&
                     std::strncmp(kop + k, HERSCHIKBEPERKINGEN, sizeof HERSCHIKBEPERKINGEN - 1) ==
                         0)
                kapot(melding, ruimte, nummer + 1,
                      "een reeks met beperkingen en --herschik van een versie die de rijen van de "
                      "beperkingen niet herschikte, die deze niet hervat: zet de reeks voort met "
                      "de versie waarmee ze begon, of verwijder het bestand en begin opnieuw");
            else if (std::strcmp(regel, OUDEOVERDRACHT) == 0)
                kapot(melding, ruimte, nummer + 1,
                      "een reeks per contact van een versie die de generaties telde langs alle "
                      "contacten tussen besmetten: hervat zouden haar R-kolommen twee soorten "
                      "generaties mengen; zet de reeks voort met die versie, of verwijder het "
                      "bestand en begin de reeks opnieuw");
            else
                std::snprintf(melding, ruimte,
                              "%s hoort bij een reeks met andere argumenten; hervat met "
                              "dezelfde EERSTE, AANTAL, --kans, --niveaus, --grens, "
                              "--personen, --gevallen, --netwerk (hetzelfde netwerk), "
                              "--beperking, --behouden, --herschik en --overdracht, of "
                              "verwijder het",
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
    if (!versie3) {
        // The header's CRC, which held.
        ssize_t n = getline(&regel, &plaats, f);
        nummer++;
        if (n <= 0 || std::strncmp(regel, KOPCRC, sizeof KOPCRC - 1) != 0) {
            kapot(melding, ruimte, nummer, "geen regel 'kop' waar die hoort");
            goto uit;
        }
        gelezen += n;
    }
    begin = gelezen;
    for (;;) {
        // A record: its lines up to the one that begins with "klaar", whose CRC is checked
        // before anything the lines say counts. The first line that is wrong is reported once
        // the record is known to be as it was written.
        uLong crc = crc32(0, Z_NULL, 0);
        const char *fout = nullptr;
        int64_t foutregel = 0;
        int32_t i = 0;
        ssize_t n;
        bool heel = false;
        for (;; i++) {
            n = getline(&regel, &plaats, f);
            if (n <= 0 || regel[n - 1] != '\n')
                break; // the end of the file, or a line cut off: the record is not whole
            nummer++;
            gelezen += n;
            heel = std::strncmp(regel, KLAAR, sizeof KLAAR - 1) == 0;
            if (heel)
                break;
            if (i == regels) {
                kapot(melding, ruimte, nummer, "geen regel 'klaar' waar die hoort");
                goto uit;
            }
            crc = crc32(crc, reinterpret_cast<const Bytef *>(regel), static_cast<uInt>(n));
            regel[n - 1] = '\0';
            if (fout == nullptr) {
                fout = leesrecordregel(o, j, i, regel, static_cast<size_t>(n - 1), u);
                foutregel = nummer;
            }
        }
        // A kill cuts a record short but leaves the lines it did write as they were.
        if (!heel && fout != nullptr) {
            kapot(melding, ruimte, foutregel, fout);
            goto uit;
        }
        if (!heel)
            break;
        int64_t run = 0;
        bool goed = false;
        if (!leesklaar(regel, static_cast<size_t>(n), crc, &run, &goed)) {
            kapot(melding, ruimte, nummer,
                  "de regel 'klaar' is niet 'klaar', het nummer van de run en een controlegetal");
            goto uit;
        }
        if (!goed) {
            kapot(melding, ruimte, nummer,
                  "het controlegetal klopt niet: het record van deze run is beschadigd");
            goto uit;
        }
        if (run != j) {
            kapot(melding, ruimte, nummer,
                  "geen regel 'klaar' met het nummer van de run waar die hoort");
            goto uit;
        }
        if (i < regels) {
            kapot(melding, ruimte, nummer, "een regel 'klaar' voor het record compleet is");
            goto uit;
        }
        if (fout != nullptr) {
            kapot(melding, ruimte, foutregel, fout);
            goto uit;
        }
        if (j == o->aantal * o->r.aantalkansen) {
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
    // The header in one write, its CRC last, as a record's.
    std::string tekst = std::string(kop, lengte) + herkomst_kopregels() + KOPCRC;
    char crc[CRCCIJFERS + 2];
    std::snprintf(
        crc, sizeof crc, "%0*lx\n", CRCCIJFERS,
        crc32(0, reinterpret_cast<const Bytef *>(tekst.data()), static_cast<uInt>(tekst.size())));
    tekst += crc;
    bool goed = ftruncate(fd, 0) == 0 && schrijfalles(fd, tekst.data(), tekst.size());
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
        for (size_t g = 0; g < u[l].verdeling.size(); g++)
            if (u[l].verdeling[g] > 0)
                std::fprintf(f, " %zu:%lld", g, static_cast<long long>(u[l].verdeling[g]));
        std::fputc('\n', f);
    }
    for (int32_t l = 0; l < r.aantalniveaus; l++)
        schrijfgradenregel(f, &u[l]);
    for (int32_t l = 0; l < r.aantalniveaus; l++)
        schrijfgeneratieregel(f, &u[l]);
    const beperkingsplan &p = beperkingplan;
    assert(bijrijen == p.aantal * p.aantalbehouden);
    const niveauuitslag *b = u + r.aantalniveaus;
    for (int32_t i = 0; i < bijrijen; i++)
        schrijfbeperkingrij(f, seconde, p.beperkingen[i / p.aantalbehouden], kans,
                            p.behouden[i % p.aantalbehouden], &b[i].m);
    for (int32_t i = 0; i < bijrijen; i++)
        schrijfgradenregel(f, &b[i]);
    // The CRC covers what the stream holds once flushed: the record up to its last field.
    std::fprintf(f, "%s%lld ", KLAAR, static_cast<long long>(j));
    if (std::fflush(f) == 0)
        std::fprintf(f, "%0*lx\n", CRCCIJFERS,
                     crc32(0, reinterpret_cast<const Bytef *>(buf), static_cast<uInt>(lengte)));
    bool mis = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || mis) {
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
    // Under the lock no other series removes or makes the file, so the name still has it
    // unless someone removed it by hand; then there is nothing of this series' to remove.
    int houdt = houdtnaam(fd);
    int r = houdt == 1 ? unlink(VOORTGANGBESTAND) : houdt;
    int reden = errno;
    close(fd);
    fd = -1;
    errno = reden;
    return r;
}
