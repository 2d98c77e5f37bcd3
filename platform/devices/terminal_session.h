// The curses session of a running program, as the devices that draw on the
// terminal besides the text console see it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tvk {

class TerminalSession {
public:
    virtual ~TerminalSession() = default;
    // Window size in character cells.
    virtual int Lines() const = 0;
    virtual int Columns() const = 0;
    // Pixel size of one cell, or 0 and 0 when the terminal does not tell.
    virtual void CellPixels(int& width, int& height) const = 0;
    // Bytes straight to the terminal, past curses (pictures, sixel, kitty).
    virtual void WriteRaw(std::string_view bytes) = 0;
    // While a picture is shown, a resize calls `redraw` in place of drawing
    // the text screen; an empty function gives the text screen back, which
    // is then drawn again in full from the console model.
    virtual void SetPictureMode(std::function<void()> redraw) = 0;
    // Writes `query` (which ends with a primary device attributes request)
    // and returns the terminal's replies, or nothing when the device
    // attributes have not come back within `timeout_ms`.  Keys typed
    // meanwhile are kept for the program; a reply that comes too late is
    // dropped, never read as keys.
    virtual std::string AskTerminal(std::string_view query, int timeout_ms) {
        (void)query, (void)timeout_ms;
        return {};
    }
};

}  // namespace tvk
