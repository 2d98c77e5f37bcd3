// What a terminal answers when asked which pictures it shows: the reply to
// the kitty graphics query and the primary device attributes, told apart
// from keys typed meanwhile.
#pragma once
#include <string>
#include <string_view>

namespace tvk {

// The kitty graphics query (a one-pixel image that is only checked, never
// shown) followed by the primary device attributes request, which every
// terminal answers, so that the end of its reply ends the wait.
inline constexpr std::string_view kGraphicsQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";

// The bytes read while waiting: the terminal's replies (kitty graphics
// answers "ESC _ G ... ESC \" and device attributes "ESC [ ? ... c"), the
// other bytes (keys typed meanwhile, in order), and whether the device
// attributes reply has come in whole.
// A reply that was still coming in when the bytes ended: its kind, or only
// the first bytes of a reply's start ("ESC", "ESC [", "ESC _").
enum class OpenReply { None, Kitty, Attributes, Start };

struct SplitReply {
    std::string replies;
    std::string typed;
    bool complete = false;
    OpenReply open = OpenReply::None;
    std::string begun;  // for Start: the bytes of the start that came
};
SplitReply SplitTerminalReply(std::string_view bytes);

// The rest of a reply that had begun when the wait for it ended: it is
// taken from the input however late it comes, byte by byte, up to its end
// (a device attributes reply ends at its "c", a kitty answer at ESC \), so
// that no part of it is ever read as keys.  A byte that cannot belong to
// the reply ends it and is a key; so does anything past a bound.
// A lone ESC that turns out to start no reply was the Esc key.
class ReplyTail {
public:
    void Open(OpenReply kind, std::string_view begun = {}) {
        kind_ = kind, begun_ = begun, taken_ = 0, escape_ = false;
    }
    bool open() const { return kind_ != OpenReply::None; }
    OpenReply kind() const { return kind_; }

    enum class Taken {
        Part,       // the byte was part of the reply, and is dropped
        Key,        // the byte is a key
        EscAndKey,  // the Esc key was typed, then the byte
    };
    Taken Take(unsigned int byte);
    // A key that is no byte (a function key) ends the tail; true when a
    // lone ESC before it was the Esc key.
    bool End();

private:
    OpenReply kind_ = OpenReply::None;
    std::string begun_;
    int taken_ = 0;
    bool escape_ = false;
};

struct GraphicsSupport {
    bool kitty = false;
    bool sixel = false;  // attribute 4 of the device attributes
};
GraphicsSupport ReadGraphicsSupport(std::string_view replies);

}  // namespace tvk
