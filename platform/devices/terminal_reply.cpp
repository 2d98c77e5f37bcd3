/*
 * Separates a terminal's answers from keys typed at the same time, in two stages.
 * SplitTerminalReply sorts a block of bytes and reports a reply cut off at its end through `open`
 * and `begun`. ReplyTail, opened with those two, judges later input byte by byte until that reply
 * ends. ReadGraphicsSupport looks for the picture formats in the collected replies.
 */
#include "platform/devices/terminal_reply.h"

namespace tvk {
namespace {

constexpr std::string_view kKittyStart = "\x1b_G";
constexpr std::string_view kAttributesStart = "\x1b[?";

bool StartsAt(std::string_view bytes, size_t at, std::string_view what) {
    // substr clips at the end of the bytes, so a start that is cut short compares unequal; callers
    // keep `at` within the bytes, as substr throws beyond them.
    return bytes.substr(at, what.size()) == what;
}

}  // namespace

SplitReply SplitTerminalReply(std::string_view bytes) {
    SplitReply out;
    size_t i = 0;
    while (i < bytes.size()) {
        if (StartsAt(bytes, i, kKittyStart)) {
            size_t end = bytes.find("\x1b\\", i + kKittyStart.size());
            out.open = end == std::string_view::npos ? OpenReply::Kitty : OpenReply::None;
            end = end == std::string_view::npos ? bytes.size() : end + 2;
            out.replies += bytes.substr(i, end - i);
            i = end;
        } else if (StartsAt(bytes, i, kAttributesStart)) {
            size_t end = i + kAttributesStart.size();
            while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
            if (end < bytes.size() && bytes[end] == 'c') {
                out.complete = true;
                out.open = OpenReply::None;
                ++end;
            } else if (end == bytes.size()) {
                // Only running out of bytes leaves the reply open. On a foreign byte, as the x in
                // ESC [ ? 6 x, the part before it goes to `replies` and the x is then sorted
                // afresh.
                out.open = OpenReply::Attributes;
            }
            out.replies += bytes.substr(i, end - i);
            i = end;
        } else if (const std::string_view rest = bytes.substr(i);
                   rest.size() < kKittyStart.size() &&
                   (kKittyStart.substr(0, rest.size()) == rest || kAttributesStart.substr(0, rest.size()) == rest)) {
            // The bytes end within the start of a reply.
            out.open = OpenReply::Start;
            // One or two bytes that may be a key or a reply; they go to neither `typed` nor
            // `replies`, as only the next byte can tell.
            out.begun = rest;
            i = bytes.size();
        } else {
            out.typed += bytes[i++];
        }
    }
    return out;
}

ReplyTail::Taken ReplyTail::Take(unsigned int byte) {
    // Longer than any answer these questions get.
    constexpr int kLongestAttributes = 64, kLongestKitty = 4096;
    if (kind_ == OpenReply::Start) {
        const std::string started = begun_ + char(byte);
        // Taken before begun_ grows by this byte. After a lone ESC, "[" still fits a start and is
        // a Part, while "x" fits neither and yields EscAndKey.
        const bool lone_escape = begun_ == "\x1b";
        begun_ = started;
        if (started == kAttributesStart) kind_ = OpenReply::Attributes;
        else if (started == kKittyStart) kind_ = OpenReply::Kitty;
        else if (kAttributesStart.substr(0, started.size()) != started && kKittyStart.substr(0, started.size()) != started) {
            kind_ = OpenReply::None;
            return lone_escape ? Taken::EscAndKey : Taken::Key;
        }
        return Taken::Part;
    }
    if (kind_ == OpenReply::Attributes) {
        const bool part = (byte >= '0' && byte <= '9') || byte == ';' || byte == 'c';
        // A foreign byte is refused before it is counted. The 64th fitting byte is still taken;
        // the 65th is a key.
        if (!part || ++taken_ > kLongestAttributes) {
            kind_ = OpenReply::None;
            return Taken::Key;
        }
        if (byte == 'c') kind_ = OpenReply::None;
        return Taken::Part;
    }
    if (kind_ == OpenReply::Kitty) {
        if (++taken_ > kLongestKitty) {
            kind_ = OpenReply::None;
            return Taken::Key;
        }
        if (escape_ && byte == '\\') kind_ = OpenReply::None;
        // Remembers ESC for the next call, as the two-byte terminator arrives in separate calls.
        escape_ = byte == 27;
        return Taken::Part;
    }
    return Taken::Key;
}

bool ReplyTail::End() {
    // Must be read before kind_ is reset.
    const bool lone_escape = kind_ == OpenReply::Start && begun_ == "\x1b";
    kind_ = OpenReply::None;
    return lone_escape;
}

GraphicsSupport ReadGraphicsSupport(std::string_view replies) {
    GraphicsSupport support;
    // Only an OK for image id 31, the one kGraphicsQuery sends, counts; an error answer leaves
    // kitty false.
    support.kitty = replies.find("\x1b_Gi=31;OK\x1b\\") != std::string_view::npos;
    size_t at = replies.find(kAttributesStart);
    if (at != std::string_view::npos) {
        size_t i = at + kAttributesStart.size();
        int value = 0;
        for (; i < replies.size(); ++i) {
            char c = replies[i];
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                // Keeps a long run of digits from overflowing, and a capped value can never look
                // like 4.
                if (value > 9999) value = 9999;
                continue;
            }
            // Tested at the byte after the number, so whole numbers are compared: in ESC [ ?
            // 62;4;14c the 4 matches and the 14 does not. A 4 right before the closing c is seen
            // too, as the test precedes the break.
            if (value == 4) support.sixel = true;
            if (c != ';') break;
            value = 0;
        }
    }
    return support;
}

}  // namespace tvk
