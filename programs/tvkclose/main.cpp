#include "programs/program_info/program_info.h"
#include "platform/terminal/device_factory.h"
#include "platform/terminal/run_program.h"
#include "programs/tvkclose/tvkclose.h"

int main(int argc, char** argv) {
    if (const int status = tvk::AnswerProgramInfo("TVKCLOSE", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TVKCLOSE", argc, argv, tvk::RunTvkclose,
                             {tvk::MakeSettingsPrinter, tvk::MakeTerminalGraphics});
}
