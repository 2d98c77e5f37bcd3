// A terminal window that records what the graphics screen writes to it,
// of the size and cell size a test gives, and answers the question about
// its pictures with the reply the test sets.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/devices/terminal_session.h"

namespace tvk {

class FakeSession : public TerminalSession {
public:
    int Lines() const override { return lines; }
    int Columns() const override { return columns; }
    void CellPixels(int& w, int& h) const override { w = cell_width, h = cell_height; }
    void WriteRaw(std::string_view bytes) override { written += bytes; }
    void SetPictureMode(std::function<void()> r) override { redraw = std::move(r); }
    std::string AskTerminal(std::string_view query, int) override {
        asked += query;
        return reply;
    }

    int lines = 25, columns = 80;
    int cell_width = 10, cell_height = 20;
    std::string asked, reply;  // the terminal's answer; empty: none in time
    std::string written;
    std::function<void()> redraw;
};

}  // namespace tvk
