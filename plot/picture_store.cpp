/*
 * Packs a picture into a flat byte block and back: a four-byte header, then the rows as they lie
 * in `pic.bits`.
 */
#include "plot/picture_store.h"

#include <algorithm>
#include <cstring>

#include "plot/picture_drawing.h"

namespace tvk {

static_assert(kPictureStoreHeader + kPicHeight * kPicRowBytes + 2 == kPictureStoreBytes);

void StorePicture(const Picture& pic, PictureStore& store) {
    store.bytes[0] = uint8_t(kPicWidth & 0xFF);
    store.bytes[1] = uint8_t(kPicWidth >> 8);
    store.bytes[2] = uint8_t(kPicHeight & 0xFF);
    store.bytes[3] = uint8_t(kPicHeight >> 8);
    std::memcpy(store.bytes.data() + kPictureStoreHeader, pic.bits, sizeof pic.bits);
}

void LoadPicture(const PictureStore& store, Picture& pic) {
    ClearPicture(pic);
    // The stored rows are as wide as the stored width, in whole bytes.
    int row_bytes = (std::min(store.Width(), kPicWidth) + 7) / 8;
    // Both clamps keep the copy within `pic.bits`. A width of 640 gives 80 bytes a row; a width of
    // 0 gives (0 + 7) / 8 = 0, so nothing is copied.
    int rows = std::min(store.Height(), kPicHeight);
    const uint8_t* src = store.bytes.data() + kPictureStoreHeader;
    for (int y = 0; y < rows; ++y, src += row_bytes) std::memcpy(pic.bits[y], src, row_bytes);
}

}  // namespace tvk
