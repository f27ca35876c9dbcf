// herkomst.cpp: the record of where a series came from, written and read with nlohmann-json,
// and the lines of it that a progress file keeps.
#include "herkomst.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "bestand.hpp"
#include "generator.hpp"
#include "herschikken.hpp"
#include "reeksbestand.hpp"
#include "versie.hpp"
#include "voortgang.hpp"

namespace {

using json = nlohmann::ordered_json;      // keeps the keys in the order they are written
using stuk = std::pair<int64_t, int64_t>; // a stretch of seconds: the first and the last

// What the record says.
struct herkomst {
    std::string programma;               // the program that wrote it
    std::string versie;                  // and that program's version
    std::vector<std::string> argumenten; // the command line as given
    std::vector<stuk> stukken;           // the seconds, as stretches; sorted when written
    std::vector<stuk> onbekend;          // of those, the seconds of parts without a record
    std::vector<int32_t> kansen;         // the chances
    std::vector<int32_t> niveaus;        // the levels
    int32_t bekend;                      // 1: modelversie and the generator below are known
    int modelversie;                     // of the runs
    std::string bibliotheek;             // the C library of their rand
    std::string vingerafdruk;            // and its fingerprint
    std::string begonnen;                // when the runs began, UTC; "" when unknown
    std::string klaar;                   // when they were done; "" until the record is written
    std::vector<std::string> machines;   // the host names that ran them
    std::vector<std::string> bestanden;  // the files written beside it
    int32_t grens;                       // the cut by which its large outbreaks were counted
    bevolking wie;                       // the population its runs were of
    json netwerk;                        // what was read of its network of one's own; null
};

herkomst h;                    // the record of this series or join
int32_t oudegeneraties;        // 1: the join's parts are per contact with the old generations
herkomst deel;                 // the record of the part herkomst_leesdeel read last, as it is
int32_t deelrecord;            // 1: that part had one
std::string deelpad;           // that part's MAP/brasmolint-reeks.json
bestand uit;                   // the record while it is written
int32_t join;                  // 1: the record is a join's
std::vector<stuk> deelstukken; // the stretches of the part being read, for herkomst_deel
std::string eerstedeel;        // the record of the first part that had one, for messages

// The most bytes of a part's record that are read: some million stretches of seconds, far more
// than a series has. A longer one (a sparse file, a record that never ends) is taken for what
// it would cost, a lack of memory, rather than read whole.
constexpr off_t MAXHERKOMST = off_t{64} << 20;
constexpr int64_t MAXWAARDEN = 1 << 20; // the most values it may hold: 300,000 stretches

// The words that open the progress file's origin lines.
constexpr char KOPMODEL[] = "modelversie ";
constexpr char KOPRAND[] = "rand ";      // then the fingerprint and the C library
constexpr char KOPBEGIN[] = "begonnen "; // then the moment and the machine
constexpr int32_t TIJDLENGTE = 20;       // "2026-03-01T12:00:00Z"

// The moment t as UTC in ISO 8601.
std::string tijd(std::time_t t) {
    std::tm tm;
    char buf[64];
    if (gmtime_r(&t, &tm) == nullptr ||
        std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0)
        return "";
    return buf;
}

// This machine's host name; "onbekend" where it has none.
std::string machine() {
    char naam[256] = "";
    if (gethostname(naam, sizeof naam - 1) != 0 || naam[0] == '\0')
        return "onbekend";
    return naam;
}

// Adds host name m to the record's machines, once.
void voegmachinetoe(const std::string &m) {
    if (std::find(h.machines.begin(), h.machines.end(), m) == h.machines.end())
        h.machines.push_back(m);
}

// The stretches s sorted, and those that touch or overlap made one.
std::vector<stuk> samengevoegd(std::vector<stuk> s) {
    std::sort(s.begin(), s.end());
    std::vector<stuk> uit;
    for (const stuk &x : s)
        if (!uit.empty() && x.first - 1 <= uit.back().second) // x.first >= 0: no overflow
            uit.back().second = std::max(uit.back().second, x.second);
        else
            uit.push_back(x);
    return uit;
}

// How many seconds the stretches s hold, none counted twice.
int64_t seconden(const std::vector<stuk> &s) {
    int64_t n = 0;
    for (const stuk &x : samengevoegd(s))
        n += x.second - x.first + 1;
    return n;
}

// The stretches s as the record lists them: [[van, tot], ...].
json stukkenjson(const std::vector<stuk> &s) {
    json a = json::array();
    for (const stuk &x : s)
        a.push_back({x.first, x.second});
    return a;
}

// Reads x into *n when it is a whole number from laag to hoog. Returns whether it is one.
bool geheel(const json &x, int64_t laag, int64_t hoog, int64_t *n) {
    if (x.is_number_unsigned() && x.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
        *n = static_cast<int64_t>(x.get<uint64_t>());
    else if (x.is_number_integer() && !x.is_number_unsigned())
        *n = x.get<int64_t>();
    else
        return false;
    return *n >= laag && *n <= hoog;
}

// Reads a list of stretches [[van, tot], ...] of a part's record into s, as the record writes
// them: seconds from 0 on, each stretch after the last with a gap between. Returns whether it is
// one.
bool leesstukken(const json &a, std::vector<stuk> *s) {
    if (!a.is_array())
        return false;
    for (const json &x : a) {
        int64_t van = 0, tot = 0;
        if (!x.is_array() || x.size() != 2 || !geheel(x[0], 0, INT64_MAX, &van) ||
            !geheel(x[1], van, INT64_MAX, &tot) || (!s->empty() && van - 1 <= s->back().second))
            return false;
        s->emplace_back(van, tot);
    }
    return true;
}

// The generator and model version of a record or progress file, as a message names them.
std::string generator(int modelversie, const std::string &bibliotheek, const std::string &afdruk) {
    return "modelversie " + std::to_string(modelversie) + " en rand van " + bibliotheek +
           " (vingerafdruk " + afdruk + ")";
}

// Puts what printf would write in melding; returns -1.
__attribute__((format(printf, 3, 4))) int weiger(char *melding, size_t ruimte, const char *formaat,
                                                 ...) {
    va_list ap;
    va_start(ap, formaat);
    std::vsnprintf(melding, ruimte, formaat, ap);
    va_end(ap);
    return -1;
}

// Whether s is a fingerprint: VINGERAFDRUKLENGTE numbers of 8 hexadecimal digits, blank-separated.
bool isafdruk(const std::string &s) {
    if (s.size() != VINGERAFDRUKLENGTE * 9 - 1)
        return false;
    for (size_t i = 0; i < s.size(); i++)
        if (i % 9 == 8 ? s[i] != ' ' : !std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// Whether s holds no control character (a tab or a line end among them) and no DEL: what a
// field must be for one line of tab-separated fields and for a command language's string.
bool zonderstuurtekens(const std::string &s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) == 0x7f;
    });
}

// The length of the numbers joined by dots that s begins with, at most hoogstens of them ("2.36",
// "1.0.0"); 0 when it begins with no digit.
size_t nummers(const std::string &s, int32_t hoogstens) {
    size_t lengte = 0, i = 0;
    for (int32_t k = 0; k < hoogstens; k++) {
        size_t begin = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            i++;
        if (i == begin)
            break;
        lengte = i;
        if (i == s.size() || s[i] != '.')
            break;
        i++; // the dot
    }
    return lengte;
}

// Whether s is a version as cmake/versie.cmake writes it: the project's (one to four numbers
// joined by dots), then nothing or " (git X)", X what git describe gives of this project:
// letters, digits and . _ + - /.
bool isversie(const std::string &s) {
    size_t n = nummers(s, 4);
    if (n == 0)
        return false;
    if (n == s.size())
        return true;
    const std::string git = " (git ";
    if (s.compare(n, git.size(), git) != 0 || s.back() != ')' || s.size() == n + git.size() + 1)
        return false;
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(n + git.size()), s.end() - 1,
                       [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) ||
                                  std::strchr("._+-/", c) != nullptr;
                       });
}

