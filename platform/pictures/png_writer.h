// The graphics screen kept as a PNG file of 640 x 200 pixels, lit pixels
// white on black.
#pragma once
#include <string>

#include "platform/graphics.h"

namespace tvk {

// Writes the picture to `path`, replacing a file already there as a whole:
// the image goes to a temporary file beside it, which is then renamed, so
// that a reader never sees half a picture.  False when the file could not
// be written (or the program was built without PNG support); no temporary
// file is left then.  A stop request while writing throws StopRequested.
bool WritePicturePng(const Picture& pic, const std::string& path);

}  // namespace tvk
