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
struct SplitReply {
    std::string replies;
    std::string typed;
    bool complete = false;
};
SplitReply SplitTerminalReply(std::string_view bytes);

struct GraphicsSupport {
    bool kitty = false;
    bool sixel = false;  // attribute 4 of the device attributes
};
GraphicsSupport ReadGraphicsSupport(std::string_view replies);

}  // namespace tvk