// Whether s is a C library as cbibliotheek names it: "onbekend", or "glibc" and its version.
bool isbibliotheek(const std::string &s) {
    const std::string glibc = "glibc ";
    return s == "onbekend" || (s.compare(0, glibc.size(), glibc) == 0 &&
                               nummers(s.substr(glibc.size()), 8) == s.size() - glibc.size() &&
                               s.size() > glibc.size());
}

// Whether s is a fingerprint as vingerafdruk gives it: isafdruk, or "onbekend" where it could
// not be had.
// Whether s is a network's fingerprint as this program writes it: 16 lowercase hexadecimal
// digits.
bool isnetwerkafdruk(const std::string &s) {
    return s.size() == 16 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool isvingerafdruk(const std::string &s) {
    return isafdruk(s) || s == "onbekend";
}

// Whether s is a moment as tijd writes it, and one that exists: "2026-03-01T12:00:00Z".
bool istijd(const std::string &s) {
    if (s.size() != static_cast<size_t>(TIJDLENGTE))
        return false;
    std::tm tm{};
    const char *eind = strptime(s.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    return eind != nullptr && *eind == '\0' && tijd(timegm(&tm)) == s;
}

// Whether s is a host name as machine gives it: not empty, without control characters.
bool ismachine(const std::string &s) {
    return !s.empty() && zonderstuurtekens(s);
}

// Reads the file at pad whole into *tekst, at most MAXHERKOMST bytes. Returns 0; 1 when there is
// no file at pad; or -1 with the refusal in melding (ruimte bytes): a file that cannot be read
// (errno set: ENOMEM for one larger than MAXHERKOMST) or is not a regular file (errno 0). Its
// allocations may throw std::bad_alloc.
int leestekst(const std::string &pad, std::string *tekst, char *melding, size_t ruimte) {
    struct stat st;
    int in = bestand_openlezen(pad.c_str(), &st);
    if (in < 0 && errno == ENOENT)
        return 1;
    if (in < 0 && errno == EFTYPE_GEENBESTAND && st.st_mode != 0) {
        weiger(melding, ruimte, "%s is geen gewoon bestand maar %s", pad.c_str(),
               bestand_soort(&st));
        errno = 0;
        return -1;
    }
    int reden = in < 0 ? errno : st.st_size > MAXHERKOMST ? ENOMEM : 0;
    char blok[1 << 14];
    try {
        while (reden == 0) {
            ssize_t n = read(in, blok, sizeof blok);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                reden = n < 0 ? errno : 0;
                break;
            }
            tekst->append(blok, static_cast<size_t>(n));
            // A file that grows while it is read.
            if (tekst->size() > static_cast<size_t>(MAXHERKOMST))
                reden = ENOMEM;
        }
    } catch (const std::bad_alloc &) {
        close(in);
        throw;
    }
    if (in >= 0)
        close(in);
    if (reden != 0) {
        weiger(melding, ruimte, "kan %s niet lezen: %s", pad.c_str(), std::strerror(reden));
        errno = reden;
        return -1;
    }
    return 0;
}

// How the record names the passing on per contact, its generations counted along the
// contacts that passed it on.
json overdrachtpercontact() {
    return {{"wijze", "contact"}, {"generaties", "overdrachten"}};
}

// What reads one group of the keys of a record j into r, each as this program writes them;
// "" when they are so, or what is wrong.
using leesgroep = std::string (*)(const json &j, herkomst *r);

// The program and its version.
std::string leesprogramma(const json &j, herkomst *r) {
    const json &p = j.value("programma", json()), &v = j.value("versie", json());
    if (!p.is_string() || p.get<std::string>() != "brasmolint-reeks" || !v.is_string() ||
        !isversie(v.get<std::string>()))
        return "geen programma brasmolint-reeks met een versie zoals het die schrijft";
    r->programma = p.get<std::string>();
    r->versie = v.get<std::string>();
    return "";
}

// The model version and the generator, all known or, after a join of parts without records, all
// unknown.
std::string leesgenerator(const json &j, herkomst *r) {
    const json &m = j.value("modelversie", json());
    const json &rand = j.value("rand", json());
    const json &b = rand.is_object() ? rand.value("bibliotheek", json()) : json();
    const json &a = rand.is_object() ? rand.value("vingerafdruk", json()) : json();
    int64_t versie = 0;
    if (!j.contains("modelversie") || !rand.is_object() || !rand.contains("bibliotheek") ||
        !rand.contains("vingerafdruk") || !(m.is_null() || m.is_number_integer()) ||
        !(b.is_null() || (b.is_string() && isbibliotheek(b.get<std::string>()))) ||
        !(a.is_null() || (a.is_string() && isvingerafdruk(a.get<std::string>()))))
        return "geen modelversie of rand met bibliotheek en vingerafdruk";
    if (!(m.is_null() && b.is_null() && a.is_null()) && (m.is_null() || b.is_null() || a.is_null()))
        return "de modelversie, de bibliotheek en de vingerafdruk zijn niet alle drie bekend of "
               "alle drie onbekend";
    if (!m.is_null() && !geheel(m, 1, MODELVERSIE, &versie))
        return "modelversie " + m.dump() + ", die dit programma niet kent (het kent 1 tot en met " +
               std::to_string(MODELVERSIE) + ")";
    r->bekend = !m.is_null();
    r->modelversie = static_cast<int32_t>(versie);
    r->bibliotheek = r->bekend ? b.get<std::string>() : "";
    r->vingerafdruk = r->bekend ? a.get<std::string>() : "";
    return "";
}

// The seconds as stretches, the first, the last and how many there are, and those of unknown
// origin among them.
std::string leesseconden(const json &j, herkomst *r) {
    const json &s = j.value("seconden", json());
    int64_t eerste = 0, laatste = 0, aantal = 0;
    if (!s.is_object() || !leesstukken(s.value("stukken", json()), &r->stukken) ||
        r->stukken.empty() || !j.contains("herkomst_onbekend") ||
        !leesstukken(j["herkomst_onbekend"], &r->onbekend) ||
        !geheel(s.value("eerste", json()), 0, INT64_MAX, &eerste) ||
        !geheel(s.value("laatste", json()), 0, INT64_MAX, &laatste) ||
        !geheel(s.value("aantal", json()), 1, INT64_MAX, &aantal))
        return "geen seconden met hun stukken";
    // Disjoint stretches of seconds from 0 to 2^63 - 1 hold at most 2^63 of them.
    uint64_t n = 0;
    for (const stuk &x : r->stukken)
        n += static_cast<uint64_t>(x.second - x.first) + 1;
    if (eerste != r->stukken.front().first || laatste != r->stukken.back().second ||
        n != static_cast<uint64_t>(aantal))
        return "eerste, laatste en aantal van de seconden passen niet bij hun stukken";
    for (const stuk &x : r->onbekend) {
        // The stretch of the series that would hold x: the last that begins at or before it.
        auto na = std::upper_bound(r->stukken.begin(), r->stukken.end(), stuk(x.first, INT64_MAX));
        if (na == r->stukken.begin() || std::prev(na)->second < x.second)
            return "herkomst_onbekend noemt seconden die niet bij de stukken horen";
    }
    return "";
}

// Reads a list of whole numbers from 0 to HOOGSTE, 1 to hoogstens of them and none twice, into
// v: in ascending order when oplopend. Returns whether it is one.
bool leesgetallen(const json &a, int32_t hoogstens, bool oplopend, std::vector<int32_t> *v) {
    bool gezien[HOOGSTE + 1] = {};
    if (!a.is_array() || a.empty() || a.size() > static_cast<size_t>(hoogstens))
        return false;
    for (const json &x : a) {
        int64_t w = 0;
        if (!geheel(x, 0, HOOGSTE, &w) || gezien[w] || (oplopend && !v->empty() && w < v->back()))
            return false;
        gezien[w] = true;
        v->push_back(static_cast<int32_t>(w));
    }
    return true;
}

// The grid, the cut and the files written beside the record.
std::string leesrooster(const json &j, herkomst *r) {
    if (!leesgetallen(j.value("kansen", json()), MAXKANSEN, true, &r->kansen) ||
        !leesgetallen(j.value("niveaus", json()), MAXNIVEAUS, false, &r->niveaus))
        return "geen kansen en niveaus";
    // A record of a version before other populations: the model's 5000, every one a first case.
    int64_t personen = PERSONEN, gevallen = PERSONEN;
    if (j.contains("personen") && !geheel(j["personen"], 1, MAXPERSONEN, &personen))
        return "geen personen van 1 tot en met " + std::to_string(MAXPERSONEN);
    if (j.contains("gevallen") && !geheel(j["gevallen"], 1, personen, &gevallen))
        return "geen eerste gevallen van 1 tot en met de " + std::to_string(personen) +
               " personen";
    int64_t grens = 0;
    if (!geheel(j.value("grens", json()), 1, personen, &grens))
        return "geen grens van 1 tot en met " + std::to_string(personen);
    r->grens = static_cast<int32_t>(grens);
    r->wie = bevolking{static_cast<int32_t>(personen), static_cast<int32_t>(gevallen), "", 0, 0};
    // A record without it, of a series not rewired or of a version before rewiring: not.
    if (j.contains("herschik")) {
        const json &s = j["herschik"];
        int64_t rondes = 0;
        // "beperkingen": true where the strategies' rows were rewired too.
        const bool beperkingen = s.is_object() && s.contains("beperkingen");
        if (!s.is_object() || s.size() != 2 + size_t{beperkingen} ||
            !geheel(s.value("rondes", json()), 1, INT64_MAX, &rondes) ||
            s.value("generator", json()) != GENERATORNAAM ||
            (beperkingen && s["beperkingen"] != true))
            return "geen herschik met rondes en generator";
        r->wie.herschik = 1;
        r->wie.herschikbeperkingen = beperkingen;
    }
    // The same for the transmission: without it, the model's. Per contact, the word alone is
    // the record of a version whose generations were the distances along all contacts between
    // infected persons; this one's says that its generations are the transmissions'.
    if (j.contains("overdracht")) {
        const json &o = j["overdracht"];
        if (o == "contact")
            r->wie.oudegeneraties = 1;
        else if (o != "persoon" &&
                 !(o.is_object() && o.size() == 2 && o.value("wijze", json()) == "contact" &&
                   o.value("generaties", json()) == "overdrachten"))
            return "geen overdracht persoon of contact";
        r->wie.percontact = o != "persoon";
    }
    r->netwerk = j.value("netwerk", json());
    if (!r->netwerk.is_null()) {
        const json &n = r->netwerk;
        const json &afdruk = n.is_object() ? n.value("vingerafdruk", json()) : json();
        const json &bestand = n.is_object() ? n.value("bestand", json()) : json();
        int64_t p = 0;
        if (!afdruk.is_string() || !isnetwerkafdruk(afdruk.get<std::string>()) ||
            !bestand.is_string() || !zonderstuurtekens(bestand.get<std::string>()) ||
            !geheel(n.value("personen", json()), 1, MAXPERSONEN, &p) || p != personen)
            return "geen netwerk met bestand, personen en vingerafdruk";
        r->wie.netwerk = afdruk.get<std::string>();
    }
    const json &b = j.value("bestanden", json());
    if (!b.is_array() ||
        !std::all_of(b.begin(), b.end(), [](const json &x) { return x.is_string(); }))
        return "geen bestanden";
    r->bestanden = b.get<std::vector<std::string>>();
    return "";
}

// The command line, when and where the runs began and were done.
std::string leestijden(const json &j, herkomst *r) {
    const json &arg = j.value("argumenten", json());
    if (!arg.is_array() || arg.empty() ||
        !std::all_of(arg.begin(), arg.end(), [](const json &x) { return x.is_string(); }))
        return "geen argumenten";
    r->argumenten = arg.get<std::vector<std::string>>();
    const json &m = j.value("machines", json()), &b = j.value("begonnen", json()),
               &k = j.value("klaar", json());
    auto moment = [](const json &x) {
        return x.is_null() || (x.is_string() && istijd(x.get<std::string>()));
    };
    if (!m.is_array() || !j.contains("begonnen") || !j.contains("klaar") || !moment(b) ||
        !moment(k) || !std::all_of(m.begin(), m.end(), [](const json &x) {
            return x.is_string() && ismachine(x.get<std::string>());
        }))
        return "geen machines, begonnen of klaar";
    r->machines = m.get<std::vector<std::string>>();
    r->begonnen = b.is_string() ? b.get<std::string>() : "";
    r->klaar = k.is_string() ? k.get<std::string>() : "";
    return "";
}

// Reads the record at pad into *r, as it is, every field held to the form this program writes
// it in: the program and its version, the model version and the generator (r->bekend 0 when
// they are not known), the seconds and those of unknown origin, the grid and the cut, the
// command line, the start, the end and the machines ("" and none when not known). Returns 0; 1
// when there is no record at pad; or -1 with the refusal in melding (ruimte bytes): a record
// that cannot be read (errno set; ENOMEM for one that memory cannot hold) or is not one (errno
// 0). Its allocations may throw std::bad_alloc.
int leesrecordtekst(const std::string &pad, herkomst *r, char *melding, size_t ruimte) {
    std::string tekst;
    int gelezen = leestekst(pad, &tekst, melding, ruimte);
    if (gelezen != 0)
        return gelezen;
    // A record of more values than MAXWAARDEN is taken for a lack of memory, as one too large
    // to read is, before it is parsed: its values would take more memory than the join may
    // have, and their clearing up after a failed allocation (the parser's) more again, which
    // would end the program. Each value but the first follows a comma.
    if (std::count(tekst.begin(), tekst.end(), ',') >= MAXWAARDEN) {
        weiger(melding, ruimte, "kan %s niet lezen: %s", pad.c_str(), std::strerror(ENOMEM));
        errno = ENOMEM;
        return -1;
    }
    json j = json::parse(tekst, nullptr, false);
    std::string fout = j.is_discarded() || !j.is_object() ? "geen JSON-object" : "";
    for (leesgroep lees : {leesprogramma, leesgenerator, leesseconden, leesrooster, leestijden})
        if (fout.empty())
            fout = lees(j, r);
    errno = 0; // a refusal is of what the record says, not of reading it
    if (!fout.empty())
        return weiger(melding, ruimte, "%s is geen herkomstbestand van brasmolint-reeks: %s",
                      pad.c_str(), fout.c_str());
    return 0;
}

// leesrecordtekst, with a lack of memory reported as one that cannot be read (ENOMEM).
int leesrecord(const std::string &pad, herkomst *r, char *melding, size_t ruimte) {
    try {
        return leesrecordtekst(pad, r, melding, ruimte);
    } catch (const std::bad_alloc &) {
        weiger(melding, ruimte, "kan %s niet lezen: %s", pad.c_str(), std::strerror(ENOMEM));
        errno = ENOMEM;
        return -1;
    }
}

} // namespace

