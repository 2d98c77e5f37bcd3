/*
 * Lays out curve samples as a CSV or JSON table. One list of columns serves both formats:
 * ColumnsOf picks those that apply, and Cell turns a sample's value into text. CurvesText writes
 * CSV for a path that does not end in .json, so CheckCurvesFile has to be asked first if other
 * endings are to be refused.
 */
#include "service/curves_file.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "service/result_text.h"

namespace tvk::service {

namespace {

// `ending` must be given in lower case, as the path's characters alone are folded: "Plot.CSV"
// matches ".csv". The size test keeps the start of the comparison inside the path.
bool EndsWith(const std::string& path, const std::string& ending) {
    if (path.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), path.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool IsJson(const std::string& path) { return EndsWith(path, ".json"); }

// `value` is a plain function pointer, so the lambdas of the table must capture nothing.
struct Column {
    const char* name;
    std::optional<double> (*value)(const CurveSample& s);
};

// The order here is the column order in both formats. The last two getters pass on the sample's
// own optional and may give nothing; the others hold a value for any sample.
constexpr Column kColumns[] = {
    {"f", [](const CurveSample& s) -> std::optional<double> { return s.f; }},
    {"level_db", [](const CurveSample& s) -> std::optional<double> { return s.level_db; }},
    {"spl_db", [](const CurveSample& s) -> std::optional<double> { return s.spl_db; }},
    {"excursion_mm", [](const CurveSample& s) -> std::optional<double> { return s.excursion_mm; }},
    {"group_delay_ms", [](const CurveSample& s) -> std::optional<double> { return s.group_delay_ms; }},
    {"impedance_ohm", [](const CurveSample& s) -> std::optional<double> { return s.impedance_ohm; }},
    {"impedance_deg", [](const CurveSample& s) -> std::optional<double> { return s.impedance_deg; }},
    {"phase_deg", [](const CurveSample& s) -> std::optional<double> { return s.phase_deg; }},
    {"radiator_excursion_mm", [](const CurveSample& s) -> std::optional<double> { return s.radiator_excursion_mm; }},
    {"port_speed_ms", [](const CurveSample& s) { return s.port_speed_ms; }},
    {"max_spl_db", [](const CurveSample& s) { return s.max_spl_db; }},
};

// The columns the rows have: those of the first row that are known.
std::vector<const Column*> ColumnsOf(const std::vector<CurveSample>& rows) {
    // The first row decides for the whole table, so rows are expected to agree on which values
    // they have. With no rows all columns are taken, and a CSV still gets its full header.
    std::vector<const Column*> columns;
    for (const Column& c : kColumns)
        if (rows.empty() || c.value(rows.front())) columns.push_back(&c);
    return columns;
}

// A later row without a value that the first row has gives the word null, in CSV as well as in
// JSON.
std::string Cell(const Column& c, const CurveSample& s) {
    const std::optional<double> v = c.value(s);
    return v ? Number(*v) : "null";
}

}  // namespace

std::optional<ServiceError> CheckCurvesFile(const std::string& path) {
    if (EndsWith(path, ".csv") || IsJson(path)) return std::nullopt;
    return ServiceError{ServiceErrorKind::BadInput, "curves", path + " must end in .csv or .json"};
}

std::string CurvesText(const std::string& path, const std::vector<CurveSample>& rows) {
    const std::vector<const Column*> columns = ColumnsOf(rows);
    std::string out;
    if (IsJson(path)) {
        out = "[\n";
        for (size_t r = 0; r < rows.size(); ++r) {
            out += "  {";
            // Names go between the quotes unescaped, so a column name must hold no quote or
            // backslash.
            for (size_t i = 0; i < columns.size(); ++i)
                out += (i ? ", \"" : "\"") + std::string(columns[i]->name) + "\": " + Cell(*columns[i], rows[r]);
            out += r + 1 < rows.size() ? "},\n" : "}\n";
        }
        return out + "]\n";
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) out += ',';
        out += columns[i]->name;
    }
    out += "\n";
    for (const CurveSample& s : rows) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i) out += ',';
            out += Cell(*columns[i], s);
        }
        out += "\n";
    }
    return out;
}

}  // namespace tvk::service
