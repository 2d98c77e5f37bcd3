/*
 * Separates a terminal's answers from typed keys and reads the graphics abilities out of them. The
 * splitter works on a whole buffer and notes which kind of reply was cut off at its end; the tail
 * filter judges later bytes one at a time, given such a kind.
 */
#include "platform/terminal/terminal_reply.h"

namespace tvk {
namespace {

constexpr std::string_view kKittyStart = "\x1b_G";
constexpr std::string_view kAttributesStart = "\x1b[?";

bool StartsAt(std::string_view bytes, size_t at, std::string_view what) {
    // A start sequence cut short by the end of the bytes does not match, so its bytes count as
    // typed.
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
            // Without a terminator the rest of the buffer belongs to the reply.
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
                // Reached only when the bytes ran out; a foreign byte instead ends the piece and
                // is examined afresh in the next round.
                out.open = OpenReply::Attributes;
            }
            out.replies += bytes.substr(i, end - i);
            i = end;
        } else {
            out.typed += bytes[i++];
        }
    }
    return out;
}

// Returns true when the byte belongs to the unfinished reply and false when the caller should
// treat it as something else. The length limits keep a reply that never ends from swallowing keys
// for good.
bool ReplyTail::Take(unsigned int byte) {
    // Longer than any answer these questions get.
    constexpr int kLongestAttributes = 64, kLongestKitty = 4096;
    if (kind_ == OpenReply::Attributes) {
        const bool part = (byte >= '0' && byte <= '9') || byte == ';' || byte == 'c';
        if (!part || ++taken_ > kLongestAttributes) {
            kind_ = OpenReply::None;
            return false;
        }
        if (byte == 'c') kind_ = OpenReply::None;
        return true;
    }
    if (kind_ == OpenReply::Kitty) {
        if (++taken_ > kLongestKitty) {
            kind_ = OpenReply::None;
            return false;
        }
        // Remembering the escape lets the two-byte terminator be recognised across separate calls.
        if (escape_ && byte == '\\') kind_ = OpenReply::None;
        escape_ = byte == 27;
        return true;
    }
    return false;
}

GraphicsSupport ReadGraphicsSupport(std::string_view replies) {
    GraphicsSupport support;
    support.kitty = replies.find("\x1b_Gi=31;OK\x1b\\") != std::string_view::npos;
    size_t at = replies.find(kAttributesStart);
    if (at != std::string_view::npos) {
        size_t i = at + kAttributesStart.size();
        int value = 0;
        for (; i < replies.size(); ++i) {
            char c = replies[i];
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                // The cap keeps a long run of digits from overflowing int.
                if (value > 9999) value = 9999;
                continue;
            }
            // A number is judged at the byte that ends it: in "62;4c" the semicolon tests 62, and
            // the c tests 4 and then leaves the loop.
            if (value == 4) support.sixel = true;
            if (c != ';') break;
            value = 0;
        }
    }
    return support;
}

}  // namespace tvk
