#include "platform/curses/screen_writer.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "core/utf8.h"

namespace tvk {
namespace {

constexpr short kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A string of the terminal description, or null when it has none.
const char* Capability(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s == nullptr || s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// The string the terminal's strings are put into, for tputs, which carries
// out their padding marks ("$<5>") in place of copying them.
std::string* g_target = nullptr;

int PutByte(int c) {
    g_target->push_back(char(c));
    return c;
}

void Append(std::string& out, const char* s) {
    if (!s) return;
    g_target = &out;
    tputs(s, 1, PutByte);
    g_target = nullptr;
}

}  // namespace

ScreenWriter::ScreenWriter(bool colours, bool many_colours)
    : colours_(colours),
      many_colours_(many_colours),
      erases_in_colour_(tigetflag(const_cast<char*>("bce")) > 0),
      cup_(Capability("cup")),
      sgr0_(Capability("sgr0")),
      setaf_(Capability("setaf")),
      setab_(Capability("setab")),
      bold_(Capability("bold")),
      rev_(Capability("rev")),
      cub1_(Capability("cub1")),
      cr_(Capability("cr")),
      clear_(Capability("clear")),
      ich_(Capability("ich")),
      ich1_(Capability("ich1")),
      hpa_(Capability("hpa")),
      vpa_(Capability("vpa")) {
    colours_ = colours_ && setaf_ && setab_;
}

// The PC colours as the terminal shows them: the eight colours and, with
// sixteen, the bright ones; with eight, a bright foreground in bold.  A
// terminal without colours shows a coloured background in reverse and any
// other colour in bold.
ScreenWriter::Pen ScreenWriter::PenOf(uint8_t attr) const {
    Pen p;
    if (colours_) {
        const int fg = attr & 15, bg = (attr >> 4) & 15;
        p.fg = kPcToAnsi[fg & 7] + (many_colours_ && (fg & 8) ? 8 : 0);
        p.bg = kPcToAnsi[bg & 7] + (many_colours_ && (bg & 8) ? 8 : 0);
        p.bold = !many_colours_ && (fg & 8);
    } else if (attr != kNormal) {
        if (attr & 0x70) p.reverse = true;
        else p.bold = true;
    }
    return p;
}

// A new pen is set whole, from the reset of every attribute: an emulator
// may take a bright colour for bold as well, and only the reset is sure to
// take that bold off again.
void ScreenWriter::SetPen(std::string& out, const Pen& pen) {
    if (pen_known_ && pen_ == pen) return;
    Append(out, sgr0_);
    if (colours_) {
        Append(out, tiparm(setaf_, pen.fg));
        Append(out, tiparm(setab_, pen.bg));
    }
    if (pen.bold) Append(out, bold_);
    if (pen.reverse) Append(out, rev_);
    pen_ = pen;
    pen_known_ = true;
}

void ScreenWriter::Clear(std::string& out, int window_lines, int window_cols) {
    SetPen(out, PenOf(kNormal));
    Append(out, clear_);
    row_ = col_ = 0;
    if (!clear_) row_ = -1;
    // Without colours, white on black is the terminal's own normal.
    if (colours_ && !erases_in_colour_) PaintBeyondScreen(out, window_lines, window_cols);
}

// Blanks where the screen's draw writes nothing: past its last column in
// its rows, its own last cell, and the rows below it.
void ScreenWriter::PaintBeyondScreen(std::string& out, int window_lines, int window_cols) {
    const Cell blank{uint8_t(' '), kNormal};
    for (int r = 0; r < window_lines; ++r) {
        const int from = r < kRows - 1 ? kCols : (r == kRows - 1 ? kCols - 1 : 0);
        const int to = r == window_lines - 1 ? window_cols - 1 : window_cols;  // the window's last cell apart
        if (from < to) Put(out, r, from, blank, window_cols, to - from);
    }
    PaintLastCell(out, window_lines, window_cols);
}

// Writing the window's last cell would scroll it on many terminals: the
// blank goes into the cell on its left, and an insertion there pushes it
// into the last cell; the cell on the left gets its blank again.  A
// terminal that cannot insert keeps its own colours in that one cell.
void ScreenWriter::PaintLastCell(std::string& out, int window_lines, int window_cols) {
    if (window_lines < 1 || window_cols < 2 || (!ich_ && !ich1_)) return;
    const Cell blank{uint8_t(' '), kNormal};
    Put(out, window_lines - 1, window_cols - 2, blank, window_cols);
    MoveTo(out, window_lines - 1, window_cols - 2);
    Append(out, ich_ ? tiparm(ich_, 1) : ich1_);
    Put(out, window_lines - 1, window_cols - 2, blank, window_cols);
}

// The shortest of the moves the terminal has: one column back, to the
// row's start, along the row, up or down the column, or to the place.
void ScreenWriter::MoveTo(std::string& out, int row, int col) {
    if (row_ == row && col_ == col) return;
    if (row_ == row && col == col_ - 1 && cub1_) {
        Append(out, cub1_);
    } else if (row_ == row && col == 0 && cr_) {
        Append(out, cr_);
    } else if (row_ == row && hpa_) {
        Append(out, tiparm(hpa_, col));
    } else if (row_ >= 0 && col_ == col && vpa_) {
        Append(out, tiparm(vpa_, row));
    } else {
        Append(out, tiparm(cup_, row, col));
    }
    row_ = row, col_ = col;
}

void ScreenWriter::Put(std::string& out, int row, int col, const Cell& cell, int window_cols, int count) {
    if (count <= 0) return;
    MoveTo(out, row, col);
    SetPen(out, PenOf(cell.attr));
    const char32_t glyph = Cp437ToUnicode(cell.ch);
    for (int i = 0; i < count; ++i) AppendUtf8(out, glyph);
    // Past the window's last column the cursor waits to wrap: its place is
    // the terminal's own business.
    col_ += count;
    if (col_ >= window_cols) row_ = -1;
}

void ScreenWriter::Reset(std::string& out) {
    Append(out, sgr0_);
    pen_known_ = false;
}

}  // namespace tvk
