// Stand-in until the program is built: its framed screen, and Esc back to
// the main menu.
#include "platform/terminal/run_program.h"
#include "toolkit/prompt_line.h"
#include "toolkit/screen_frame.h"

namespace {

int Run(tvk::Platform& p) {
    tvk::ScreenFrame frame(p.console, tvk::FrameProgram::Arch);
    frame.DrawFrame();
    for (;;) {
        tvk::ShowHint(p, tvk::kEscHint);
        tvk::Key k = p.WaitKey();
        if (!k.extended && k.code == tvk::kEsc) p.start.HandOver("TVKMENU");
        p.console.Beep();
    }
}

}  // namespace

int main(int argc, char** argv) { return tvk::RunOnTerminal("TVKARCH", argc, argv, Run); }
