#include "toolkit/error_trap.h"

#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

void ErrorTrap::Device(int number, int place) {
    const bool printer = IsPrinterFailure(number);
    const bool diskette = IsDisketteFailure(number);
    const Failure f{number, place};
    if (!printer && !diskette) throw f;

    const std::string_view message = printer ? style_.printer : style_.diskette;
    if (!style_.may_go_on) {
        p_.console.Beep();
        WaitForEnter(p_, message);
        throw Restart{printer ? Restart::PrintoutStart : Restart::JobStart, f};
    }
    for (;;) {
        p_.console.Beep();
        int exit = WaitForEnter(p_, message);
        if (exit == kExitEsc) throw Restart{Restart::FirstScreen, f};
        if (exit == kExitEnter) return;
    }
}

int ErrorTrap::ShowGeneral(const Failure& f, std::string_view note) {
    p_.console.Beep();
    std::string message = std::string(style_.general) + NumText(float(f.number)) + std::string(style_.general_place) +
                          NumText(float(f.place)) + std::string(style_.general_end);
    message += note;
    return WaitForEnter(p_, message);
}

}  // namespace tvk
