// tarvek: the suite's archive and designs from the command line; with no
// command, the suite itself.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/files/live_temporaries.h"
#include "platform/files/standard_descriptors.h"
#include "platform/settings.h"
#include "platform/devices/own_folder.h"
#include "programs/tarvek_cli/checked_output.h"
#include "programs/tarvek_cli/command_line.h"
#include "workbench/serve_command.h"

int main(int argc, char** argv) {
    if (!tvk::HoldStandardDescriptors()) return 1;
    // A stop signal removes the files being written; a file-size limit fails the write.
    tvk::RemoveTemporariesOnStopSignals();
    std::vector<std::string> args(argv, argv + argc);
    const tvk::Settings settings = tvk::Settings::FromEnvironment();
    // The folder is found before anything else can change the working folder.
    const std::string folder = tvk::OwnFolder(argc > 0 ? argv[0] : nullptr);
    const auto start_suite = [&]() -> std::string {
        if (folder.empty()) return "cannot start TARVEK: the folder of the programs is not known";
        const int err = tvk::ExecSibling(folder, "TARVEK");
        return "cannot start TARVEK (" + tvk::SiblingPath(folder, "TARVEK") + "): " + std::strerror(err);
    };
    // Every result goes through `out`: a result that did not reach standard
    // output whole (a full disk, a file-size limit) is a failure, told here
    // once whichever command wrote it.
    tvk::cli::CheckedOutput output(STDOUT_FILENO);
    std::ostream out(&output);
    int status = tvk::cli::RunCommandLine(args, settings, out, std::cerr, start_suite, tvk::workbench::RunServe);
    out.flush();
    std::error_code err = output.Close();
    if (!err && !out) err = {EIO, std::system_category()};
    if (err) {
        std::cerr << "tarvek: standard output: " << std::strerror(err.value()) << "; the result is not whole\n";
        if (status == 0) status = 1;
    }
    return status;
}
