// The secrets of the workbench: the access token every request of the API
// and the plots sends in a header, and the one-time key of the printed
// address that a page trades for the token once.
#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <system_error>

namespace tvk::workbench {

// 32 random bytes from the kernel, as 64 hexadecimal digits.
std::error_code NewAccessToken(std::string& token);

// True when `given` is `token`, compared in a time that does not depend on
// where they first differ.
bool SameToken(const std::string& given, const std::string& token);

// The key of the address `tarvek serve` prints: the first page opened with
// it is given the token, and the same address opens nothing afterwards, so
// that the address kept in a browser's history, or copied, admits nobody.
// Safe to use from the server's threads at once: of two trades of the
// right key, one gets the token.
class KeyExchange {
public:
    KeyExchange(std::string key, std::string token) : key_(std::move(key)), token_(std::move(token)) {}
    KeyExchange(const KeyExchange&) = delete;
    KeyExchange& operator=(const KeyExchange&) = delete;

    // The token, for the right key not traded before; nothing otherwise.  A
    // wrong key leaves the right one as it was.
    std::optional<std::string> Trade(const std::string& key);
    const std::string& key() const { return key_; }

private:
    std::string key_, token_;
    std::atomic<bool> used_{false};
};

}  // namespace tvk::workbench
