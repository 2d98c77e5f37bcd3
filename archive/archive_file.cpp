#include "archive/archive_file.h"

#include <cstring>

#include "core/failure.h"

namespace tvk {

namespace {

class SaveRefusalCategoryImpl : public std::error_category {
public:
    const char* name() const noexcept override { return "tvk-save"; }
    std::string message(int) const override { return "the record was changed by another program"; }
};

// The record bytes of `d`, or the failure that keeps it from the file.
std::error_code Encoded(const DriverRecord& d, uint8_t bytes[kRecordSize]) {
    try {
        EncodeRecord(d, bytes, 0);
    } catch (const Failure& f) {
        return FailureCode(f.number);
    }
    return {};
}

}  // namespace

const std::error_category& SaveRefusalCategory() {
    static const SaveRefusalCategoryImpl category;
    return category;
}

std::error_code ArchiveFile::Read(long n, RecordRead& got) {
    if (n < 1) return FailureCode(kBadRecordNumber);
    uint8_t bytes[kRecordSize];
    bool past_end = false;
    int e = file_.IsOpen() ? file_.Reopen() : 0;
    if (e == 0) e = file_.Read(n, bytes, past_end);
    if (e != 0) return FailureCode(e);
    loaded_number_ = n;
    std::memcpy(loaded_, bytes, kRecordSize);
    got = RecordRead{DecodeRecord(bytes), StoredCode(bytes) == n, past_end};
    return {};
}

std::error_code ArchiveFile::Write(long n, const DriverRecord& d) {
    if (n < 1) return FailureCode(kBadRecordNumber);
    // Encoding first: a value that the record cannot hold stops here and
    // nothing reaches the file.
    uint8_t bytes[kRecordSize];
    if (std::error_code e = Encoded(d, bytes)) return e;
    return FailureCode(file_.Write(n, bytes));
}

std::error_code ArchiveFile::Save(long n, const DriverRecord& d, SaveOver over) {
    if (n < 1) return FailureCode(kBadRecordNumber);
    uint8_t bytes[kRecordSize];
    if (std::error_code e = Encoded(d, bytes)) return e;
    bool unchanged = true;
    int e = file_.Reopen();
    if (e == 0) e = file_.LockRecords(n, 1, RecordLock::Exclusive);
    if (e == 0) {
        uint8_t stored[kRecordSize];
        bool past_end = false;
        e = file_.Read(n, stored, past_end);
        if (e == 0) {
            unchanged = over == SaveOver::FreeCode
                            ? StoredCode(stored) != n
                            : loaded_number_ == n && std::memcmp(stored, loaded_, kRecordSize) == 0;
        }
        if (e == 0 && unchanged) e = file_.Write(n, bytes);
        (void)file_.UnlockRecords();  // a lock that stays ends with the file at the latest
    }
    if (e != 0) return FailureCode(e);
    if (!unchanged) return SaveRefusal::kChangedMeanwhile;
    loaded_number_ = n;
    std::memcpy(loaded_, bytes, kRecordSize);
    return {};
}

std::error_code ArchiveFile::Flush() {
    int e = file_.Sync();
    if (e == 0 && !file_.StillNamed()) e = kDiskNotReady;
    (void)file_.UnlockRecords();  // closing lets go of it in any case
    return FailureCode(e);
}

}  // namespace tvk
