#include "service/rated_import.h"

#include "platform/devices/file_identity.h"
#include "service/driver_views.h"
#include "service/messages.h"
#include "service/rated_messages.h"

namespace tvk::service {

namespace {

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool RatedImport::Load(const std::string& archive_path, std::ostream& err) {
    path_ = RatedDataPath(archive_path);
    before_ = LoadRatedData(path_);
    if (SameFile(path_, archive_path)) {
        err << Shown(path_) << ": is the archive itself; rated data cannot be written there\n";
    } else if (before_.error) {
        err << SystemError(path_, before_.error.value()) << "\n";
    } else if (!before_.problem.empty()) {
        err << Shown(path_) << ": not a rated-data file (" << Shown(before_.problem)
            << "); move it away, and the import starts a new one\n";
    } else {
        ReportIgnoredRated(archive_path, before_, err, 0, "ignored, and left out when the import writes the side file");
        after_ = before_.data;
        return true;
    }
    err << Shown(archive_path) << ": nothing imported\n";
    return false;
}

void RatedImport::Apply(const std::vector<ImportedDriver>& drivers) {
    for (const ImportedDriver& d : drivers) {
        if (AnyRated(d.rated))
            rated_.push_back(&d);
        else
            removed_ += int(after_.count(d.code));
        PutRated(after_, d.code, d.model, d.rated);
    }
}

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
    if (dry_run)
        for (const ImportedDriver* d : rated_)
            text.append("  code ").append(std::to_string(d->code)).append(": ").append(RatedValuesText(d->rated)) += '\n';
    return text;
}

bool RatedImport::Write(std::ostream& err) {
    if (!Changes()) return true;
    if (const std::error_code ec = SaveRatedData(path_, after_)) {
        err << SystemError(path_, ec.value()) << "\n";
        return false;
    }
    written_ = true;
    return true;
}

void RatedImport::PutBack(std::ostream& err) {
    if (!written_) return;
    const std::error_code ec = before_.exists ? SaveRatedData(path_, before_.data) : RemoveRatedData(path_);
    if (ec) {
        err << SystemError(path_, ec.value()) << "\n"
            << Shown(path_) << ": holds the rated data of this import, which the drivers still in the archive "
            << "do not take (their models differ)\n";
    } else {
        written_ = false;
    }
}

}  // namespace tvk::service
