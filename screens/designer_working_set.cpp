/*
 * Prepares a designer's working set; catching Restart and Failure around the open lets the printer
 * strings be prepared after either.
 */
#include "screens/designer_working_set.h"

namespace tvk {

void StartDesigner(DesignerWorkingSet& w, int open_place) {
    w.p.console.Cls();
    w.pi = ComputePi();
    try {
        w.archive.OpenForReading(w.p.settings, open_place);
    } catch (const Restart&) {
    } catch (const Failure& f) {
        w.trap.ShowGeneral(f);
    }
    w.codes.Prepare();
}

}  // namespace tvk
