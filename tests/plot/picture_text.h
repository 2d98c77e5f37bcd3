// Reading text back from the character cells of a picture.
#pragma once
#include <string>

#include "platform/graphics.h"
#include "platform/font8x8.h"

namespace tvk {

// The characters in `len` cells from text row `row`, column `col`; a cell
// that holds no glyph of the font reads as '?'.
inline std::string CellText(const Picture& pic, int row, int col, int len) {
    std::string text;
    for (int i = 0; i < len; ++i) {
        GlyphRows cell;
        for (int r = 0; r < 8; ++r) cell[r] = pic.bits[8 * (row - 1) + r][col - 1 + i];
        char found = '?';
        for (int c = 32; c <= 126; ++c)
            if (Glyph(c) == cell) {
                found = char(c);
                break;
            }
        text += found;
    }
    return text;
}

}  // namespace tvk
