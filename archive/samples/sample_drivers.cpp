#include "archive/samples/sample_drivers.h"

#include <cstring>

#include "archive/driver_record.h"
#include "archive/whole_archive.h"
#include "domain/driver_model.h"

namespace tvk {

namespace {

struct Sample {
    const char* model;
    float DE, FS, RE, MS, QMS, QES;
};

// Invented for this suite: a range of cone sizes from a 13 cm mid-woofer to
// a 38 cm subwoofer.
constexpr Sample kSamples[] = {
    {"ESEMPIO MIDWOOFER 13", 105.0f, 52.0f, 5.6f, 9.5f, 2.8f, 0.52f},
    {"ESEMPIO MIDBASS 17", 132.0f, 41.0f, 6.0f, 17.0f, 3.2f, 0.46f},
    {"ESEMPIO WOOFER 21", 168.0f, 32.0f, 5.8f, 33.0f, 4.1f, 0.40f},
    {"ESEMPIO WOOFER 26", 212.0f, 26.0f, 6.2f, 62.0f, 3.8f, 0.36f},
    {"ESEMPIO SUBWOOFER 38", 318.0f, 19.5f, 3.4f, 150.0f, 5.0f, 0.34f},
};

}  // namespace

std::vector<Driver> SampleDrivers() {
    const float pi = ComputePi();
    std::vector<Driver> out;
    int16_t code = 1;
    for (const Sample& s : kSamples) {
        Driver d;
        ClearDriver(d, kKeepNothing);
        d.code = code++;
        d.model = s.model;
        d.model.resize(kModelLength, ' ');
        d.DE = s.DE;
        d.FS = s.FS;
        d.RE = s.RE;
        d.MS = s.MS;
        d.QMS = s.QMS;
        d.QES = s.QES;
        d = DeriveAreaComplianceVolume(d, pi, 1);
        d = DeriveForceFactorSensitivity(d, pi, 2);
        d.QTS = QtsFromQmsQes(d.QMS, d.QES, 3);
        out.push_back(d);
    }
    return out;
}

Result<void> WriteSampleArchive(const std::string& path, int records) {
    const std::vector<Driver> drivers = SampleDrivers();
    if (records < int(drivers.size())) records = int(drivers.size());
    std::string bytes(size_t(records) * kRecordSize, '\0');
    for (const Driver& d : drivers) {
        uint8_t rec[kRecordSize];
        EncodeRecord(d, rec, 4);
        std::memcpy(&bytes[size_t(d.code - 1) * kRecordSize], rec, kRecordSize);
    }
    // Written beside, synced and linked into place only where nothing is:
    // an archive that appeared meanwhile is never overwritten, and a failed
    // write leaves no half archive behind.
    if (const std::error_code e = CreateArchiveFile(path, bytes)) return Reason{path + ": " + e.message()};
    return {};
}

}  // namespace tvk
