/*
 * Runs the archive initializer on the terminal and exits with the status it yields.
 */
#include "platform/terminal/run_program.h"
#include "programs/tvkinit/tvkinit.h"

int main(int argc, char** argv) { return tvk::RunOnTerminal("TVKINIT", argc, argv, tvk::RunTvkinit); }
