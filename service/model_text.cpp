/*
 * Converts model names between code page 437 and UTF-8. Outward, the fill at the end is cut off
 * before the conversion; inward, the text is decoded character by character and each one becomes a
 * single byte, or the whole name is refused. The bytes returned inward are not filled up to the
 * stored length.
 */
#include "service/model_text.h"

#include <cstdio>
#include <optional>

#include "archive/driver_record.h"
#include "platform/screen_model.h"
#include "core/utf8.h"

namespace tvk::service {

namespace {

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

Result<std::string> ModelFromUtf8(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(utf8, i, c);
        // Has to leave the loop, as a length of 0 would never move `i` on.
        if (length == 0) return Reason{"not valid UTF-8 text"};
        i += length;
        // Any character of the code page, the glyphs of codes 1 to 31 and
        // 127 among them, so that any stored model comes back as it went out.
        const std::optional<uint8_t> code = Cp437CodeOf(c);
        if (!code) {
            const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
            std::string shown;
            if (!control) AppendUtf8(shown, c);
            return Reason{(control ? "control character " + CodePoint(c) : "character " + shown + " (" + CodePoint(c) + ")") +
                          " is not a character of code page 437"};
        }
        out += char(*code);
    }
    // One byte a character by now, so "é", two bytes in UTF-8, counts once.
    if (out.size() > size_t(kModelLength))
        return Reason{"longer than " + std::to_string(kModelLength) + " characters (" + std::to_string(out.size()) + ")"};
    return out;
}

}  // namespace tvk::service
