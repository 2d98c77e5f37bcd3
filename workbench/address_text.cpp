/*
 * Writes text percent-encoded and splits a query into decoded parameters. The query is split
 * before its parts are decoded, so an encoded "&" or "=" stays inside its name or value. The two
 * directions differ for a blank: it is written as "%20", while reading takes "+" as well.
 */
#include "workbench/address_text.h"

namespace tvk::workbench {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" as its byte and "+" as a blank; a "%" not followed by two
// hexadecimal digits stands for itself.
std::string Decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // For "%2F" this is 2 * 16 + 15 = 47, the byte "/"; the loop's own step then passes
            // the last digit.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string PercentEncoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that a byte from 128 up gives the shift below an index from 8 to 15, not a
        // negative one.
        const auto b = static_cast<unsigned char>(c);
        if (Unreserved(b)) {
            out += c;
        } else {
            out += '%';
            out += kDigits[b >> 4];
            out += kDigits[b & 15];
        }
    }
    return out;
}

std::multimap<std::string, std::string> QueryParameters(std::string_view query) {
    std::multimap<std::string, std::string> params;
    while (!query.empty()) {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        if (!pair.empty()) {
            // Only the first "=" divides: "a=b=c" gives a the value "b=c".
            const size_t eq = pair.find('=');
            params.emplace(Decoded(pair.substr(0, eq)), eq == std::string_view::npos ? "" : Decoded(pair.substr(eq + 1)));
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return params;
}

}  // namespace tvk::workbench
