/*
 * Parses the head of an HTTP request from the bytes received so far and builds the head to hand
 * on. The bytes are first cut at the empty line and checked for line ends and size; the request
 * line and then each header are read into one result, while the headers that may pass are
 * collected beside it. Nothing is kept between calls, so after an Incomplete answer the caller
 * passes the whole buffer again with more bytes in it. The forwarded text is built only once every
 * check has passed.
 */
#include "workbench/request_head.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tvk::workbench {

namespace {

constexpr std::string_view kLineEnd = "\r\n", kHeadEnd = "\r\n\r\n";
// The digits a Content-Length may have: more could not be a body the
// server takes, and would overflow the count.
constexpr size_t kLengthDigits = 15;

// The headers not handed on: those of the connection between the client
// and the gate alone, the ranges, and the body's length (written anew).
constexpr std::string_view kDropped[] = {"connection", "keep-alive", "proxy-connection", "te",      "upgrade",
                                         "expect",     "range",      "if-range",         "trailer", "content-length"};

bool SameText(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters of b
    // as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}
bool IsToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsTokenChar); }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool HasControl(std::string_view s, bool tab_allowed) {
    return std::any_of(s.begin(), s.end(), [&](char c) {
        // Without the cast, bytes above 0x7f could compare as negative numbers and be taken for
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && !(tab_allowed && c == '\t')) || u == 0x7f;
    });
}

// A comma-separated header value that lists `word`.
bool Lists(std::string_view value, std::string_view word) {
    // For "keep-alive, close" the first comma is at 10, so the second item starts at 11 and is
    // trimmed to "close". The last item takes the end of the value as its comma, which puts at one
    // past the size and ends the loop.
    for (size_t at = 0; at <= value.size();) {
        size_t comma = value.find(',', at);
        if (comma == std::string_view::npos) comma = value.size();
        if (SameText(Trimmed(value.substr(at, comma - at)), word)) return true;
        at = comma + 1;
    }
    return false;
}

RequestHead Refused(HeadState state, std::string reason) {
    RequestHead h;
    h.state = state;
    h.reason = std::move(reason);
    return h;
}

// Every line feed of the head comes after a carriage return, and every
// carriage return before a line feed.
bool LinesEndedByCrLf(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
        // A carriage return as the very last byte passes, since its line feed may not have arrived
        // yet.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] != '\n') return false;
    }
    return true;
}

bool ReadRequestLine(std::string_view line, RequestHead& h) {
    // With no space at all, first + 1 wraps round to 0 and the second search fails too, so the
    // test below covers both.
    const size_t first = line.find(' '), second = line.find(' ', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    h.method = std::string(line.substr(0, first));
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!IsToken(h.method) || target.empty() || HasControl(target, false) || target.find(' ') != std::string_view::npos)
        return false;
    // The version is everything after the second space, so a line with a third space fails here as
    // well.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
    // An HTTP/1.0 connection is marked to close whatever its headers say: ReadHeader can set
    // close_after but does not clear it.
    h.close_after = version == "HTTP/1.0";
    // "/drivers/7?x=1" gives the path "/drivers/7"; the query still goes on to the server, as the
    // request line is forwarded unchanged.
    h.path = std::string(target.substr(0, target.find_first_of("?#")));
    return true;
}

