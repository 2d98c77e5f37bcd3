/*
 * Makes the paths absolute, then words them in a short form naming the folder once, or in a long
 * form with full paths.
 */
#include "archive/samples/output_places.h"

namespace tvk {
namespace {

// An empty path stays empty; a slash is added only where the folder lacks one.
std::string Absolute(const std::string& path, const std::string& folder) {
    if (path.empty() || path[0] == '/') return path;
    return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + path;
}

}  // namespace

std::string OutputPlacesLine(const Settings& s, const std::string& folder) {
    const std::string printer = s.PrinterTarget();
    const std::string printouts = printer[0] == '|' ? "the command \"" + printer.substr(1) + "\""
                                                    : Absolute(printer, folder);
    const std::string close_png = Absolute(s.BesideArchive("TVKCLOSE.PNG"), folder);
    const std::string reflex_png = Absolute(s.BesideArchive("TVKREFLX.PNG"), folder);
    const std::string archive = Absolute(s.archive_path, folder);
    // All in the archive's folder (the usual case): the folder once.
    const std::string archive_folder = archive.substr(0, archive.rfind('/') + 1);
    // The second test refuses subfolders: with "/a/" as the folder, "/a/p.txt" passes and
    // "/a/b/p.txt" does not.
    auto in_folder = [&](const std::string& path) {
        return path.compare(0, archive_folder.size(), archive_folder) == 0 &&
               path.find('/', archive_folder.size()) == std::string::npos;
    };
    // Only the printouts are tested; cutting the graph names at the same length relies on
    // BesideArchive giving paths in the archive's folder.
    if (in_folder(printouts)) {
        auto name = [&](const std::string& path) { return path.substr(archive_folder.size()); };
        return "in " + archive_folder + ": archive " + name(archive) + ", printouts " + name(printouts) + ", graphs " +
               name(close_png) + " and " + name(reflex_png);
    }
    return "archive " + archive + "; printouts to " + printouts + "; graphs to " + close_png + " and " + reflex_png;
}

}  // namespace tvk
