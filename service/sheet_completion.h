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

// The row with what its values determine: the record (false with the
// reason when a derived value lies beyond the archive's number range) and
// XLIN in `row.rated` from Vd when it is not given.
bool CompleteMissingValues(ImportedDriver& row, RowCompletion& out, std::string& reason);

// The record the form would store for the row's values (a value of 0 is one
// the data sheet does not give).  False with the field and the reason when
// the form would not accept the values or cannot complete them.
bool CompleteFromDataSheet(const ImportedDriver& row, DriverRecord& out, std::string& field, std::string& reason);

}  // namespace tvk::service
