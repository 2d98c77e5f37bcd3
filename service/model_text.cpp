#include "service/model_text.h"

#include <cstdio>
#include <map>

#include "archive/driver_record.h"
#include "platform/screen_model.h"
#include "core/utf8.h"

namespace tvk::service {

namespace {

// The code of each character of the code page, from its glyph table (the
// glyphs of codes 1 to 31 and 127 included, so that any stored model comes
// back as it went out; code 0 shows as a blank and comes back as one).
const std::map<char32_t, uint8_t>& CodeOfCharacter() {
    static const std::map<char32_t, uint8_t> table = [] {
        std::map<char32_t, uint8_t> t;
        for (int c = 255; c >= 1; --c) t[Cp437ToUnicode(uint8_t(c))] = uint8_t(c);
        return t;
    }();
    return table;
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
        char32_t c = 0;
        const size_t length = DecodeUtf8(utf8, i, c);
        if (length == 0) {
            reason = "not valid UTF-8 text";
            return false;
        }
        i += length;
        auto found = CodeOfCharacter().find(c);
        if (found == CodeOfCharacter().end()) {
            const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
            std::string shown;
            if (!control) AppendUtf8(shown, c);
            reason = (control ? "control character " + CodePoint(c) : "character " + shown + " (" + CodePoint(c) + ")") +
                     " is not a character of code page 437";
            return false;
        }
        out += char(found->second);
    }
    if (out.size() > size_t(kModelLength)) {
        reason = "longer than " + std::to_string(kModelLength) + " characters (" + std::to_string(out.size()) + ")";
        return false;
    }
    cp437 = std::move(out);
    return true;
}

}  // namespace tvk::service
