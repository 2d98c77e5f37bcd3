// The closed-box designer's working set, held for the whole run: the
// current driver, the project and its results, the graph and its store,
// the printer strings, and the devices they are exchanged with.
#pragma once
#include "screens/trapped_archive.h"
#include "domain/closed_box.h"
#include "domain/driver.h"
#include "platform/platform.h"
#include "plot/picture_store.h"
#include "plot/response_plot.h"
#include "programs/tvkclose/styles.h"
#include "toolkit/error_trap.h"
#include "toolkit/print_job.h"
#include "toolkit/screen_frame.h"

namespace tvk {

struct ClosedBoxDesign {
    explicit ClosedBoxDesign(Platform& platform)
        : p(platform),
          trap(platform, kDesignerTrap),
          frame(platform.console, kCloseFrame),
          archive(platform.archive, trap),
          out(platform, trap),
          plot(platform, store) {}
    ClosedBoxDesign(const ClosedBoxDesign&) = delete;
    ClosedBoxDesign& operator=(const ClosedBoxDesign&) = delete;

    Platform& p;
    ErrorTrap trap;
    ScreenFrame frame;
    Driver driver;
    TrappedArchive archive;
    PrinterCodes codes;
    PrintOut out;
    ClosedBox box;
    PictureStore store;
    ResponsePlot plot;
    bool graph_flag = false;  // set once option 2 has drawn a graph, cleared with option 6
    float pi = 0;
};

}  // namespace tvk
