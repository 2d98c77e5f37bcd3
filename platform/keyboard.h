// The keyboard: one character (0 to 255) or an extended key (scan code).
#pragma once
#include <optional>

namespace tvk {

struct Key {
    int code = 0;           // character code, or the scan code of an extended key
    bool extended = false;
    bool operator==(const Key&) const = default;
};

// Characters and scan codes the programs test.
constexpr int kBackspace = 8, kEnter = 13, kEsc = 27;
constexpr int kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr int kScanInsert = 82, kScanDelete = 83;

inline Key Char(int c) { return Key{c, false}; }
inline Key Scan(int s) { return Key{s, true}; }

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Non-blocking test: a key if one is waiting.
    virtual std::optional<Key> Poll() = 0;
    // Waits until a key arrives.
    virtual Key Wait() = 0;
};

}  // namespace tvk
