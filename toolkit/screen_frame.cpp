#include "toolkit/screen_frame.h"

namespace tvk {

namespace {

struct Variant {
    std::string_view tag;
    bool writes_title;
    bool zero_column_is_one;
};

Variant VariantOf(FrameProgram p) {
    switch (p) {
        case FrameProgram::Arch: return {" ARCH. ALTOP. ", true, false};
        case FrameProgram::Close: return {" CASSA CHIUSA ", false, false};
        case FrameProgram::Reflex: return {" CASSA REFLEX ", true, true};
        case FrameProgram::Tarvek:
        case FrameProgram::Menu: break;
    }
    return {"", false, false};
}

std::string Line(char left, char mid, char right) {
    std::string s(1, left);
    s.append(77, mid);
    s += right;
    return s;
}

int TitleColumn(std::string_view title, bool zero_is_one) {
    int col = 78 - int(title.size());
    if (zero_is_one && col == 0) col = 1;
    return col < 1 ? 1 : col;
}

}  // namespace

void ScreenFrame::DrawFrame() {
    const Variant v = VariantOf(program_);
    con_.SetAttr(kNormal);
    con_.Cls();
    con_.PrintAt(1, 1, Line(char(218), char(196), char(191)));
    for (int r = 2; r <= 23; ++r) con_.PrintAt(r, 79, std::string(1, char(179)));
    for (int r = 2; r <= 23; ++r) con_.PrintAt(r, 1, std::string(1, char(179)));
    con_.PrintAt(24, 1, Line(char(192), char(196), char(217)));
    if (!v.tag.empty()) {
        con_.SetAttr(kReverse);
        con_.PrintAt(2, 3, v.tag);
        con_.SetAttr(kNormal);
    }
    con_.SetAttr(kReverse);
    con_.PrintAt(2, 28, kBanner);
    con_.SetAttr(kNormal);
    if (v.writes_title && !title.empty()) {
        con_.SetAttr(kReverse);
        con_.PrintAt(2, TitleColumn(title, v.zero_column_is_one), title);
        con_.SetAttr(kNormal);
    }
    DrawSeparator(3);
}

void ScreenFrame::ShowSectionTitle(std::string_view new_title) {
    if (program_ == FrameProgram::Close) {
        con_.SetAttr(kNormal);
        con_.PrintAt(2, 60, std::string(19, ' '));
        con_.SetAttr(kReverse);
        con_.PrintAt(2, TitleColumn(new_title, false), new_title);
        con_.SetAttr(kNormal);
        return;
    }
    title = std::string(new_title);
    con_.SetAttr(kReverse);
    con_.PrintAt(2, TitleColumn(new_title, true), new_title);
    con_.SetAttr(kNormal);
}

void ScreenFrame::DrawSeparator(int row) {
    con_.SetAttr(kNormal);
    con_.PrintAt(row, 1, Line(char(195), char(196), char(180)));
}

}  // namespace tvk
