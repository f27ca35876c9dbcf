// herkomst.cpp: the record of where a series came from, written and read with nlohmann-json,
// and the lines of it that a progress file keeps.
#include "herkomst.hpp"

#include <algorithm>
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
    int32_t grens;                       // the cut by which its large outbreaks were counted
};

herkomst h;                    // the record of this series or join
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
        if (!uit.empty() && x.first <= uit.back().second + 1)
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

// Reads a list of stretches [[van, tot], ...] of a part's record into s. Returns whether it is one.
bool leesstukken(const json &a, std::vector<stuk> *s) {
    if (!a.is_array())
        return false;
    for (const json &x : a) {
        if (!x.is_array() || x.size() != 2 || !x[0].is_number_integer() ||
            !x[1].is_number_integer() || x[0].get<int64_t>() > x[1].get<int64_t>())
            return false;
        s->emplace_back(x[0].get<int64_t>(), x[1].get<int64_t>());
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

// Reads the record at pad into *r, as it is: the program and its version, the model version
// and the generator (r->bekend 0 when it lacks either; the C library "" when it is not
// known), the seconds and those of unknown origin, the start, the end and the machines (""
// and none when not known) and the cut of its large outbreaks. Returns 0; 1 when there is no
// record at pad; or -1 with the refusal in melding (ruimte bytes): a record that cannot be read
// (errno set; ENOMEM for one that memory cannot hold) or is not one (errno 0). Its allocations
// may throw std::bad_alloc.
int leesrecordtekst(const std::string &pad, herkomst *r, char *melding, size_t ruimte) {
    std::string tekst;
    int gelezen = leestekst(pad, &tekst, melding, ruimte);
    if (gelezen != 0)
        return gelezen;
    json j = json::parse(tekst, nullptr, false);
    const char *fout = nullptr;
    if (j.is_discarded() || !j.is_object())
        fout = "geen JSON-object";
    else if (!j.value("programma", json()).is_string() || !j.value("versie", json()).is_string())
        fout = "geen programma met versie";
    else if (!j.contains("modelversie") ||
             !(j["modelversie"].is_number_integer() || j["modelversie"].is_null()) ||
             !j.contains("rand") || !j["rand"].is_object() ||
             !(j["rand"].value("vingerafdruk", json()).is_string() ||
               j["rand"].value("vingerafdruk", json()).is_null()) ||
             !(j["rand"].value("bibliotheek", json()).is_string() ||
               j["rand"].value("bibliotheek", json()).is_null()))
        fout = "geen modelversie of rand met bibliotheek en vingerafdruk";
    else if (!j.contains("seconden") || !j["seconden"].is_object() ||
             !leesstukken(j["seconden"].value("stukken", json()), &r->stukken) ||
             !leesstukken(j.value("herkomst_onbekend", json::array()), &r->onbekend))
        fout = "geen seconden met hun stukken";
    else if (!j.value("grens", json()).is_number_integer() || j["grens"].get<int64_t>() < 1 ||
             j["grens"].get<int64_t>() > PERSONEN)
        fout = "geen grens van 1 tot en met 5000";
    else if (!j.value("machines", json()).is_array() ||
             !(j.value("begonnen", json()).is_string() || j.value("begonnen", json()).is_null()) ||
             !(j.value("klaar", json()).is_string() || j.value("klaar", json()).is_null()))
        fout = "geen machines, begonnen of klaar";
    errno = 0; // a refusal is of what the record says, not of reading it
    if (fout != nullptr)
        return weiger(melding, ruimte, "%s is geen herkomstbestand van brasmolint-reeks: %s",
                      pad.c_str(), fout);
    auto tekstvan = [](const json &x) { return x.is_string() ? x.get<std::string>() : ""; };
    r->programma = j["programma"].get<std::string>();
    r->versie = j["versie"].get<std::string>();
    r->bekend = !j["modelversie"].is_null() && !j["rand"]["vingerafdruk"].is_null();
    r->modelversie = r->bekend ? j["modelversie"].get<int>() : 0;
    r->vingerafdruk = tekstvan(j["rand"]["vingerafdruk"]);
    r->bibliotheek = tekstvan(j["rand"]["bibliotheek"]);
    r->begonnen = tekstvan(j["begonnen"]);
    r->klaar = tekstvan(j["klaar"]);
    r->grens = j["grens"].get<int32_t>();
    for (const json &m : j["machines"])
        if (m.is_string())
            r->machines.push_back(m.get<std::string>());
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
    int model = 0, n = 0;
    std::string afdruk = r[1].substr(0, VINGERAFDRUKLENGTE * 9 - 1);
    std::string bieb = r[1].size() > afdruk.size() ? r[1].substr(afdruk.size() + 1) : "";
    size_t spatie = r[2].find(' ');
    if (std::sscanf(r[0].c_str(), "%d%n", &model, &n) != 1 || r[0].c_str()[n] != '\0' ||
        !isafdruk(afdruk) || r[1].size() <= afdruk.size() || r[1][afdruk.size()] != ' ' ||
        bieb.empty() || spatie != static_cast<size_t>(TIJDLENGTE) || spatie + 1 >= r[2].size())
        return weiger(melding, ruimte,
                      "%s, regel %lld: de modelversie, de generator of het begin is onleesbaar",
                      VOORTGANGBESTAND, static_cast<long long>(*regel));
    if (model != h.modelversie || afdruk != h.vingerafdruk)
        return weiger(melding, ruimte,
                      "%s, regel %lld: de reeks is begonnen met %s, dit programma heeft %s; "
                      "hervatten zou runs mengen die niet bij elkaar horen: zet de reeks voort "
                      "met het programma waarmee ze begon, of verwijder het bestand",
                      VOORTGANGBESTAND,
                      static_cast<long long>(*regel - (model != h.modelversie ? 2 : 1)),
                      generator(model, bieb, afdruk).c_str(),
                      generator(h.modelversie, h.bibliotheek, h.vingerafdruk).c_str());
    // The series began then and there; this machine goes on with it.
    std::string hier = h.machines[0];
    h.begonnen = r[2].substr(0, spatie);
    h.machines = {r[2].substr(spatie + 1)};
    voegmachinetoe(hier);
    return 0;
}

void herkomst_stuk(int64_t van, int64_t tot) {
    deelstukken.emplace_back(van, tot);
}

int herkomst_leesdeel(const char *map, int32_t *grens, char *melding, size_t ruimte) {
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
    *grens = GROOTGRENS; // a part of an older version knew no other cut
    int gelezen = leesrecord(deelpad, &deel, melding, ruimte);
    if (gelezen != 0)
        return gelezen;
    deelrecord = 1;
    *grens = deel.grens;
    return 0;
}

int herkomst_deel(char *melding, size_t ruimte) {
    std::vector<stuk> eigen = samengevoegd(std::move(deelstukken));
    deelstukken.clear();
    h.stukken.insert(h.stukken.end(), eigen.begin(), eigen.end());
    if (!deelrecord) {
        // Joined as before records were kept, its seconds of unknown origin.
        h.onbekend.insert(h.onbekend.end(), eigen.begin(), eigen.end());
        return 0;
    }
    const std::string &pad = deelpad;
    if (samengevoegd(deel.stukken) != eigen)
        return weiger(
            melding, ruimte,
            "%s noemt andere seconden dan er in %s staan: het hoort bij een andere reeks",
            pad.c_str(),
            (pad.substr(0, pad.size() - std::strlen(HERKOMSTBESTAND)) + REEKSBESTAND).c_str());
    h.onbekend.insert(h.onbekend.end(), deel.onbekend.begin(), deel.onbekend.end());
    // A record that knows nothing (a join of parts without records) adds only its seconds.
    if (!deel.bekend)
        return 0;
    std::string bieb = deel.bibliotheek.empty() ? std::string("onbekend") : deel.bibliotheek;
    if (!h.bekend) {
        h.bekend = 1;
        h.modelversie = deel.modelversie;
        h.vingerafdruk = deel.vingerafdruk;
        h.bibliotheek = bieb;
        eerstedeel = pad;
    } else if (deel.modelversie != h.modelversie || deel.vingerafdruk != h.vingerafdruk) {
        return weiger(melding, ruimte, "%s heeft %s, waar %s %s heeft: samen reproduceren ze niets",
                      pad.c_str(), generator(deel.modelversie, bieb, deel.vingerafdruk).c_str(),
                      eerstedeel.c_str(),
                      generator(h.modelversie, h.bibliotheek, h.vingerafdruk).c_str());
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

std::string herkomst_regel() {
    if (!deelrecord)
        return "";
    // A field is never empty and holds no tab or line end, so that a shell's read splits the
    // line where it should.
    auto veld = [](std::string s) {
        if (s.empty())
            return std::string("?");
        for (char &c : s)
            if (static_cast<unsigned char>(c) < ' ')
                c = ' ';
        return s;
    };
    // A checked part has seconds: a series file without rows is refused before its record.
    std::vector<stuk> stukken = samengevoegd(deel.stukken);
    return veld(deel.programma) + "\t" + veld(deel.versie) + "\t" +
           (deel.bekend ? std::to_string(deel.modelversie) : "?") + "\t" +
           std::to_string(stukken.front().first) + "\t" + std::to_string(stukken.back().second) +
           "\t" + std::to_string(seconden(stukken)) + "\t" +
           std::to_string(seconden(deel.onbekend)) + "\t" +
           (deel.bekend ? veld(deel.bibliotheek) : "?") + "\t" +
           (deel.bekend ? veld(deel.vingerafdruk) : "?") + "\t" + std::to_string(deel.grens) + "\n";
}

int herkomst_open() {
    return bestand_open(&uit, HERKOMSTBESTAND);
}

int herkomst_sluit(const char *const *namen, int32_t aantal) {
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
    r["begonnen"] = tekst(h.begonnen);
    r["klaar"] = tekst(h.klaar);
    r["machines"] = h.machines;
    r["bestanden"] = std::vector<std::string>(namen, namen + aantal);
    // Invalid UTF-8 in an argument or a part's record is written as U+FFFD, not refused.
    std::string s = r.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (std::fputs(s.c_str(), uit.f) == EOF) {
        bestand_verwerp(&uit);
        return -1;
    }
    return bestand_sluit(&uit);
}
