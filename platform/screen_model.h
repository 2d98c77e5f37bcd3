// The 80x25 text screen as the programs see it: cells of a code-page-437
// character and a colour attribute, a cursor and the current colour pair.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvk {

constexpr int kRows = 25;
constexpr int kCols = 80;

// Colour pair of the 16-colour palette: foreground in the low nibble,
// background in the high nibble.
constexpr uint8_t Attr(int fg, int bg) { return uint8_t((fg & 15) | ((bg & 15) << 4)); }
constexpr uint8_t kNormal = Attr(7, 0);
constexpr uint8_t kReverse = Attr(0, 7);
constexpr uint8_t kBright = Attr(15, 0);

struct Cell {
    uint8_t ch = 32;
    uint8_t attr = kNormal;
    bool operator==(const Cell&) const = default;
};

class ScreenModel {
public:
    ScreenModel() { Clear(); }

    // Blanks every cell in normal colours and puts the cursor at 1,1.
    void Clear();
    // Rows and columns from 1.  Out-of-range positions read a blank cell and
    // ignore writes.
    const Cell& At(int row, int col) const;
    void Put(int row, int col, uint8_t ch, uint8_t attr);

    // Writes code-page-437 bytes at the cursor in the current colour; the
    // cursor moves on and wraps to the next row after column 80.  Nothing is
    // ever written past row 25, so the screen never scrolls.
    void Write(std::string_view cp437);

    // One row as its 80 code-page-437 bytes.
    std::string RowBytes(int row) const;
    // One row as UTF-8 text with every code shown as its glyph.
    std::string RowText(int row) const;

    int row = 1, col = 1;       // cursor position
    bool cursor_visible = false;
    uint8_t attr = kNormal;     // colour for the next write
    uint64_t generation = 0;    // bumped by every change, for backends

private:
    std::array<Cell, kRows * kCols> cells_{};
};

// The Unicode glyph of each code-page-437 code (0-31 and 127 included).
char32_t Cp437ToUnicode(uint8_t code);
// The code whose glyph that is, the lowest where two share one (codes 1 to
// 255; 0, a blank, is never given back); none for a character the code
// page does not have.
std::optional<uint8_t> Cp437CodeOf(char32_t glyph);
// UTF-8 of the glyph of a code.
std::string Cp437ToUtf8(uint8_t code);
// UTF-8 text of a string of code-page-437 bytes.
std::string Cp437StringToUtf8(std::string_view cp437);

}  // namespace tvk
