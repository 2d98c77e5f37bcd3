#include "platform/terminal/run_program.h"
#include "programs/tvkreflx/tvkreflx.h"

int main(int argc, char** argv) { return tvk::RunOnTerminal("TVKREFLX", argc, argv, tvk::RunTvkreflx); }
