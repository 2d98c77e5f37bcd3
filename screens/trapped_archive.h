// The archive as the work programs use it: every failure of the archive
// file goes to the program's error trap.  A diskette failure shows the
// trap's message, beeps and waits; when the user goes on, the operation is
// tried again; otherwise the trap sends the program back.  Any other number
// (a full disk, a bad record number, a value the record cannot hold) is a
// general failure thrown at the caller's place.
#pragma once
#include "archive/archive_file.h"
#include "platform/settings.h"
#include "toolkit/error_trap.h"

namespace tvk {

class TrappedArchive {
public:
    TrappedArchive(RecordFile& file, ErrorTrap& trap) : archive_(file), trap_(trap) {}

    // Opens the archive at the settings' path, creating an empty file when
    // there is none.
    void Open(const Settings& settings, int place);
    // Opens an existing archive for reading only (a missing one as Open).
    void OpenForReading(const Settings& settings, int place);
    void Close(int place);
    bool IsOpen() const { return archive_.IsOpen(); }

    RecordRead Read(long n, int place);
    void Write(long n, const DriverRecord& d, int place);
    // A checked save (see ArchiveFile::Save): false, having written nothing,
    // when another program changed the record meanwhile.
    bool Save(long n, const DriverRecord& d, SaveOver over, int place);

private:
    // Runs `op` until it succeeds or the trap ends the repeating.
    template <typename Op>
    void Trapped(int place, Op&& op) {
        for (;;) {
            const std::error_code e = op();
            if (!e) return;
            trap_.Device(FailureNumberOf(e), place);
        }
    }

    ArchiveFile archive_;
    ErrorTrap& trap_;
};

}  // namespace tvk
