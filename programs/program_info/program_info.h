// What a program of the suite answers on the command line before it takes
// the terminal: its usage for --help, its version for --version, both on
// standard output.  The programs take no other arguments; anything else is
// left to the program as before.
#pragma once
#include <cstdio>
#include <cstring>

namespace tvk {

struct ProgramPurpose {
    const char* name;
    const char* purpose;
};

inline constexpr ProgramPurpose kProgramPurposes[] = {
    {"TARVEK", "The start screen of the suite: any key goes on to the main menu, TVKMENU."},
    {"TVKMENU", "The main menu: 1 driver archive (TVKARCH), 2 closed box (TVKCLOSE),\n"
                "3 reflex box (TVKREFLX), 0 end of work."},
    {"TVKARCH", "The driver archive: insert a driver from bench measurements or from its\n"
                "data sheet, modify, delete, list on the screen or print."},
    {"TVKCLOSE", "The closed-box designer: the box by its resonance or its volume, with and\n"
                 "without absorbent, the response graph and the printed report."},
    {"TVKREFLX", "The reflex box designer: QB3, B4 and C4 alignments or hand-set losses,\n"
                 "volume, tuning and port; response and excursion graphs, printed report."},
    {"TVKINIT", "The archive initializer, run by itself: creates the driver archive with\n"
                "the number of empty records asked for (1 to 999)."},
};

inline constexpr const char* kProgramSettings =
    "Settings (environment variables):\n"
    "  TARVEK_ARCHIVE   the driver archive (default: ALTOP in the current folder)\n"
    "  TARVEK_PRINTER   where printouts go: a file or device, |command, or a .pdf\n"
    "                   or .txt file (default: PRN beside the archive)\n"
    "  TARVEK_PAGE      page size of PDF printouts: a4 or letter (default: a4)\n"
    "  TARVEK_GRAPHICS  how graphs are shown: sixel, kitty or symbols\n"
    "The programs of the suite start one another from their own folder.\n"
    "See tarvek-suite(7).\n";

// When the first argument is --help or --version: writes the answer and
// returns the exit status (0, or 1 when standard output fails).  Otherwise
// returns -1 and the program goes on.
inline int AnswerProgramInfo(const char* name, int argc, char** argv) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) return -1;
    const bool help = std::strcmp(argv[1], "--help") == 0;
    if (!help && std::strcmp(argv[1], "--version") != 0) return -1;
    if (help) {
        const char* purpose = "";
        for (const ProgramPurpose& p : kProgramPurposes)
            if (std::strcmp(p.name, name) == 0) purpose = p.purpose;
        std::printf("Usage: %s [--help | --version]\n%s\n\n%s", name, purpose, kProgramSettings);
    } else {
        std::printf("%s (TARVEK) %s\n", name, TVK_SUITE_VERSION);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace tvk
