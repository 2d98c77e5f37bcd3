// The three menus of the reflex designer: their lines, where the choice is
// asked, and the highest choice.
#pragma once
#include <span>
#include <string_view>

#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

struct MenuLine {
    int row;
    int column;
    std::string_view text;
};

struct Menu {
    std::string_view title;
    std::span<const MenuLine> lines;
    int choice_row;         // "scelta  : " at column 33, the field at column 43
    int separator_row;
    char last_choice;       // the highest digit answered
};

extern const Menu kAlignmentMenu;
extern const Menu kVariantsMenu;
extern const Menu kGraphMenu;

// A fresh frame with the menu's title, its lines and its separator.
void DrawMenu(ReflexDesign& w, const Menu& menu);

// The choice, asked until it lies between "1" and the menu's last digit
// (compared as text); a refusal beeps and asks again at once.
int AskMenuChoice(ReflexDesign& w, const Menu& menu);

}  // namespace tvk
