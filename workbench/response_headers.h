// The headers of every answer, the server's and the gate's own refusals
// alike: no script or frame of another origin, no guessing of types, no
// copy kept by the browser.
#pragma once
#include <string_view>
#include <utility>

namespace tvk::workbench {

inline constexpr std::pair<std::string_view, std::string_view> kResponseHeaders[] = {
    {"Content-Security-Policy", "default-src 'self'"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
};

}  // namespace tvk::workbench
