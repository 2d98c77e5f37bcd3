/*
 * Copies a text character by character, control characters turned into spaces and undecodable
 * bytes into replacement characters, so that one bad byte costs one character and not the rest.
 */
#include "core/utf8.h"
#include "plot_file/plot_scene.h"

namespace tvk {

std::string CleanText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(text, i, c);
        if (length == 0) {  // not UTF-8: one byte stands for one unknown character
            AppendUtf8(out, kReplacementCharacter);
            ++i;
            continue;
        }
        // DEL and the C1 controls count too; a tab or newline becomes a space.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = ' ';
        if (c == 0xFFFE || c == 0xFFFF) c = kReplacementCharacter;
        AppendUtf8(out, c);
        i += length;
    }
    return out;
}

}  // namespace tvk
