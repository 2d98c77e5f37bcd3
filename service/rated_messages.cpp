/*
 * Turns the findings of a rated-data load into message lines for the user. Each function works out
 * the side file's path from the archive's with RatedDataPath, so callers pass the archive path,
 * and each returns an empty string when it has nothing to report. Nothing is read or checked here.
 */
#include "service/rated_messages.h"

#include "service/messages.h"

namespace tvk::service {

// A system error is told before a format problem, so at most one line comes out.
std::string UnreadRatedText(const std::string& archive_path, const RatedDataLoad& rated) {
    const std::string path = RatedDataPath(archive_path);
    if (rated.error) return SystemError(path, rated.error.value()) + "; rated data (XLIN, PE, LE) not read\n";
    if (!rated.problem.empty())
        return Shown(path) + ": not a rated-data file (" + Shown(rated.problem) + "); rated data (XLIN, PE, LE) not read\n";
    return "";
}

// With `code` 0 each ignored entry gets a line; otherwise the others are skipped.
std::string IgnoredRatedText(const std::string& archive_path, const RatedDataLoad& rated, int code, const char* fate,
                             const char* prefix) {
    const std::string path = RatedDataPath(archive_path);
    std::string text;
    for (const IgnoredRatedEntry& e : rated.ignored)
        if (code == 0 || e.code == code)
            text += prefix + Shown(path) + ": entry \"" + Shown(e.key) + "\": " + Shown(e.reason) + "; " + fate + "\n";
    return text;
}

// The caller has already compared the models; each pair holds a code and the model its entry was
// written for.
std::string StaleRatedText(const std::string& archive_path, const std::vector<std::pair<long, std::string>>& stale) {
    const std::string path = RatedDataPath(archive_path);
    std::string text;
    for (const auto& [code, model] : stale)
        text += Shown(path) + ": the rated data of code " + std::to_string(code) + " was written for \"" + Shown(model) +
                "\", not for the driver stored there now: left out\n";
    return text;
}

}  // namespace tvk::service
