// Running the archive manager on the in-memory platform, with an archive
// made of given drivers, and reading back what it stored.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "archive/driver_record.h"
#include "platform/memory/test_platform.h"
#include "programs/tvkarch/tvkarch.h"
#include "tests/support/reference_drivers.h"

namespace tvk::test {

inline std::string RunArch(TestPlatform& t) {
    return RunUntilStop([&] { return RunTvkarch(t.platform); });
}

// The reference woofer with its code and model, as the archive manager
// stores it; the caller changes what a case needs.
inline DriverRecord MakeDriver(int code, std::string model) {
    DriverRecord d = reference::Woofer200();
    d.code = int16_t(code);
    d.model = std::move(model);
    d.QMS = 4;
    d.QTS = 0.4444f;
    d.CMS = 0.633f;
    d.VAS = 87.27f;
    d.BL = 8.68f;
    d.SPL = 93.68f;
    return d;
}

// Stores the driver as the record of its code, extending the file.
inline void Store(MemoryRecordFile& file, const DriverRecord& d, long number = 0) {
    if (number == 0) number = d.code;
    uint8_t bytes[kRecordSize];
    EncodeRecord(d, bytes, 0);
    const size_t start = size_t(number - 1) * kRecordSize;
    if (file.bytes.size() < start + kRecordSize) file.bytes.resize(start + kRecordSize, 0);
    std::memcpy(file.bytes.data() + start, bytes, kRecordSize);
}

// An archive of `records` empty records, as the initializer makes it.
inline void EmptyArchive(MemoryRecordFile& file, int records) { file.bytes.assign(size_t(records) * kRecordSize, 0); }

// The record with that number (86 NUL bytes beyond the end).
inline std::vector<uint8_t> RecordBytes(const MemoryRecordFile& file, long number) {
    std::vector<uint8_t> r(kRecordSize, 0);
    const size_t start = size_t(number - 1) * kRecordSize;
    if (start + kRecordSize <= file.bytes.size())
        std::memcpy(r.data(), file.bytes.data() + start, kRecordSize);
    return r;
}

inline DriverRecord Stored(const MemoryRecordFile& file, long number) {
    return DecodeRecord(RecordBytes(file, number).data());
}

// Characters of a screen row by column (CP437 bytes, from column 1).
inline std::string At(const TestPlatform& t, int row, int column, int width) {
    return t.RowBytes(row).substr(size_t(column - 1), size_t(width));
}

// The screen at every wait for a key, to look at the program mid-run.
class Snapshots {
public:
    struct Shot {
        std::vector<std::string> rows;  // CP437 bytes, rows 1 to 25 at [1]..[25]
        int beeps;
        std::string Row(int r) const { return rows[size_t(r)]; }
        std::string At(int row, int column, int width) const {
            return rows[size_t(row)].substr(size_t(column - 1), size_t(width));
        }
    };

    explicit Snapshots(TestPlatform& t) {
        t.keyboard.on_wait = [this, &t](size_t) {
            Shot s{{""}, t.Beeps()};
            for (int r = 1; r <= kRows; ++r) s.rows.push_back(t.RowBytes(r));
            shots.push_back(std::move(s));
        };
    }
    // The first and last waits while row 25 shows `prompt`.
    const Shot& First(const std::string& prompt) const { return Find(prompt, true); }
    const Shot& Last(const std::string& prompt) const { return Find(prompt, false); }
    // The first wait after `earlier` while row 25 shows `prompt`.
    const Shot& FirstAfter(const Shot& earlier, const std::string& prompt) const {
        for (size_t i = size_t(&earlier - shots.data()) + 1; i < shots.size(); ++i)
            if (shots[i].Row(25).find(prompt) != std::string::npos) return shots[i];
        return Find("\x01never", true);
    }
    int Count(const std::string& prompt) const {
        int n = 0;
        for (const Shot& s : shots) n += s.Row(25).find(prompt) != std::string::npos;
        return n;
    }

    std::vector<Shot> shots;

private:
    const Shot& Find(const std::string& prompt, bool first) const {
        const Shot* found = nullptr;
        for (const Shot& s : shots) {
            if (s.Row(25).find(prompt) == std::string::npos) continue;
            found = &s;
            if (first) break;
        }
        static const Shot none{std::vector<std::string>(26, std::string(80, '?')), -1};
        return found ? *found : none;
    }
};

}  // namespace tvk::test
