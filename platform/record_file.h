// The random-access file of fixed 86-byte records.  Every call returns 0 or
// a failure number of the trap's table (53 not found, 57 I/O error, 61 disk
// full, 63 bad record number, 70 write-protected, 71 not ready).
//
// Several programs may have one archive open at once.  Each read holds a
// shared lock on its record while it reads, each write an exclusive one
// while it writes, so nobody sees half a record.  A program that must read
// and then write a record with nobody in between (a save that checks what
// is stored) takes the exclusive lock over the record itself with
// LockRecords; reads and writes inside a range the file holds locked take
// no lock of their own.  Waiting for a lock that another program holds has
// a deadline; when it passes the call fails with 71 (not ready).
#pragma once
#include <cstdint>
#include <string>
#include <system_error>

namespace tvk {

constexpr int kRecordSize = 86;

// How long a lock held by another program is waited for, unless the user
// sets another wait.
constexpr int kRecordLockWaitMs = 5000;

enum class RecordLock { Shared, Exclusive };

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Opens for reading and writing; creates an empty file when none exists.
    // Anything but a regular file (a folder, a device, a pipe) is refused
    // with 57.
    virtual int Open(const std::string& path) = 0;
    // Opens an existing file for reading only; a missing one is created empty
    // as by Open.
    virtual int OpenForReading(const std::string& path) = 0;
    // Makes sure the open file is still the one its path names: when the
    // file was renamed away or replaced since it was opened, the file the
    // path names now is opened in its place (in the same mode).
    virtual int Reopen() = 0;
    // Record n from 1.  A record beyond the end reads as 86 NUL bytes and sets
    // past_end.
    virtual int Read(long n, uint8_t out[kRecordSize], bool& past_end) = 0;
    // Writes record n whole and makes it durable before returning 0; writing
    // past the end extends the file.
    virtual int Write(long n, const uint8_t in[kRecordSize]) = 0;
    // Locks records first to first + count - 1 (count 0: from first to
    // beyond any end the file may reach), waiting up to the deadline.  One
    // range at a time: a new lock replaces the one held.  The lock is on the
    // file the path names when it is obtained: a file put in the archive's
    // place while the lock was waited for is opened instead.
    //
    // A program that writes the whole archive anew takes LockRecords(1, 0,
    // Exclusive) on the archive, writes the new file beside it, renames it
    // into place and only then lets go; every save waiting meanwhile then
    // lands in the new file.
    virtual int LockRecords(long first, long count, RecordLock kind) = 0;
    // Lets go of the range held by LockRecords (none held: nothing to do).
    virtual int UnlockRecords() = 0;

    // Writes record n as Write does without waiting for the disk, for a
    // program that writes many records in one go and then calls Sync.
    virtual int Put(long n, const uint8_t in[kRecordSize]) { return Write(n, in); }
    // Makes every record written so far durable.
    virtual int Sync() { return 0; }
    // Whether the path the file was opened by still names the open file
    // (false once another file was put in its place or it was renamed away).
    virtual bool StillNamed() const { return IsOpen(); }
    // The system's own error behind the last failure returned (empty when
    // there was none, or a lock that stayed held), so that a message can
    // name the real cause: a file system that keeps no locks, say.
    virtual std::error_code Cause() const { return {}; }

    virtual int Close() = 0;
    virtual bool IsOpen() const = 0;
};

}  // namespace tvk
