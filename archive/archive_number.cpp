#include "archive/archive_number.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tvk {

namespace {

// The archive's largest magnitude, (2 - 2^-23) * 2^126 (an exponent byte
// of 255); its smallest is 2^-128.
constexpr float kLargest = 0x1.fffffep126f;
constexpr const char* kTooLarge = "beyond the archive's number range (magnitude at most 1.7014117e+38)";
constexpr const char* kTooSmall = "too small for the archive (magnitude at least 2.938736e-39, or 0)";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An optional sign, digits with at most one point (at least one digit),
// an optional exponent: nothing else, so that "inf", "nan", hexadecimal and
// trailing text are refused.
bool IsDecimal(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool exponent = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, exponent = true;
        if (!exponent) return false;
    }
    return i == s.size();
}

// The decimal order of a well-formed number's first non-zero digit: 1 for
// "5", 0 for ".5", -2 for "0.005", plus the exponent.  Tells a value too
// large for a double from one too small.
long DecimalOrder(std::string_view s) {
    long order = 0;
    bool seen = false, point = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            point = true;
        } else if (!seen && s[i] != '0') {
            seen = true;
            if (!point) ++order;
        } else if (seen && !point) {
            ++order;
        } else if (!seen && point) {
            --order;
        }
    }
    long exponent = 0;
    if (i < s.size()) {
        std::string_view e = s.substr(i + 1);
        if (!e.empty() && e[0] == '+') e.remove_prefix(1);
        auto r = std::from_chars(e.data(), e.data() + e.size(), exponent);
        if (r.ec == std::errc::result_out_of_range) exponent = e[0] == '-' ? -1000000 : 1000000;
    }
    return order + exponent;
}

bool IsInfinityOrNan(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    return EqualsNoCase(s, "inf") || EqualsNoCase(s, "infinity") || EqualsNoCase(s, "nan");
}

// The MBF bytes of a magnitude below the normal singles, rounded to 24
// significant bits (ties to even) at the archive's exponents 1 and 2.
bool TinyToMbf(double v, uint8_t mbf[kMbfSize]) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
    double mantissa = std::nearbyint(std::ldexp(fraction, 24));   // in [2^23, 2^24]
    if (mantissa == 16777216.0) {
        mantissa = 8388608.0;
        ++exponent;
    }
    const int e = exponent + 128;
    if (e < 1) return false;
    const uint32_t m = uint32_t(mantissa) & 0x7FFFFF;
    mbf[0] = uint8_t(m);
    mbf[1] = uint8_t(m >> 8);
    mbf[2] = uint8_t(((m >> 16) & 0x7F) | (v < 0 ? 0x80 : 0));
    mbf[3] = uint8_t(e);
    return true;
}

}  // namespace

Result<ArchiveNumber> ReadArchiveNumber(std::string_view text) {
    std::string_view s = Trim(text);
    if (IsInfinityOrNan(s)) return Reason{"not a finite number"};
    if (!IsDecimal(s)) return Reason{"not a number"};
    if (s[0] == '+') s.remove_prefix(1);
    // The double says where the value lies; the single is read from the
    // text itself, so that it is rounded once, as a typed field is.
    double wide = 0;
    auto rd = std::from_chars(s.data(), s.data() + s.size(), wide);
    if (rd.ec == std::errc::result_out_of_range) return Reason{DecimalOrder(s) > 0 ? kTooLarge : kTooSmall};
    ArchiveNumber mbf{};
    if (wide == 0) return mbf;
    if (std::fabs(wide) < double(FLT_MIN)) {
        if (!TinyToMbf(wide, mbf.data())) return Reason{kTooSmall};
        return mbf;
    }
    float narrow = 0;
    auto rf = std::from_chars(s.data(), s.data() + s.size(), narrow);
    if (rf.ec != std::errc() || !std::isfinite(narrow) || std::fabs(narrow) > kLargest) return Reason{kTooLarge};
    ToMbf(narrow, mbf.data(), 0);
    return mbf;
}

}  // namespace tvk
