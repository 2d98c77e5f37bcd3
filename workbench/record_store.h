// One driver saved or removed as TVKARCH saves it: the record locked, read
// again and written only when it still holds what the page was shown.
#pragma once
#include <string>

#include "domain/driver.h"

namespace tvk::workbench {

enum class SaveOutcome {
    Saved,
    Changed,  // another program changed the record since the page loaded it: nothing written
    Failed,   // the archive could not be read or written (reason says why)
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    std::string stored;  // the record's bytes after the save, or as found when it was refused
    std::string reason;
};

// The validator of a record: its 86 stored bytes in hexadecimal, quoted,
// so that any change of any byte gives another.
std::string RecordTag(const std::string& record);

// Stores `d` as record `code` when the record's tag is `expected`, through
// the archive's checked save under the record's exclusive lock; with
// `expected` empty, only when the code is still free (an insertion).
SaveResult SaveRecord(const std::string& archive, int lock_wait_ms, int code, const DriverRecord& d,
                      const std::string& expected);

}  // namespace tvk::workbench
