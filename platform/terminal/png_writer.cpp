/*
 * Saves a picture as a PNG through libpng, writing a temporary file beside the target and renaming
 * it only when every step succeeded.
 */
#include "platform/terminal/png_writer.h"

#include <cstdio>

#include <png.h>

namespace tvk {

namespace {

// One-bit greyscale: a set bit is white, and the picture's rows already
// have the leftmost pixel in bit 7, as PNG packs them.
bool WriteRows(const Picture& pic, FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in any libpng call below jumps back here with a non-zero value, so both structs are
    // freed in this one place; the caller still owns and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kPicWidth, kPicHeight, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kPicHeight; ++y) png_write_row(png, pic.bits[y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePicturePng(const Picture& pic, const std::string& path) {
    std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = WriteRows(pic, file);
    // fclose stands first so that the file is closed even after a failed write, and an error in
    // its last flush counts too.
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace tvk
