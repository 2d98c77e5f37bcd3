// Drawing on the 640x200 picture: pixels, lines, rectangle outlines and
// text in the 80x25 grid of 8x8 character cells.  Everything outside the
// picture is left out silently.
#pragma once
#include <string_view>

#include "platform/graphics.h"

namespace tvk {

// A computed coordinate to the pixel it falls on: the nearest whole pixel,
// an exact half rounding away from zero (12.5 -> 13, -12.5 -> -13).
int RoundPixel(float v);

// A straight line from (x0, y0) to (x1, y1), both ends included, by
// Bresenham's stepping; a single dot when the ends are the same.
void DrawLine(Picture& pic, int x0, int y0, int x1, int y1);

// The outline of the rectangle with corners (x0, y0) and (x1, y1).
void DrawBox(Picture& pic, int x0, int y0, int x1, int y1);

// Text in character cells from text row `row`, column `col` (both counted
// from 1, as on the text screen): the cell of row r, column c covers
// x = 8(c - 1) to 8c - 1 and y = 8(r - 1) to 8r - 1.  Each character
// replaces the whole of its cell, as a character screen does; characters
// past column 80 are dropped.
void DrawText(Picture& pic, int row, int col, std::string_view text);

// Every pixel dark.
void ClearPicture(Picture& pic);

}  // namespace tvk
