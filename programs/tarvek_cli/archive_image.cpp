#include "programs/tarvek_cli/archive_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "archive/driver_record.h"
#include "platform/files/file_places.h"
#include "platform/files/replacement_file.h"
#include "platform/terminal/device_factory.h"
#include "programs/tarvek_cli/messages.h"

namespace tvk::cli {

std::string ArchiveImage::Record(long n) const {
    const size_t start = size_t(n - 1) * kRecordSize;
    if (n < 1 || start + kRecordSize > bytes.size()) return std::string(kRecordSize, '\0');
    return bytes.substr(start, kRecordSize);
}

bool ArchiveImage::Used(long n) const {
    const std::string r = Record(n);
    return StoredCode(reinterpret_cast<const uint8_t*>(r.data())) == n;
}

void ArchiveImage::Put(long n, const uint8_t record[kRecordSize]) {
    const size_t start = size_t(n - 1) * kRecordSize;
    if (bytes.size() < start + kRecordSize) {
        // Whole records only up to the new one: a torn last piece is emptied.
        bytes.resize(bytes.size() - bytes.size() % kRecordSize);
        bytes.resize(start + kRecordSize, '\0');
    }
    std::memcpy(bytes.data() + start, record, kRecordSize);
}

LockedArchive::LockedArchive() = default;

LockedArchive::~LockedArchive() { Release(); }

void LockedArchive::Release() {
    if (!file_) return;
    file_->UnlockRecords();
    file_->Close();
    file_.reset();
}

namespace {

// A failure number of the record file in words.
std::string RecordFileError(const std::string& path, int number, int wait_ms) {
    switch (number) {
        case 53: return SystemError(path, ENOENT);
        case 61: return SystemError(path, ENOSPC);
        case 70: return SystemError(path, EACCES);
        case 71:
            return path + ": in use by another program (its records stayed locked for " + std::to_string(wait_ms) +
                   " ms); try again";
        default: return path + ": not a regular file, or it cannot be read";
    }
}

}  // namespace

bool LockedArchive::Open(const std::string& path, bool exclusive, std::string& error, int wait_ms) {
    path_ = path;
    target_ = path;
    image_ = ArchiveImage{};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        struct stat link {};
        struct stat folder {};
        // No archive yet: an empty one, which an import creates.  A dangling
        // link or a missing folder is refused.
        if (err != ENOENT || ::lstat(path.c_str(), &link) == 0 || ::stat(FolderOf(path).c_str(), &folder) != 0 ||
            !S_ISDIR(folder.st_mode)) {
            error = SystemError(path, err);
            return false;
        }
        mode_ = 0644 & UsualFileMode();
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    mode_ = st.st_mode & 07777;
    target_ = FileBehindLinks(path);

    file_ = MakeFileRecordFile(wait_ms);
    int e = exclusive ? file_->Open(target_) : file_->OpenForReading(target_);
    if (e == 0) e = file_->LockRecords(1, 0, exclusive ? RecordLock::Exclusive : RecordLock::Shared);
    if (e != 0) {
        error = RecordFileError(path, e, wait_ms);
        file_.reset();
        return false;
    }
    // Every whole record, under the lock (a torn piece after the last one
    // reads as beyond the end, as it does for the programs).
    uint8_t record[kRecordSize];
    for (long n = 1;; ++n) {
        bool past_end = false;
        if (int r = file_->Read(n, record, past_end)) {
            error = RecordFileError(path, r, wait_ms);
            return false;
        }
        if (past_end) break;
        image_.bytes.append(reinterpret_cast<const char*>(record), kRecordSize);
    }
    image_.exists = true;
    return true;
}

bool LockedArchive::Replace(const std::string& bytes, std::string& error) {
    ReplacementFile file(target_, mode_);
    if (const int err = file.Create()) {
        error = SystemError(FolderOf(target_), err);
        return false;
    }
    if (const int err = file.Write(bytes.data(), bytes.size())) {
        error = SystemError(path_, err);
        return false;
    }
    // No archive was there: the new one is linked into place, which fails
    // if another program created one meanwhile.
    if (const int err = file.Commit(image_.exists ? Placing::Replace : Placing::CreateOnly)) {
        error = err == EEXIST && !image_.exists ? path_ + ": created by another program meanwhile; try again"
                                                : SystemError(path_, err);
        return false;
    }
    if (const int err = SyncFolder(FolderOf(target_))) {
        error = SystemError(FolderOf(target_), err);
        return false;
    }
    image_.bytes = bytes;
    image_.exists = true;
    return true;
}

}  // namespace tvk::cli
