/*
 * Checks the descriptors, then lets a status of 0 or more from the information request end the
 * process before the menu runs.
 */
#include "platform/files/standard_descriptors.h"
#include "platform/curses/run_program.h"
#include "programs/program_info/program_info.h"
#include "programs/tvkmenu/tvkmenu.h"

int main(int argc, char** argv) {
    if (!tvk::HoldStandardDescriptors()) return 1;
    if (const int status = tvk::AnswerProgramInfo("TVKMENU", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TVKMENU", argc, argv, tvk::RunTvkmenu);
}
