// What the two designers hold for their whole run besides their own design
// and graph: the devices, the error trap over them, the frame, the current
// driver, the archive, the printer strings with their print-out, and pi.
#pragma once
#include "domain/driver.h"
#include "platform/platform.h"
#include "screens/designer_styles.h"
#include "screens/trapped_archive.h"
#include "toolkit/error_trap.h"
#include "toolkit/print_job.h"
#include "toolkit/screen_frame.h"

namespace tvk {

struct DesignerWorkingSet {
    DesignerWorkingSet(Platform& platform, const FrameStyle& frame_style)
        : p(platform),
          trap(platform, kDesignerTrap),
          frame(platform.console, frame_style),
          archive(platform.archive, trap),
          out(platform, trap) {}
    DesignerWorkingSet(const DesignerWorkingSet&) = delete;
    DesignerWorkingSet& operator=(const DesignerWorkingSet&) = delete;

    Platform& p;
    ErrorTrap trap;
    ScreenFrame frame;
    Driver driver;
    TrappedArchive archive;
    PrinterCodes codes;
    PrintOut out;
    float pi = 0;
};

// A designer's start-up: the screen cleared, pi, the archive opened for
// reading and the printer strings.  Esc at a diskette message, or a
// general failure once shown, goes on to the first screen all the same:
// the archive is tried again when a driver is read.
void StartDesigner(DesignerWorkingSet& w, int open_place);

}  // namespace tvk
