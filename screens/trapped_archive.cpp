/*
 * Archive operations run as lambdas inside Trapped, which repeats them for as long as the trap
 * returns after a failure. Record numbers below 1 throw before the file is touched. Results leave
 * through captured locals, because a lambda returns only its error code.
 */
#include "screens/trapped_archive.h"

#include "core/failure.h"

namespace tvk {

void TrappedArchive::Open(const Settings& settings, int place) {
    Trapped(place, [&] { return archive_.Open(settings.archive_path); });
}

void TrappedArchive::OpenForReading(const Settings& settings, int place) {
    Trapped(place, [&] { return archive_.OpenForReading(settings.archive_path); });
}

void TrappedArchive::Close(int place) {
    Trapped(place, [&] { return archive_.Close(); });
}

RecordRead TrappedArchive::Read(long n, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    RecordRead got{};
    Trapped(place, [&] { return archive_.Read(n, got); });
    return got;
}

void TrappedArchive::Write(long n, const DriverRecord& d, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    Trapped(place, [&] { return archive_.Write(n, d); });
}

bool TrappedArchive::Save(long n, const DriverRecord& d, SaveOver over, int place) {
    if (n < 1) throw Failure{kBadRecordNumber, place};
    bool saved = true;
    Trapped(place, [&] {
        const std::error_code e = archive_.Save(n, d, over);
        if (e == SaveRefusal::kChangedMeanwhile) {
            // An empty code ends Trapped's loop, so the refusal reaches the caller as false and
            // not the trap.
            saved = false;
            return std::error_code();
        }
        return e;
    });
    return saved;
}

}  // namespace tvk
