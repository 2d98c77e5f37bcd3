// The designers' choice of a driver: its code typed in the code field of
// the driver panel's header, the record read from the archive, and the
// driver confirmed on its panel.
#pragma once
#include "screens/trapped_archive.h"
#include "domain/driver.h"
#include "platform/platform.h"
#include "screens/driver_panel.h"

namespace tvk {

struct DriverChoice {
    PanelLayout panel;           // the designer's panel
    KeptOnClearing kept;         // what a driver refused with "n" keeps when emptied
    int open_place, read_place;  // places reported by the error trap
};

// Asks for the code (0 refused with a beep; the typed code becomes the
// driver's code at once) until a record that holds it is read and the
// driver is confirmed.  A code not in the archive waits for Enter under
// " codice inesistente - premi <RETURN> "; a driver refused with "n" is
// emptied and its panel shown again.  An archive that could not be opened
// at start is tried again at the read.  False after Esc in the code field.
bool ChooseDriverByCode(Platform& p, TrappedArchive& archive, Driver& d, const DriverChoice& how);

}  // namespace tvk
