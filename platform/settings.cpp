#include "platform/settings.h"

#include <cstdlib>

namespace tvk {

std::string Settings::BesideArchive(const std::string& name) const {
    auto slash = archive_path.rfind('/');
    if (slash == std::string::npos) return name;
    return archive_path.substr(0, slash + 1) + name;
}

std::string Settings::PrinterTarget() const {
    return printer.empty() ? BesideArchive("PRN") : printer;
}

Settings Settings::FromEnvironment() {
    Settings s;
    if (const char* a = std::getenv("TARVEK_ARCHIVE"); a && *a) s.archive_path = a;
    if (const char* p = std::getenv("TARVEK_PRINTER"); p && *p) s.printer = p;
    if (const char* g = std::getenv("TARVEK_GRAPHICS"); g && *g) s.graphics = g;
    if (const char* pg = std::getenv("TARVEK_PAGE"); pg && *pg) s.page_size = pg;
    return s;
}

}  // namespace tvk
