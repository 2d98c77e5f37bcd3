/*
 * Runs the archive manager on the terminal and returns RunOnTerminal's result.
 */
#include "platform/terminal/run_program.h"
#include "programs/tvkarch/tvkarch.h"

int main(int argc, char** argv) { return tvk::RunOnTerminal("TVKARCH", argc, argv, tvk::RunTvkarch); }
