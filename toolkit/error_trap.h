// The program-wide error trap of the work programs.
//
// General failures travel as a thrown Failure to the program's restart
// point, which calls ShowGeneral and then restarts.  Device failures of the
// printer and the archive file are reported to Device() by the code that
// talks to the device.  By the program's trap style, the user either
// chooses between going on (Device returns and the caller repeats the failed
// operation) and going back to the first screen (Device throws Restart), or
// is always sent back to the start of the printout or of the job.
#pragma once
#include <string>
#include <string_view>

#include "core/failure.h"
#include "platform/platform.h"

namespace tvk {

// A program's trap: the wording of its messages on row 25 and what a
// device failure leaves to the user.
struct TrapStyle {
    std::string_view printer;   // a printer failure (24, 25, 27)
    std::string_view diskette;  // an archive file failure (53, 57, 71, 72)
    // True: Enter goes on with the failed operation and Esc goes back to the
    // first screen.  False: the message waits for Enter, then the printout
    // or the job starts again.
    bool may_go_on;
    // The general message: before the number, between the number and the
    // place, and after the place (the numbers as NumText writes them).
    std::string_view general, general_place, general_end;
};

struct Restart {
    enum Target {
        FirstScreen,    // Esc at a device message
        PrintoutStart,  // a printer failure, when the user may not go on
        JobStart,       // an archive file failure, when the user may not go on
    } target;
    Failure failure;    // what sent the program back
};

class ErrorTrap {
public:
    ErrorTrap(Platform& p, const TrapStyle& style) : p_(p), style_(style) {}

    // A device returned failure `number` at `place`.  Returns when the user
    // chose to go on; throws Restart or (for a general number) Failure.
    void Device(int number, int place);

    // The general failure message, followed by `note` when there is one;
    // waits for a key and returns the exit code that ended the wait.  The
    // caller then goes to its restart point.
    int ShowGeneral(const Failure& f, std::string_view note = {});

    // Runs a device operation returning a failure number, repeating it while
    // the user chooses to go on.
    template <typename Op>
    void Run(int place, Op&& op) {
        for (;;) {
            int e = op();
            if (e == 0) return;
            Device(e, place);
        }
    }

private:
    Platform& p_;
    TrapStyle style_;
};

}  // namespace tvk
