#include "archive/archive_file.h"

#include "core/failure.h"

namespace tvk {

void ArchiveFile::Open(const Settings& settings, int place) {
    trap_.Run(place, [&] { return file_.Open(settings.archive_path); });
}

void ArchiveFile::Close(int place) {
    trap_.Run(place, [&] { return file_.Close(); });
}

RecordRead ArchiveFile::Read(long n, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    uint8_t bytes[kRecordSize];
    bool past_end = false;
    trap_.Run(place, [&] { return file_.Read(n, bytes, past_end); });
    const int stored_code = int16_t(uint16_t(bytes[kCodeOffset]) | uint16_t(bytes[kCodeOffset + 1] << 8));
    return RecordRead{DecodeRecord(bytes), stored_code == n, past_end};
}

void ArchiveFile::Write(long n, const DriverRecord& d, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    // Encoding first: a value that the record cannot hold stops here and
    // nothing reaches the file.
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, place);
    trap_.Run(place, [&] { return file_.Write(n, bytes); });
}

}  // namespace tvk
