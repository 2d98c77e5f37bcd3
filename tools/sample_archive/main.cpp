// Creates an archive holding the sample drivers when none exists at the
// archive path (TARVEK_ARCHIVE, default ALTOP).  Used by "./tvk run", which
// also has it print, with --where, where the archive, the printouts and
// the graphs go.
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/standard_descriptors.h"
#include "platform/settings.h"
#include "archive/samples/output_places.h"
#include "archive/samples/sample_drivers.h"

namespace {
const char kUsage[] =
    "usage: tvk-sample-archive [--if-missing | --where | --help]\n"
    "  creates an archive holding the sample drivers at TARVEK_ARCHIVE (default ALTOP here);\n"
    "  --if-missing  do nothing, successfully, when the archive exists\n"
    "  --where       print where the archive, the printouts and the graphs go\n";
}  // namespace

int main(int argc, char** argv) {
    // Runs before anything is printed or opened; a failure ends the program with 1 and no message.
    if (!tvk::HoldStandardDescriptors()) return 1;
    // --help is not among the words accepted here, so it lands in this branch with the mistakes
    // and `asked` tells it apart: usage on stdout and exit 0, against stderr and exit 2. With two
    // or more arguments the exit code is 2 even if one of them is --help.
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "--if-missing") != 0 && std::strcmp(argv[1], "--where") != 0)) {
        const bool asked = argc == 2 && std::strcmp(argv[1], "--help") == 0;
        std::fputs(kUsage, asked ? stdout : stderr);
        return asked ? 0 : 2;
    }
    const bool if_missing = argc > 1 && std::strcmp(argv[1], "--if-missing") == 0;
    const tvk::Settings s = tvk::Settings::FromEnvironment();
    if (argc > 1 && std::strcmp(argv[1], "--where") == 0) {
        char folder[PATH_MAX];
        // getcwd gives null when it fails, and an empty folder is then passed on instead of the
        // unset buffer.
        std::printf("%s\n", tvk::OutputPlacesLine(s, getcwd(folder, sizeof folder) ? folder : "").c_str());
        return 0;
    }
    struct stat st {};
    // Whatever stands at the path counts as existing, a folder too, since only stat's success is
    // looked at; --if-missing turns that case from exit 1 into exit 0.
    if (stat(s.archive_path.c_str(), &st) == 0) {
        if (if_missing) return 0;
        std::fprintf(stderr, "%s: the archive already exists and is left as it is\n", s.archive_path.c_str());
        return 1;
    }
    if (const tvk::Result<void> written = tvk::WriteSampleArchive(s.archive_path, 100); !written) {
        std::fprintf(stderr, "cannot create the sample archive: %s\n", written.why().text.c_str());
        return 1;
    }
    std::printf("created %s with %zu sample drivers (codes 1 to %zu)\n", s.archive_path.c_str(),
                tvk::SampleDrivers().size(), tvk::SampleDrivers().size());
    return 0;
}
