#include "archive/whole_archive.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "archive/driver_record.h"
#include "platform/files/file_places.h"
#include "platform/files/replacement_file.h"

namespace tvk {

std::string NoDriverText(long code) { return "no driver with code " + std::to_string(code); }

namespace {

std::error_code SystemCode(int err) { return err ? std::error_code(err, std::generic_category()) : std::error_code(); }

// Writes `bytes` as the new file of `target` and puts it in place.
std::error_code PutInPlace(ReplacementFile& file, const std::string& bytes, Placing placing) {
    if (const std::error_code err = file.Create()) return err;
    if (const std::error_code err = file.Write(bytes.data(), bytes.size())) return err;
    if (const std::error_code err = file.Commit(placing))
        return err == std::errc::file_exists && placing == Placing::CreateOnly
                   ? make_error_code(ArchiveRefusal::kCreatedMeanwhile)
                   : err;
    return {};
}

}  // namespace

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

std::error_code CreateArchiveFile(const std::string& path, const std::string& bytes) {
    const std::string target = FileBehindLinks(path);
    ReplacementFile file(target, 0644 & UsualFileMode());
    if (std::error_code e = PutInPlace(file, bytes, Placing::CreateOnly)) return e;
    return SyncFolder(FolderOf(target));
}

WholeArchive::WholeArchive(std::unique_ptr<RecordFile> file) : file_(std::move(file)) {}

WholeArchive::~WholeArchive() { Release(); }

void WholeArchive::Release() {
    if (!file_ || !file_->IsOpen()) return;
    (void)file_->UnlockRecords();
    (void)file_->Close();
}

// A failure of the record file, as its real cause when the system told one.
std::error_code WholeArchive::Failed(int number) const {
    const std::error_code cause = file_->Cause();
    return cause ? cause : FailureCode(number);
}

std::error_code WholeArchive::Open(const std::string& path, RecordLock kind) {
    Release();
    target_ = path;
    image_ = ArchiveImage{};
    waited_ = std::chrono::milliseconds(0);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        struct stat link {};
        struct stat folder {};
        // No archive yet: an empty one, which a replacement creates.  A
        // dangling link or a missing folder is refused.
        if (err != ENOENT || ::lstat(path.c_str(), &link) == 0 || ::stat(FolderOf(path).c_str(), &folder) != 0 ||
            !S_ISDIR(folder.st_mode))
            return SystemCode(err);
        mode_ = 0644 & UsualFileMode();
        keep_owner_ = false;
        return {};
    }
    if (!S_ISREG(st.st_mode)) return make_error_code(ArchiveRefusal::kNotRegular);
    target_ = FileBehindLinks(path);

    const bool exclusive = kind == RecordLock::Exclusive;
    int e = exclusive ? file_->Open(target_) : file_->OpenForReading(target_);
    const auto started = std::chrono::steady_clock::now();
    if (e == 0) e = file_->LockRecords(1, 0, kind);
    waited_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    if (e != 0) {
        const std::error_code failed = Failed(e);
        (void)file_->Close();
        return failed;
    }
    // The file as it is under the lock (the path may name a newer one than
    // the stat above saw).
    if (::stat(target_.c_str(), &st) == 0) {
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
        keep_owner_ = true;
    }
    // Every whole record (a torn piece after the last one reads as beyond
    // the end, as it does for the programs), up to what an archive holds.
    uint8_t record[kRecordSize];
    for (long n = 1;; ++n) {
        bool past_end = false;
        if (int r = file_->Read(n, record, past_end)) return Failed(r);
        if (past_end) break;
        if (n > kArchiveRecords) return make_error_code(ArchiveRefusal::kTooLarge);
        image_.bytes.append(reinterpret_cast<const char*>(record), kRecordSize);
    }
    image_.exists = true;
    return {};
}

std::error_code WholeArchive::Replace(const std::string& bytes) {
    if (image_.exists) {
        struct stat st {};
        if (::stat(target_.c_str(), &st) != 0) return SystemCode(errno);
        if (st.st_nlink > 1) return make_error_code(ArchiveRefusal::kSeveralNames);
    }
    ReplacementFile file(target_, mode_);
    if (keep_owner_) file.KeepOwner(owner_, group_);
    // No archive was there: the new one is linked into place, which fails
    // if another program created one meanwhile.
    if (std::error_code e = PutInPlace(file, bytes, image_.exists ? Placing::Replace : Placing::CreateOnly)) return e;
    if (std::error_code e = SyncFolder(FolderOf(target_))) return e;
    image_.bytes = bytes;
    image_.exists = true;
    return {};
}

}  // namespace tvk
