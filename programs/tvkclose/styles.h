// The closed-box designer's frame and driver panel.
#pragma once
#include "screens/designer_styles.h"
#include "toolkit/screen_frame.h"

namespace tvk {

// " CASSA CHIUSA " in the title bar; each screen writes its section title in
// place.
inline constexpr FrameStyle kCloseFrame{.tag = " CASSA CHIUSA ", .titles = TitleRule::InPlace};
inline constexpr PanelLayout kClosePanel{.rows = kDesignerPanelRows, .shift = 0};

}  // namespace tvk
