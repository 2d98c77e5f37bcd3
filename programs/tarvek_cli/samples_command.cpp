#include "programs/tarvek_cli/samples_command.h"

#include <cerrno>
#include <sys/stat.h>

#include "service/messages.h"
#include "archive/samples/output_places.h"
#include "archive/samples/sample_drivers.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// Records the new archive is given: room for more drivers than the samples,
// as a first run of the checkout makes it.
constexpr int kSampleArchiveRecords = 100;

// Anything at the path counts, a link to nowhere included: the samples
// never go through a name that already means something.
bool SomethingIsThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

int RunSamples(const SamplesOptions& o, std::ostream& out, std::ostream& err) {
    const std::string& path = o.settings.archive_path;
    if (SomethingIsThere(path)) {
        if (!o.if_missing) {
            err << Shown(path)
                << ": already exists and is left as it is; the sample drivers go only into a new archive "
                   "(name another with --archive)\n";
            return 1;
        }
    } else {
        if (const Result<void> written = WriteSampleArchive(path, kSampleArchiveRecords); !written) {
            err << "cannot create the sample archive: " << Shown(written.why().text) << "\n";
            return 1;
        }
        const size_t count = SampleDrivers().size();
        out << Shown(path) << ": created with " << count << " sample drivers (codes 1 to " << count << ")\n";
    }
    out << Shown(OutputPlacesLine(o.settings, o.folder)) << "\n";
    return 0;
}

}  // namespace tvk::cli
