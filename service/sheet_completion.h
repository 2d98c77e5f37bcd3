// The completion of a driver from data-sheet values, as the archive
// manager's data-sheet form does it when the same values are typed into
// it: the same path through the form, the same relations, the same singles.
//
// Beside it, the completion that keeps every value given: the values the
// given ones determine and that are missing are derived, those given are
// stored as typed (each the single nearest to its decimal).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "archive/driver_record.h"
#include "core/result.h"
#include "design/driver_completion.h"
#include "service/import_rows.h"

namespace tvk::service {

// The record bytes of a row as given: code, model filled out with blanks,
// the values as read.
std::string RecordAsGiven(const ImportedDriver& row);

struct RowCompletion {
    std::string record;             // the record's bytes
    std::array<bool, 16> derived{};  // by record value, in record order
    bool xlin_derived = false;      // XLIN from Vd and DE
    std::vector<Disagreement> disagreements;
};

// The row with what its values determine: the record (the reason when a
// derived value lies beyond the archive's number range) and XLIN in
// `row.rated` from Vd when it is not given.
Result<RowCompletion> CompleteMissingValues(ImportedDriver& row);

// The field the data-sheet entry stops at ("" for a failed computation)
// and why.
struct SheetRefusal {
    std::string field;
    std::string reason;

    // "FIELD: reason", or the reason alone.
    [[nodiscard]] std::string Message() const { return field.empty() ? reason : field + ": " + reason; }
};

// The record the form would store for the row's values (a value of 0 is one
// the data sheet does not give); the field and the reason when the form
// would not accept the values or cannot complete them.
Result<DriverRecord, SheetRefusal> CompleteFromDataSheet(const ImportedDriver& row);

}  // namespace tvk::service
