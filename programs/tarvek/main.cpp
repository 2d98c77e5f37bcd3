#include "platform/terminal/run_program.h"
#include "programs/tarvek/tarvek.h"

int main(int argc, char** argv) { return tvk::RunOnTerminal("TARVEK", argc, argv, tvk::RunTarvek); }
