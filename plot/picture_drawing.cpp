/*
 * Draws lines, boxes and text into the bits of a Picture. Boxes are four lines, and lines go pixel
 * by pixel through Picture::Set; text and clearing write `pic.bits` directly, so DrawText checks
 * its own bounds.
 */
#include "plot/picture_drawing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/font8x8.h"

namespace tvk {

int RoundPixel(float v) { return int(std::lround(v)); }

void DrawLine(Picture& pic, int x0, int y0, int x1, int y1) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        pic.Set(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        // Both tests use this one copy of the error, so a step may move in x and y together: (0,0)
        // to (4,2) passes (1,1), (2,1) and (3,2).
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void DrawBox(Picture& pic, int x0, int y0, int x1, int y1) {
    DrawLine(pic, x0, y0, x1, y0);
    DrawLine(pic, x1, y0, x1, y1);
    DrawLine(pic, x1, y1, x0, y1);
    DrawLine(pic, x0, y1, x0, y0);
}

void DrawText(Picture& pic, int row, int col, std::string_view text) {
    int top = 8 * (row - 1);
    if (top < 0 || top + 8 > kPicHeight) return;
    for (unsigned char c : text) {
        if (col > kPicRowBytes) return;
        // Columns left of 1 are skipped but still counted, so text starting at -1 shows from its
        // third character.
        if (col >= 1) {
            const GlyphRows& glyph = Glyph(c);
            // A cell is exactly one byte of the picture row.
            for (int r = 0; r < 8; ++r) pic.bits[top + r][col - 1] = glyph[r];
        }
        ++col;
    }
}

void ClearPicture(Picture& pic) { std::memset(pic.bits, 0, sizeof pic.bits); }

}  // namespace tvk
