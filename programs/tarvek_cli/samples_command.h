// tarvek samples: a new archive holding the five sample drivers, so that a
// closed or a reflex box can be designed at once after installing.
#pragma once
#include <ostream>
#include <string>

#include "platform/settings.h"

namespace tvk::cli {

struct SamplesOptions {
    Settings settings;        // the archive path (as the command line chose it) and the printer
    std::string folder;       // the absolute working folder, for telling where relative paths lead
    bool if_missing = false;  // an archive already there is left as it is without a refusal
};

// Creates the archive at settings.archive_path when nothing is there, and
// tells where the archive, the printouts and the graphs go.  An existing
// file is never touched.  Exit status: 0 created (or, with if_missing, kept),
// 1 refused or failed.
int RunSamples(const SamplesOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tvk::cli