// One header line: kept, noted or refused.  False with the reason.
bool ReadHeader(std::string_view line, RequestHead& h, int& lengths, int& hosts, std::string& reason) {
    // The comma operator sets the reason first and then returns false. Reading front() needs a
    // line that is not empty, which holds because the head was cut at its first empty line.
    if (line.front() == ' ' || line.front() == '\t') return reason = "a header folded onto a second line", false;
    const size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    if (colon == std::string_view::npos || !IsToken(name))
        return reason = "a header name with a space or a character out of place", false;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (HasControl(value, true)) return reason = "a header value with a control character", false;
    if (SameText(name, "transfer-encoding"))
        return reason = "a request's body is framed by Content-Length alone, not by Transfer-Encoding", false;
    // Only digits are taken, so a sign, a list such as "5, 5" or an empty value is refused. The
    // limit on digits is tested before the conversion, so std::stoull cannot throw; leading zeros
    // are accepted and "007" counts as 7.
    if (SameText(name, "content-length")) {
        if (++lengths > 1) return reason = "more than one Content-Length", false;
        if (value.empty() || value.size() > kLengthDigits ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return reason = "a Content-Length that is no number of bytes", false;
        h.body_bytes = std::stoull(std::string(value));
    }
    if (SameText(name, "host") && ++hosts > 1) return reason = "more than one Host", false;
    if (SameText(name, "connection") && Lists(value, "close")) h.close_after = true;
    if (SameText(name, "expect") && SameText(value, "100-continue")) h.expects_continue = true;
    return true;
}

bool Dropped(std::string_view line, std::string_view extra_name) {
    // The name needs no check here, since ReadHeader has already accepted the line.
    const std::string_view name = line.substr(0, line.find(':'));
    return SameText(name, extra_name) ||
           std::any_of(std::begin(kDropped), std::end(kDropped), [&](std::string_view d) { return SameText(name, d); });
}

}  // namespace

RequestHead ReadRequestHead(std::string_view bytes, const HeadLimits& limits, std::string_view extra_name,
                            std::string_view extra_value) {
    // Empty lines before a request are passed over: some clients end a
    // body with one.
    size_t start = 0;
    while (bytes.substr(start, kLineEnd.size()) == kLineEnd) start += kLineEnd.size();
    const size_t end = bytes.find(kHeadEnd, start);
    const std::string_view head = bytes.substr(start, end == std::string_view::npos ? bytes.size() - start : end - start);
    if (!LinesEndedByCrLf(head)) return Refused(HeadState::Malformed, "a line of the head not ended by CR LF");
    // The four bytes of the ending are counted even before they come, so a head that never ends is
    // refused once it nears the limit instead of growing without bound.
    if (start + head.size() + kHeadEnd.size() > limits.head_bytes)
        return Refused(HeadState::HeadTooLarge,
                       "the request's head is larger than " + std::to_string(limits.head_bytes) + " bytes");
    if (end == std::string_view::npos) return {};

    RequestHead h;
    h.head_bytes = end + kHeadEnd.size();
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < head.size();) {
        // The last line has no line end inside head, so the failed search is brought down to the
        // head's size.
        const size_t next = std::min(head.find(kLineEnd, at), head.size());
        lines.push_back(head.substr(at, next - at));
        at = next + kLineEnd.size();
    }
    if (!ReadRequestLine(lines.front(), h)) return Refused(HeadState::Malformed, "a request line that is no HTTP/1.1");
    // A refusal still names the request in the log.
    const auto refused = [&h](HeadState state, std::string reason) {
        RequestHead r = Refused(state, std::move(reason));
        r.method = h.method;
        r.path = h.path;
        return r;
    };
    int lengths = 0, hosts = 0;
    std::string kept, reason;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!ReadHeader(lines[i], h, lengths, hosts, reason)) return refused(HeadState::Malformed, reason);
        if (!Dropped(lines[i], extra_name)) (kept += lines[i]) += kLineEnd;
    }
    // Tested after all the headers, so a malformed head is reported as such even when its body is
    // too large too. A body of exactly the limit is accepted.
    if (h.body_bytes > limits.body_bytes)
        return refused(HeadState::BodyTooLarge,
                       "the request's body is larger than " + std::to_string(limits.body_bytes) + " bytes");
    h.state = HeadState::Whole;
    // Exactly one Content-Length goes on, "0" when the client sent none. The extra header is
    // appended as given, so its name and value must hold no line ends.
    h.forwarded.reserve(h.head_bytes + 64);
    ((h.forwarded += lines.front()) += kLineEnd) += kept;
    ((h.forwarded += "Content-Length: ") += std::to_string(h.body_bytes)) += kLineEnd;
    ((((h.forwarded += extra_name) += ": ") += extra_value) += kLineEnd) += kLineEnd;
    return h;
}

}  // namespace tvk::workbench
