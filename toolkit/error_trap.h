// The program-wide error trap of the three work programs.
//
// General failures travel as a thrown Failure to the program's restart
// point, which calls ShowGeneral and then restarts.  Device failures of the
// printer and the archive file are reported to Device() by the code that
// talks to the device: in the designers the user may go on (Device returns
// and the caller repeats the failed operation) or go back (Device throws
// Restart); in the archive manager Device always throws Restart.
#pragma once
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "core/failure.h"

namespace tvk {

enum class TrapProgram { Arch, Close, Reflex };

struct Restart {
    enum Target {
        FirstScreen,    // designers: Esc at a device message
        PrintoutStart,  // TVKARCH: printer failure
        JobStart,       // TVKARCH: diskette failure
    } target;
    Failure failure;    // what sent the program back
};

class ErrorTrap {
public:
    ErrorTrap(Platform& p, TrapProgram program) : p_(p), program_(program) {}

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
    TrapProgram program_;
};

}  // namespace tvk
