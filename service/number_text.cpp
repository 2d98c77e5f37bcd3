/*
 * Writes a number with as few digits as read back to the same value. Archive numbers from exponent
 * byte 3 up pass through a single; the two exponents below are worked out in double and tested
 * against ReadArchiveNumber.
 */
#include "service/number_text.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tvk::service {

std::string ShortestText(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string ArchiveNumberText(const uint8_t mbf[kMbfSize]) {
    if (mbf[3] == 0) return "0";
    if (mbf[3] >= 3) return ShortestText(FromMbf(mbf));
    // Exponents 1 and 2: the exact value in double, written with as few
    // digits as read back to the same bytes.
    const uint32_t m = uint32_t(mbf[0]) | (uint32_t(mbf[1]) << 8) | (uint32_t(mbf[2] & 0x7F) << 16) | 0x800000;
    // 152 is the exponent's bias of 128 plus the 24 bits of `m`: 0x800000 with exponent 2 gives
    // 2^(23-150) = 2^-127, below the smallest normal single, 2^-126.
    double v = std::ldexp(double(m), int(mbf[3]) - 152);
    if (mbf[2] & 0x80) v = -v;
    char buf[64];
    for (int digits = 1; digits <= 17; ++digits) {
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
        std::string text(buf, r.ptr);
        const Result<ArchiveNumber> back = ReadArchiveNumber(text);
        if (back && std::equal(back->begin(), back->end(), mbf)) return text;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

Result<float> ReadSingle(std::string_view text) {
    const Result<ArchiveNumber> mbf = ReadArchiveNumber(text);
    if (!mbf) return mbf.why();
    return FromMbf(mbf->data());
}

}  // namespace tvk::service
