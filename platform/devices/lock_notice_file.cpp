/*
 * Wraps a RecordFile so that calls go to the wrapped file and their results come back unchanged.
 * Results that are failure numbers pass through Seen on the way, which asks the wrapped file for
 * the cause and may add one line to the caller's list. WithLockNotice builds the wrapper and takes
 * over ownership of the file.
 */
#include "platform/devices/lock_notice_file.h"

#include <cerrno>
#include <cstring>

namespace tvk {
namespace {

class LockNoticeFile : public RecordFile {
public:
    LockNoticeFile(std::unique_ptr<RecordFile> file, std::string path, std::vector<std::string>& notices)
        : file_(std::move(file)), path_(std::move(path)), notices_(notices) {}

    int Open(const std::string& path) override { return Seen(file_->Open(path)); }
    int OpenForReading(const std::string& path) override { return Seen(file_->OpenForReading(path)); }
    int Reopen() override { return Seen(file_->Reopen()); }
    int Read(long n, uint8_t out[kRecordSize], bool& past_end) override {
        return Seen(file_->Read(n, out, past_end));
    }
    int Write(long n, const uint8_t in[kRecordSize]) override { return Seen(file_->Write(n, in)); }
    int LockRecords(long first, long count, RecordLock kind) override {
        return Seen(file_->LockRecords(first, count, kind));
    }
    int UnlockRecords() override { return Seen(file_->UnlockRecords()); }
    int Put(long n, const uint8_t in[kRecordSize]) override { return Seen(file_->Put(n, in)); }
    int Sync() override { return Seen(file_->Sync()); }
    bool StillNamed() const override { return file_->StillNamed(); }
    std::error_code Cause() const override { return file_->Cause(); }
    int Close() override { return Seen(file_->Close()); }
    bool IsOpen() const override { return file_->IsOpen(); }

private:
    int Seen(int failure) {
        // The cause is asked right after the failing call, before another call on the wrapped
        // file. Comparing with std::errc matches ENOLCK from the system category too. A second
        // such failure finds told_ set and is returned with no new line.
        if (failure != 0 && !told_ && file_->Cause() == std::errc::no_lock_available) {
            told_ = true;
            notices_.push_back("l'archivio " + path_ + " è su un file system che non tiene i blocchi dei record (" +
                               std::strerror(ENOLCK) + ")");
        }
        return failure;
    }

    std::unique_ptr<RecordFile> file_;
    std::string path_;
    std::vector<std::string>& notices_;
    // One flag for the life of the object: Close or Reopen does not clear it.
    bool told_ = false;
};

}  // namespace

std::unique_ptr<RecordFile> WithLockNotice(std::unique_ptr<RecordFile> file, std::string archive_path,
                                           std::vector<std::string>& notices) {
    return std::make_unique<LockNoticeFile>(std::move(file), std::move(archive_path), notices);
}

}  // namespace tvk
