/*
 * Converts between sixel text and a bitmap that stores one byte for each column of six pixels,
 * band after band, with the top pixel in bit 0. Reading takes the size from the raster attributes,
 * then carries out the colour, movement and data commands on the bitmap. Writing uses a single
 * white register and run lengths, and leaves out blank stretches at the end of a band or of the
 * picture.
 */
#include "platform/pictures/sixel_image.h"

#include <array>

namespace tvk {
namespace {

// Registers a sixel text defines, and whether each one is dark.
constexpr int kRegisters = 256;

struct SixelReader {
    std::string_view text;
    size_t at = 0;

    bool AtEnd() const { return at >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[at]; }
    // A decimal parameter (0 when there is none), bounded.
    int Number() {
        int value = 0;
        while (!AtEnd() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at++] - '0');
            // Capped at every digit, so value * 10 + 9 fits an int; surplus digits are still
            // consumed.
            if (value > 1 << 20) value = 1 << 20;
        }
        return value;
    }
    // Parameters separated by ';'.
    std::vector<int> Numbers() {
        // Holds at least one value even when no digit follows, so the caller may read the first
        // element unchecked.
        std::vector<int> values{Number()};
        while (Peek() == ';') {
            ++at;
            values.push_back(Number());
        }
        return values;
    }
};

}  // namespace

std::optional<Bitmap> ReadSixel(std::string_view sixel) {
    const size_t start = sixel.find("\x1bP");
    if (start == std::string_view::npos) return std::nullopt;
    const size_t q = sixel.find('q', start);
    if (q == std::string_view::npos) return std::nullopt;
    SixelReader r{sixel, q + 1};
    // The size is needed before any pixel is stored, so text without raster attributes is refused.
    if (r.Peek() != '"') return std::nullopt;
    ++r.at;
    const std::vector<int> raster = r.Numbers();
    if (raster.size() < 4 || raster[2] <= 0 || raster[3] <= 0) return std::nullopt;
    Bitmap b;
    b.width = raster[2], b.height = raster[3];
    b.columns.assign(size_t(b.Bands()) * size_t(b.width), 0);

    std::array<bool, kRegisters> dark{};
    int colour = 0, x = 0, band = 0;
    while (!r.AtEnd()) {
        const char c = r.text[r.at++];
        if (c == '\x1b') break;
        if (c == '#') {
            const std::vector<int> p = r.Numbers();
            colour = p[0] % kRegisters;
            // Five values define a register, fewer only select it. Three zero components make it
            // dark, so its pixels clear bits instead of setting them.
            if (p.size() >= 5) dark[size_t(colour)] = p[2] == 0 && p[3] == 0 && p[4] == 0;
        } else if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0, ++band;
        } else if (c == '!' || (c >= '?' && c <= '~')) {
            int count = 1;
            char data = c;
            if (c == '!') {
                count = r.Number();
                if (r.AtEnd()) return std::nullopt;
                data = r.text[r.at++];
                if (data < '?' || data > '~') return std::nullopt;
            }
            const uint8_t bits = uint8_t(data - '?');
            // A run past the right edge or below the last band refuses the whole text instead of
            // being clipped.
            if (x + count > b.width || band >= b.Bands()) return std::nullopt;
            uint8_t* column = &b.columns[size_t(band) * size_t(b.width) + size_t(x)];
            for (int k = 0; k < count; ++k) column[k] = dark[size_t(colour)] ? column[k] & ~bits : column[k] | bits;
            x += count;
        }
    }
    return b;
}

namespace {

// One run of equal sixel columns.
void PutRun(std::string& out, char data, int count) {
    // A repeat takes at least three characters, so it saves nothing on runs of three or fewer.
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += data;
    } else {
        out.append(size_t(count), data);
    }
}

// The sixel columns of one band.
std::string Band(const Bitmap& b, int band) {
    // Rows below the picture's height are never lit.
    const int rows = b.height - band * 6 < 6 ? b.height - band * 6 : 6;
    // For a height of 200, band 33 has only rows 198 and 199, so the mask is 3.
    const uint8_t mask = uint8_t((1 << rows) - 1);
    const uint8_t* column = &b.columns[size_t(band) * size_t(b.width)];
    std::string out;
    char run = 0;
    int count = 0;
    for (int x = 0; x < b.width; ++x) {
        const char data = char('?' + (column[x] & mask));
        // The initial run of 0 matches no data character, as these start at '?', so the first
        // column opens a run.
        if (data == run) {
            ++count;
            continue;
        }
        if (count) PutRun(out, run, count);
        run = data, count = 1;
    }
    // A blank run at the end is dropped, so a wholly blank band comes back empty, which WriteSixel
    // relies on.
    if (count && run != '?') PutRun(out, run, count);
    return out;
}

}  // namespace

std::string WriteSixel(const Bitmap& b) {
    // Pixel aspect 1:1, unpainted pixels left transparent.
    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(b.width) + ";" + std::to_string(b.height);
    out += "#0;2;100;100;100#0";
    std::string pending;  // band ends not yet needed
    for (int band = 0; band < b.Bands(); ++band) {
        const std::string columns = Band(b, band);
        // Collected even for blank bands, so the next lit band lands at its height: with only
        // bands 0 and 3 lit, three are written together before band 3, and none after it.
        if (band > 0) pending += '-';
        if (columns.empty()) continue;
        out += pending;
        pending.clear();
        out += columns;
    }
    out += "\x1b\\";
    return out;
}

}  // namespace tvk
