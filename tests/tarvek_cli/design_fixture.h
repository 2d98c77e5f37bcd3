// The design commands against the designers themselves: an archive of the
// sample drivers both for the command (a file) and for the program run on
// the in-memory platform, and the numbers read back from JSON.
#pragma once
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

#include "tests/support/memory/test_platform.h"
#include "tests/tarvek_cli/cli_fixture.h"
#include "archive/samples/sample_drivers.h"

namespace tvk::cli::test {

// The sample archive as ARCHIVE in `dir`, and the same bytes in memory.
inline void SampleArchive(const testing::TempDir& dir, MemoryRecordFile& memory) {
    (void)WriteSampleArchive(dir / "ARCHIVE", 20);
    const std::string bytes = testing::ReadFile(dir / "ARCHIVE");
    memory.bytes.assign(bytes.begin(), bytes.end());
}

// The bits of the number that `json` gives for "key" (its shortest text
// read as a single); a NaN's bits when the key is missing.
inline uint32_t JsonBits(const std::string& json, const std::string& key) {
    const std::string at = "\"" + key + "\": ";
    const size_t p = json.find(at);
    float v = std::bit_cast<float>(0x7FC00000u);
    if (p == std::string::npos) return std::bit_cast<uint32_t>(v);
    const char* begin = json.data() + p + at.size();
    std::from_chars(begin, json.data() + json.size(), v);
    return std::bit_cast<uint32_t>(v);
}

inline uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// The objects of a JSON array written one a line.
inline std::vector<std::string> JsonLines(const std::string& json) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < json.size()) {
        size_t end = json.find('\n', start);
        if (end == std::string::npos) end = json.size();
        std::string line = json.substr(start, end - start);
        if (!line.empty() && line.back() == ',') line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        if (!line.empty() && line.front() == '{') lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace tvk::cli::test
