// The archive file as a whole for the tarvek command: read under a shared
// lock, replaced under an exclusive one by the archive's own whole-file
// replacement, its failures told in words that name the file.
#pragma once
#include <memory>
#include <string>

#include "archive/whole_archive.h"
#include "core/result.h"
#include "platform/record_file.h"

namespace tvk::service {

using ArchiveImage = tvk::ArchiveImage;

// How long a lock held by another program is waited for, unless told.
constexpr int kLockWaitMilliseconds = kRecordLockWaitMs;

// The archive an operation works on, and how long it waits for a lock
// that another program holds.
struct ArchivePlace {
    std::string path;
    int lock_wait_ms = kLockWaitMilliseconds;
};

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
    // `wait_ms`.  On failure a reason naming the file.
    Result<void> Open(const std::string& path, bool exclusive, int wait_ms = kLockWaitMilliseconds);
    const ArchiveImage& image() const { return archive_->image(); }

    // Replaces the archive by `bytes`: a new file in the same folder with an
    // unpredictable name, of the archive's owner, group and permissions,
    // written whole and synced, then renamed over the archive (or linked
    // into place when there was none).  An archive with a second name (a
    // hard link) is refused.  Nothing changes when any step fails; the
    // reason names the file, or the folder that would not take it.
    Result<void> Replace(const std::string& bytes);

    // Lets go of the lock and the file (as the destructor does).
    void Release();

private:
    std::string path_;  // as given, for messages
    std::unique_ptr<WholeArchive> archive_;
};

// A failure of the archive at `path` in words; `waited_ms` is how long its
// lock was waited for.
std::string ArchiveError(const std::string& path, std::error_code e, long long waited_ms);

}  // namespace tvk::service
