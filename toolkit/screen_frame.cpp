/*
 * Draws the boxed screen and its title bar in row 2 with code page 437 line characters. DrawFrame
 * clears the screen first, so a title under the InPlace rule is gone until ShowSectionTitle writes
 * it again, while a Kept one is redrawn from the title field.
 */
#include "toolkit/screen_frame.h"

namespace tvk {

namespace {

// 79 characters in all, so column 80 stays empty.
std::string Line(char left, char mid, char right) {
    std::string s(1, left);
    s.append(77, mid);
    s += right;
    return s;
}

// The column where a title ends in column 77; a longer one starts in
// column 1.
int TitleColumn(std::string_view title) {
    // A title of 10 characters starts in column 68 and ends in 77.
    const int col = 78 - int(title.size());
    return col < 1 ? 1 : col;
}

}  // namespace

void ScreenFrame::DrawFrame() {
    con_.SetAttr(kNormal);
    con_.Cls();
    con_.PrintAt(1, 1, Line(char(218), char(196), char(191)));
    for (int r = 2; r <= 23; ++r) con_.PrintAt(r, 79, std::string(1, char(179)));
    for (int r = 2; r <= 23; ++r) con_.PrintAt(r, 1, std::string(1, char(179)));
    con_.PrintAt(24, 1, Line(char(192), char(196), char(217)));
    if (!style_.tag.empty()) {
        con_.SetAttr(kReverse);
        con_.PrintAt(2, 3, style_.tag);
        con_.SetAttr(kNormal);
    }
    con_.SetAttr(kReverse);
    con_.PrintAt(2, 28, kBanner);
    con_.SetAttr(kNormal);
    if (style_.titles == TitleRule::Kept && !title.empty()) {
        con_.SetAttr(kReverse);
        con_.PrintAt(2, TitleColumn(title), title);
        con_.SetAttr(kNormal);
    }
    // Comes after the side borders, because its two end pieces replace the border characters of
    // row 3.
    DrawSeparator(3);
}

void ScreenFrame::ShowSectionTitle(std::string_view new_title) {
    if (style_.titles == TitleRule::InPlace) {
        con_.SetAttr(kNormal);
        // Columns 60 to 78, so that a shorter title leaves no rest of a longer one and the border
        // in 79 stays.
        con_.PrintAt(2, 60, std::string(19, ' '));
        con_.SetAttr(kReverse);
        con_.PrintAt(2, TitleColumn(new_title), new_title);
        con_.SetAttr(kNormal);
        return;
    }
    title = std::string(new_title);
    con_.SetAttr(kReverse);
    con_.PrintAt(2, TitleColumn(new_title), new_title);
    con_.SetAttr(kNormal);
}

void DrawSeparator(Console& con, int row) {
    con.SetAttr(kNormal);
    con.PrintAt(row, 1, Line(char(195), char(196), char(180)));
}

}  // namespace tvk
