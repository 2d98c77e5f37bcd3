// Writing inside the frame: a value too wide for its pattern is longer than
// its place, and on the right half of the screen it would run over the
// frame's right edge (column 79) and on into the next row.  Such a text is
// cut at column 78; its leading "%" still marks it as not fitting.
#pragma once
#include <string_view>

#include "platform/console.h"

namespace tvk {

constexpr int kLastInnerColumn = 78;

inline void PrintInsideFrame(Console& con, int row, int column, std::string_view text) {
    const int room = kLastInnerColumn - column + 1;
    if (room <= 0) return;
    con.PrintAt(row, column, text.substr(0, size_t(room)));
}

}  // namespace tvk
