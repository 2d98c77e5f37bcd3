// The archive file as a whole: read under a lock over every record, and
// replaced under the exclusive one by a complete new file put in its place,
// so that another program sees either every record of the new archive or
// none.  Every program that writes the archive anew goes through here.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "archive/failure_code.h"
#include "platform/record_file.h"

namespace tvk {

// As many records as there are driver codes.
constexpr long kArchiveRecords = 999;

// "no driver with code 12": a code whose record holds no driver.
[[nodiscard]] std::string NoDriverText(long code);

// The archive's bytes, record n at (n - 1) * 86.
struct ArchiveImage {
    std::string bytes;
    bool exists = false;  // false: no file at the path yet

    long Records() const { return long(bytes.size() / kRecordSize); }
    // Record n (86 NUL bytes beyond the end).
    std::string Record(long n) const;
    // True when record n holds the driver whose code is n.
    bool Used(long n) const;
    // Puts record n, extending the file with empty records as needed (a
    // torn last piece inside the new length becomes an empty record).
    void Put(long n, const uint8_t record[kRecordSize]);
};

// Writes a new archive file at `path` holding `bytes`, where there is none
// (an archive that appeared meanwhile is kept: kCreatedMeanwhile).  The
// file gets the permissions of an ordinary new file.
std::error_code CreateArchiveFile(const std::string& path, const std::string& bytes);

// One archive held whole: opened through a record file of the suite, so
// that its locks are the ones the programs take on their records.
class WholeArchive {
public:
    // `file`: a record file not yet open.
    explicit WholeArchive(std::unique_ptr<RecordFile> file);
    ~WholeArchive();
    WholeArchive(const WholeArchive&) = delete;
    WholeArchive& operator=(const WholeArchive&) = delete;

    // Opens the archive at `path` and locks every record: shared to read,
    // exclusive to replace (then the lock waits for every reader and saver,
    // and holds them off until the replacement is in place).  Reads the
    // whole records under the lock; a file holding more than the archive
    // can is refused.  A missing file is an empty archive and nothing is
    // created; a dangling link or a missing folder is the system's error.
    std::error_code Open(const std::string& path, RecordLock kind);
    const ArchiveImage& image() const { return image_; }
    // How long Open waited for the lock.
    std::chrono::milliseconds waited() const { return waited_; }

    // Replaces the archive by `bytes` (after an exclusive Open): a new file
    // beside it with an unpredictable name, of the archive's owner, group
    // and permissions, written whole and synced, then renamed over it (or
    // linked into place when there was none).  An archive with more than
    // one name is refused, since the other names would keep the old
    // records.  Nothing changes when any step fails.
    std::error_code Replace(const std::string& bytes);

    // Lets go of the lock and the file (as the destructor does).
    void Release();

private:
    std::error_code Failed(int number) const;

    std::unique_ptr<RecordFile> file_;
    std::string target_;  // the file itself (symbolic links followed)
    mode_t mode_ = 0644;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    bool keep_owner_ = false;
    ArchiveImage image_;
    std::chrono::milliseconds waited_{0};
};

}  // namespace tvk
