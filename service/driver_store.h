// The writes of a driver: its record in the archive and its rated data
// (XLIN, PE, LE) in the side file, saved together or not at all.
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
#include "service/archive_image.h"
#include "service/service_error.h"

namespace tvk::service {

// The driver as a save left it: the record's 86 bytes and the side file's
// entries.
struct StoredDriver {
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
    explicit DriverStore(ArchivePlace place);

    // Makes `record` (its 86 bytes) and `rated` those of driver `code`,
    // when the driver is still as `loaded` says.  The side file changes
    // only when the values that apply to the record would: a stale entry
    // (written for another model) gives none, so values given replace it
    // and none leave it as it is.  A Conflict only when nothing was
    // written.
    ServiceResult<StoredDriver> Save(int code, const std::string& record, const RatedValues& rated,
                                     const LoadedDriver& loaded) const;

private:
    ArchivePlace place_;
};

}  // namespace tvk::service
