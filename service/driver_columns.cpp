/*
 * Tells which driver column a table's header names, and whether the unit written after it is the
 * one the column is read in. Split takes the header apart, ColumnNamed finds the column and UnitOf
 * its unit. FindColumn does not judge the unit's spelling, so a caller must also ask UnitRefusal:
 * "XMAX (cm)" is a column to the first and refused by the second.
 */
#include "service/driver_columns.h"

#include "archive/rated_data.h"

#include <cctype>
#include <iterator>
#include <string>

namespace tvk::service {

namespace {

// Names are compared with squeezed text, so one written here in small letters would never match.
struct ColumnName {
    const char* name;  // in capitals
    Column column;
};

// The names a data sheet gives some columns by, besides the record's own.
const ColumnName kOtherNames[] = {
    {"CODE", {ColumnKind::Code}},      {"MODEL", {ColumnKind::Model}},   {"SD", {ColumnKind::Sd}},
    {"ZN", {ColumnKind::ZN}},          {"ZNOM", {ColumnKind::ZN}},       {"RMS", {ColumnKind::Rms}},
    {"VD", {ColumnKind::Vd}},          {"DERIVED", {ColumnKind::Derived}}, {"MMS", {ColumnKind::Value, kMS}},
    {"XMAX", {ColumnKind::Rated, 0}},  // a data sheet's name for XLIN
};

// The unit each column is read in, with the spellings taken for it
// (capitals, no blanks); "" for a number without a unit.
struct ColumnUnit {
    // For Value and Rated the number is the place in kValueNames or kRatedFields, so a change of
    // order there must be followed in the rows below.
    Column column;
    const char* shown;
    std::initializer_list<const char*> spellings;
};

// Code, model and derived have no row, and that is what marks them as columns that take no unit. A
// row whose only spelling is "" takes empty brackets and refuses any text in them.
const ColumnUnit kUnits[] = {
    {{ColumnKind::Value, 0}, "mm", {"MM"}},
    {{ColumnKind::Value, 1}, "mm/N", {"MM/N"}},
    {{ColumnKind::Value, 2}, "Hz", {"HZ"}},
    {{ColumnKind::Value, 3}, "", {""}},
    {{ColumnKind::Value, 4}, "ohm", {"OHM", "OHMS", "\xCE\xA9"}},
    {{ColumnKind::Value, 5}, "", {""}},
    {{ColumnKind::Value, 6}, "g", {"G"}},
    {{ColumnKind::Value, 7}, "", {""}},
    {{ColumnKind::Value, 8}, "g", {"G"}},
    {{ColumnKind::Value, 9}, "Wb/m", {"WB/M", "TM", "T*M", "T\xC2\xB7M", "N/A"}},
    {{ColumnKind::Value, 10}, "l", {"L", "DMC", "DM3", "DM\xC2\xB3", "LITRE", "LITRES", "LITER", "LITERS"}},
    {{ColumnKind::Value, 11}, "dB", {"DB", "DBSPL"}},
    {{ColumnKind::Value, 12}, "g", {"G"}},
    {{ColumnKind::Value, 13}, "mm", {"MM"}},
    {{ColumnKind::Value, 14}, "g", {"G"}},
    {{ColumnKind::Value, 15}, "V", {"V"}},
    {{ColumnKind::Sd}, "cm2", {"CM2", "CM^2", "CM\xC2\xB2"}},
    {{ColumnKind::ZN}, "ohm", {"OHM", "OHMS", "\xCE\xA9"}},
    {{ColumnKind::Rms}, "kg/s", {"KG/S", "NS/M", "N*S/M", "N\xC2\xB7S/M"}},
    {{ColumnKind::Vd}, "cm3", {"CM3", "CM^3", "CM\xC2\xB3", "CC"}},
    {{ColumnKind::Rated, 0}, "mm", {"MM"}},
    {{ColumnKind::Rated, 1}, "W", {"W"}},
    {{ColumnKind::Rated, 2}, "mH", {"MH"}},
};

// The result is a view into the same text, so it lives no longer than that does.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Capitals, blanks left out.
std::string Squeezed(std::string_view s) {
    // The cast in the loop is needed because toupper is undefined for negative values, which the
    // bytes of a sign such as the ohm can be where char is signed.
    std::string upper;
    for (char c : s)
        if (c != ' ' && c != '\t') upper += char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// A header split into its name and the unit written after it, if any.
struct Header {
    std::string_view name;
    std::optional<std::string> unit;
};

// "Mms (g)" gives the name "Mms" and the unit "G". The name is a view into the caller's text,
// while the unit is a string of its own. Brackets that do not pair, as in "Mms (g]", leave the
// whole header as the name.
Header Split(std::string_view header) {
    header = Trimmed(header);
    if (!header.empty() && (header.back() == ')' || header.back() == ']')) {
        const char open = header.back() == ')' ? '(' : '[';
        // The last opening bracket is taken, so earlier ones stay in the name. One at the very
        // start has no name before it, and "(mm)" is kept whole. The length leaves out both
        // brackets: 7 characters with the bracket at 4 give 7 - 4 - 2 = 1.
        if (const size_t at = header.rfind(open); at != std::string_view::npos && at > 0)
            return {Trimmed(header.substr(0, at)), Squeezed(header.substr(at + 1, header.size() - at - 2))};
    }
    return {header, std::nullopt};
}

std::optional<Column> ColumnNamed(std::string_view name) {
    const std::string upper = Squeezed(name);
    // Squeezing removes inner blanks as well, so a difference in length means the name had some:
    // "X MAX" gives 4 against 5 and is no column.
    if (upper.empty() || upper.size() != Trimmed(name).size()) return std::nullopt;
    // The first match wins, in the order other names, rated fields, record values, so a name added
    // to kOtherNames hides the same name in the later two.
    for (const ColumnName& n : kOtherNames)
        if (upper == n.name) return n.column;
    for (int i = 0; i < int(std::size(kRatedFields)); ++i)
        if (upper == kRatedFields[i].name) return Column{ColumnKind::Rated, i};
    for (int i = 0; i < int(kValueNames.size()); ++i)
        if (upper == kValueNames[size_t(i)]) return Column{ColumnKind::Value, i};
    return std::nullopt;
}

// Null means that the column takes no unit, which both callers test before using the result.
const ColumnUnit* UnitOf(const Column& c) {
    for (const ColumnUnit& u : kUnits)
        if (u.column == c) return &u;
    return nullptr;
}

}  // namespace

std::optional<Column> FindColumn(std::string_view name) {
    const Header h = Split(name);
    std::optional<Column> c = ColumnNamed(h.name);
    // A unit only after a value's name: "code (mm)" is no column.
    if (c && h.unit && !UnitOf(*c)) return std::nullopt;
    return c;
}

// An empty text means there is nothing to refuse here: no unit was written, its spelling is taken,
// or the header is one that FindColumn already turns down.
std::string UnitRefusal(std::string_view name) {
    const Header h = Split(name);
    const std::optional<Column> c = ColumnNamed(h.name);
    if (!c || !h.unit) return "";
    const ColumnUnit* unit = UnitOf(*c);
    if (!unit) return "";
    // Split has put the unit in capitals without blanks, so "( Mm )" matches "MM" as it stands.
    for (const char* spelling : unit->spellings)
        if (*h.unit == spelling) return "";
    // Tests the first character of `shown`, which ends the string at once for a column without a
    // unit. "XMAX (cm)" gives "read in mm, and values are not converted".
    return *unit->shown ? std::string("read in ") + unit->shown + ", and values are not converted"
                        : std::string("a number without a unit");
}

}  // namespace tvk::service
