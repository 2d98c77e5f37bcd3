#include "platform/terminal/run_program.h"
#include "programs/tvkclose/tvkclose.h"

int main(int argc, char** argv) { return tvk::RunOnTerminal("TVKCLOSE", argc, argv, tvk::RunTvkclose); }
