/*
 * Writes a picture as a PNG by letting libpng push its output into a ReplacementFile. Creating,
 * encoding and committing run in that order, and the first failure stops the rest. A failed write
 * becomes a libpng error, which ends the encoding and comes back as false.
 */
#include "platform/pictures/png_writer.h"

#include "platform/files/file_places.h"
#include "platform/files/replacement_file.h"
#include "platform/devices/stop_signal.h"

#include <png.h>

namespace tvk {

namespace {

void WriteBytes(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<ReplacementFile*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in WriteRows, so no further rows are
    // encoded after a failed or stopped write.
    if (file->Write(data, length)) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// One-bit greyscale: a set bit is white, and the picture's rows already
// have the leftmost pixel in bit 7, as PNG packs them.
bool WriteRows(const Picture& pic, ReplacementFile& file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, WriteBytes, FlushNothing);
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
    ReplacementFile file(path, UsualFileMode());
    file.StopOn(&g_stop_signal);
    const bool ok = !file.Create() && WriteRows(pic, file) && !file.Commit();
    if (!ok) {
        // Done before the next call, which may leave by an exception when a stop was requested; an
        // ordinary failure returns false.
        file.Discard();
        ThrowIfStopRequested();
    }
    return ok;
}

}  // namespace tvk
