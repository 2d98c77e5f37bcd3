// The reflex designer's frame and driver panel.
#pragma once
#include "screens/designer_styles.h"
#include "toolkit/screen_frame.h"

namespace tvk {

// " CASSA REFLEX " in the title bar; the frame keeps the section title.
inline constexpr FrameStyle kReflexFrame{.tag = " CASSA REFLEX ", .titles = TitleRule::Kept};
// The designers' rows one row higher, below a header that stays in row 4.
inline constexpr PanelLayout kReflexPanel{.rows = kDesignerPanelRows, .shift = -1};

}  // namespace tvk
