// The part of the window a terminal picture covers, in cells and in the
// pixels of a cell.  What the terminal says of its size is only a hint: a
// window of thousands of cells, or cells of thousands of pixels, must not
// make a picture of gigabytes, so the image is bounded to 4096 pixels each
// way (cells shrink to fit) and the symbol picture to 1024 cells each way.
#pragma once
#include <algorithm>

namespace tvk {

struct PictureArea {
    int cols = 0, rows = 0;
    int cell_width = 0, cell_height = 0;
    bool operator==(const PictureArea&) const = default;
};

inline constexpr int kMostImagePixels = 4096;
inline constexpr int kMostSymbolCells = 1024;
// Cell size assumed when the terminal does not tell it.
inline constexpr int kUsualCellWidth = 10, kUsualCellHeight = 20;

// An image over `cols` x `rows` cells of `cell_width` x `cell_height`
// pixels (0: not known).
inline PictureArea ImageArea(int cols, int rows, int cell_width, int cell_height) {
    PictureArea a;
    a.cols = std::clamp(cols, 1, kMostImagePixels);
    a.rows = std::clamp(rows, 1, kMostImagePixels);
    a.cell_width = std::clamp(cell_width > 0 ? cell_width : kUsualCellWidth, 1, kMostImagePixels / a.cols);
    a.cell_height = std::clamp(cell_height > 0 ? cell_height : kUsualCellHeight, 1, kMostImagePixels / a.rows);
    return a;
}

// Symbols over `cols` x `rows` cells.
inline PictureArea SymbolArea(int cols, int rows) {
    return {std::clamp(cols, 1, kMostSymbolCells), std::clamp(rows, 1, kMostSymbolCells), 0, 0};
}

}  // namespace tvk
