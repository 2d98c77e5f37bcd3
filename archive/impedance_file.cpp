/*
 * Turns the text of a measured curve into points, line by line, and stops at the first line it
 * cannot accept. Each line is trimmed, skipped if it is blank, a comment or an early header, then
 * split into cells, converted and checked against the point before it. The first point's line
 * fixes the separator for those that follow. A last count makes sure the resonance search range
 * holds enough points.
 */
#include "archive/impedance_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tvk {

namespace {

std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// The carriage return counts as a blank, so lines ending in CR LF read like the others.
std::string_view Trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Needs a line that is not empty, as IsHeader does; the reader drops empty lines first.
bool IsComment(std::string_view line) { return line[0] == '*' || line[0] == ';' || line[0] == '#'; }

// A header line names the columns: it begins with a word or a quote.
bool IsHeader(std::string_view line) {
    const unsigned char c = static_cast<unsigned char>(line[0]);
    return c == '"' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Commas separate the columns (the decimal mark is then a point), or they
// are decimal commas between columns of blanks, tabs or semicolons.
enum class Separator { Comma, Other };

// A semicolon or tab settles it at once. Otherwise the words between blanks decide: "10.29, 6.957,
// 9.05" has a word ending in a comma, and "10.29,6.957,9.05" is a single word, so both give Comma;
// "10,1 6,9 8,8" has three words with commas only inside them and gives Other.
Separator SeparatorOf(std::string_view line) {
    if (line.find_first_of(";\t") != std::string_view::npos) return Separator::Other;
    size_t columns = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t end = std::min(line.find(' ', i), line.size());
        if (end > i) {
            if (line[end - 1] == ',' || line[i] == ',') return Separator::Comma;
            ++columns;
        }
        i = end + 1;
    }
    return columns >= 3 ? Separator::Other : Separator::Comma;
}

// Blanks end a cell under either separator, and "10 ; 6" is still one boundary. A separator with
// no cell before it leaves an empty column: "10;;8" gives "10", "" and "8", so the gap is refused
// by Number instead of shifting the values.
std::vector<std::string> Columns(std::string_view line, Separator sep) {
    std::vector<std::string> columns;
    std::string cell;
    bool after_comma = false;  // a comma separator with nothing yet after it
    for (const char c : line) {
        const bool blank = c == ' ' || c == '\t' || c == '\r';
        const bool separator = sep == Separator::Comma ? c == ',' : c == ';';
        if (blank || separator) {
            if (!cell.empty()) {
                columns.push_back(cell);
                cell.clear();
                after_comma = false;
            } else if (separator && (after_comma || columns.empty())) {
                columns.emplace_back();  // an empty column
            }
            if (separator) after_comma = true;
            continue;
        }
        // std::from_chars knows only the point as decimal mark, so "6,934" becomes "6.934".
        cell += sep == Separator::Other && c == ',' ? '.' : c;
    }
    if (!cell.empty()) columns.push_back(cell);
    else if (after_comma) columns.emplace_back();
    return columns;
}

// std::from_chars takes no leading plus, hence the skip; it stops quietly at trailing text and
// accepts "inf" and "nan", which the last two tests refuse.
bool Number(const std::string& text, double& v) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    return ec == std::errc() && ptr == end && std::isfinite(v);
}

Reason AtLine(int line, std::string text) { return {std::move(text), line}; }

}  // namespace

Result<ImpedanceCurve> ReadImpedanceText(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
    ImpedanceCurve curve;
    Separator sep = Separator::Other;
    int number = 0;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        // Skipped lines are counted too, so a reason names the line as a text editor shows it.
        ++number;
        if (line.empty() || IsComment(line)) continue;
        if (curve.empty() && IsHeader(line)) continue;
        if (curve.empty()) sep = SeparatorOf(line);
        const std::vector<std::string> cells = Columns(line, sep);
        MeasuredImpedance p;
        if (cells.size() != 3 || !Number(cells[0], p.hz) || !Number(cells[1], p.ohm) || !Number(cells[2], p.deg))
            return AtLine(number, "not a point: three numbers (frequency, magnitude, phase) were expected");
        if (p.hz <= 0) return AtLine(number, "frequency " + Num(p.hz) + " Hz: must be above 0");
        if (p.ohm <= 0) return AtLine(number, "magnitude " + Num(p.ohm) + " ohm: must be above 0");
        if (!curve.empty() && p.hz <= curve.back().hz)
            return AtLine(number, "frequency " + Num(p.hz) + " Hz: not above the point before it (" +
                                      Num(curve.back().hz) + " Hz); the frequencies must increase");
        curve.push_back(p);
    }
    int in_search = 0;
    // Both limits belong to the range; points outside it stay in the curve but do not count.
    for (const MeasuredImpedance& p : curve) in_search += p.hz >= kResonanceSearchFromHz && p.hz <= kResonanceSearchToHz;
    if (in_search < kFewestCurvePoints)
        return Reason{std::to_string(in_search) + " points between " + Num(kResonanceSearchFromHz) + " Hz and " +
                      Num(kResonanceSearchToHz) + " Hz; a curve to fit needs at least " +
                      std::to_string(kFewestCurvePoints)};
    return curve;
}

}  // namespace tvk
