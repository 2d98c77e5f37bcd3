#include "archive/archive_file.h"

#include "core/failure.h"

namespace tvk {

void ArchiveFile::Open(const Settings& settings, int place) {
    at_end_ = false;
    trap_.Run(place, [&] { return file_.Open(settings.archive_path); });
}

void ArchiveFile::Close(int place) {
    trap_.Run(place, [&] { return file_.Close(); });
}

int ArchiveFile::RecordIO(long n, int mode, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    uint8_t bytes[kRecordSize];

    if (mode == kRecordWrite) {
        // Encoding first: a value that the record cannot hold stops here and
        // nothing reaches the file.
        EncodeRecord(current_, bytes, place);
        trap_.Run(place, [&] { return file_.Write(n, bytes); });
        return 0;
    }
    if (mode != kRecordRead && mode != kRecordProbe) throw Failure{kIllegalFunctionCall, place};

    bool past_end = false;
    trap_.Run(place, [&] { return file_.Read(n, bytes, past_end); });
    at_end_ = past_end;
    const int stored_code = int16_t(uint16_t(bytes[kCodeOffset]) | uint16_t(bytes[kCodeOffset + 1] << 8));
    const int not_found = stored_code != n ? 1 : 0;
    if (mode == kRecordRead) current_ = DecodeRecord(bytes);
    return not_found;
}

}  // namespace tvk
