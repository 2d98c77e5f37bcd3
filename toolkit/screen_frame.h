// The framed 80x25 screen with its title bar and separator.
#pragma once
#include <string>
#include <string_view>

#include "platform/console.h"

namespace tvk {

enum class FrameProgram { Tarvek, Menu, Arch, Close, Reflex };

constexpr std::string_view kBanner = " T A R V E K  -  2.0 ";

class ScreenFrame {
public:
    ScreenFrame(Console& console, FrameProgram program) : con_(console), program_(program) {}

    // The current section title, set before DrawFrame.
    std::string title;

    // Clears the screen and draws the box, the title bar and the separator.
    void DrawFrame();
    // Replaces the title in row 2 in place (the form of TVKCLOSE or TVKREFLX).
    void ShowSectionTitle(std::string_view new_title);
    // 195, 77 times 196, 180 from column 1 of the row.
    void DrawSeparator(int row);

private:
    Console& con_;
    FrameProgram program_;
};

}  // namespace tvk
