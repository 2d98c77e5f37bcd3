/*
 * Answers --help or --version and exits with that status; otherwise runs the start screen on the
 * terminal.
 */
#include "programs/program_info/program_info.h"
#include "platform/terminal/run_program.h"
#include "programs/tarvek/tarvek.h"

int main(int argc, char** argv) {
    if (const int status = tvk::AnswerProgramInfo("TARVEK", argc, argv); status >= 0) return status;
    return tvk::RunOnTerminal("TARVEK", argc, argv, tvk::RunTarvek);
}
