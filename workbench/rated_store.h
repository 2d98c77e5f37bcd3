// The rated data (XLIN, PE, LE) a page saves with a driver: written to the
// side file beside the archive under the archive's whole-range lock, as an
// import writes them, and only when they differ from those that apply.
#pragma once
#include <optional>
#include <string>

#include "archive/rated_data.h"
#include "domain/box_response.h"

namespace tvk::workbench {

enum class RatedOutcome {
    Unchanged,  // the side file already says this of the driver: nothing written
    Written,
    Changed,    // the record is no longer the one just saved: nothing written
    Failed,     // the side file could not be read or written (reason says why)
};

struct RatedSave {
    RatedOutcome outcome = RatedOutcome::Failed;
    std::string reason;
};

// A driver's validator covers its record and its entry in the side file,
// since a page's save writes both: the record's tag alone when the side
// file holds no entry for the code, else with the entry's text (in
// hexadecimal) after a dot inside the quotes.
std::string DriverTag(const std::string& record_tag, const RatedData& data, int code);
// The record's tag and the entry's part of a driver's validator.
struct TagParts {
    std::string record;  // as RecordTag gives it
    std::string rated;   // "" for no entry
};
TagParts SplitDriverTag(const std::string& tag);
// The entry's part of the validator as the side file at `archive`'s side
// holds it now; false when the file cannot be read.
bool CurrentRatedPart(const std::string& archive, int code, std::string& part);

// Makes `values` the rated data of driver `code`, whose record was just
// saved as `saved_record` (its 86 bytes): under the exclusive lock over
// every record, the record is read again (another program's change in
// between leaves the side file alone), the side file read, and written
// whole when the entry for the record's model would change.  A stale
// entry (written for another model) gives no values: values given replace
// it, none leave it as it is.
// With `expected_part` given (a save over what a page loaded), an entry
// that is no longer the one the page was shown is left alone (Changed).
RatedSave SaveRatedValues(const std::string& archive, int lock_wait_ms, int code, const std::string& saved_record,
                          const RatedValues& values, const std::optional<std::string>& expected_part);

}  // namespace tvk::workbench
