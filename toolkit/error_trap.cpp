/*
 * Turns a failure number into a message and a decision to go on, restart or pass the failure up.
 * Device decides by the kind of number and the program, while ShowGeneral composes its text, waits
 * and leaves the decision to its caller.
 */
#include "toolkit/error_trap.h"

#include "toolkit/number_format.h"
#include "toolkit/prompt_line.h"

namespace tvk {

namespace {

constexpr std::string_view kPrinterDesigner =
    "controllare stampante !!     <ESC> torna inizio    <RETURN> prosegue";
constexpr std::string_view kDisketteDesigner =
    "controllare dischetto !!     <ESC> torna inizio    <RETURN> prosegue";
constexpr std::string_view kPrinterArch = "controllare stampante !!";
constexpr std::string_view kDisketteArch = "controllare dischetto !!";

}  // namespace

void ErrorTrap::Device(int number, int place) {
    const bool printer = IsPrinterFailure(number);
    const bool diskette = IsDisketteFailure(number);
    const Failure f{number, place};
    // A number of neither kind leaves as a bare Failure, without a beep or message here.
    if (!printer && !diskette) throw f;

    if (program_ == TrapProgram::Arch) {
        p_.console.Beep();
        WaitForEnter(p_, printer ? kPrinterArch : kDisketteArch);
        throw Restart{printer ? Restart::PrintoutStart : Restart::JobStart, f};
    }
    // Enter returns, which makes Run repeat the operation; an exit code other than Enter or Esc
    // beeps and asks again.
    for (;;) {
        p_.console.Beep();
        int exit = WaitForEnter(p_, printer ? kPrinterDesigner : kDisketteDesigner);
        if (exit == kExitEsc) throw Restart{Restart::FirstScreen, f};
        if (exit == kExitEnter) return;
    }
}

int ErrorTrap::ShowGeneral(const Failure& f, std::string_view note) {
    p_.console.Beep();
    // NumText puts a blank before a number that is not negative, so failure 24 at 310 reads
    // "errore 24 alla linea 310" in the designers and has two blanks before each number in Arch.
    std::string message =
        program_ == TrapProgram::Arch
            ? "errore " + NumText(float(f.number)) + " alla linea " + NumText(float(f.place)) + "  "
            : "errore" + NumText(float(f.number)) + " alla linea" + NumText(float(f.place));
    message += note;
    return WaitForEnter(p_, message);
}

}  // namespace tvk
