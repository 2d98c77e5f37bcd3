/*
 * Opens a whole archive under a shared or exclusive lock, replaces its contents, and turns
 * failures of either step into a sentence that names the file or folder. Open remembers the path
 * for Replace, which works on the archive object Open made and so has to follow it.
 */
#include "service/archive_image.h"

#include <cerrno>

#include "archive/failure_code.h"
#include "core/failure.h"
#include "platform/files/file_places.h"
#include "platform/devices/device_factory.h"
#include "service/messages.h"

namespace tvk::service {

// An archive object exists from the start, so Release has something to act on even before Open.
LockedArchive::LockedArchive() : archive_(std::make_unique<WholeArchive>(MakeFileRecordFile())) {}

LockedArchive::~LockedArchive() = default;

void LockedArchive::Release() { archive_->Release(); }

std::string ArchiveError(const std::string& path, std::error_code e, long long waited_ms) {
    // The program's own failure numbers are sorted out first, by category: the last line reads the
    // value as an errno, where the same number would mean something else.
    if (e.category() == FailureCategory()) {
        switch (e.value()) {
            case kFileNotFound: return SystemError(path, ENOENT);
            case kDiskFull: return SystemError(path, ENOSPC);
            case kPermissionDenied: return SystemError(path, EACCES);
            case kDiskNotReady: return path + ": " + LockedByAnotherProgramText(waited_ms);
            default: return path + ": not a regular file, or it cannot be read";
        }
    }
    if (e == ArchiveRefusal::kTooLarge)
        return path + ": holds more than the " + std::to_string(kArchiveRecords) + " records of " +
               std::to_string(kRecordSize) + " bytes an archive can hold; not an archive of the suite";
    if (e == ArchiveRefusal::kSeveralNames)
        return path + ": the archive has more than one name (hard links), which a replacement would part; "
                      "remove the other names, or import into a copy";
    if (e == ArchiveRefusal::kCreatedMeanwhile) return path + ": created by another program meanwhile; try again";
    if (e == ArchiveRefusal::kNotRegular) return path + ": not a regular file";
    if (e == std::errc::no_lock_available)
        return path + ": the file system keeps no record locks (" + e.message() +
               "), so the archive cannot be shared safely there";
    return SystemError(path, e.value());
}

Result<void> LockedArchive::Open(const std::string& path, bool exclusive, int wait_ms) {
    path_ = path;
    // The wait is fixed when the record file is made, so each Open builds a new archive object;
    // the assignment destroys the former one before the new one is opened.
    archive_ = std::make_unique<WholeArchive>(MakeFileRecordFile(wait_ms));
    if (const std::error_code e = archive_->Open(path, exclusive ? RecordLock::Exclusive : RecordLock::Shared))
        return Reason{ArchiveError(path, e, archive_->waited().count())};
    return {};
}

Result<void> LockedArchive::Replace(const std::string& bytes) {
    const std::error_code e = archive_->Replace(bytes);
    if (!e) return {};
    // A folder that would not take the new file is named as before.
    const bool errno_code = e.category() == std::generic_category() || e.category() == std::system_category();
    // The numbers count as errno values only in the two standard categories. Links are followed
    // before the folder is taken, so a linked archive is reported with the folder of the real
    // file, not that of the link.
    if (errno_code && (e.value() == EACCES || e.value() == EROFS || e.value() == ENOSPC || e.value() == EDQUOT))
        return Reason{SystemError(FolderOf(FileBehindLinks(path_)), e.value())};
    return Reason{ArchiveError(path_, e, 0)};
}

}  // namespace tvk::service