void herkomst_begin(int argc, char **argv) {
    h = herkomst{};
    h.programma = "brasmolint-reeks";
    h.versie = VERSIE;
    h.argumenten.assign(argv, argv + argc);
    h.bekend = 1;
    h.modelversie = MODELVERSIE;
    h.bibliotheek = cbibliotheek();
    h.vingerafdruk = vingerafdruk();
    h.begonnen = tijd(std::time(nullptr));
    voegmachinetoe(machine());
}

void herkomst_reeks(const opdracht *o) {
    h.stukken = {stuk(o->eerste, o->eerste + (o->aantal - 1))};
    herkomst_rooster(&o->r);
    h.wie.herschikbeperkingen = o->herschik && o->aantalbeperkingen > 0;
}

void herkomst_netwerk(const char *bestand, const ingelezen &n, uint64_t afdruk) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(afdruk));
    h.netwerk = {{"bestand", bestand},
                 {"formaat", n.formaat},
                 {"regels", n.regels},
                 {"personen", n.personen},
                 {"contacten", n.contacten.size()},
                 {"dubbel", n.dubbel},
                 {"zelf", n.zelf},
                 {"vingerafdruk", hex},
                 {"generator", GENERATORNAAM}};
}

void herkomst_rooster(const rooster *r) {
    h.kansen.assign(r->kansen, r->kansen + r->aantalkansen);
    h.niveaus.assign(r->niveaus, r->niveaus + r->aantalniveaus);
}

