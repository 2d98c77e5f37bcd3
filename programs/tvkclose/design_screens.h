// The parts of the closed-box designer's screen: the step titles, the upper
// area (driver panel or results), the box input panel and the menu.
#pragma once
#include <string_view>

#include "programs/tvkclose/closed_box_design.h"
#include "toolkit/field_editor.h"

namespace tvk {

namespace close_titles {
inline constexpr std::string_view kDriverChoice = " scelta altop. ";
inline constexpr std::string_view kBoxChoice = " scelta cassa ";
inline constexpr std::string_view kMenu = " variazioni ";
inline constexpr std::string_view kPrinting = " stampa dati ";
inline constexpr std::string_view kMassVariation = " variazione MS ";
}  // namespace close_titles

// 77 blanks from column 2 on rows 4 to 13.
void ClearUpperArea(Console& con);

// The fields of the box input panel, in the order they are visited.
enum class BoxField { PMAX, FLM, SizingChoice, FC, VB, RA };

// Writes every label of rows 15 to 18 with the current value after it.
void DrawBoxInputPanel(Console& con, const ClosedBox& b);

// Edits one field of the panel from its current value; the caller decides
// what the text means.
EditResult EditBoxField(Platform& p, const ClosedBox& b, BoxField field);

// Writes a numeric field's value again in its pattern at the field.
void ShowBoxFieldValue(Console& con, const ClosedBox& b, BoxField field);

// The six options on rows 19 to 24, with the message area on the right.
void DrawClosedBoxMenu(Console& con);
// Blanks the menu's choice field and the box beside the menu, where an
// option that failed may have left its entry.
void ClearMenuEntries(Console& con);

// The first screen: the frame, an empty driver panel, the input panel with
// the project as it stands and the menu; the current driver is reset.
void DrawFirstScreen(ClosedBoxDesign& w);

// The frame, the results, the input panel and the menu, after a graph.
void RedrawResultScreen(ClosedBoxDesign& w);

}  // namespace tvk
