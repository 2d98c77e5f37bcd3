#include "platform/pictures/braille_render.h"

#include "core/utf8.h"
#include "platform/font8x8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tvk {
namespace {

constexpr int kTextRows = kPicHeight / 8;
constexpr int kTextCols = kPicRowBytes;

// The pixels [begin, end) that dot `i` of `dots` stands for along an axis
// of `pixels`.  Every pixel belongs to some dot, and every dot has at least
// one pixel even when the dots outnumber the pixels.
struct Span {
    int begin, end;
};

std::vector<Span> DotSpans(int dots, int pixels) {
    std::vector<Span> spans(dots);
    for (int i = 0; i < dots; ++i) {
        int begin = int(int64_t(i) * pixels / dots);
        int end = int(int64_t(i + 1) * pixels / dots);
        spans[i] = {begin, std::max(end, begin + 1)};
    }
    return spans;
}

bool AnySet(const Picture& pic, Span xs, Span ys) {
    for (int y = ys.begin; y < ys.end; ++y)
        for (int x = xs.begin; x < xs.end; ++x)
            if (pic.Get(x, y)) return true;
    return false;
}

// Bit of the braille character for the dot in column c (0, 1) and row r
// (0 to 3) of its cell.
constexpr uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

void AppendBraille(std::string& out, uint8_t dots) {
    if (dots == 0) {
        out += ' ';
        return;
    }
    AppendUtf8(out, U'\u2800' + dots);  // the braille pattern with these dots
}

// The characters of the picture's text cells (0 where a cell holds no
// whole glyph), by text row and column from 0.
using TextCells = std::array<std::array<char, kTextCols>, kTextRows>;

bool BlankCell(const Picture& pic, int r, int c) {
    for (int y = 0; y < 8; ++y)
        if (pic.bits[8 * r + y][c]) return false;
    return true;
}

// The glyphs of the picture, with the single blank cells that part the
// words of one label ("RISPOSTA IN FREQUENZA", "5 mm") read as blanks, so
// that a label stays one run of characters.
TextCells ReadTextCells(const Picture& pic) {
    TextCells cells{};
    for (int r = 0; r < kTextRows; ++r) {
        for (int c = 0; c < kTextCols; ++c) {
            GlyphRows g;
            for (int y = 0; y < 8; ++y) g[y] = pic.bits[8 * r + y][c];
            cells[r][c] = CharacterOfGlyph(g);
        }
        for (int c = 1; c + 1 < kTextCols; ++c)
            if (!cells[r][c] && cells[r][c - 1] && cells[r][c - 1] != ' ' && cells[r][c + 1] && BlankCell(pic, r, c))
                cells[r][c] = ' ';
    }
    return cells;
}

// The first of the n window cells along an axis whose centre lies in text
// cell k of `cells`.  With n >= cells every text cell holds at least one
// centre, so consecutive text cells start at least one window cell apart.
int FirstWindowCell(int k, int n, int cells) {
    // Centre of window cell i is at (2i + 1) * cells / (2n) text cells.
    int64_t i = (int64_t(2 * k) * n - cells + 2 * int64_t(cells) - 1) / (2 * int64_t(cells));
    return int(std::max<int64_t>(i, 0));
}

}  // namespace

std::string RenderBraille(const Picture& pic, int cols, int rows) {
    std::string out;
    if (cols <= 0 || rows <= 0) return out;
    std::vector<Span> xs = DotSpans(2 * cols, kPicWidth);
    std::vector<Span> ys = DotSpans(4 * rows, kPicHeight);
    out.reserve(size_t(rows) * (size_t(cols) * 3 + 2));

    // In a window of at least one cell per text cell, each label is written
    // as its characters, one window cell each and in order, from the window
    // cell where its first text cell begins; the glyphs' own pixels are left
    // out of the dots, so no label leaves a trace of braille beside it.
    const bool with_text = cols >= kTextCols && rows >= kTextRows;
    Picture dots_of = pic;
    std::vector<std::string> chars(size_t(rows) * cols);
    if (with_text) {
        const TextCells text = ReadTextCells(pic);
        for (int r = 0; r < kTextRows; ++r) {
            const int row = FirstWindowCell(r, rows, kTextRows);
            for (int c = 0; c < kTextCols;) {
                if (!text[r][c]) {
                    ++c;
                    continue;
                }
                const int start = FirstWindowCell(c, cols, kTextCols);
                for (int k = 0; c < kTextCols && text[r][c]; ++c, ++k) {
                    for (int y = 0; y < 8; ++y) dots_of.bits[8 * r + y][c] = 0;
                    chars[size_t(row) * cols + start + k] = std::string(1, text[r][c]);
                }
            }
        }
    }

    for (int row = 0; row < rows; ++row) {
        if (row > 0) out += "\r\n";
        int last = row == rows - 1 ? cols - 1 : cols;
        for (int col = 0; col < last; ++col) {
            const std::string& ch = chars[size_t(row) * cols + col];
            if (!ch.empty()) {
                out += ch;
                continue;
            }
            uint8_t dots = 0;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 2; ++c)
                    if (AnySet(dots_of, xs[2 * col + c], ys[4 * row + r])) dots |= kDotBit[r][c];
            AppendBraille(out, dots);
        }
    }
    return out;
}

}  // namespace tvk
