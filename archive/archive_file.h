// The driver archive: a file of 86-byte records, record n holding the driver
// whose code is n.  Storage only: every call returns what it did as a
// std::error_code (the suite's failure numbers, or the archive's refusals);
// what a program does about a failure is its own affair.
#pragma once
#include <string>
#include <string_view>
#include <system_error>

#include "archive/driver_record.h"
#include "archive/failure_code.h"
#include "platform/record_file.h"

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

// A checked save that found the record changed by another program, and
// the words every program that saves a record tells it with.
inline constexpr std::string_view kRecordChangedText = "record modificato da un altro programma";
enum class SaveRefusal { kChangedMeanwhile = 1 };
const std::error_category& SaveRefusalCategory();
inline std::error_code make_error_code(SaveRefusal r) { return {int(r), SaveRefusalCategory()}; }

class ArchiveFile {
public:
    explicit ArchiveFile(RecordFile& file) : file_(file) {}

    // Opens the archive at `path`, creating an empty file when there is none.
    std::error_code Open(const std::string& path) { return FailureCode(file_.Open(path)); }
    // Opens an existing archive for reading only (a missing one as Open).
    std::error_code OpenForReading(const std::string& path) { return FailureCode(file_.OpenForReading(path)); }
    std::error_code Close() { return FailureCode(file_.Close()); }
    bool IsOpen() const { return file_.IsOpen(); }

    // Record n into `got`.  A file put in the archive's place since it was
    // opened (a whole archive imported meanwhile) is the one read.  A
    // record number below 1 is failure 63.
    std::error_code Read(long n, RecordRead& got);
    // Stores `d` as record n.  A value the record cannot hold fails (6)
    // before anything reaches the file; a record number below 1 is 63.
    std::error_code Write(long n, const DriverRecord& d);

    // Stores `d` as record n when the record still holds what `over`
    // expects: the record is locked against other programs, read again and
    // written only if nobody changed it since this program looked at it
    // (kChangedMeanwhile otherwise, nothing written).  Before the save the
    // archive path is looked at again, so that a file renamed or replaced
    // meanwhile gives way to the one the path names.  The lock is let go
    // before returning, whatever happened.
    std::error_code Save(long n, const DriverRecord& d, SaveOver over);

    // A program that rewrites many records in one go (the initializer)
    // holds the whole archive with the lock a whole-archive replacement
    // takes, puts the records without waiting for the disk each time, and
    // then makes them durable together.  Hold waits for a replacement under
    // way and lands in the file it puts in place.
    std::error_code Hold() { return FailureCode(file_.LockRecords(1, 0, RecordLock::Exclusive)); }
    std::error_code Put(long n, const uint8_t bytes[kRecordSize]) { return FailureCode(file_.Put(n, bytes)); }
    // Syncs what was put, then checks that the path still names the file
    // written (a file put in its place by hand meanwhile: not ready, 71).
    // The hold is let go in either case.
    std::error_code Flush();

private:
    RecordFile& file_;
    // The record last read or saved, as it was on the disk.
    long loaded_number_ = 0;
    uint8_t loaded_[kRecordSize] = {};
};

}  // namespace tvk

template <>
struct std::is_error_code_enum<tvk::SaveRefusal> : std::true_type {};
