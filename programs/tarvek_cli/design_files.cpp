/*
 * Passes finished design bytes to a whole-file write, and reads a saved design back by loading a
 * file of limited size and then parsing its text. Either way a failure becomes a message and
 * false.
 */
#include "programs/tarvek_cli/design_files.h"

#include "programs/tarvek_cli/whole_file.h"
#include "service/messages.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// A saved design is a few hundred bytes.
constexpr InputLimit kSavedDesignLimit{size_t(64) << 10, "a saved design"};

}  // namespace

bool WriteDesignFile(const std::string& path, const std::string& bytes, std::ostream& err) {
    const Result<void> written = WriteFileWhole(path, bytes);
    if (written) return true;
    err << "tarvek: " << Shown(written.why().text) << "\n";
    return false;
}

bool ReadSavedDesign(const std::string& path, SavedDesign& d, std::ostream& err) {
    const Result<std::string> bytes = ReadInputFile(path, kSavedDesignLimit);
    if (!bytes) {
        err << bytes.why().text << "\n";
        return false;
    }
    ServiceResult<SavedDesign> read = ReadSavedDesignText(*bytes);
    if (!read) {
        err << "tarvek: " << Shown(path) << ": " << Shown(read.why().reason) << "\n";
        return false;
    }
    // Reached only once both loading and parsing have succeeded, so a failure leaves the caller's
    // design untouched.
    d = std::move(read).value();
    return true;
}

}  // namespace tvk::cli