std::string herkomst_kopregels() {
    return KOPMODEL + std::to_string(h.modelversie) + "\n" + KOPRAND + h.vingerafdruk + " " +
           h.bibliotheek + "\n" + KOPBEGIN + h.begonnen + " " + h.machines[0] + "\n";
}

int herkomst_leeskop(std::FILE *f, int64_t *regel, int64_t *bytes, char *melding, size_t ruimte) {
    std::string r[3];
    const char *woorden[3] = {KOPMODEL, KOPRAND, KOPBEGIN};
    char *buf = nullptr;
    size_t plaats = 0;
    int uitkomst = 0;
    for (int i = 0; i < 3 && uitkomst == 0; i++) {
        errno = 0;
        ssize_t n = getline(&buf, &plaats, f);
        if (n < 0 && std::ferror(f)) {
            int reden = errno;
            weiger(melding, ruimte, "kan %s niet lezen: %s", VOORTGANGBESTAND,
                   std::strerror(reden));
            std::free(buf);
            errno = reden;
            return -1;
        }
        if (n <= 0 || buf[n - 1] != '\n') {
            uitkomst = 1;
            break;
        }
        ++*regel;
        *bytes += n;
        r[i].assign(buf, static_cast<size_t>(n - 1));
        if (r[i].compare(0, std::strlen(woorden[i]), woorden[i]) != 0)
            uitkomst =
                weiger(melding, ruimte,
                       "%s, regel %lld: geen regel '%.*s' waar die hoort: het bestand is van "
                       "een oudere brasmolint-reeks, die het model en de generator niet "
                       "noteerde; zet de reeks daarmee voort, of verwijder het",
                       VOORTGANGBESTAND, static_cast<long long>(*regel),
                       static_cast<int>(std::strlen(woorden[i]) - 1), woorden[i]);
        r[i].erase(0, std::strlen(woorden[i]));
    }
    std::free(buf);
    errno = 0; // a refusal is of what the file says, not of reading it
    if (uitkomst != 0)
        return uitkomst;
    // Each line read as the writer writes it: the number without a sign or a leading zero, the
    // fingerprint and the library as --version names them, the moment and the host name as the
    // record takes them.
    int64_t model = 0;
    const char *p = r[0].c_str();
    std::string afdruk = r[1].substr(0, VINGERAFDRUKLENGTE * 9 - 1);
    std::string bieb = r[1].size() > afdruk.size() ? r[1].substr(afdruk.size() + 1) : "";
    size_t spatie = r[2].find(' ');
    bool goed[3] = {leesbestandsgetal(&p, INT32_MAX, &model) == 1 && *p == '\0',
                    isafdruk(afdruk) && r[1].size() > afdruk.size() && r[1][afdruk.size()] == ' ' &&
                        isbibliotheek(bieb),
                    spatie != std::string::npos && istijd(r[2].substr(0, spatie)) &&
                        ismachine(r[2].substr(spatie + 1))};
    for (int i = 0; i < 3; i++)
        if (!goed[i])
            return weiger(melding, ruimte,
                          "%s, regel %lld: de modelversie, de generator of het begin is onleesbaar",
                          VOORTGANGBESTAND, static_cast<long long>(*regel - 2 + i));
    if (model != h.modelversie || afdruk != h.vingerafdruk)
        return weiger(melding, ruimte,
                      "%s, regel %lld: de reeks is begonnen met %s, dit programma heeft %s; "
                      "hervatten zou runs mengen die niet bij elkaar horen: zet de reeks voort "
                      "met het programma waarmee ze begon, of verwijder het bestand",
                      VOORTGANGBESTAND,
                      static_cast<long long>(*regel - (model != h.modelversie ? 2 : 1)),
                      generator(static_cast<int>(model), bieb, afdruk).c_str(),
                      generator(h.modelversie, h.bibliotheek, h.vingerafdruk).c_str());
    // The series began then and there; this machine goes on with it.
    std::string hier = h.machines[0];
    h.begonnen = r[2].substr(0, spatie);
    h.machines = {r[2].substr(spatie + 1)};
    voegmachinetoe(hier);
    return 0;
}

