/*
 * Secures the standard descriptors, answers a program information request if there is one, and
 * otherwise runs the archive manager on the terminal.
 */
#include "platform/files/standard_descriptors.h"
#include "platform/devices/device_factory.h"
#include "platform/curses/run_program.h"
#include "programs/program_info/program_info.h"
#include "programs/tvkarch/tvkarch.h"

int main(int argc, char** argv) {
    if (!tvk::HoldStandardDescriptors()) return 1;
    // Zero or more is the exit status of an answered request; a negative value means carry on.
    if (const int status = tvk::AnswerProgramInfo("TVKARCH", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TVKARCH", argc, argv, tvk::RunTvkarch, {tvk::MakeSettingsPrinter, nullptr});
}
