#include "platform/terminal/run_program.h"
#include "programs/tvkmenu/tvkmenu.h"

int main(int argc, char** argv) { return tvk::RunOnTerminal("TVKMENU", argc, argv, tvk::RunTvkmenu); }
