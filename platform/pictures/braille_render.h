// The graphics screen drawn with Unicode braille characters: each character
// cell of the window holds 2 x 4 dots, and each dot stands for a block of
// the picture's pixels combined by OR, so that a line one pixel thin never
// falls between two dots.  At 80 x 25 cells a dot covers 4 x 2 pixels; a
// larger window shows more detail.
#pragma once
#include <string>

#include "platform/graphics.h"

namespace tvk {

// Text that the picture holds in its 8x8 character cells (a cell that is
// exactly one glyph of the graphics font) is written as that character, so
// titles and labels stay readable.  In a window larger than 80 x 25 each
// label is still written whole and in order, from the window cell where its
// first text cell begins, and no cell that holds a character holds dots; the
// curves around it get the finer dots of the larger window.  A smaller
// window shows braille only.
//
// The picture stretched over `cols` x `rows` cells, as UTF-8 text: the rows
// joined by "\r\n" (no line end after the last), an empty cell written as a
// blank, and nothing in the last cell of the last row, so that writing the
// text from the top left corner never scrolls the terminal.
std::string RenderBraille(const Picture& pic, int cols, int rows);

}  // namespace tvk
