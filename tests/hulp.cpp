// hulp.cpp: what the tests share: draw bookkeeping, hand-built networks, temporary folders.
#include "hulp.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Runs std::rand n times between two calls of zaai with the same seed. The result foretells the
// draws of the code called next only as long as zaai restarts std::rand and nothing else draws in
// between.
std::vector<int> trekkingen(unsigned zaad, int n) {
    zaai(zaad);
    std::vector<int> v(n);
    for (int &x : v)
        x = std::rand();
    // Without this second seeding the code under test would go on at draw n + 1 instead of
    // repeating the draws in v.
    zaai(zaad);
    return v;
}

// Tries seeds 1, 2, 3 and on until past accepts the first n draws, without an upper bound, so past
// must be a condition that some seed meets. trekkingen seeds again before it returns, so the
// generator is left at the start of the accepted seed's draws, provided past itself draws nothing.
unsigned zoekzaad(int n, const std::function<bool(const std::vector<int> &)> &past) {
    for (unsigned zaad = 1;; zaad++)
        if (past(trekkingen(zaad, n)))
            return zaad;
}

void leegnetwerk() {
    maakgraaf();
    initgraaf();
}

// The first empty slot of person i (a fixture never fills all 20 and then adds one).
static int eerstelege(int32_t i) {
    int j = 0;
    while (lijst[i].contacten[j] != LEEG)
        j++;
    return j;
}

// Fills a slot on both sides, which keeps contacts mutual as controleernetwerk demands. It doesn't
// look whether x and y are distinct or already linked: calling it twice for one pair stores the
// contact twice.
void koppel(int32_t x, int32_t y) {
    lijst[x].contacten[eerstelege(x)] = y;
    lijst[y].contacten[eerstelege(y)] = x;
}

// Looks at every slot rather than stopping at the first LEEG, so contacts behind a gap are counted
// as well.
int contactenvan(int32_t i) {
    int n = 0;
    for (int32_t q : lijst[i].contacten)
        if (q != LEEG)
            n++;
    return n;
}

// The folders made by tijdelijkemap, removed when the test program ends.
static std::vector<std::string> mappen;

// Runs as an exit handler. It is registered after mappen was constructed, so it is called before
// mappen is destroyed and can still read the list.
static void ruimop() {
    for (const std::string &map : mappen)
        std::system(("rm -rf '" + map + "'").c_str());
}

std::string tijdelijkemap() {
    const char *tmp = std::getenv("TMPDIR");
    std::string sjabloon = std::string(tmp != nullptr ? tmp : "/tmp") + "/brasmolint.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null character.
    std::vector<char> pad(sjabloon.begin(), sjabloon.end());
    pad.push_back('\0');
    if (mkdtemp(pad.data()) == nullptr)
        std::abort();
    // The list is empty only at the first folder, so the handler is registered once however many
    // folders follow.
    if (mappen.empty())
        std::atexit(ruimop);
    mappen.push_back(pad.data());
    return pad.data();
}

// mkdtemp gives its folder mode 0700, so both the folder and the copy are opened to 755 for other
// users to reach and run it. pad must hold a slash: the name is taken from the last one on, so
// /a/b/prog becomes prog directly under the new folder.
std::string bereikbarekopie(const std::string &pad) {
    std::string map = tijdelijkemap();
    std::string kopie = map + pad.substr(pad.find_last_of('/'));
    if (std::system(("chmod 755 '" + map + "' && cp '" + pad + "' '" + kopie + "' && chmod 755 '" +
                     kopie + "'")
                        .c_str()) != 0)
        std::abort();
    return kopie;
}

