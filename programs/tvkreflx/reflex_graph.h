// The four reflex graphs on the response plot screen.
#pragma once
#include <string>

#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// 1 response, 2 response and excursion, 3 response against the closed box,
// 4 the four curves.
enum GraphType { kGraphResponse = 1, kGraphExcursion = 2, kGraphClosed = 3, kGraphFourCurves = 4 };

// The graph's title; the alignment type is named only for a standard
// alignment.
std::string GraphTitle(const ReflexDesign& w, int type);

// Opens the plot (GraphFlag set, ExcursionFlag cleared) and traces the
// curves of the type.  The excursion curve of the vented box yields XMAX and
// FXM, with FLM raised to 20 Hz; the comparison graphs set the closed box of
// the same volume.  The caller captures and leaves the plot.
void DrawGraph(ReflexDesign& w, int type);

}  // namespace tvk
