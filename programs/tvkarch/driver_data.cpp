// The clearing of the current driver and the message that waits for Enter.
#include "programs/tvkarch/arch_state.h"
#include "toolkit/prompt_line.h"

namespace tvk {

void ClearDriverData(Arch& a) {
    ClearDriver(a.d, {.code = true, .derived = true});
    a.d.ZM = a.d.Z12 = a.d.F1 = a.d.F2 = a.d.FM = 0;
}

void WaitUntilEnter(Arch& a, std::string_view message) {
    do {
        a.p.console.Beep();
    } while (WaitForEnter(a.p, message) != kExitEnter);
}

}  // namespace tvk
