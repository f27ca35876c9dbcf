// gnuplot.hpp: the pieces of a picture's gnuplot commands: texts as gnuplot strings, numbers
// as data blocks, the terminal of each format and the foot line.
#ifndef GNUPLOT_HPP
#define GNUPLOT_HPP

#include <string>
#include <utility>
#include <vector>

// The formats of the pictures (--formaat); each is also its pictures' extension.
enum class formaat { png, svg, pdf };

// The extension of format f, without the dot.
const char *extensie(formaat f);

// s as a gnuplot string in double quotes that gnuplot reads back as s, byte for byte, and runs
// nothing of: a backslash and a double quote escaped, a backquote (which gnuplot would run as
// a shell command even between double quotes) and every control character as an octal escape,
// a line end as \n, which gnuplot shows as a line break. Every text a picture shows goes
// through here, whatever its source.
std::string gnuplottekst(const std::string &s);

// x as gnuplot reads a number in data and commands: NaN, which gnuplot leaves out, where x is
// not a number.
std::string getal(double x);

// A table of numbers: a row per line; an empty row is a blank line, which breaks a curve.
using tabel = std::vector<std::vector<double>>;

// The data block naam ("$naam") holding t, as gnuplot commands: gnuplot reads its lines as
// data, never as commands.
std::string datablok(const char *naam, const tabel &t);

// A plot's key entry: "title" and the text as a gnuplot string, or notitle for "".
std::string sleutel(const std::string &titel);

// The label that says, in the middle of an empty panel, why it is empty: a panel whose data
// has no point gnuplot could draw, which gets the fixed range [0:1] instead of one from its
// data, from which gnuplot could make none.
std::string leegpaneel(const std::string &waarom);

// A list of tic marks, "(\"text\" position, ...)", for set xtics and the like: each text shown
// as it is.
std::string ticlijst(const std::vector<std::pair<std::string, double>> &tics);

// The terminal of format f for a picture of breed by hoog pixels as PNG, writing to standard
// output. PDF keeps the proportions of the PNG at 96 of its pixels to the inch; SVG keeps its
// texts as text.
std::string terminal(formaat f, int breed, int hoog);

// The command that writes voet small in the picture's lower right corner, as it stands: the
// foot line that says where a picture's results came from. A foot of several lines gives each
// its own, regel counting them from the bottom (0), VOETSTAP lines of the default font apart.
constexpr double VOETSTAP = 0.85;
std::string voetlabel(const std::string &voet, int regel = 0);

#endif
