#include "archive/archive_file.h"

#include <cstring>

#include "core/failure.h"

namespace tvk {

void ArchiveFile::Open(const Settings& settings, int place) {
    trap_.Run(place, [&] { return file_.Open(settings.archive_path); });
}

void ArchiveFile::OpenForReading(const Settings& settings, int place) {
    trap_.Run(place, [&] { return file_.OpenForReading(settings.archive_path); });
}

void ArchiveFile::Close(int place) {
    trap_.Run(place, [&] { return file_.Close(); });
}

RecordRead ArchiveFile::Read(long n, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    uint8_t bytes[kRecordSize];
    // A file put in the archive's place since it was opened (a whole
    // archive imported meanwhile) is the one to read.
    bool past_end = false;
    trap_.Run(place, [&] {
        const int e = file_.IsOpen() ? file_.Reopen() : 0;
        return e != 0 ? e : file_.Read(n, bytes, past_end);
    });
    loaded_number_ = n;
    std::memcpy(loaded_, bytes, kRecordSize);
    return RecordRead{DecodeRecord(bytes), StoredCode(bytes) == n, past_end};
}

void ArchiveFile::Write(long n, const DriverRecord& d, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    // Encoding first: a value that the record cannot hold stops here and
    // nothing reaches the file.
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, place);
    trap_.Run(place, [&] { return file_.Write(n, bytes); });
}

bool ArchiveFile::Save(long n, const DriverRecord& d, SaveOver over, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, place);
    for (;;) {
        // The lock is let go before any message is shown: a user who walks
        // away from a message must not hold up the other programs.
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
        if (e == 0 && !unchanged) return false;
        if (e == 0) break;
        trap_.Device(e, place);
    }
    loaded_number_ = n;
    std::memcpy(loaded_, bytes, kRecordSize);
    return true;
}

}  // namespace tvk
