#include "plot_file/plot_scene.h"

namespace tvk {

namespace {

void Append(std::string& out, char32_t c) {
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

}  // namespace

std::string CleanText(const std::string& text) {
    std::string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = more == 0 ? b : more == 1 ? (b & 0x1F) : more == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = more >= 0 && i + size_t(more) < n;  // every continuation byte present
        if (ok) {
            for (int k = 1; ok && k <= more; ++k) {
                if ((s[i + size_t(k)] & 0xC0) != 0x80) ok = false;
                else c = (c << 6) | (s[i + size_t(k)] & 0x3F);
            }
        }
        static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (ok && more > 0 && (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            Append(out, 0xFFFD);
            ++i;
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = ' ';
        if (c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
        Append(out, c);
        i += size_t(more) + 1;
    }
    return out;
}

}  // namespace tvk
