/*
 * Turns a driver model name from code page 437 bytes into UTF-8 and back, and makes arbitrary text
 * fit to print on one line. The way back decodes one character at a time and looks it up in a
 * table built once, on first use. The same decoder serves the escaping of control characters,
 * where a malformed sequence is shown byte by byte instead of being refused.
 */
#include "programs/tarvek_cli/model_text.h"

#include <cstdio>
#include <map>

#include "archive/driver_record.h"
#include "platform/screen_model.h"

namespace tvk::cli {

namespace {

// The code of each character of the code page, from its glyph table (the
// glyphs of codes 1 to 31 and 127 included, so that any stored model comes
// back as it went out; code 0 shows as a blank and comes back as one).
const std::map<char32_t, uint8_t>& CodeOfCharacter() {
    static const std::map<char32_t, uint8_t> table = [] {
        std::map<char32_t, uint8_t> t;
        // Counting down lets the lowest code win should two codes share a glyph, because the later
        // assignment replaces the earlier one.
        for (int c = 255; c >= 1; --c) t[Cp437ToUnicode(uint8_t(c))] = uint8_t(c);
        return t;
    }();
    return table;
}

// The next character of UTF-8 text at `i`; false for a malformed sequence.
bool NextCharacter(std::string_view s, size_t& i, char32_t& c) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    int extra;
    if (b < 0x80) {
        c = b;
        extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // The index i + extra is that of the sequence's last byte. A three-byte lead at 0 in a
    // two-byte text gives 0 + 2 >= 2 and is refused before anything past the end is read.
    if (extra > 0 && i + size_t(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + size_t(k)) & 0xC0) != 0x80) return false;
        c = (c << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0 with one extra byte, below the least value 0x80, so they are
    // refused.
    if (c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    i += size_t(extra) + 1;
    return true;
}

std::string CodePoint(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

}  // namespace

std::string ModelToUtf8(std::string_view cp437) {
    while (!cp437.empty() && (cp437.back() == ' ' || cp437.back() == '\0')) cp437.remove_suffix(1);
    return Cp437StringToUtf8(cp437);
}

bool ModelFromUtf8(std::string_view utf8, std::string& cp437, std::string& reason) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        if (!NextCharacter(utf8, i, c)) {
            reason = "not valid UTF-8 text";
            return false;
        }
        auto found = CodeOfCharacter().find(c);
        if (found == CodeOfCharacter().end()) {
            std::string shown;
            if (c >= 0x20 && c != 0x7F) AppendUtf8(shown, c);
            reason = (c < 0x20 || c == 0x7F ? "control character " + CodePoint(c)
                                            : "character " + shown + " (" + CodePoint(c) + ")") +
                     " is not a character of code page 437";
            return false;
        }
        out += char(found->second);
    }
    // The limit counts code page bytes, not UTF-8 bytes: "é" is two bytes in the input but one
    // here.
    if (out.size() > size_t(kModelLength)) {
        reason = "longer than " + std::to_string(kModelLength) + " characters (" + std::to_string(out.size()) + ")";
        return false;
    }
    // Assigned only on success, so a refused text leaves the caller's string as it was.
    cp437 = std::move(out);
    return true;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        size_t next = i;
        char32_t c;
        // U+0080 to U+009F are valid UTF-8 but control characters, so they are escaped byte by
        // byte: U+0085 comes out as \xc2\x85.
        if (b >= 0x80 && NextCharacter(text, next, c) && !(c >= 0x80 && c < 0xA0)) {
            out.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        char buf[8];
        switch (b) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // Doubled so that a backslash in the text cannot be mistaken for the start of an
            // escape.
            case '\\': out += "\\\\"; break;
            default:
                if (b < 0x20 || b >= 0x7F) {
                    std::snprintf(buf, sizeof buf, "\\x%02x", b);
                    out += buf;
                } else {
                    out += char(b);
                }
        }
        ++i;
    }
    return out;
}

}  // namespace tvk::cli
