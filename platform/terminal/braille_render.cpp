#include "platform/terminal/braille_render.h"

#include "platform/font8x8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tvk {
namespace {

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
    // U+2800 + dots in UTF-8.
    out += char(0xE2);
    out += char(0xA0 | (dots >> 6));
    out += char(0x80 | (dots & 0x3F));
}

// The characters of the picture's text cells (0 where a cell holds no
// whole glyph), by text row and column from 0.
using TextCells = std::array<std::array<char, kPicRowBytes>, kPicHeight / 8>;

TextCells ReadTextCells(const Picture& pic) {
    TextCells cells{};
    for (int r = 0; r < kPicHeight / 8; ++r) {
        for (int c = 0; c < kPicRowBytes; ++c) {
            GlyphRows g;
            for (int y = 0; y < 8; ++y) g[y] = pic.bits[8 * r + y][c];
            cells[r][c] = CharacterOfGlyph(g);
        }
    }
    return cells;
}

// The text cell under the centre of window cell i of n along an axis of
// `cells` text cells.
int TextCellOf(int i, int n, int cells) { return int((int64_t(2 * i + 1) * cells) / (2 * int64_t(n))); }

}  // namespace

std::string RenderBraille(const Picture& pic, int cols, int rows) {
    std::string out;
    if (cols <= 0 || rows <= 0) return out;
    std::vector<Span> xs = DotSpans(2 * cols, kPicWidth);
    std::vector<Span> ys = DotSpans(4 * rows, kPicHeight);
    out.reserve(size_t(rows) * (size_t(cols) * 3 + 2));
    const bool with_text = cols >= kPicRowBytes && rows >= kPicHeight / 8;
    const TextCells text = with_text ? ReadTextCells(pic) : TextCells{};
    for (int row = 0; row < rows; ++row) {
        if (row > 0) out += "\r\n";
        int last = row == rows - 1 ? cols - 1 : cols;
        const int tr = TextCellOf(row, rows, kPicHeight / 8);
        const bool first_row = row == 0 || TextCellOf(row - 1, rows, kPicHeight / 8) != tr;
        for (int col = 0; col < last; ++col) {
            const int tc = TextCellOf(col, cols, kPicRowBytes);
            if (with_text && text[tr][tc]) {
                const bool first = first_row && (col == 0 || TextCellOf(col - 1, cols, kPicRowBytes) != tc);
                out += first ? text[tr][tc] : ' ';
                continue;
            }
            uint8_t dots = 0;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 2; ++c)
                    if (AnySet(pic, xs[2 * col + c], ys[4 * row + r])) dots |= kDotBit[r][c];
            AppendBraille(out, dots);
        }
    }
    return out;
}

}  // namespace tvk
