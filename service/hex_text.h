// Bytes as lowercase hexadecimal digits, two a byte: the access token, and
// the tags that name a record's and a driver's rated data's bytes.
#pragma once
#include <string>
#include <string_view>

namespace tvk::service {

inline std::string HexText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

}  // namespace tvk::service
