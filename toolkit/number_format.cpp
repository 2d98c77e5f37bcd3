#include "toolkit/number_format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace tvk {

namespace {

// The shortest fixed-notation digits of |v| that read back as v.
std::string ShortestDigits(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// Rounds a plain decimal text (digits, optional point) to `decimals` places,
// half away from zero, and returns integer part and decimal part.
void RoundDecimal(const std::string& digits, int decimals, std::string& int_part, std::string& frac_part) {
    auto point = digits.find('.');
    int_part = digits.substr(0, point);
    std::string frac = point == std::string::npos ? "" : digits.substr(point + 1);
    bool round_up = frac.size() > size_t(decimals) && frac[decimals] >= '5';
    frac.resize(decimals, '0');
    if (round_up) {
        // Add one unit in the last kept place, carrying left.
        std::string all = int_part + frac;
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
        int_part = all.substr(0, all.size() - decimals);
        frac = all.substr(all.size() - decimals);
    }
    // Leading zeros of the integer part go, but one "0" stays for a value below 1.
    size_t nz = int_part.find_first_not_of('0');
    int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
    frac_part = frac;
}

}  // namespace

std::string Using(std::string_view pattern, float value) {
    const int width = int(pattern.size());
    const auto point = pattern.find('.');
    const int decimals = point == std::string_view::npos ? 0 : int(pattern.size() - point - 1);
    const bool has_point = point != std::string_view::npos;

    std::string int_part, frac_part;
    RoundDecimal(ShortestDigits(value), decimals, int_part, frac_part);
    const bool zero = int_part == "0" && frac_part.find_first_not_of('0') == std::string::npos;
    const std::string sign = (value < 0 && !zero) ? "-" : "";
    const std::string tail = has_point ? "." + frac_part : "";

    std::string full = sign + int_part + tail;
    if (int(full.size()) <= width) return std::string(width - full.size(), ' ') + full;
    if (int_part == "0" && has_point) {
        // No room for the 0 before the point: the value is written without it.
        std::string bare = sign + tail;
        if (int(bare.size()) <= width) return std::string(width - bare.size(), ' ') + bare;
    }
    return "%" + full;
}

std::string UsingInRoom(std::string_view pattern, float value, int room) {
    if (room < 0) room = 0;
    std::string text = Using(pattern, value);
    // A value that fits its pattern stands as the layout placed it.
    if (text.size() == pattern.size() || int(text.size()) <= room) return text;
    // A shorter form still covers the whole field, so no digit of an
    // earlier value is left beside it.
    const size_t field = std::min(pattern.size(), size_t(room));
    auto fitted = [&](std::string t) { return t.size() < field ? t + std::string(field - t.size(), ' ') : t; };
    const auto point = pattern.find('.');
    const int decimals = point == std::string_view::npos ? 0 : int(pattern.size() - point - 1);
    const std::string digits = ShortestDigits(value);
    for (int d = decimals; d >= 0; --d) {
        std::string int_part, frac_part;
        RoundDecimal(digits, d, int_part, frac_part);
        text = value < 0 ? "%-" : "%";
        text += int_part;
        if (d > 0) text.append(1, '.').append(frac_part);
        if (int(text.size()) <= room) return fitted(text);
    }
    // No more decimals in the exponent form than the value's shortest digits.
    char sci[48];
    auto end = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific).ptr;
    const std::string_view mantissa(sci, size_t(std::find(sci, end, 'e') - sci));
    const int own_decimals = mantissa.size() > 2 ? int(mantissa.size()) - 2 : 0;
    for (bool compact : {false, true}) {
        for (int d = own_decimals; d >= 0; --d) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%%%.*E", d, double(value));
            text = buf;
            // Narrower still: the exponent without its plus sign and its
            // leading zeros ("%-7E5" for -7E+05).
            if (compact) {
                size_t at = text.find('E') + 1;
                if (text[at] == '+') text.erase(at, 1);
                else if (text[at] == '-') ++at;
                while (at + 1 < text.size() && text[at] == '0') text.erase(at, 1);
            }
            if (int(text.size()) <= room) return fitted(text);
        }
    }
    // A room too narrow for any true form of the value: stars, never a
    // value cut short, which would read as another number.
    std::string stars;
    if (room > 0) stars.assign(1, '%').append(size_t(room - 1), '*');
    return stars;
}

std::string UsingInRoomFilled(std::string_view pattern, float value, int room) {
    std::string text = UsingInRoom(pattern, value, room);
    if (int(text.size()) < room) text.append(size_t(room) - text.size(), ' ');
    return text;
}

std::string NumText(float value) {
    std::string digits = ShortestDigits(value);
    if (digits.size() > 2 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
    return (value < 0 ? "-" : " ") + digits;
}

float Val(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string number;
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0f;
    if (number[0] == '.') number.insert(number.begin(), '0');
    float v = 0.0f;
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large for a single (a non-zero digit before the point): the
        // largest one; too small: zero.
        v = number.find_first_of("123456789") < number.find('.') ? FLT_MAX : 0.0f;
    }
    return negative ? -v : v;
}

}  // namespace tvk
