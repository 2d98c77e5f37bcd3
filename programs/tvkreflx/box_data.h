// The data of the reflex box under the driver panel, and on the printer
// under the driver's data block.
#pragma once
#include "programs/tvkreflx/reflex_design.h"

namespace tvk {

// Computes LT and writes the box data on rows 14 to 22; F3 and the type
// only for a standard alignment, FLM, FXM and XMAX only while ExcursionFlag
// is set.
void ShowBoxData(ReflexDesign& w);

// One page: the driver's data block, the box block of twelve lines (empty
// lines where a value is not shown), the closing line and the form feed.
void PrintBoxData(ReflexDesign& w);

}  // namespace tvk
