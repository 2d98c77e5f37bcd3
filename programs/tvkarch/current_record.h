// The current driver and the archive: every job reads a record into it, and
// the insertion, modification and deletion write it.
#pragma once
#include "programs/tvkarch/arch_state.h"

namespace tvk {

// Reads record n into the current driver, found or not: every record field
// becomes the record's (after a miss the code field offers the code that
// the record holds), while the values derived from them keep theirs.
inline RecordRead ReadCurrent(Arch& a, long n, int place) {
    RecordRead got = a.archive.Read(n, place);
    static_cast<DriverRecord&>(a.d) = got.record;
    return got;
}

}  // namespace tvk
