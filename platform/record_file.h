// The random-access file of fixed 86-byte records.  Every call returns 0 or
// a failure number of the trap's table (53 not found, 57 I/O error, 61 disk
// full, 63 bad record number, 70 write-protected, 71 not ready).
#pragma once
#include <cstdint>
#include <string>

namespace tvk {

constexpr int kRecordSize = 86;

class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Opens for reading and writing; creates an empty file when none exists.
    virtual int Open(const std::string& path) = 0;
    // Record n from 1.  A record beyond the end reads as 86 NUL bytes and sets
    // past_end.
    virtual int Read(long n, uint8_t out[kRecordSize], bool& past_end) = 0;
    // Writes record n whole and makes it durable before returning 0; writing
    // past the end extends the file.
    virtual int Write(long n, const uint8_t in[kRecordSize]) = 0;
    virtual int Close() = 0;
    virtual bool IsOpen() const = 0;
};

}  // namespace tvk
