// The bytes that bring the terminal's cells up to date, written through the
// terminal description's own strings.  The writer remembers the colours
// and the cursor place the terminal is in, so that a changed cell costs its
// character alone when the colours and the place are already right: a digit
// typed in a field is one byte, not a colour set and a colour reset.  The
// terminal is white on black wherever it is cleared, and every cell is
// written with its colours set explicitly at least once after the state is
// forgotten, so the colours never depend on the terminal's own defaults.
//
// Only what every emulator claiming the description shows alike is used:
// each run's attributes are set in full, from a reset, whenever they
// change (an emulator that shows a bright foreground as bold keeps that
// bold until it is reset), and every character is written out, with no
// repeat sequence (many emulators claiming xterm-256color lack it).
#pragma once
#include <cstdint>
#include <string>

#include "platform/screen_model.h"

namespace tvk {

class ScreenWriter {
public:
    // Reads the strings of the terminal curses has set up; `colours` when
    // it shows colours, `many_colours` when it has the 16 bright ones.
    ScreenWriter(bool colours, bool many_colours);

    // The terminal's colours and cursor place are no longer known (something
    // else wrote to it): the next writes set them again.
    void Forget() { pen_known_ = false, row_ = -1; }
    // The whole window (its size in rows and columns) cleared white on
    // black.  A terminal that erases in its own default colours has the
    // room beyond the screen, and the screen's last cell, painted with
    // blanks (the window's very last cell by an insertion, so that it never
    // scrolls); the screen's other cells are left for the draw that follows.
    void Clear(std::string& out, int window_lines, int window_cols);
    // `count` equal cells from a place (rows and columns from 0) in their
    // character and colours.
    void Put(std::string& out, int row, int col, const Cell& cell, int window_cols, int count = 1);
    // The cursor to a place.
    void MoveTo(std::string& out, int row, int col);
    // The terminal's colours back to its own normal ones, before it is given
    // back.
    void Reset(std::string& out);

private:
    struct Pen {
        int fg = -1, bg = -1;
        bool bold = false, reverse = false;
        bool operator==(const Pen&) const = default;
    };
    Pen PenOf(uint8_t attr) const;
    void SetPen(std::string& out, const Pen& pen);
    void PaintBeyondScreen(std::string& out, int window_lines, int window_cols);
    void PaintLastCell(std::string& out, int window_lines, int window_cols);

    bool colours_, many_colours_;
    bool erases_in_colour_;  // the description's back-colour erase
    const char* cup_;
    const char* sgr0_;
    const char* setaf_;
    const char* setab_;
    const char* bold_;
    const char* rev_;
    const char* cub1_;
    const char* cr_;
    const char* clear_;
    const char* ich_;
    const char* ich1_;
    const char* hpa_;
    const char* vpa_;
    Pen pen_;
    bool pen_known_ = false;
    int row_ = -1, col_ = -1;  // -1: not known
};

}  // namespace tvk