int herkomst_stuk(int64_t van, int64_t tot) {
    try {
        deelstukken.emplace_back(van, tot);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return -1;
    }
    return 0;
}

int herkomst_leesdeel(const char *map, int32_t *grens, bevolking *wie, char *melding,
                      size_t ruimte) {
    const bool eerste = !join;
    if (!join) {
        // The first part: all the record knows of the runs comes from the parts' records.
        join = 1;
        h.machines.clear();
        h.begonnen.clear();
        h.bekend = 0;
    }
    deelpad = map;
    if (deelpad.empty() || deelpad.back() != '/')
        deelpad += '/';
    deelpad += HERKOMSTBESTAND;
    deel = herkomst{};
    deelrecord = 0;
    // A part of an older version knew no other cut and no other population.
    *grens = GROOTGRENS;
    *wie = bevolking{PERSONEN, PERSONEN, "", 0, 0};
    int gelezen = leesrecord(deelpad, &deel, melding, ruimte);
    if (gelezen != 0)
        return gelezen;
    deelrecord = 1;
    *grens = deel.grens;
    // Every part's alike, or the join refuses before it writes a record.
    oudegeneraties = deel.wie.oudegeneraties;
    try {
        *wie = deel.wie;
        // The parts' strategies were rewired as the first part's, or the join refuses them.
        if (eerste)
            h.wie.herschikbeperkingen = deel.wie.herschikbeperkingen;
        if (h.netwerk.is_null())
            h.netwerk = deel.netwerk;
    } catch (const std::bad_alloc &) {
        weiger(melding, ruimte, "kan %s niet lezen: %s", deelpad.c_str(), std::strerror(ENOMEM));
        errno = ENOMEM;
        return -1;
    }
    return 0;
}

