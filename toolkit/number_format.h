// Numbers as the screens and printouts write them.
#pragma once
#include <string>
#include <string_view>

namespace tvk {

// A value in a print pattern such as "###.##": exactly as wide as the
// pattern, right-aligned, rounded half away from zero on the value's
// shortest decimal digits, a minus sign inside the width, a 0 before the
// point for a value below 1 when there is room.  A value too wide for its
// pattern is written as "%" and the value in full with the pattern's
// decimals ("%1234.50").
std::string Using(std::string_view pattern, float value);

// A value in a print pattern as a screen shows it in a field of `room`
// columns: Using's text when it fits the pattern or the room;
// otherwise the shortest of the overflow forms that fits, tried in turn:
// "%" and the value with the pattern's decimals, then with fewer decimals
// down to none ("%1000.00", "%1000.0", "%1000"), then "%" and an exponent
// form with as many decimals as fit ("%7.36E+12", "%7.4E+12", "%7E+12").
// Then the exponent without its plus sign and leading zeros ("%-7E5"), and
// where no form fits, "%" and stars.  Never longer than `room`, and
// blank-filled to the pattern's width where a form is shorter.  Printouts
// keep Using's full form.
std::string UsingInRoom(std::string_view pattern, float value, int room);

// UsingInRoom blank-filled to the whole room: for an input field's value
// written again in place of one that may have been wider than its pattern,
// so that nothing of the earlier text is left beside it.
std::string UsingInRoomFilled(std::string_view pattern, float value, int room);

// The last column inside the screen frame.
constexpr int kLastInnerColumn = 78;

// The room of a value written from `column`: up to one blank before the
// label that begins at `next_label`, or up to the frame when `next_label`
// is 0.
constexpr int RoomBefore(int column, int next_label) {
    return next_label > 0 ? next_label - 1 - column : kLastInnerColumn + 1 - column;
}

// A blank or a minus, then the shortest decimal digits that read back as
// the same single-precision value, with no 0 before the point (" .5").
std::string NumText(float value);

// A number written as a print item of its own: NumText and one blank.
inline std::string NumItem(float value) { return NumText(value) + " "; }

// Blanks are ignored; an optional sign, digits and one point are read up to
// the first other character; a text without digits gives 0.
float Val(std::string_view text);

}  // namespace tvk
