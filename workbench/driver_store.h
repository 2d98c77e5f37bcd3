// The writes of the workbench's driver pages: one driver's record in the
// archive and its rated data (XLIN, PE, LE) in the side file, saved
// together or not at all.
//
// Both are written under the archive's exclusive lock over every record,
// in the order an import writes them: the side file whole first, then the
// archive replaced whole, and the side file put back when the archive
// cannot be.  The lock waits for TVKARCH's record locks and holds its
// saves off until the new archive is in place; TVKARCH's save of a record
// it loaded before then finds the record changed and refuses, as it does
// after an import.
#pragma once
#include <optional>
#include <string>

#include "archive/rated_data.h"
#include "domain/box_response.h"

namespace tvk::workbench {

enum class StoreOutcome {
    Saved,
    Missing,  // no archive there
    Changed,  // not what the page loaded: nothing written
    Failed,   // the archive or the side file could not be read or written (reason says why)
};

struct StoredDriver {
    StoreOutcome outcome = StoreOutcome::Failed;
    std::string reason;
    // The driver as this save left it (as found, when it was refused):
    // the record's 86 bytes and the side file's entries.
    std::string record;
    RatedData rated;
};

// What the page loaded, as a driver's validator tells it.
struct LoadedDriver {
    std::optional<std::string> record;  // the record's tag; none: the code must still be free
    std::optional<std::string> rated;   // the entry's part; none: whatever the side file holds
};

class DriverStore {
public:
    DriverStore(std::string archive, int lock_wait_ms);

    // Makes `record` (its 86 bytes) and `rated` those of driver `code`,
    // when the driver is still as `loaded` says.  The side file changes
    // only when the values that apply to the record would: a stale entry
    // (written for another model) gives none, so values given replace it
    // and none leave it as it is.
    StoredDriver Save(int code, const std::string& record, const RatedValues& rated, const LoadedDriver& loaded) const;

private:
    std::string archive_;
    int lock_wait_ms_;
};

}  // namespace tvk::workbench
