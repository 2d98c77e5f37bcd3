// The archive file as a whole: read under a shared lock, replaced under an
// exclusive one by a complete new file renamed into place, so that another
// program sees either every record of an import or none.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/record_file.h"

namespace tvk::cli {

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

// How long a lock held by another program is waited for, unless told.
constexpr int kLockWaitMilliseconds = 5000;

// An open archive file locked over its whole record range, by the record
// file of the suite (the same locks TVKARCH takes on the record it saves;
// a lock obtained on a file that another program has meanwhile put in the
// archive's place is taken again on the new one).  Released when the
// object goes.
class LockedArchive {
public:
    LockedArchive();
    ~LockedArchive();
    // Opens the archive at `path` for reading (shared lock) or for
    // replacing (exclusive lock), and reads it.  A missing file is an empty
    // archive (nothing is created).  A lock held elsewhere is waited for
    // `wait_ms`.  False with a message naming the file.
    bool Open(const std::string& path, bool exclusive, std::string& error, int wait_ms = kLockWaitMilliseconds);
    const ArchiveImage& image() const { return image_; }

    // Replaces the archive by `bytes`: a new file in the same folder with an
    // unpredictable name, written whole and synced, then renamed over the
    // archive (or linked into place when there was none).  Nothing changes
    // when any step fails.
    bool Replace(const std::string& bytes, std::string& error);

    // Lets go of the lock and the file (as the destructor does).
    void Release();

private:
    std::string path_;    // as given, for messages
    std::string target_;  // the file itself (symbolic links followed)
    std::unique_ptr<RecordFile> file_;
    mode_t mode_ = 0644;
    ArchiveImage image_;
};

}  // namespace tvk::cli
