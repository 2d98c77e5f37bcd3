/*
 * Takes the rated data of one import through four stages: read, change in memory, write, and undo.
 * Load fills before_ with what the side file holds and starts after_ as a copy of it; Apply edits
 * after_ alone, so nothing reaches the disk until Write. Changes() compares the two and decides
 * both the wording of Summary and whether Write does anything. PutBack restores from before_, and
 * only when Write has set written_.
 */
#include "service/rated_import.h"

#include "platform/devices/file_identity.h"
#include "service/driver_views.h"
#include "service/messages.h"
#include "service/rated_messages.h"

namespace tvk::service {

namespace {

// A count with its noun: 1 gives "1 driver", 2 gives "2 drivers", and 0 takes the plural too.
std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// On a refusal after_ stays unfilled, so the import must stop there: a later Write would compare
// and save without the entries already held.
Result<void> RatedImport::Load(const std::string& archive_path) {
    path_ = RatedDataPath(archive_path);
    before_ = LoadRatedData(path_);
    std::string why;
    // Tested before the load's own findings: saving to this path would overwrite the archive.
    if (SameFile(path_, archive_path)) {
        why = Shown(path_) + ": is the archive itself; rated data cannot be written there\n";
    } else if (before_.error) {
        why = SystemError(path_, before_.error.value()) + "\n";
    } else if (!before_.problem.empty()) {
        why = Shown(path_) + ": not a rated-data file (" + Shown(before_.problem) +
              "); move it away, and the import starts a new one\n";
    } else {
        // Code 0 asks for the ignored entries of every code.
        notices_ = IgnoredRatedText(archive_path, before_, 0, "ignored, and left out when the import writes the side file");
        after_ = before_.data;
        return {};
    }
    // `why` already ends its line, so the reason is two lines.
    return Reason{why + Shown(archive_path) + ": nothing imported"};
}

// Keeps pointers into `drivers`, which must outlive this object's later Summary calls and must not
// be resized meanwhile.
void RatedImport::Apply(const std::vector<ImportedDriver>& drivers) {
    for (const ImportedDriver& d : drivers) {
        // The count has to come before PutRated changes after_; a code that has no entry adds 0.
        if (AnyRated(d.rated))
            rated_.push_back(&d);
        else
            removed_ += int(after_.count(d.code));
        PutRated(after_, d.code, d.model, d.rated);
    }
}

// With two rated drivers and one entry removed, a dry run reads "rated data of 2 drivers would be
// written, 1 entry would be removed". The first number counts the drivers that bring rated data,
// even those whose entry stays the same.
std::string RatedImport::Summary(bool dry_run) const {
    const std::string verb = dry_run ? " would be " : " ";
    std::vector<std::string> parts;
    if (!rated_.empty()) parts.push_back("rated data of " + Count(rated_.size(), "driver", "drivers") + verb + "written");
    if (removed_) parts.push_back(Count(size_t(removed_), "entry", "entries") + verb + "removed");
    std::string text;
    if (Changes()) {
        text.append(Shown(path_)).append(": ").append(parts.empty() ? "rewritten" : parts[0]);
        if (parts.size() > 1) text.append(", ").append(parts[1]);
        text += '\n';
    } else if (!rated_.empty()) {
        text.append(Shown(path_)).append(": holds this rated data already\n");
    }
    // These lines come even when the file would not change.
    if (dry_run)
        for (const ImportedDriver* d : rated_)
            text.append("  code ").append(std::to_string(d->code)).append(": ").append(RatedValuesText(d->rated)) += '\n';
    return text;
}

Result<void> RatedImport::Write() {
    if (!Changes()) return {};
    if (const std::error_code ec = SaveRatedData(path_, after_)) return Reason{SystemError(path_, ec.value())};
    // Set only after a successful save, so PutBack never touches a side file this import left
    // alone.
    written_ = true;
    return {};
}

Result<void> RatedImport::PutBack() {
    if (!written_) return {};
    // If there was no side file before the import, going back means removing the new one, not
    // saving an empty one.
    const std::error_code ec = before_.exists ? SaveRatedData(path_, before_.data) : RemoveRatedData(path_);
    if (ec)
        return Reason{SystemError(path_, ec.value()) + "\n" + Shown(path_) +
                      ": holds the rated data of this import, which the drivers still in the archive "
                      "do not take (their models differ)"};
    // Cleared only on success: after a failure PutBack can be tried again, after a success it does
    // nothing.
    written_ = false;
    return {};
}

}  // namespace tvk::service
