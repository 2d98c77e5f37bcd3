// The rated data (XLIN, PE, LE) a page saves with a driver: written to the
// side file beside the archive under the archive's whole-range lock, as an
// import writes them, and only when they differ from those that apply.
#pragma once
#include <string>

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

// Makes `values` the rated data of driver `code`, whose record was just
// saved as `saved_record` (its 86 bytes): under the exclusive lock over
// every record, the record is read again (another program's change in
// between leaves the side file alone), the side file read, and written
// whole when the entry for the record's model would change.  A stale
// entry (written for another model) gives no values: values given replace
// it, none leave it as it is.
RatedSave SaveRatedValues(const std::string& archive, int lock_wait_ms, int code, const std::string& saved_record,
                          const RatedValues& values);

}  // namespace tvk::workbench
