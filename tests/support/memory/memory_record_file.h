// In-memory record file for tests: the file's bytes, and failures on demand.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "platform/record_file.h"

namespace tvk {

// Records are numbered from 1 and lie back to back in bytes, kRecordSize each. The int methods
// return 0 for success or an error number.
class MemoryRecordFile : public RecordFile {
public:
    int Open(const std::string& p) override {
        if (int e = Fault()) return e;
        path = p;
        open = true;
        read_only = false;
        ++opens;
        return 0;
    }
    int OpenForReading(const std::string& p) override {
        const int e = Open(p);
        // Set after Open, which clears the flag; a failed open leaves it false.
        read_only = e == 0;
        return e;
    }
    int Reopen() override {
        // Neither counts as an open nor uses up a planned failure.
        return open ? 0 : 71;
    }
    int Read(long n, uint8_t out[kRecordSize], bool& past_end) override {
        // Checked ahead of Fault, so a bad record number leaves the failure countdown alone.
        if (n < 1) return 63;
        if (int e = Fault()) return e;
        size_t start = size_t(n - 1) * kRecordSize;
        // A record counts as present only when all its bytes are. With two records stored, Read(3)
        // returns 0 with past_end true and a zeroed buffer.
        past_end = start + kRecordSize > bytes.size();
        if (past_end) std::memset(out, 0, kRecordSize);
        else std::memcpy(out, bytes.data() + start, kRecordSize);
        return 0;
    }
    int Write(long n, const uint8_t in[kRecordSize]) override {
        if (n < 1) return 63;
        if (int e = Fault()) return e;
        if (read_only) return 70;
        size_t start = size_t(n - 1) * kRecordSize;
        // Writing record 5 to an empty file grows it to five records, the first four all zeros.
        if (bytes.size() < start + kRecordSize) bytes.resize(start + kRecordSize, 0);
        std::memcpy(bytes.data() + start, in, kRecordSize);
        ++writes;
        return 0;
    }
    int LockRecords(long first, long count, RecordLock kind) override {
        if (first < 1 || count < 0) return 63;
        // Nothing is really locked: the text replaces that of the previous range, and a test
        // compares it.
        locked = kind == RecordLock::Exclusive ? "exclusive " : "shared ";
        locked += std::to_string(first) + "+" + std::to_string(count);
        return 0;
    }
    int UnlockRecords() override {
        locked.clear();
        return 0;
    }
    // Keeps bytes and path, so a later Open finds the same contents.
    int Close() override {
        locked.clear();
        open = false;
        ++closes;
        return 0;
    }
    bool IsOpen() const override { return open; }
    int Sync() override {
        if (int e = Fault()) return e;
        ++syncs;
        return 0;
    }
    bool StillNamed() const override { return open && !replaced; }

    // The next `count` opens, reads, writes or syncs fail with `number` after `after` more calls succeed.
    void FailAfter(int after, int number, int count = 1) {
        fail_after = after;
        fail_number = number;
        fail_count = count;
    }

    std::vector<uint8_t> bytes;
    std::string path;
    bool open = false;
    bool read_only = false;  // opened by OpenForReading: writes fail with 70
    std::string locked;      // the range held: "exclusive 12+1", "" when none
    int opens = 0, closes = 0, writes = 0, syncs = 0;
    bool replaced = false;   // another file was put at the path meanwhile

private:
    // After FailAfter(2, 70) two calls pass, the third returns 70 and later ones pass again. The
    // calls that consult it share this one countdown.
    int Fault() {
        if (fail_count <= 0) return 0;
        if (fail_after > 0) { --fail_after; return 0; }
        --fail_count;
        return fail_number;
    }
    int fail_after = 0, fail_number = 0, fail_count = 0;
};

}  // namespace tvk
