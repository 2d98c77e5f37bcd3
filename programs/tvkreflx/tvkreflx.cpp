#include "programs/tvkreflx/tvkreflx.h"

#include "programs/tvkreflx/flows.h"
#include "programs/tvkreflx/places.h"

namespace tvk {

namespace {

// Clears the screen, closes the archive and hands control to the main menu;
// the hand-over does not return.
void Leave(ReflexDesign& w) {
    w.p.console.Cls();
    if (w.archive.IsOpen()) w.archive.Close(reflex_places::kCloseArchive);
    w.trap.Run(reflex_places::kHandOver, [&] { return w.p.start.HandOver("TVKMENU"); });
}

// One screen of the cycle.
Flow RunFlow(ReflexDesign& w, Flow flow) {
    switch (flow) {
        case Flow::DriverChoice: return DrawFirstScreen(w);
        case Flow::DriverCode: return ChooseDriver(w);
        case Flow::ProjectInputs: return EditProjectInputs(w);
        case Flow::AlignmentMenu: return RunAlignmentMenu(w);
        case Flow::VariantsMenu: return RunVariantsMenu(w);
        case Flow::MassVariation: return RunMassVariation(w);
        case Flow::GraphMenu: return RunGraphMenu(w);
        case Flow::Leave: Leave(w); break;
    }
    return Flow::DriverChoice;
}

}  // namespace

int RunTvkreflx(Platform& p) {
    // One working set for the whole run.
    ReflexDesign w(p);
    StartDesigner(w, reflex_places::kOpenArchive);
    Flow flow = Flow::DriverChoice;

    // The restart point: a failure that the trap does not resume, and Esc at
    // a device message, go back to the first screen, with no design.
    for (;;) {
        try {
            flow = RunFlow(w, flow);
        } catch (const Failure& f) {
            w.plot.Abandon();  // so that the message is seen
            w.trap.ShowGeneral(f);
            flow = Flow::DriverChoice;
        } catch (const Restart&) {
            w.plot.Abandon();
            flow = Flow::DriverChoice;
        }
    }
}

}  // namespace tvk
