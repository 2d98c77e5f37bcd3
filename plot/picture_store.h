// The picture store of a designer: one whole graphics screen kept in a
// block of 16006 bytes, so a graph can be shown again without computing it.
//
// Layout: the stored width and height in pixels as 16-bit little-endian
// numbers (bytes 0-1 and 2-3), then the rows from the top, 80 bytes each,
// one bit per pixel with the leftmost pixel in bit 7; the last two bytes of
// the block are not used.  The width is 0 while nothing has been stored.
#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace tvk {

constexpr int kPictureStoreBytes = 16006;
constexpr int kPictureStoreHeader = 4;

struct PictureStore {
    std::array<uint8_t, kPictureStoreBytes> bytes{};

    int Width() const { return bytes[0] | bytes[1] << 8; }
    int Height() const { return bytes[2] | bytes[3] << 8; }
    bool Empty() const { return Width() == 0; }
};

// Copies the whole picture, (0, 0) to (639, 199), into the store.
void StorePicture(const Picture& pic, PictureStore& store);

// Puts the stored picture back at (0, 0) of `pic`, which is cleared first;
// an empty store leaves it blank.
void LoadPicture(const PictureStore& store, Picture& pic);

}  // namespace tvk
