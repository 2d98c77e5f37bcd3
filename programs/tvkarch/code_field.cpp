/*
 * Asks for the current driver code, repeating until it is not 0 or Esc is pressed.
 */
#include "programs/tvkarch/code_field.h"

#include "toolkit/number_format.h"

namespace tvk {

bool EditCode(Arch& a) {
    for (;;) {
        EditResult r = EditField(a.p, 4, 37, 3, kInteger, NumText(float(a.d.code)));
        if (r.exit == kExitEsc) return false;
        // Stored before the test, so a refused 0 is offered again.
        a.d.code = int16_t(Val(r.text));
        if (a.d.code != 0) return true;
        a.p.console.Beep();
    }
}

}  // namespace tvk
