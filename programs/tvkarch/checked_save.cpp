// A save that never overwrites what another program stored meanwhile.
#include "programs/tvkarch/jobs.h"

namespace tvk {

std::string RecordChangedNotice() {
    std::string notice(1, ' ');
    notice.append(kRecordChangedText).append(" - premi <RETURN> ");
    return notice;
}

void SaveChecked(Arch& a, long number, SaveOver over, int place) {
    if (a.archive.Save(number, a.d, over, place)) return;
    WaitUntilEnter(a, RecordChangedNotice());
    throw Restart{Restart::JobStart, Failure{0, place}};
}

}  // namespace tvk
