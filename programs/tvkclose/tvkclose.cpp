#include "programs/tvkclose/tvkclose.h"

#include "programs/tvkclose/closed_box_design.h"
#include "programs/tvkclose/design_screens.h"
#include "programs/tvkclose/design_steps.h"
#include "programs/tvkclose/places.h"

namespace tvk {

namespace {

// The cycle from the driver choice on, until the user leaves it.
void RunSteps(ClosedBoxDesign& w) {
    Step step = Step::DriverChoice;
    for (;;) {
        switch (step) {
            case Step::DriverChoice: step = ChooseDriver(w); break;
            case Step::BoxChoice: step = ChooseBox(w); break;
            case Step::Menu: step = RunDesignMenu(w); break;
            case Step::Leave: return;
        }
    }
}

// Esc in the code field: the screen cleared, the archive closed, the main
// menu started in this program's place.
void Leave(ClosedBoxDesign& w) {
    w.p.console.Cls();
    w.archive.Close(close_places::kCloseArchive);
    w.trap.Run(close_places::kHandOver, [&] { return w.p.start.HandOver("TVKMENU"); });
}

}  // namespace

int RunTvkclose(Platform& p) {
    // One working set for the whole run.
    ClosedBoxDesign w(p);
    StartDesigner(w, close_places::kOpenArchive);

    // The two restart points: Esc at a printer or diskette message goes to
    // the first screen, any other failure to the driver choice as the
    // screen stands.
    bool first_screen = true;
    for (;;) {
        try {
            if (first_screen) DrawFirstScreen(w);
            RunSteps(w);
            Leave(w);
        } catch (const Restart&) {
            w.plot.Abandon();
            first_screen = true;
        } catch (const Failure& f) {
            w.plot.Abandon();
            w.trap.ShowGeneral(f);
            // The driver choice goes on from the screen as it stands, less
            // what the failed option left beside the menu.
            ClearMenuEntries(w.p.console);
            first_screen = false;
        }
    }
}

}  // namespace tvk
