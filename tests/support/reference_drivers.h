// The reference drivers of the test suites, each the driver of a worked
// example.  A suite that needs more values sets them on top.
#pragma once
#include "domain/driver.h"

namespace tvk::reference {

// The driver-model example: DE 200 mm, FS 40 Hz, MS 25 g, RE 6 ohm,
// QES 0.5, every other value 0 (the model 20 blanks).  Completed it has
// SD 0.031416, CMS 0.63326, VAS 87.27, BL 8.6832 and SPL 93.684.
inline Driver Woofer200() {
    Driver d;
    ClearDriver(d, kKeepNothing);
    d.DE = 200;
    d.FS = 40;
    d.MS = 25;
    d.RE = 6;
    d.QES = 0.5f;
    return d;
}

// The closed-box example: FS 30 Hz, QMS 3, QES 0.4, RE 6 ohm, MS 20 g,
// VAS 50 dmc, BL 7.5 Wb/m, P283 1 Pa.
inline Driver ClosedBoxWoofer() {
    Driver d;
    d.FS = 30;
    d.QMS = 3;
    d.QES = 0.4f;
    d.RE = 6;
    d.MS = 20;
    d.MSKG = 0.02f;
    d.VAS = 50;
    d.BL = 7.5f;
    d.P283 = 1;
    return d;
}

// The reflex example: the closed-box example with VAS 100 dmc and BL 8.
inline Driver ReflexWoofer() {
    Driver d = ClosedBoxWoofer();
    d.VAS = 100;
    d.BL = 8;
    return d;
}

}  // namespace tvk::reference
