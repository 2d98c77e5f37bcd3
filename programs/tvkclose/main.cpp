/*
 * Runs the closed-box designer on a terminal, with two earlier steps that can each end the process
 * first.
 */
#include "platform/files/standard_descriptors.h"
#include "platform/devices/device_factory.h"
#include "platform/curses/run_program.h"
#include "programs/program_info/program_info.h"
#include "programs/tvkclose/tvkclose.h"

int main(int argc, char** argv) {
    if (!tvk::HoldStandardDescriptors()) return 1;
    // A status of 0 also ends the run here; only a negative one goes on to the designer.
    if (const int status = tvk::AnswerProgramInfo("TVKCLOSE", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TVKCLOSE", argc, argv, tvk::RunTvkclose,
                             {tvk::MakeSettingsPrinter, tvk::MakeTerminalGraphics});
}