namespace {

// The values v joined by commas, as a message lists a grid.
std::string lijst(const std::vector<int32_t> &v) {
    std::string s;
    for (int32_t x : v)
        s += (s.empty() ? "" : ",") + std::to_string(x);
    return s;
}

// herkomst_deel, whose allocations may throw std::bad_alloc.
int deelsamen(const rooster *r, char *melding, size_t ruimte) {
    std::vector<stuk> eigen = samengevoegd(std::move(deelstukken));
    deelstukken.clear();
    h.stukken.insert(h.stukken.end(), eigen.begin(), eigen.end());
    if (!deelrecord) {
        // Joined as before records were kept, its seconds of unknown origin.
        h.onbekend.insert(h.onbekend.end(), eigen.begin(), eigen.end());
        return 0;
    }
    const std::string &pad = deelpad;
    const std::string reeks =
        pad.substr(0, pad.size() - std::strlen(HERKOMSTBESTAND)) + REEKSBESTAND;
    if (deel.stukken != eigen)
        return weiger(melding, ruimte,
                      "%s noemt andere seconden dan er in %s staan: het hoort bij een andere reeks",
                      pad.c_str(), reeks.c_str());
    const std::vector<int32_t> kansen(r->kansen, r->kansen + r->aantalkansen),
        niveaus(r->niveaus, r->niveaus + r->aantalniveaus);
    if (deel.kansen != kansen || deel.niveaus != niveaus)
        return weiger(melding, ruimte,
                      "%s noemt kansen %s en niveaus %s, waar %s kansen %s en niveaus %s heeft: "
                      "het hoort bij een andere reeks",
                      pad.c_str(), lijst(deel.kansen).c_str(), lijst(deel.niveaus).c_str(),
                      reeks.c_str(), lijst(kansen).c_str(), lijst(niveaus).c_str());
    const int32_t uit = aantaluitvoer(r->aantalkansen);
    if (deel.bestanden != std::vector<std::string>(UITNAMEN, UITNAMEN + uit))
        return weiger(melding, ruimte,
                      "%s noemt andere bestanden dan de %d die een reeks van %d kans%s schrijft",
                      pad.c_str(), uit, r->aantalkansen, r->aantalkansen == 1 ? "" : "en");
    h.onbekend.insert(h.onbekend.end(), deel.onbekend.begin(), deel.onbekend.end());
    // A record that knows nothing (a join of parts without records) adds only its seconds.
    if (!deel.bekend)
        return 0;
    if (!h.bekend) {
        h.bekend = 1;
        h.modelversie = deel.modelversie;
        h.vingerafdruk = deel.vingerafdruk;
        h.bibliotheek = deel.bibliotheek;
        eerstedeel = pad;
    } else if (deel.modelversie != h.modelversie || deel.vingerafdruk != h.vingerafdruk) {
        return weiger(
            melding, ruimte, "%s heeft %s, waar %s %s heeft: samen reproduceren ze niets",
            pad.c_str(), generator(deel.modelversie, deel.bibliotheek, deel.vingerafdruk).c_str(),
            eerstedeel.c_str(), generator(h.modelversie, h.bibliotheek, h.vingerafdruk).c_str());
    }
    for (const std::string &m : deel.machines)
        voegmachinetoe(m);
    // ISO 8601 in UTC sorts as time does.
    if (!deel.begonnen.empty() && (h.begonnen.empty() || deel.begonnen < h.begonnen))
        h.begonnen = deel.begonnen;
    if (deel.klaar > h.klaar)
        h.klaar = deel.klaar;
    return 0;
}

} // namespace

