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

// A blank or a minus, then the shortest decimal digits that read back as
// the same single-precision value, with no 0 before the point (" .5").
std::string NumText(float value);

// A number written as a print item of its own: NumText and one blank.
inline std::string NumItem(float value) { return NumText(value) + " "; }

// Blanks are ignored; an optional sign, digits and one point are read up to
// the first other character; a text without digits gives 0.
float Val(std::string_view text);

}  // namespace tvk
