// A save that never overwrites what another program stored meanwhile.
#include "programs/tvkarch/jobs.h"

namespace tvk {

void SaveChecked(Arch& a, long number, SaveOver over, int place) {
    if (a.archive.Save(number, over, place)) return;
    WaitUntilEnter(a, kRecordChanged);
    throw Restart{Restart::JobStart, Failure{0, place}};
}

}  // namespace tvk