int herkomst_deel(const rooster *r, char *melding, size_t ruimte) {
    try {
        int uitkomst = deelsamen(r, melding, ruimte);
        errno = 0; // a refusal is of what the record says
        return uitkomst;
    } catch (const std::bad_alloc &) {
        weiger(melding, ruimte, "kan het geheugen voor de herkomst niet reserveren: %s",
               std::strerror(ENOMEM));
        errno = ENOMEM;
        return -1;
    }
}

std::string herkomst_regel() {
    if (!deelrecord)
        return "";
    // The reader held every field to its form: none is empty or holds a tab or a line end, so
    // that a shell's read splits the line where it should.
    const std::string bieb = deel.bekend ? deel.bibliotheek : "?";
    const std::string afdruk = deel.bekend ? deel.vingerafdruk : "?";
    assert(zonderstuurtekens(deel.versie) && zonderstuurtekens(bieb) && zonderstuurtekens(afdruk));
    // A checked part has seconds: a series file without rows is refused before its record.
    return deel.programma + "\t" + deel.versie + "\t" +
           (deel.bekend ? std::to_string(deel.modelversie) : "?") + "\t" +
           std::to_string(deel.stukken.front().first) + "\t" +
           std::to_string(deel.stukken.back().second) + "\t" +
           std::to_string(seconden(deel.stukken)) + "\t" + std::to_string(seconden(deel.onbekend)) +
           "\t" + bieb + "\t" + afdruk + "\t" + std::to_string(deel.grens) + "\n";
}

