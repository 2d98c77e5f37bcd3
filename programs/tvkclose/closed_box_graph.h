// The response curves of the closed box on the plot screen: the empty box
// and the box with absorbent, each a second-order high-pass around the
// level SPLA.
#pragma once
#include "programs/tvkclose/closed_box_design.h"

namespace tvk {

inline constexpr std::string_view kClosedBoxGraphTitle = " RISPOSTA IN FREQUENZA SENZA/CON ASSORBENTE ACUSTICO ";

// Opens the plot at the level SPLA (the graph flag is set), traces the
// two curves and captures the picture.  The graphics screen stays on.  A
// failure on the way leaves the graphics screen, redraws the results and
// goes on to the error trap.
void DrawClosedBoxGraph(ClosedBoxDesign& w);

// The end of a graph shown: the key that leaves it, then the text screen
// with the results again.
void FinishGraphDisplay(ClosedBoxDesign& w);

}  // namespace tvk
