#include "service/value_range.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "service/number_text.h"

namespace tvk::service {


namespace {

// Significant digits a range's numbers may have, so that every step is an
// exact 64-bit count of the least decimal unit.
constexpr int kMostDigits = 17;
constexpr int64_t kLargestUnits = 1'000'000'000'000'000'000;  // 10^18
// The least decimal unit a range may step in: below it a value between
// FROM and TO could fall under the archive's smallest magnitude.
constexpr int kLeastExponent = -38;

// A decimal number as digits and a power of ten: "-12.5e1" is -125 x 10^0.
struct Decimal {
    int64_t digits = 0;
    int exponent = 0;
};

// The text has already been read as a number: an optional sign, digits
// with at most one point, an optional exponent, blanks around.
std::optional<Decimal> ReadDecimal(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    bool negative = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    Decimal d;
    int significant = 0;
    bool point = false;
    for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            point = true;
            continue;
        }
        if (significant == 0 && s[i] == '0') {
            if (point) --d.exponent;
            continue;
        }
        if (++significant > kMostDigits) return std::nullopt;
        d.digits = d.digits * 10 + (s[i] - '0');
        if (point) --d.exponent;
    }
    if (i < s.size()) {  // the exponent
        int e = 0;
        const auto r = std::from_chars(s.data() + i + 1 + (s[i + 1] == '+'), s.data() + s.size(), e);
        if (r.ec != std::errc()) return std::nullopt;
        d.exponent += e;
    }
    if (negative) d.digits = -d.digits;
    if (d.digits == 0) d.exponent = 0;
    return d;
}

// `d` in units of 10^exponent, or none when it does not fit.
std::optional<int64_t> InUnits(const Decimal& d, int exponent) {
    __int128 v = d.digits;
    for (int e = d.exponent; e > exponent; --e) {
        v *= 10;
        if (v > kLargestUnits || v < -kLargestUnits) return std::nullopt;
    }
    return int64_t(v);
}

}  // namespace

Result<ValueRange> ValueRange::Read(const std::string& option, const std::string& text) {
    ValueRange range;
    const auto first = text.find(':');
    if (first == std::string::npos) {
        const Result<float> single = ReadSingle(text);
        if (!single) return Reason{option + ": \"" + text + "\" is " + single.why().text};
        range.single_ = *single;
        range.count_ = 1;
        return range;
    }
    const auto second = text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        return Reason{option + ": a range is FROM:TO:STEP"};
    const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1)};
    const char* names[3] = {"FROM", "TO", "STEP"};
    Decimal d[3];
    for (int i = 0; i < 3; ++i) {
        if (const Result<float> part = ReadSingle(parts[i]); !part)
            return Reason{option + ": " + names[i] + " \"" + parts[i] + "\" is " + part.why().text};
        const std::optional<Decimal> read = ReadDecimal(parts[i]);
        if (!read)
            return Reason{option + ": " + names[i] + " \"" + parts[i] +
                          "\" has more digits than a range can step exactly"};
        d[i] = *read;
    }
    range.exponent_ = std::min({d[0].exponent, d[1].exponent, d[2].exponent});
    if (range.exponent_ < kLeastExponent) return Reason{option + ": a range steps in decimals of at least 1e-38"};
    const std::optional<int64_t> from = InUnits(d[0], range.exponent_), to = InUnits(d[1], range.exponent_),
                                 step = InUnits(d[2], range.exponent_);
    if (!from || !to || !step)
        return Reason{option + ": FROM, TO and STEP lie too far apart in their decimals to be stepped exactly"};
    if (*step == 0 || (*to - *from) / *step < 0 || (*to != *from && (*to - *from > 0) != (*step > 0)))
        return Reason{option + ": STEP must lead from FROM to TO"};
    const int64_t steps = (*to - *from) / *step;  // whole steps from FROM, TO included when it is met exactly
    if (steps >= kMostSteps) return Reason{option + ": more than " + std::to_string(kMostSteps) + " steps"};
    range.from_ = *from;
    range.step_ = *step;
    range.count_ = long(steps) + 1;
    range.ranged_ = true;
    return range;
}

float ValueRange::At(long i) const {
    if (!ranged_) return single_;
    // The value as decimal text, read as the same value typed alone would be.
    char text[48];
    char* end = std::to_chars(text, text + 24, from_ + int64_t(i) * step_).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent_).ptr;
    const size_t n = size_t(end - text);
    const Result<float> v = ReadSingle(std::string_view(text, n));  // within FROM and TO: always a number
    return v ? *v : 0;
}

}  // namespace tvk::service
