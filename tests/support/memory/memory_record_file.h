// In-memory record file for tests: the file's bytes, and failures on demand.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "platform/record_file.h"

namespace tvk {

class MemoryRecordFile : public RecordFile {
public:
    int Open(const std::string& p) override {
        if (int e = Fault()) return e;
        path = p;
        open = true;
        ++opens;
        return 0;
    }
    int Read(long n, uint8_t out[kRecordSize], bool& past_end) override {
        if (n < 1) return 63;
        if (int e = Fault()) return e;
        size_t start = size_t(n - 1) * kRecordSize;
        past_end = start + kRecordSize > bytes.size();
        if (past_end) std::memset(out, 0, kRecordSize);
        else std::memcpy(out, bytes.data() + start, kRecordSize);
        return 0;
    }
    int Write(long n, const uint8_t in[kRecordSize]) override {
        if (n < 1) return 63;
        if (int e = Fault()) return e;
        size_t start = size_t(n - 1) * kRecordSize;
        if (bytes.size() < start + kRecordSize) bytes.resize(start + kRecordSize, 0);
        std::memcpy(bytes.data() + start, in, kRecordSize);
        ++writes;
        return 0;
    }
    int Close() override {
        open = false;
        ++closes;
        return 0;
    }
    bool IsOpen() const override { return open; }

    // The next `count` calls fail with `number` after `after` more calls succeed.
    void FailAfter(int after, int number, int count = 1) {
        fail_after = after;
        fail_number = number;
        fail_count = count;
    }

    std::vector<uint8_t> bytes;
    std::string path;
    bool open = false;
    int opens = 0, closes = 0, writes = 0;

private:
    int Fault() {
        if (fail_count <= 0) return 0;
        if (fail_after > 0) { --fail_after; return 0; }
        --fail_count;
        return fail_number;
    }
    int fail_after = 0, fail_number = 0, fail_count = 0;
};

}  // namespace tvk
