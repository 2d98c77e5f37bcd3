/*
 * Renders archive drivers as CSV, JSON and aligned text. The list and export functions walk the
 * used records through ForEachUsed, take the code from the record number and the values straight
 * from the record's bytes. The exports also look up rated data by code and model, and the
 * single-driver views decode the record to derive further quantities from it. Aligned text passes
 * its numbers through ReadingOf, which shortens them for the eye, while CSV and JSON keep the full
 * digits. Nothing is kept between calls.
 */
#include "service/driver_views.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "core/utf8.h"
#include "design/driver_preparation.h"
#include "domain/driver_model.h"
#include "core/checked_math.h"
#include "service/csv.h"
#include "service/driver_columns.h"
#include "service/json_text.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/number_text.h"
#include "service/reading_rules.h"

namespace tvk::service {

namespace {

// The pointer reaches into the record's own buffer and the offset is not checked, so the record
// must outlive it and be long enough.
const uint8_t* Bytes(const std::string& record, int offset) {
    return reinterpret_cast<const uint8_t*>(record.data()) + offset;
}

// index counts from 0 in record order, the order of kValueNames: index 3 starts 3 * kMbfSize bytes
// after kValuesOffset.
std::string ValueText(const std::string& record, int index) {
    return ArchiveNumberText(Bytes(record, kValuesOffset + index * kMbfSize));
}

// Gives UTF-8 for output. Rated data is looked up with the stored bytes instead, so the two forms
// must not be mixed.
std::string ModelOf(const std::string& record) { return ModelToUtf8(record.substr(kModelOffset, kModelLength)); }

template <typename F>
void ForEachUsed(const ArchiveImage& archive, F&& f) {
    // Records count from 1 and the last is included; n doubles as the driver's code, so callers
    // get the drivers in ascending code order.
    for (long n = 1; n <= archive.Records(); ++n)
        if (archive.Used(n)) f(n, archive.Record(n));
}

// `s` filled out to `width` columns; a text as wide or wider keeps one
// blank after it, so that it never runs into the next column.
std::string Padded(std::string s, size_t width, size_t shown_width) {
    // The comparison comes before the subtraction because size_t would wrap. With width 6, a text
    // shown in 4 columns gets 2 blanks, and one shown in 6 or 9 gets 1.
    s.append(shown_width < width ? width - shown_width : 1, ' ');
    return s;
}

size_t Width(const std::string& utf8) { return Utf8Length(utf8); }

std::string Cell(const std::string& s, size_t width) { return Padded(s, width, Width(s)); }

struct ValueInfo {
    const char* unit;
    const char* meaning;
};

// Runs parallel to kValueNames and the record's value order; a change of order in one must be made
// in the others.
constexpr ValueInfo kValueInfo[16] = {
    {"mm", "equivalent cone diameter"},
    {"mm/N", "suspension compliance"},
    {"Hz", "resonance frequency"},
    {"", "total quality factor"},
    {"ohm", "voice-coil resistance"},
    {"", "mechanical quality factor"},
    {"g", "moving mass"},
    {"", "electrical quality factor"},
    {"g", "added mass"},
    {"Wb/m", "force factor"},
    {"l", "equivalent volume"},
    {"dB", "level at 2.83 V and 1 m"},
    {"g", "weight of the compliance measurement"},
    {"mm", "cone displacement under PA"},
    {"g", "weight of the force-factor measurement"},
    {"V", "coil voltage that balances PO"},
};

// Runs parallel to kRatedFields and is read with the same index, so a field added there needs its
// entry here.
constexpr ValueInfo kRatedInfo[] = {
    {"mm", "rated linear excursion, one way"},
    {"W", "rated thermal power"},
    {"mH", "voice-coil inductance"},
};

// The shortest text that reads back as the same double ("6.5", "100").
std::string RatedText(double v) {
    // The shortest form of a double takes at most 24 characters. to_chars writes no terminating
    // zero, so the end comes from r.ptr.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// One rated value's text, or `none` when it is not known.
std::string RatedCell(const RatedValues& values, const RatedField& f, const char* none) {
    const auto& v = values.*f.value;
    return v ? RatedText(*v) : none;
}

// The rated values that apply to the driver in record `rec` under code n.
RatedValues CurrentRated(const RatedData& rated, long n, const std::string& rec) {
    return LookUpRated(rated, int(n), rec.substr(kModelOffset, kModelLength)).values;
}

// True when some used record has rated data written for its model.
bool AnyCurrentRated(const ArchiveImage& archive, const RatedData& rated) {
    // Once a driver with rated data is found, `any ||` spares the remaining lookups, though the
    // walk itself still runs to the last record.
    bool any = false;
    ForEachUsed(archive, [&](long n, const std::string& rec) { any = any || AnyRated(CurrentRated(rated, n, rec)); });
    return any;
}

// A value of the driver named `name` as a reader wants it, from its
// shortest text: cut by the quantity's reading rule (a typed 41 stored as
// 40.999992 reads 41), unless the cut is longer than the text itself (the
// archive's widest numbers keep their exponent).
std::string ReadingOf(std::string_view name, const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A text that is not wholly one number is handed back untouched.
    if (ec != std::errc() || end != text.data() + text.size()) return text;
    std::string cut = CutForReading(v, ReadingRuleOf(name));
    return cut.size() <= text.size() ? cut : text;
}

// SD is derived in square metres: 0.0491 becomes 491 cm2.
constexpr float kCm2PerM2 = 1e4f;

}  // namespace

std::string RatedValuesText(const RatedValues& values) {
    std::string text;
    for (size_t i = 0; i < std::size(kRatedFields); ++i) {
        const auto& v = values.*kRatedFields[i].value;
        if (!v) continue;
        if (!text.empty()) text += ", ";
        text += std::string(kRatedFields[i].name) + " " + RatedText(*v) + " " + kRatedInfo[i].unit;
    }
    return text;
}

std::vector<std::pair<long, std::string>> StaleRatedEntries(const ArchiveImage& archive, const RatedData& rated) {
    std::vector<std::pair<long, std::string>> stale;
    // The walk sets the order of the result, ascending by code. Unused codes are never visited, so
    // their entries are not reported.
    ForEachUsed(archive, [&](long n, const std::string& rec) {
        const RatedLookup look = LookUpRated(rated, int(n), rec.substr(kModelOffset, kModelLength));
        if (look.match == RatedMatch::Stale) stale.emplace_back(n, look.entry_model);
    });
    return stale;
}

std::string ExportCsv(const ArchiveImage& archive, const RatedData& rated) {
    // Settled for the whole archive before the header is written, so that the header and all rows
    // have the same columns.
    const bool with_rated = AnyCurrentRated(archive, rated);
    std::vector<std::string> header = {"code", "model"};
    for (const char* n : kValueNames) header.push_back(n);
    if (with_rated)
        for (const RatedField& f : kRatedFields) header.push_back(f.name);
    std::string out = CsvLine(header);
    ForEachUsed(archive, [&](long n, const std::string& rec) {
        std::vector<std::string> fields = {std::to_string(n), ModelOf(rec)};
        for (int i = 0; i < 16; ++i) fields.push_back(ValueText(rec, i));
        if (with_rated) {
            const RatedValues values = CurrentRated(rated, n, rec);
            // An unknown value still takes its empty cell; without it the row would have fewer
            // fields than the header, and ReadCsvRows would not read it.
            for (const RatedField& f : kRatedFields) fields.push_back(RatedCell(values, f, ""));
        }
        out += CsvLine(fields);
    });
    return out;
}

std::string ExportJson(const ArchiveImage& archive, const RatedData& rated) {
    const bool with_rated = AnyCurrentRated(archive, rated);
    std::vector<std::string> rows;
    ForEachUsed(archive, [&](long n, const std::string& rec) {
        JsonObject o;
        o.Integer("code", n).Text("model", ModelOf(rec));
        // The number's text goes in as it is, so the digits match those of the CSV export.
        for (int i = 0; i < 16; ++i) o.Raw(kValueNames[size_t(i)], ValueText(rec, i));
        if (with_rated) {
            const RatedValues values = CurrentRated(rated, n, rec);
            for (const RatedField& f : kRatedFields) o.Raw(f.name, RatedCell(values, f, "null"));
        }
        rows.push_back(o.str());
    });
    return JsonArray(rows);
}

namespace {
// Indices in record order, shared by the text's header, its rows and the JSON, so that their
// columns cannot drift apart.
constexpr int kListed[] = {2, 3, 10, 4, 0};  // FS, QTS, VAS, RE, DE
}

std::string DriverListText(const ArchiveImage& archive) {
    // The widths 6, 22 and 12 are repeated in the row loop below and must agree with it.
    std::string out = Cell("code", 6) + Cell("model", 22);
    for (int i : kListed) out += Cell(kValueNames[size_t(i)], 12);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
    ForEachUsed(archive, [&](long n, const std::string& rec) {
        char code[24];
        // Right-aligns the code in four places: 12 becomes "  12", which Cell then fills to six
        // columns.
        std::snprintf(code, sizeof code, "%4ld", n);
        // Shown comes before Cell so that the width is measured on the text as printed.
        std::string line = Cell(code, 6) + Cell(Shown(ModelOf(rec)), 22);
        for (int i : kListed) line += Cell(ReadingOf(kValueNames[size_t(i)], ValueText(rec, i)), 12);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + '\n';
    });
    return out;
}

// These overloads unpack a report and forward to the functions that do the work, so both routes
// give the same text.
std::string DriverListText(const DriverList& list) { return DriverListText(list.archive); }
std::string DriverListJson(const DriverList& list) { return DriverListJson(list.archive); }
std::string DriverText(const DriverReport& driver) { return DriverText(driver.record, driver.rated); }
std::string DriverJson(const DriverReport& driver) { return DriverJson(driver.record, driver.rated); }
std::string ExportCsv(const DriverExport& e) { return ExportCsv(e.archive, e.rated); }
std::string ExportJson(const DriverExport& e) { return ExportJson(e.archive, e.rated); }

std::string DriverListJson(const ArchiveImage& archive) {
    std::vector<std::string> rows;
    ForEachUsed(archive, [&](long n, const std::string& rec) {
        JsonObject o;
        o.Integer("code", n).Text("model", ModelOf(rec));
        for (int i : kListed) o.Raw(kValueNames[size_t(i)], ValueText(rec, i));
        rows.push_back(o.str());
    });
    return JsonArray(rows);
}

std::string DriverText(const std::string& rec, const RatedLookup& rated) {
    // The decoded record serves the code and the derivation; the stored values below are printed
    // from the record's bytes.
    const DriverRecord d = DecodeRecord(Bytes(rec, 0));
    std::string out = Cell("code", 7) + std::to_string(d.code) + "\n";
    out += Cell("model", 7) + Shown(ModelOf(rec)) + "\n";
    const DerivedOnReading derived = DeriveOnReading(d, ComputePi());
    const auto line = [&](const char* name, const std::optional<float>& v, const char* unit, const char* meaning) {
        // A quantity that could not be derived keeps its line, with "-" for the value and the
        // reason after the meaning.
        out += Cell(name, 7) + Cell(v ? ReadingOf(name, ShortestText(*v)) : "-", 14) + Cell(unit, 6) + meaning +
               (v ? "" : " (cannot be derived from the stored values)") + "\n";
    };
    for (int i = 0; i < 16; ++i) {
        const char* name = kValueNames[size_t(i)];
        out += Cell(name, 7) + Cell(ReadingOf(name, ValueText(rec, i)), 14) + Cell(kValueInfo[i].unit, 6) +
               kValueInfo[i].meaning + "\n";
        // The piston area beside the diameter it follows from, in cm2 as a
        // data sheet gives it.
        if (std::string_view(name) == "DE")
            line("SD", derived.SD ? std::optional<float>(*derived.SD * kCm2PerM2) : std::nullopt, "cm2",
                 "piston area, derived from DE");
    }
    line("MSKG", derived.MSKG, "kg", "moving mass in kilograms, derived");
    line("P283", derived.P283, "Pa", "sound pressure at 1 m for 2.83 V, derived");
    // All rated fields are listed, known or not, so the layout is the same for each driver.
    for (size_t i = 0; i < std::size(kRatedFields); ++i) {
        const auto& v = rated.values.*kRatedFields[i].value;
        const char* name = kRatedFields[i].name;
        out += Cell(name, 7) + Cell(v ? ReadingOf(name, RatedText(*v)) : "-", 14) + Cell(kRatedInfo[i].unit, 6) +
               kRatedInfo[i].meaning + (v ? "" : " (not given)") + "\n";
    }
    if (rated.match == RatedMatch::Stale)
        out += "XLIN, PE and LE beside the archive were written for \"" + Shown(rated.entry_model) +
               "\", not for this model: ignored\n";
    return out;
}

std::string DriverJson(const std::string& rec, const RatedLookup& rated) {
    const DriverRecord d = DecodeRecord(Bytes(rec, 0));
    JsonObject o;
    o.Integer("code", d.code).Text("model", ModelOf(rec));
    for (int i = 0; i < 16; ++i) o.Raw(kValueNames[size_t(i)], ValueText(rec, i));
    for (const RatedField& f : kRatedFields) o.Raw(f.name, RatedCell(rated.values, f, "null"));
    // What the reading finds beside the stored values, under one member
    // that an import reads past: a driver shown imports back as it is.
    const DerivedOnReading derived = DeriveOnReading(d, ComputePi());
    JsonObject found;
    const auto add = [&](const char* name, const std::optional<float>& v) {
        // Uncut digits, unlike DriverText. SD also stays in square metres here, where the text
        // view shows cm2.
        found.Raw(name, v ? ShortestText(*v) : "null");
    };
    add("SD", derived.SD);
    add("MSKG", derived.MSKG);
    add("P283", derived.P283);
    // The member is written in both cases, so a reader of the JSON can rely on its presence.
    if (rated.match == RatedMatch::Stale)
        found.Text("RATED_STALE_MODEL", rated.entry_model);
    else
        found.Raw("RATED_STALE_MODEL", "null");
    // On import, the row reader turns this nested object into an Invalid cell. CheckRows skips a
    // Derived column before it looks at the cell's kind, so the object raises no fault.
    o.Raw(kDerivedName, found.str());
    return o.str() + "\n";
}

}  // namespace tvk::service
