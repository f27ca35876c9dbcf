// tekenrun.cpp: a run's results table read, its curve drawn; the network in netwerkbeeld.cpp.
#include "tekenrun.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "argumenten.hpp"
#include "beeldtaak.hpp"
#include "kleuren.hpp"
#include "netwerkbeeld.hpp"
#include "tekenteksten.hpp"
#include "versie.hpp"

namespace {

// Compared with the table's whole first line, so an extra column, another order or a trailing
// space makes leesuitkomsten refuse the file.
constexpr char UITKOMSTENKOP[] = "aantal\tcontact_p\tbesmet_n";
constexpr size_t UITKOMSTENRIJEN = 10; // the levels 10, 20, ..., 100
constexpr char VERLOOP[] = "brasmolint-verloop";
constexpr int VERLOOPBREED = 800;
constexpr int VERLOOPHOOG = 500;

// Reads a whole number and the character after it from *s: the tab between fields, or the
// end of the line. Returns whether there was one.
bool veld(const char **s, char na, int64_t *n) {
    // The character after the number is consumed even when it is not na. After a match on '\0' *s
    // points past the terminator, so the last field of a line must be the last read from it.
    return leesgetal(s, INT64_MAX, n) == 1 && *(*s)++ == na;
}

std::string verloopbeeld(const std::vector<uitkomst> &rijen, formaat f) {
    tabel t;
    for (const uitkomst &u : rijen)
        t.push_back({double(u.aantal), double(u.contact), double(u.besmet)});
    // "set output" without a name sends the picture to gnuplot's standard output. The data block
    // has to be defined before the plot command that names it.
    std::string s =
        terminal(f, VERLOOPBREED, VERLOOPHOOG) + "set output\n" + datablok("uitkomsten", t);
    s += "set title " + gnuplottekst(tekst(T::verloop, {std::to_string(PERSONEN)})) + "\n";
    s += "set xlabel " + gnuplottekst(tekst(T::as_niveau)) + "\n";
    s += "set ylabel " + gnuplottekst(tekst(T::as_gemiddelde)) + "\n";
    s += "set xrange [0:100]\nset yrange [0:*]\nset xtics 10\nset grid\nset key off\n";
    // The wider bottom margin keeps room for the foot line under the axis title.
    s += "set bmargin 4.5\n" + voetlabel(runvoet());
    return s +
           "plot $uitkomsten using 2:3 with linespoints linewidth 2 pointtype 7 linecolor rgb \"" +
           GEMIDDELDKLEUR + "\"\n";
}

void tekenverloop(formaat f) {
    const std::string beeld = std::string(VERLOOP) + "." + extensie(f);
    std::string inhoud;
    std::vector<uitkomst> rijen;
    if (!bruikbaar(UITKOMSTENBESTAND, beeld, &inhoud))
        return;
    if (!leesuitkomsten(inhoud, &rijen)) {
        meld(std::string(UITKOMSTENBESTAND) + " is geen uitkomstentabel van brasmolint");
        return;
    }
    beeldtaak t;
    // The order counts: the script is built only once gnuplot is found, and eindtaak is called
    // only for a task that began.
    if (nodig("gnuplot", "gnuplot-nox") &&
        begintaak(&t, "Verloop", beeld, {"gnuplot"}, verloopbeeld(rijen, f)))
        eindtaak(&t);
}

} // namespace

bool bruikbaar(const char *naam, const std::string &voor, std::string *inhoud) {
    const std::string n = naam;
    // Zeroed, so that when stat fails for another reason than ENOENT the mode is not that of a
    // regular file and the name is reported as unreadable. A directory or a pipe is never opened
    // either.
    struct stat st {};
    if (stat(naam, &st) != 0 && errno == ENOENT) {
        meld(n + " ontbreekt (voor " + voor + ")");
        return false;
    }
    std::FILE *f = S_ISREG(st.st_mode) ? std::fopen(naam, "rb") : nullptr;
    inhoud->clear();
    char buf[1 << 16];
    for (size_t k; f != nullptr && (k = std::fread(buf, 1, sizeof buf, f)) > 0;)
        inhoud->append(buf, k);
    // fread gives 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    const bool gelezen = f != nullptr && !std::ferror(f);
    if (f != nullptr)
        std::fclose(f);
    // At most one message per file, the first that applies. Without the test for '\r', a CRLF
    // table would fail later on its header, with a message that hides the cause.
    if (!gelezen)
        meld(n + " is geen leesbaar bestand");
    else if (inhoud->empty())
        meld(n + " is leeg");
    else if (inhoud->find('\r') != std::string::npos)
        meld(n +
             " heeft CRLF-regeleinden (Windows), de programma's schrijven LF (omzetten: sed -i "
             "'s/\\r$//' " +
             n + ")");
    else
        return true;
    return false;
}

// On false, rijen may hold the rows read before the bad line, so use it only after true.
bool leesuitkomsten(const std::string &inhoud, std::vector<uitkomst> *rijen) {
    std::istringstream in(inhoud);
    std::string regel;
    if (!std::getline(in, regel) || regel != UITKOMSTENKOP)
        return false;
    rijen->clear();
    while (std::getline(in, regel)) {
        const char *s = regel.c_str();
        uitkomst u;
        if (!veld(&s, '\t', &u.aantal) || !veld(&s, '\t', &u.contact) || !veld(&s, '\0', &u.besmet))
            return false;
        rijen->push_back(u);
    }
    return rijen->size() == UITKOMSTENRIJEN;
}

std::string runvoet() {
    return tekst(T::voetrun, {VERSIE});
}

// A curve that can't be drawn doesn't stop the network: tekenverloop reports an unusable table and
// returns.
void tekenrun(formaat f) {
    tekenverloop(f);
    tekennetwerk(f);
}
