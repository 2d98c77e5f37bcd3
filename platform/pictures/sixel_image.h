// Sixel images of a two-colour picture: read back from the sixel text of a
// scaler (chafa paints both colours, every band, runs cut at 255) and
// written again with run lengths, the white pixels alone on the black
// screen beneath.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvk {

// Pixels in bands of six rows from the top, as sixels hold them: one byte a
// column of a band, bit i set where row i of the band is lit.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> columns;  // band by band, each `width` long
    int Bands() const { return (height + 5) / 6; }
    bool At(int x, int y) const { return columns[size_t(y / 6) * size_t(width) + size_t(x)] & (1 << (y % 6)); }
};

// The pixels of a sixel image: lit where painted in a colour that is not
// black.  Nothing when the text is not a sixel image with its size given
// (raster attributes) or paints outside it.
std::optional<Bitmap> ReadSixel(std::string_view sixel);

// The bitmap as a sixel image of its size: white pixels in colour register
// 0, the others left as they are (transparent), each band's runs of four or
// more equal columns written with a repeat count and its blank end left out.
std::string WriteSixel(const Bitmap& bitmap);

}  // namespace tvk
