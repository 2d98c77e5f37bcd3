/*
 * Makes text harmless to print by walking it one decoded character at a time. EscapeControls
 * copies printable characters and hands the rest to AppendEscaped, which writes four characters
 * for each byte.
 */
#include "platform/devices/message_text.h"

#include "core/utf8.h"

namespace tvk {

namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    for (const char b : bytes) {
        // Where char is signed, a byte from 0x80 up is negative; without the cast, the shift would
        // index before kHex.
        const auto byte = static_cast<unsigned char>(b);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        size_t length = DecodeUtf8(text, i, c);
        // The test is on the code point but the escape is by byte: U+009B, read as C2 9B, becomes
        // "\xc2\x9b".
        const bool shown_as_is = length > 0 && !IsControl(c);
        if (length == 0) length = 1;  // a stray byte: escaped alone, the next one read afresh
        if (shown_as_is)
            out.append(text.substr(i, length));
        else
            AppendEscaped(out, text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace tvk
