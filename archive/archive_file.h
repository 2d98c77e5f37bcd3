// The driver archive: a file of 86-byte records, record n holding the driver
// whose code is n.  Every exchange goes through the program's current
// driver, and every device failure goes to the program's error trap.
#pragma once
#include "archive/driver_record.h"
#include "platform/record_file.h"
#include "platform/settings.h"
#include "toolkit/error_trap.h"

namespace tvk {

enum RecordMode { kRecordRead = 0, kRecordWrite = 1, kRecordProbe = 2 };

// What a checked save expects to find in the record it replaces.
enum class SaveOver {
    FreeCode,      // an insertion: the code is still free
    LoadedRecord,  // a modification or deletion: the record as last read
};

class ArchiveFile {
public:
    ArchiveFile(RecordFile& file, ErrorTrap& trap, DriverRecord& current)
        : file_(file), trap_(trap), current_(current) {}

    // Opens the archive at the settings' path, creating an empty file when
    // there is none.
    void Open(const Settings& settings, int place);
    // Opens an existing archive for reading only (a missing one as Open).
    void OpenForReading(const Settings& settings, int place);
    void Close(int place);
    bool IsOpen() const { return file_.IsOpen(); }

    // Record n in the given mode; returns the not-found flag: 1 when the code
    // stored in the record is not n (an empty record always), else 0.
    //   read:  loads the whole record into the current driver, found or not;
    //   probe: leaves the current driver as it is;
    //   write: stores the current driver as record n (the flag is 0).
    // A record number below 1 is Failure 63 at `place`.
    int RecordIO(long n, int mode, int place);

    // Stores the current driver as record n when the record still holds
    // what `over` expects: the record is locked against other programs, read
    // again and written only if nobody changed it since this program looked
    // at it.  Returns false, having written nothing, when another program
    // did.  Before the save the archive path is looked at again, so that a
    // file renamed or replaced meanwhile gives way to the one the path names.
    bool Save(long n, SaveOver over, int place);

    // True when the last read or probe lay beyond the last record of the file.
    bool AtEnd() const { return at_end_; }

private:
    RecordFile& file_;
    ErrorTrap& trap_;
    DriverRecord& current_;
    bool at_end_ = false;
    // The record last read or probed, as it was on the disk.
    long loaded_number_ = 0;
    uint8_t loaded_[kRecordSize] = {};
};

}  // namespace tvk
