/*
 * Runs in a fixed order: standard descriptors first, then a program-information request, which
 * ends the process before the terminal run starts.
 */
#include "platform/files/standard_descriptors.h"
#include "platform/curses/run_program.h"
#include "programs/program_info/program_info.h"
#include "programs/tvkinit/tvkinit.h"

int main(int argc, char** argv) {
    if (!tvk::HoldStandardDescriptors()) return 1;
    if (const int status = tvk::AnswerProgramInfo("TVKINIT", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TVKINIT", argc, argv, tvk::RunTvkinit);
}
