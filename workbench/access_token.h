// The secret that admits a browser to the workbench: random, shown once in
// the address the server prints, then kept by the browser as a cookie.
#pragma once
#include <string>
#include <system_error>

namespace tvk::workbench {

// 32 random bytes from the kernel, as 64 hexadecimal digits.
std::error_code NewAccessToken(std::string& token);

// True when `given` is `token`, compared in a time that does not depend on
// where they first differ.
bool SameToken(const std::string& given, const std::string& token);

}  // namespace tvk::workbench
