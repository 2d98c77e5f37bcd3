// The picture as a kitty graphics image: a one-bit PNG of its own 640x200
// pixels, which the terminal scales to the cells it is given, so that the
// bytes sent do not grow with the window.
#pragma once
#include <string>

#include "platform/graphics.h"

namespace tvk {

// The picture's pixels as a PNG file in memory (one-bit greyscale, lit
// pixels white); empty when it could not be made.
std::string PicturePng(const Picture& pic);

// The kitty command that shows a PNG, given as its bytes, over `cols` x
// `rows` cells from the cursor: the data in base64, in the chunks of at most
// 4096 bytes the protocol takes.
std::string KittyPngImage(const std::string& png, int cols, int rows);

}  // namespace tvk
