/*
 * Draws the access token from the kernel's random source and trades a one-time key for it,
 * checking the key with SameToken.
 */
#include "workbench/access_token.h"

#include <cerrno>
#include <sys/random.h>

#include "service/hex_text.h"

namespace tvk::workbench {

std::error_code NewAccessToken(std::string& token) {
    unsigned char bytes[32];
    size_t got = 0;
    // getrandom may return fewer bytes than asked, so each round continues at `got`; on an error
    // `token` stays unchanged.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        got += size_t(n);
    }
    token = service::HexText(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
    return {};
}

bool SameToken(const std::string& given, const std::string& token) {
    if (token.empty() || given.size() != token.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

}  // namespace tvk::workbench

namespace tvk::workbench {

std::optional<std::string> KeyExchange::Trade(const std::string& key) {
    // The order matters: a wrong key stops at the first test, so only the right one sets used_.
    if (!SameToken(key, key_) || used_.exchange(true)) return std::nullopt;
    return token_;
}

}  // namespace tvk::workbench
