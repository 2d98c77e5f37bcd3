/*
 * Starts the reflex designer once the descriptors are held and no information request has ended
 * the process; unlike the menu, its run also receives printer and graphics factories.
 */
#include "platform/files/standard_descriptors.h"
#include "platform/devices/device_factory.h"
#include "platform/curses/run_program.h"
#include "programs/program_info/program_info.h"
#include "programs/tvkreflx/tvkreflx.h"

int main(int argc, char** argv) {
    if (!tvk::HoldStandardDescriptors()) return 1;
    if (const int status = tvk::AnswerProgramInfo("TVKREFLX", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TVKREFLX", argc, argv, tvk::RunTvkreflx,
                             {tvk::MakeSettingsPrinter, tvk::MakeTerminalGraphics});
}
