// tarvek: the suite's archive and designs from the command line; with no
// command, the suite itself.
#include <cstring>
#include <iostream>

#include "platform/settings.h"
#include "platform/terminal/own_folder.h"
#include "programs/tarvek_cli/command_line.h"
#include "workbench/serve_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    const tvk::Settings settings = tvk::Settings::FromEnvironment();
    // The folder is found before anything else can change the working folder.
    const std::string folder = tvk::OwnFolder(argc > 0 ? argv[0] : nullptr);
    const auto start_suite = [&]() -> std::string {
        if (folder.empty()) return "cannot start TARVEK: the folder of the programs is not known";
        const int err = tvk::ExecSibling(folder, "TARVEK");
        return "cannot start TARVEK (" + tvk::SiblingPath(folder, "TARVEK") + "): " + std::strerror(err);
    };
    return tvk::cli::RunCommandLine(args, settings, std::cout, std::cerr, start_suite, tvk::workbench::RunServe);
}
