#include "service/rated_messages.h"

#include "service/messages.h"

namespace tvk::service {

bool ReportUnreadRated(const std::string& archive_path, const RatedDataLoad& rated, std::ostream& err) {
    const std::string path = RatedDataPath(archive_path);
    if (rated.error)
        err << SystemError(path, rated.error.value()) << "; rated data (XLIN, PE, LE) not read\n";
    else if (!rated.problem.empty())
        err << Shown(path) << ": not a rated-data file (" << Shown(rated.problem)
            << "); rated data (XLIN, PE, LE) not read\n";
    else
        return false;
    return true;
}

void ReportIgnoredRated(const std::string& archive_path, const RatedDataLoad& rated, std::ostream& err, int code,
                        const char* fate, const char* prefix) {
    const std::string path = RatedDataPath(archive_path);
    for (const IgnoredRatedEntry& e : rated.ignored)
        if (code == 0 || e.code == code)
            err << prefix << Shown(path) << ": entry \"" << Shown(e.key) << "\": " << Shown(e.reason) << "; " << fate << "\n";
}

void ReportStaleRated(const std::string& archive_path, const std::vector<std::pair<long, std::string>>& stale,
                      std::ostream& err) {
    const std::string path = RatedDataPath(archive_path);
    for (const auto& [code, model] : stale)
        err << Shown(path) << ": the rated data of code " << code << " was written for \"" << Shown(model)
            << "\", not for the driver stored there now: left out\n";
}

}  // namespace tvk::service
