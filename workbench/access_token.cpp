#include "workbench/access_token.h"

#include <cerrno>
#include <sys/random.h>

namespace tvk::workbench {

std::error_code NewAccessToken(std::string& token) {
    unsigned char bytes[32];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        got += size_t(n);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    token.clear();
    for (unsigned char b : bytes) {
        token += kDigits[b >> 4];
        token += kDigits[b & 15];
    }
    return {};
}

bool SameToken(const std::string& given, const std::string& token) {
    if (token.empty() || given.size() != token.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

}  // namespace tvk::workbench
