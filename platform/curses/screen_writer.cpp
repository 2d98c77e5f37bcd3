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
      cup_(Capability("cup")),
      sgr0_(Capability("sgr0")),
      setaf_(Capability("setaf")),
      setab_(Capability("setab")),
      bold_(Capability("bold")),
      rev_(Capability("rev")),
      cub1_(Capability("cub1")),
      cr_(Capability("cr")),
      clear_(Capability("clear")),
      rep_(Capability("rep")),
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

void ScreenWriter::SetPen(std::string& out, const Pen& pen) {
    if (pen_known_ && pen_ == pen) return;
    // Bold and reverse are only ever taken off by the reset of all of them.
    if (!pen_known_ || (pen_.bold && !pen.bold) || (pen_.reverse && !pen.reverse)) {
        Append(out, sgr0_);
        pen_ = Pen{};
    }
    if (colours_) {
        if (pen_.fg != pen.fg) Append(out, tiparm(setaf_, pen.fg));
        if (pen_.bg != pen.bg) Append(out, tiparm(setab_, pen.bg));
    }
    if (pen.bold && !pen_.bold) Append(out, bold_);
    if (pen.reverse && !pen_.reverse) Append(out, rev_);
    pen_ = pen;
    pen_known_ = true;
}

void ScreenWriter::Clear(std::string& out) {
    SetPen(out, PenOf(kNormal));
    Append(out, clear_);
    row_ = col_ = 0;
    if (!clear_) row_ = -1;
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
    // Shorter runs cost less written out than the repeat's own bytes.
    constexpr int kShortestRepeat = 6;
    if (count <= 0) return;
    MoveTo(out, row, col);
    SetPen(out, PenOf(cell.attr));
    const char32_t glyph = Cp437ToUnicode(cell.ch);
    if (rep_ && count >= kShortestRepeat && glyph >= 0x20 && glyph < 0x7F) {
        Append(out, tiparm(rep_, int(glyph), count));
    } else {
        for (int i = 0; i < count; ++i) AppendUtf8(out, glyph);
    }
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
