// The reflex result panel on rows 14 to 23, under a menu.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// Computes LT, then shows the alignment type (standard alignment only), QL,
// VB, FB, the port, XMAX and FXM (while ExcursionFlag is set, which a design
// without a graph clears), F3 (not for a variant), and the warning with a
// beep when the port cannot be built.
void ShowResultPanel(ReflexDesign& w);

// Rows of the panel's value fields, column 52: QL, VB, FB and DT are edited
// there by the variant form.
inline constexpr int kResultValueColumn = 52;
// The columns a result value may take: up to the end of what the panel
// clears between designs (column 70).
inline constexpr int kResultValueRoom = 19;
inline constexpr int kResultRowQL = 16, kResultRowVB = 17, kResultRowFB = 18, kResultRowDT = 19;

}  // namespace tvk
