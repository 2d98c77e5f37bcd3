/*
 * Answers a program-information request first, with status zero or above; a negative status goes
 * on to the menu.
 */
#include "programs/program_info/program_info.h"
#include "platform/terminal/run_program.h"
#include "programs/tvkmenu/tvkmenu.h"

int main(int argc, char** argv) {
    if (const int status = tvk::AnswerProgramInfo("TVKMENU", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TVKMENU", argc, argv, tvk::RunTvkmenu);
}
