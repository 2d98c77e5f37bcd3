/*
 * Encodes a picture as a PNG in memory through libpng, and separately turns PNG bytes into the
 * escape sequences that make a terminal draw them. The encoder collects libpng's output in a
 * string; the second step takes such a string, converts it to base64 and splits the text into
 * chunks.
 */
#include "platform/pictures/kitty_image.h"

#include <png.h>

namespace tvk {
namespace {

void Append(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Each three bytes become four digits, and a short last group is padded with '='. The single byte
// 0x4D gives the digits 19 and 16, so TQ==.
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2) v |= uint8_t(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
        out += n > 2 ? kDigits[v & 63] : '=';
    }
    return out;
}

}  // namespace

std::string PicturePng(const Picture& pic) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    // A libpng error in a later call jumps back here, so the structures are freed and the partial
    // output is dropped.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, Append, FlushNothing);
    // The rows already hold the leftmost pixel in bit 7, as PNG packs them.
    png_set_IHDR(png, info, kPicWidth, kPicHeight, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < kPicHeight; ++y) png_write_row(png, const_cast<png_bytep>(pic.bits[y]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string KittyPngImage(const std::string& png, int cols, int rows) {
    constexpr size_t kChunk = 4096;
    const std::string data = Base64(png);
    std::string out;
    size_t at = 0;
    do {
        // Strictly less, so 4096 characters go out as one final chunk, while 5000 give 4096 with
        // m=1 and 904 with m=0. An empty PNG still sends one sequence.
        const bool more = at + kChunk < data.size();
        out += "\x1b_G";
        if (at == 0) out += "a=T,f=100,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",";
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, kChunk);
        out += "\x1b\\";
        at += kChunk;
    } while (at < data.size());
    return out;
}

}  // namespace tvk