// A file that is missing or cannot be opened gives "", the same as an empty one; callers for whom
// that matters test for it themselves.
std::string lees(const std::string &pad) {
    std::ifstream f(pad, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The order counts: zelfdebestanden compares the first so many of these, so with 4 it stops before
// the summary.
const char *const BESTANDEN[6] = {
    "brasmolint-reeks.tsv",  "brasmolint-verdeling.tsv",          "brasmolint-generaties.tsv",
    "brasmolint-graden.tsv", "brasmolint-reeks-samenvatting.tsv", "brasmolint-kritiek.tsv"};

const char *const BEPERKINGSBESTANDEN[5] = {
    "brasmolint-beperking.tsv", "brasmolint-beperking-graden.tsv",
    "brasmolint-beperking-samenvatting.tsv", "brasmolint-beperking-kritiek.tsv",
    "brasmolint-beperking-verschil.tsv"};

void zelfdebeperkingen(const std::string &a, const std::string &b) {
    for (const char *naam : BEPERKINGSBESTANDEN) {
        std::string x = lees(a + "/" + naam);
        // Two missing files would both read as "" and compare equal, hence this check first. The
        // comparison is wrapped in EXPECT_TRUE so that a difference reports the name and not two
        // whole files.
        EXPECT_FALSE(x.empty()) << naam << " is missing";
        EXPECT_TRUE(x == lees(b + "/" + naam)) << naam << " differs";
    }
}

// aantal may be at most 6, the length of BESTANDEN.
void zelfdebestanden(const std::string &a, const std::string &b, size_t aantal) {
    for (size_t i = 0; i < aantal; i++) {
        std::string x = lees(a + "/" + BESTANDEN[i]);
        EXPECT_FALSE(x.empty()) << BESTANDEN[i] << " is missing";
        EXPECT_TRUE(x == lees(b + "/" + BESTANDEN[i])) << BESTANDEN[i] << " differs";
    }
}

// Case is ignored, so TRUE counts as true; a CI variable set to something else, such as 0 or
// false, counts as not under CI.
bool inci() {
    const char *ci = std::getenv("CI");
    if (ci == nullptr)
        return false;
    for (const char *waar : {"1", "true", "yes", "on", "y"})
        if (strcasecmp(ci, waar) == 0)
            return true;
    return false;
}

// Under CI a missing program is recorded as a test failure, so that a skipped test cannot pass
// unnoticed there; the result is false either way, and the caller still has to skip.
bool heeft(const char *programma) {
    bool ja = std::system(("command -v " + std::string(programma) + " >/dev/null").c_str()) == 0;
    if (!ja && inci())
        ADD_FAILURE() << programma << " is not installed";
    return ja;
}

// Captures standard output only, its last newline included, which callers strip where it is in the
// way. The exit status is dropped: a command that fails without printing looks the same as one
// that had nothing to say.
std::string uitvoervan(const std::string &opdracht) {
    std::string s;
    std::FILE *p = popen(opdracht.c_str(), "r");
    if (p == nullptr)
        return s;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        s.append(buf, n);
    pclose(p);
    return s;
}

// Whether person x holds person y in one of its slots.
bool houdt(int32_t x, int32_t y) {
    for (int32_t q : lijst[x].contacten)
        if (q == y)
            return true;
    return false;
}

// Checks what every reader relies on: contacts are mutual, every partner is a person, and
// nobody holds itself or a partner twice. Returns the number of occupied slots.
long controleernetwerk() {
    long slots = 0;
    for (int32_t x = 0; x < personen; x++) {
        std::set<int32_t> gezien;
        for (int32_t y : lijst[x].contacten) {
            if (y == LEEG)
                continue;
            // Counted before the checks, so faulty entries are included. In a sound network each
            // contact occupies two slots, one on either side, and the total is even.
            slots++;
            EXPECT_TRUE(y >= 0 && y < personen) << "person " << x << " holds " << y;
            // houdt below indexes lijst with y, so an entry outside the range is reported and then
            // skipped.
            if (y < 0 || y >= personen)
                continue;
            EXPECT_NE(y, x) << "person " << x << " holds itself";
            EXPECT_TRUE(gezien.insert(y).second) << "person " << x << " holds " << y << " twice";
            EXPECT_TRUE(houdt(y, x)) << x << " holds " << y << " but not the other way";
        }
    }
    return slots;
}

// A copy of every person's slots, to compare a network before and after an operation.
std::vector<int32_t> slotsvan() {
    // Slot k of person i lands at i * MAXCONTACTEN + k, empty slots included, so a contact that
    // merely moved to another slot shows up as a difference too.
    std::vector<int32_t> v;
    for (int32_t i = 0; i < personen; i++)
        v.insert(v.end(), lijst[i].contacten, lijst[i].contacten + MAXCONTACTEN);
    return v;
}

// Seeding comes directly before verbind, so that its draws depend on zaad alone and not on what
// was drawn earlier.
void bouw(unsigned zaad) {
    maakgraaf();
    initgraaf();
    zaai(zaad);
    verbind();
}

bool bestaat(const std::string &pad) {
    return access(pad.c_str(), F_OK) == 0;
}

// Names come one to a line, hidden files included. An empty folder gives "", and so does one that
// cannot be listed.
std::string inhoudvan(const std::string &map) {
    return uitvoervan("ls -A '" + map + "'");
}

// Blank lines stay as "" and a final newline adds no line: "a\n\nb\n" gives "a", "" and "b".
// consoleverschil needs the blank ones to see where a table ends.
std::vector<std::string> regels(const std::string &s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string r; std::getline(in, r);)
        v.push_back(r);
    return v;
}

namespace {

// The words of a line, split at runs of blanks.
std::vector<std::string> woorden(const std::string &regel) {
    std::vector<std::string> v;
    std::istringstream in(regel);
    for (std::string w; in >> w;)
        v.push_back(w);
    return v;
}

// The summary file's column that a console column's figure stands for, where the names differ.
const std::map<std::string, std::string> FIGUURKOLOM = {{"contact", "contact_p"},
                                                        {"behouden", "behouden_p"}};
// The column of the interval's half-width that a console column shows after "±".
const std::map<std::string, std::string> INTERVALKOLOM = {{"besmet_gem", "besmet_ci"},
                                                          {"groot_gem", "groot_gem_ci"}};

} // namespace

// Unlike woorden this keeps empty fields, so positions match the heading's: "a", two tabs and "b"
// give three fields, and an empty line gives one.
std::vector<std::string> velden(const std::string &regel) {
    std::vector<std::string> v(1);
    for (char c : regel)
        if (c == '\t')
            v.emplace_back();
        else
            v.back() += c;
    return v;
}

// Indexes the file's rows by chance and level, then walks the console's tables and compares each
// cell as text with the column its title stands for. Differences are collected rather than
// stopping at the first; "" means that console and file agree.
std::string consoleverschil(const std::string &console, const std::string &samenvatting) {
    std::vector<std::string> bestand = regels(samenvatting);
    if (bestand.empty())
        return "the summary file is empty";
    std::vector<std::string> kop = velden(bestand[0]);
    std::map<std::string, size_t> plek;
    for (size_t i = 0; i < kop.size(); i++)
        plek[kop[i]] = i;
    if (plek.count("kans_p") == 0 || plek.count("contact_p") == 0)
        return "the summary file has no columns kans_p and contact_p";
    std::map<std::string, std::vector<std::string>> rij; // by "chance/level"
    for (size_t i = 1; i < bestand.size(); i++) {
        std::vector<std::string> v = velden(bestand[i]);
        // The fields are looked up by their place in the heading, so a shorter row would be read
        // past its end.
        if (v.size() != kop.size())
            return "summary file line " + std::to_string(i + 1) + " has another number of fields";
        rij[v[plek["kans_p"]] + "/" + v[plek["contact_p"]]] = v;
    }
    std::ostringstream fout;
    std::map<std::string, int> getoond, tabellen; // rows shown, and tables per chance
    // The file's value of column naam in row r, or a note that there is no such column.
    auto waarde = [&](const std::vector<std::string> &r, const std::string &naam) {
        return plek.count(naam) != 0 ? r[plek[naam]] : "(no column " + naam + ")";
    };
    std::vector<std::string> c = regels(console);
    for (size_t i = 0; i < c.size(); i++) {
        // A table's title names its chance: "Besmettingskans 37 %" for the summary's own,
        // "... bij besmettingskans 37 %" for that of R and theory, where the large outbreaks'
        // figures stand without their intervals.
        std::vector<std::string> w = woorden(c[i]);
        size_t j = 0;
        while (j < w.size() && w[j] != "Besmettingskans" && w[j] != "besmettingskans")
            j++;
        // The first test also covers a line without the word, where j has reached w.size().
        if (j + 2 >= w.size() || w[j + 2].rfind("%", 0) != 0 || i + 2 >= c.size())
            continue;
        const bool eigen = j == 0;
        const std::string kans = w[j + 1];
        tabellen[kans]++;
        std::vector<std::string> titels = woorden(c[i + 1]);
        // Skips the title, the headings and the one line beneath them. The rows end at a blank
        // line, and the outer loop goes on after it because both share i.
        for (i += 3; i < c.size() && !c[i].empty(); i++) {
            std::vector<std::string> cel = woorden(c[i]);
            if (cel.empty() || rij.count(kans + "/" + cel[0]) == 0) {
                fout << "console row without a file row: " << c[i] << "\n";
                continue;
            }
            const std::vector<std::string> &r = rij[kans + "/" + cel[0]];
            getoond[kans + "/" + cel[0]]++;
            std::ostringstream mis;
            // k runs over the cells while the loop runs over the titles, as one title can cover
            // several cells: "12 ± 3" takes three and "12 [9-15]" two.
            size_t k = 0;
            for (const std::string &titel : titels) {
                if (k >= cel.size()) {
                    mis << " " << titel << " missing;";
                    break;
                }
                std::string figuur = FIGUURKOLOM.count(titel) ? FIGUURKOLOM.at(titel) : titel;
                if (cel[k] != waarde(r, figuur))
                    mis << " " << titel << " " << cel[k] << " where " << figuur << " is "
                        << waarde(r, figuur) << ";";
                k++;
                if (k + 1 < cel.size() && cel[k] == "±") {
                    std::string ci =
                        INTERVALKOLOM.count(titel) ? INTERVALKOLOM.at(titel) : titel + "_ci";
                    if (cel[k + 1] != waarde(r, ci))
                        mis << " " << titel << "'s ± " << cel[k + 1] << " where " << ci << " is "
                            << waarde(r, ci) << ";";
                    k += 2;
                } else if (eigen && INTERVALKOLOM.count(titel) != 0 &&
                           waarde(r, INTERVALKOLOM.at(titel)) != "NA") {
                    mis << " " << titel << " shows no ± where " << INTERVALKOLOM.at(titel) << " is "
                        << waarde(r, INTERVALKOLOM.at(titel)) << ";";
                } else if (k < cel.size() && cel[k].size() > 2 && cel[k].front() == '[' &&
                           cel[k].back() == ']') {
                    std::string binnen = cel[k].substr(1, cel[k].size() - 2);
                    // Searching from the second character leaves a minus sign in front with the
                    // lower bound: "-3-8" splits into "-3" and "8".
                    size_t streep = binnen.find('-', 1);
                    std::string laag = binnen.substr(0, streep),
                                hoog = streep == std::string::npos ? "" : binnen.substr(streep + 1);
                    if (laag != waarde(r, titel + "_laag") || hoog != waarde(r, titel + "_hoog"))
                        mis << " " << titel << " " << cel[k] << " where " << titel << "_laag and "
                            << titel << "_hoog are " << waarde(r, titel + "_laag") << " and "
                            << waarde(r, titel + "_hoog") << ";";
                    k++;
                }
            }
            if (k != cel.size())
                mis << " cells left over;";
            if (!mis.str().empty())
                fout << "chance " << kans << ", level " << cel[0] << ":" << mis.str() << "\n";
        }
    }
    // Each file row must appear once in every table of its chance: with two tables, a row found in
    // one of them gives 1 against 2. A chance without tables is tested apart, since 0 would equal
    // 0.
    for (const auto &[sleutel, r] : rij) {
        const std::string kans = sleutel.substr(0, sleutel.find('/'));
        if (tabellen[kans] == 0 || getoond[sleutel] != tabellen[kans])
            fout << "file row " << sleutel << " shown " << getoond[sleutel] << " times in "
                 << tabellen[kans] << " tables\n";
    }
    return fout.str();
}

std::string klokbibliotheek() {
    // The search runs once per process, at the first call; the result is "" when the library isn't
    // found.
    static const std::string pad = [] {
        std::string p =
            uitvoervan("ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1");
        if (!p.empty() && p.back() == '\n')
            p.pop_back();
        return p;
    }();
    return pad;
}

// Gives variable assignments to put in front of a shell command, so they hold for that command
// only. TZ=UTC keeps the machine's own time zone out of it.
std::string klok(const std::string &tijd) {
    return "TZ=UTC LD_PRELOAD='" + klokbibliotheek() + "' FAKETIME='" + tijd + "'";
}

// Only builds the command. pid stands outside quotes, so a shell expression such as $! works as
// well as a number.
std::string klokrestenweg(const std::string &pid) {
    return "rm -f /dev/shm/faketime_shm_" + pid + " /dev/shm/sem.faketime_sem_" + pid;
}

// Output goes to a folder of its own, so that map holds only what the command itself made. na
// follows the redirections and can add to or override them. status is the raw wait status of
// std::system, which goedafgelopen decodes.
afloop voeruit(const std::string &map, const std::string &opdracht, const std::string &na) {
    std::string log = tijdelijkemap();
    std::string regel =
        "cd '" + map + "' && " + opdracht + " >'" + log + "/uit' 2>'" + log + "/fout' " + na;
    afloop a;
    a.status = std::system(regel.c_str());
    a.uit = lees(log + "/uit");
    a.fout = lees(log + "/fout");
    a.map = map;
    return a;
}

bool goedafgelopen(const afloop &a) {
    return WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0;
}

std::string bronversie() {
    // Without the test for .git, git would search the folders above and could describe another
    // repository that happens to hold this one.
    std::string git = uitvoervan("[ -e '" BRASMOLINT_BRON "/.git' ] && git -C '" BRASMOLINT_BRON
                                 "' describe --always --dirty --abbrev=7 2>/dev/null");
    std::string v = BRASMOLINT_PROJECTVERSIE;
    if (!git.empty() && git.back() == '\n')
        v += " (git " + git.substr(0, git.size() - 1) + ")";
    return v;
}

// Counts the pixels drawn outside the SVG's viewBox by rendering it on a wider canvas, where they
// are no longer cut off. Returns -1 when the file, its viewBox, the conversion or the image fails.
long buitendoek(const std::string &pad) {
    std::string s = lees(pad);
    size_t begin = s.find("<svg"), eind = s.find('>', begin);
    if (begin == std::string::npos || eind == std::string::npos)
        return -1;
    std::string tag = s.substr(begin, eind - begin);
    size_t vb = tag.find("viewBox=\"");
    double x = 0, y = 0, b = 0, h = 0;
    if (vb == std::string::npos ||
        std::sscanf(tag.c_str() + vb + 9, "%lf %lf %lf %lf", &x, &y, &b, &h) != 4)
        return -1;
    // A quarter of the longer side is added all round: viewBox 0 0 400 200 gets a margin of 100
    // and becomes -100 -100 600 400.
    const double marge = std::max(b, h) / 4;
    char maat[200];
    std::snprintf(maat, sizeof maat, "<svg width=\"%g\" height=\"%g\" viewBox=\"%g %g %g %g\"",
                  b + 2 * marge, h + 2 * marge, x - marge, y - marge, b + 2 * marge, h + 2 * marge);
    // The root's other attributes stay; its size and view are the widened ones.
    std::string rest = tag.substr(4);
    // An attribute given twice is invalid XML, so the old ones go, from the blank before the name
    // through the closing quote. That blank keeps names that merely end alike, such as
    // stroke-width, from matching.
    for (const char *naam : {" width=\"", " height=\"", " viewBox=\"", "\nwidth=\"", "\nheight=\"",
                             "\nviewBox=\"", "\twidth=\"", "\theight=\""})
        for (size_t k; (k = rest.find(naam)) != std::string::npos;)
            rest.erase(k, rest.find('"', k + std::string(naam).size()) + 1 - k);
    std::string map = tijdelijkemap();
    std::ofstream(map + "/breed.svg") << s.substr(0, begin) << maat << rest << s.substr(eind);
    if (std::system(("cd '" + map +
                     "' && rsvg-convert -f pdf breed.svg -o breed.pdf && pdftoppm "
                     "-gray -r 48 -singlefile breed.pdf breed")
                        .c_str()) != 0)
        return -1;
    std::string pgm = lees(map + "/breed.pgm");
    int breed = 0, hoog = 0, kop = 0;
    // %n stores the header's length without adding to sscanf's count, hence 2. One whitespace byte
    // separates header and pixels, hence kop + 1.
    if (std::sscanf(pgm.c_str(), "P5 %d %d 255%n", &breed, &hoog, &kop) != 2 ||
        pgm.size() < static_cast<size_t>(kop + 1) + static_cast<size_t>(breed) * hoog)
        return -1;
    const unsigned char *punt = reinterpret_cast<const unsigned char *>(pgm.data()) + kop + 1;
    // The scale is taken from the image itself, so it holds whatever size the converters made of
    // the SVG's units.
    const double sx = breed / (b + 2 * marge), sy = hoog / (h + 2 * marge);
    long buiten = 0;
    for (int j = 0; j < hoog; j++)
        for (int i = 0; i < breed; i++) {
            // One pixel of slack on each side keeps the blurred edge of a shape at the border from
            // counting. With the 400 by 200 example rendered 300 pixels wide, sx is 0.5 and
            // columns 49 to 251 are inside.
            const bool binnen = i >= marge * sx - 1 && i <= (marge + b) * sx + 1 &&
                                j >= marge * sy - 1 && j <= (marge + h) * sy + 1;
            // In gray 255 is white, so nearly white pixels pass as background.
            buiten += !binnen && punt[j * breed + i] < 240;
        }
    return buiten;
}

std::vector<std::vector<std::string>> gnuplotblok(const std::string &invoer,
                                                  const std::string &naam) {
    std::vector<std::vector<std::string>> rijen;
    const std::string kop = "$" + naam + " << EOD\n";
    const size_t begin = invoer.find(kop);
    if (begin == std::string::npos)
        return rijen;
    // The search starts at the newline that ends the heading, so that a block with EOD directly
    // beneath it is found too and gives no rows.
    const size_t eind = invoer.find("\nEOD\n", begin + kop.size() - 1);
    for (const std::string &r :
         regels(invoer.substr(begin + kop.size(), eind + 1 - begin - kop.size())))
        rijen.push_back(velden(r));
    return rijen;
}
