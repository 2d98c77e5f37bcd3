// The framed 80x25 screen with its title bar and separator.
#pragma once
#include <string>
#include <string_view>

#include "platform/console.h"

namespace tvk {

// How the section title stands in the title bar, ending in column 77.
enum class TitleRule {
    None,     // the frame shows no section title
    Kept,     // the frame keeps the title and writes it at every DrawFrame;
              // ShowSectionTitle replaces it and writes it over the bar
    InPlace,  // only ShowSectionTitle writes a title, over columns 60 to 78
              // blanked first; the frame keeps none
};

// A program's frame: its tag in reverse video from column 3 of the title
// bar (none when empty) and the rule of its section titles.
struct FrameStyle {
    std::string_view tag;
    TitleRule titles = TitleRule::None;
};

// The product banner of the title bar: the name spaced out, then the
// suite's version as --version tells it.
constexpr std::string_view kBanner = " T A R V E K  -  " TVK_SUITE_VERSION " ";
// It fills columns 28 to 48, between the program tag and the section
// titles: a version of another length would move the title bar's layout.
static_assert(kBanner.size() == 21, "the banner's version must keep the title bar's columns");

// 195, 77 times 196, 180 from column 1 of the row, in normal video.
void DrawSeparator(Console& con, int row);

class ScreenFrame {
public:
    ScreenFrame(Console& console, const FrameStyle& style) : con_(console), style_(style) {}

    // The current section title, set before DrawFrame.
    std::string title;

    // Clears the screen and draws the box, the title bar and the separator.
    void DrawFrame();
    // Writes a new section title in row 2 by the style's rule, without
    // drawing the frame again.
    void ShowSectionTitle(std::string_view new_title);
    void DrawSeparator(int row) { tvk::DrawSeparator(con_, row); }

private:
    Console& con_;
    FrameStyle style_;
};

}  // namespace tvk
