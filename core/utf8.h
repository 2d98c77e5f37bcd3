// UTF-8, the encoding of every text that leaves the suite for a terminal, a
// file or a page: the screen's glyphs, the model names of the command line,
// the messages.  One encoder and one strict decoder, for every character of
// Unicode (one to four bytes).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tvk {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

// A Unicode scalar value: a code point up to U+10FFFF that is no surrogate.
constexpr bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Appends the UTF-8 form of a character; a value that is no character
// (a surrogate, or beyond U+10FFFF) is written as U+FFFD.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (!IsScalarValue(c)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The character that starts at byte `at` of `text`: its length in bytes
// (1 to 4) with the character in `c`, or 0 when the bytes there are not
// UTF-8 (a stray continuation byte, a sequence cut short, an overlong form,
// a surrogate, a value beyond U+10FFFF), `c` then untouched.
inline size_t DecodeUtf8(std::string_view text, size_t at, char32_t& c) {
    if (at >= text.size()) return 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    size_t length;
    char32_t value;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + k) & 0x3F);
    }
    // The shortest form only: each length begins where the one before ends.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || !IsScalarValue(value)) return 0;
    c = value;
    return length;
}

// The characters of well-formed UTF-8 text (its bytes that begin one), as
// columns are lined up by them.
inline size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace tvk
