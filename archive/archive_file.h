// The driver archive: a file of 86-byte records, record n holding the driver
// whose code is n.  Every device failure goes to the program's error trap.
#pragma once
#include "archive/driver_record.h"
#include "platform/record_file.h"
#include "platform/settings.h"
#include "toolkit/error_trap.h"

namespace tvk {

// What a read of record n found.
struct RecordRead {
    DriverRecord record;  // the whole record, found or not (86 NUL bytes beyond the end)
    bool found;           // the code stored in the record is n (never for an empty record)
    bool at_end;          // the record lay beyond the last record of the file
};

// What a checked save expects to find in the record it replaces.
enum class SaveOver {
    FreeCode,      // an insertion: the code is still free
    LoadedRecord,  // a modification or deletion: the record as last read
};

class ArchiveFile {
public:
    ArchiveFile(RecordFile& file, ErrorTrap& trap) : file_(file), trap_(trap) {}

    // Opens the archive at the settings' path, creating an empty file when
    // there is none.
    void Open(const Settings& settings, int place);
    // Opens an existing archive for reading only (a missing one as Open).
    void OpenForReading(const Settings& settings, int place);
    void Close(int place);
    bool IsOpen() const { return file_.IsOpen(); }

    // Record n.  A record number below 1 is Failure 63 at `place`.
    RecordRead Read(long n, int place);
    // Stores `d` as record n.  A value the record cannot hold fails before
    // anything reaches the file.  A record number below 1 is Failure 63.
    void Write(long n, const DriverRecord& d, int place);

    // Stores `d` as record n when the record still holds what `over`
    // expects: the record is locked against other programs, read again and
    // written only if nobody changed it since this program looked at it.
    // Returns false, having written nothing, when another program did.
    // Before the save the archive path is looked at again, so that a file
    // renamed or replaced meanwhile gives way to the one the path names.
    bool Save(long n, const DriverRecord& d, SaveOver over, int place);

private:
    RecordFile& file_;
    ErrorTrap& trap_;
    // The record last read, as it was on the disk.
    long loaded_number_ = 0;
    uint8_t loaded_[kRecordSize] = {};
};

}  // namespace tvk
