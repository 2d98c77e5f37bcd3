/*
 * Finds the first control character of a text and words its refusal, which shows the character by
 * its code and never the text itself.
 */
#include "service/plain_text.h"

#include <cstdio>

#include "platform/devices/message_text.h"

namespace tvk::service {

namespace {

constexpr unsigned char kFirstPrintable = 0x20, kDelete = 0x7F;

bool IsControl(char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, fall below 0x20 and pass
    // for a control character.
    const auto u = static_cast<unsigned char>(c);
    return u < kFirstPrintable || u == kDelete;
}

}  // namespace

size_t ControlCharacterAt(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (IsControl(text[i])) return i;
    return std::string_view::npos;
}

std::string ControlCharacterRefusal(std::string_view name, std::string_view text) {
    const size_t at = ControlCharacterAt(text);
    if (at == std::string_view::npos) return "";
    // Room enough: one byte gives six characters, as in "U+007F", and the NUL.
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(static_cast<unsigned char>(text[at])));
    std::string reason = EscapeControls(name);
    reason.append(": control character ").append(code).append(" in the text; no input takes one");
    return reason;
}

}  // namespace tvk::service
