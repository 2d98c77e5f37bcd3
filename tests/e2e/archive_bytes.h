// The archive and other files as the end-to-end tests write and read them,
// byte by byte and independent of the programs' own code: a driver record
// in the stored format, a file's bytes, braille symbols on a screen row.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tvk::e2e {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A single in the archive's Microsoft Binary Format: the IEEE mantissa,
// the sign in bit 7 of the third byte, the exponent raised by 2.
inline void PutMbf(std::vector<uint8_t>& rec, size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    const uint32_t e = (bits >> 23) & 0xFF, m = bits & 0x7FFFFF, sign = bits >> 31;
    if (e == 0) return;  // zero (and nothing smaller) is four zero bytes
    rec[at] = uint8_t(m);
    rec[at + 1] = uint8_t(m >> 8);
    rec[at + 2] = uint8_t(((m >> 16) & 0x7F) | (sign << 7));
    rec[at + 3] = uint8_t(e + 2);
}

// The Microsoft Binary Format single at `offset` of `record`.
inline double Mbf(const std::string& record, int offset) {
    const auto b = [&](int i) { return unsigned(static_cast<unsigned char>(record[size_t(offset + i)])); };
    if (b(3) == 0) return 0;
    const double mantissa = double(((b(2) & 0x7f) << 16) | (b(1) << 8) | b(0));
    const double v = (1 + mantissa / 8388608.0) * std::ldexp(1.0, int(b(3)) - 129);
    return (b(2) & 0x80) ? -v : v;
}

// An archive of `records` empty records but for the last, which holds
// driver `records` with `model` (20 characters) and the values given by
// their byte offsets in the record.
inline void WriteOneDriverArchive(const std::string& path, int records, const std::string& model,
                                  const std::vector<std::pair<size_t, float>>& values) {
    std::vector<uint8_t> file(size_t(records) * 86, 0);
    std::vector<uint8_t> rec(86, 0);
    rec[0] = uint8_t(records);
    rec[1] = uint8_t(records >> 8);
    std::memcpy(&rec[2], model.data(), 20);
    for (auto [at, v] : values) PutMbf(rec, at, v);
    std::copy(rec.begin(), rec.end(), file.begin() + long(records - 1) * 86);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));
}

// Braille symbols (U+2800 to U+28FF, three bytes E2 A0..A3 xx) in a text.
inline int BrailleCount(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (uint8_t(text[i]) == 0xE2 && (uint8_t(text[i + 1]) & 0xFC) == 0xA0) ++n;
    return n;
}

}  // namespace tvk::e2e
