#include "platform/settings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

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
    if (const char* t = std::getenv("TARVEK_LOCK_TIMEOUT"); t && *t) {
        // Seconds, with a point for fractions whatever the locale; a value
        // that is not a number from 0 to an hour keeps the default.
        double seconds = -1;
        const char* end = t + std::strlen(t);
        auto r = std::from_chars(t, end, seconds);
        if (r.ec == std::errc() && r.ptr == end && seconds >= 0 && seconds <= 3600)
            s.lock_wait_ms = int(seconds * 1000);
    }
    return s;
}

}  // namespace tvk
