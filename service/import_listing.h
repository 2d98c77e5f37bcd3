// What an import tells of each driver beside its count: in a dry run the
// values that would be stored, each marked as typed or derived, and the
// values given that disagree with each other.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "design/driver_completion.h"
#include "service/import_rows.h"

namespace tvk::service {

// What became of one row's values in its record.
struct StoredRow {
    const ImportedDriver* row = nullptr;
    std::string record;                  // the record's bytes
    std::array<bool, 16> derived{};       // by record value: not given, derived
    bool xlin_derived = false;
    std::vector<Disagreement> disagreements;
};

// "  12 WOOFER 30: typed DE 250, FS 28, ...; derived CMS 0.35, ...": a value
// given that the record holds otherwise (the data-sheet form's route) is
// shown with what was typed.
std::string StoredValuesLine(const StoredRow& stored);

// "SOURCE:LINE: QTS: 0.38 as given, QMS and QES give 0.362 (4.7% apart); both kept".
std::string DisagreementLines(const std::string& source, const StoredRow& stored);

}  // namespace tvk::service
