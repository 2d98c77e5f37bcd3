/*
 * Puts into words what an import made of one row. StoredValuesLine compares the bytes the row gave
 * with those in the record and sorts the values into typed and derived; DisagreementLines reports
 * given values that contradict others, by source and line. Both work from a StoredRow whose row
 * pointer must be set, since it is followed unchecked.
 */
#include "service/import_listing.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "archive/driver_record.h"
#include "archive/rated_data.h"
#include "service/driver_columns.h"
#include "service/messages.h"
#include "service/model_text.h"
#include "service/number_text.h"

namespace tvk::service {

namespace {

// A figure worked out, to four significant digits: what the reader
// compares, not a value stored.
std::string Figure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// A share in percent, to two digits.
std::string Percent(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", v);
    return text;
}

std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

const uint8_t* ValueBytes(const std::string& record, size_t i) {
    return reinterpret_cast<const uint8_t*>(record.data()) + kValuesOffset + i * kMbfSize;
}

// Ten significant digits, enough to show a typed 6.5 or 0.1 without the binary remainder of the
// double.
std::string RatedText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

}  // namespace

std::string StoredValuesLine(const StoredRow& s) {
    const ImportedDriver& d = *s.row;
    std::vector<std::string> typed, derived;
    for (size_t i = 0; i < kRecordValues.size(); ++i) {
        const uint8_t* stored = ValueBytes(s.record, i);
        // Zero stands for "not given", so such a value appears in neither list.
        if (FromMbf(stored) == 0) continue;
        std::string item = std::string(kValueNames[i]) + " " + ArchiveNumberText(stored);
        // The derived flag is tested first: a derived value was not given, so its typed bytes are
        // zero and the comparison below would show it as "typed 0".
        if (s.derived[i]) {
            derived.push_back(item);
        } else if (const uint8_t* given = d.values[i].data(); std::memcmp(given, stored, kMbfSize) != 0) {
            // A value the row gave that the record holds otherwise.
            derived.push_back(item + " (typed " + ArchiveNumberText(given) + ")");
        } else {
            typed.push_back(item);
        }
    }
    // Rated values come from the row, not from the record's bytes. Among them only XLIN can be
    // marked as derived.
    for (const RatedField& f : kRatedFields)
        if (const auto& v = d.rated.*f.value; v)
            (s.xlin_derived && f.value == &RatedValues::XLIN ? derived : typed)
                .push_back(std::string(f.name) + " " + RatedText(*v));
    std::string model = ModelToUtf8(d.model);
    while (!model.empty() && model.back() == ' ') model.pop_back();
    std::string line = "  " + std::to_string(d.code) + " " + EscapeControls(model) + ":";
    if (!typed.empty()) line += " typed " + Join(typed);
    // The semicolon appears only between two lists; a line with derived values alone goes straight
    // from the colon to "derived".
    if (!derived.empty()) line += std::string(typed.empty() ? "" : ";") + " derived " + Join(derived);
    return line + "\n";
}

std::string DisagreementLines(const std::string& source, const StoredRow& s) {
    std::string text;
    for (const Disagreement& g : s.disagreements) {
        std::string name;
        for (size_t i = 0; i < kRecordValues.size(); ++i)
            if (kRecordValues[i] == g.value) name = kValueNames[i];
        // The gap is taken relative to the given value: 0.38 given against 0.362 is 0.018 / 0.38 *
        // 100 = 4.74, shown as 4.7%.
        const double apart = std::fabs(double(g.follows) - double(g.given)) / std::fabs(double(g.given)) * 100.0;
        text += ReportLine(source, {s.row->line, name,
                                    ShortestText(g.given) + " as given, " + std::string(g.others) + " give " +
                                        Figure(g.follows) + " (" + Percent(apart) + "% apart); both kept as they are"});
    }
    return text;
}

}  // namespace tvk::service