bool herkomst_deelbevolking(bevolking *wie, std::string *bestand) {
    if (!deelrecord)
        return false;
    *wie = deel.wie;
    bestand->clear();
    if (deel.netwerk.is_object() && deel.netwerk.value("bestand", json()).is_string()) {
        *bestand = deel.netwerk["bestand"].get<std::string>();
        *bestand = bestand->substr(bestand->find_last_of('/') + 1);
    }
    return true;
}

std::vector<std::string> herkomst_deelargumenten() {
    return deelrecord ? deel.argumenten : std::vector<std::string>();
}

int herkomst_open() {
    return bestand_open(&uit, HERKOMSTBESTAND);
}

namespace {

// The record of this series or join as it is written, naming the aantal files namen beside it.
// Its allocations may throw std::bad_alloc.
std::string recordtekst(const char *const *namen, int32_t aantal) {
    std::vector<stuk> stukken = samengevoegd(h.stukken);
    // A series is done now; a join is as old as the newest of its parts.
    if (!join)
        h.klaar = tijd(std::time(nullptr));
    auto tekst = [](const std::string &s) { return s.empty() ? json() : json(s); };
    json r;
    r["programma"] = h.programma;
    r["versie"] = h.versie;
    r["modelversie"] = h.bekend ? json(h.modelversie) : json();
    r["rand"] = {{"bibliotheek", h.bekend ? tekst(h.bibliotheek) : json()},
                 {"vingerafdruk", h.bekend ? tekst(h.vingerafdruk) : json()}};
    r["argumenten"] = h.argumenten;
    r["seconden"] = {{"eerste", stukken.empty() ? json() : json(stukken.front().first)},
                     {"laatste", stukken.empty() ? json() : json(stukken.back().second)},
                     {"aantal", seconden(stukken)},
                     {"stukken", stukkenjson(stukken)}};
    r["herkomst_onbekend"] = stukkenjson(samengevoegd(h.onbekend));
    r["kansen"] = h.kansen;
    r["niveaus"] = h.niveaus;
    r["grens"] = grootgrens;
    r["personen"] = reekspersonen;
    r["gevallen"] = reeksgevallen;
    r["netwerk"] = h.netwerk;
    // Only where it was done, so that the record of any other series stays as it was.
    if (reeksherschik)
        r["herschik"] = {{"rondes", HERSCHIKRONDEN}, {"generator", GENERATORNAAM}};
    // The strategies' rows are rewired with the levels, which a version before did not do.
    if (reeksherschik && h.wie.herschikbeperkingen)
        r["herschik"]["beperkingen"] = true;
    // A join of parts of the version before keeps their word: their generations stay theirs.
    if (reeksoverdracht == overdracht::contact)
        r["overdracht"] = oudegeneraties ? json("contact") : overdrachtpercontact();
    r["begonnen"] = tekst(h.begonnen);
    r["klaar"] = tekst(h.klaar);
    r["machines"] = h.machines;
    r["bestanden"] = std::vector<std::string>(namen, namen + aantal);
    // Invalid UTF-8 in an argument or a part's record is written as U+FFFD, not refused.
    return r.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace

int herkomst_sluit(const char *const *namen, int32_t aantal) {
    std::string s;
    try {
        s = recordtekst(namen, aantal);
    } catch (const std::bad_alloc &) {
        bestand_verwerp(&uit);
        errno = ENOMEM;
        return -1;
    }
    if (std::fputs(s.c_str(), uit.f) == EOF) {
        bestand_verwerp(&uit);
        return -1;
    }
    return bestand_sluit(&uit);
}
