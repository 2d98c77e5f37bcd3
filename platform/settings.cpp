/*
 * Lays environment variables over the built-in defaults and matches page names to paper sizes.
 * FromEnvironment stores the page name unchecked; PageSizeNamed gives nothing for an unknown one,
 * and UnknownPageSize words the refusal. Both walk kPageNames, so a new entry there extends the
 * lookup and the message together.
 */
#include "platform/settings.h"

#include <cctype>
#include <charconv>
#include <iterator>
#include <cstdlib>
#include <cstring>

namespace tvk {

namespace {

struct PageName {
    const char* name;
    PageSize size;
};
constexpr PageName kPageNames[] = {{"a4", PageSize::A4}, {"letter", PageSize::Letter}};

// Comparing lengths first keeps b[i] in range and stops "let" from matching "letter"; the casts
// keep tolower from getting a negative value.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<PageSize> PageSizeNamed(std::string_view name) {
    for (const PageName& p : kPageNames)
        if (SameLetters(name, p.name)) return p.size;
    return std::nullopt;
}

std::string UnknownPageSize(std::string_view name) {
    std::string text = "\"";
    text.append(name);
    text += "\" is not a page size (";
    for (size_t i = 0; i < std::size(kPageNames); ++i) {
        // The last name follows " or ", earlier ones a comma: three names would read "x, y or z".
        if (i > 0) text += i + 1 == std::size(kPageNames) ? " or " : ", ";
        text += kPageNames[i].name;
    }
    return text + ")";
}

std::string Settings::BesideArchive(const std::string& name) const {
    auto slash = archive_path.rfind('/');
    if (slash == std::string::npos) return name;
    // The slash is kept, so "/data/ALTOP" and "PRN" give "/data/PRN".
    return archive_path.substr(0, slash + 1) + name;
}

std::string Settings::PrinterTarget() const {
    return printer.empty() ? BesideArchive("PRN") : printer;
}

Settings Settings::FromEnvironment() {
    Settings s;
    // A variable set to nothing counts as unset here and below.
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
        // Requiring r.ptr == end refuses "5s", and NaN fails the range test. "0.25" becomes 250
        // ms; the hour's limit keeps the product within int.
        if (r.ec == std::errc() && r.ptr == end && seconds >= 0 && seconds <= 3600)
            s.lock_wait_ms = int(seconds * 1000);
    }
    if (const char* t = std::getenv("TARVEK_PRINTER_TIMEOUT"); t && *t) {
        // A whole number of seconds from 1 to a day; anything else keeps the default.
        int seconds = 0;
        const char* end = t + std::strlen(t);
        auto [rest, ec] = std::from_chars(t, end, seconds);
        // "1.5" is refused, because parsing stops at the point.
        if (ec == std::errc() && rest == end && seconds >= 1 && seconds <= 86400) s.printer_timeout = seconds;
    }
    return s;
}

}  // namespace tvk
