/*
 * Rewrites the server's head for the client in one pass: the status line and headers are copied in
 * order, those of the connection are dropped, and what they say goes into the result's fields. The
 * body's length is settled after the last header, as it decides whether the client is told of a
 * close.
 */
#include "workbench/response_head.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tvk::workbench {

namespace {

constexpr std::string_view kLineEnd = "\r\n", kHeadEnd = "\r\n\r\n";

std::string Lower(std::string_view s) {
    std::string l(s);
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return l;
}

}  // namespace

std::optional<ResponseHead> ReadResponseHead(std::string_view bytes, bool head_request, bool close_after) {
    const size_t end = bytes.find(kHeadEnd);
    if (end == std::string_view::npos) return std::nullopt;
    ResponseHead r;
    r.head_bytes = end + kHeadEnd.size();
    const size_t first_end = bytes.find(kLineEnd);
    const std::string_view status_line = bytes.substr(0, first_end);
    // "HTTP/1.1 200" is 12 characters with its code at 9 to 11, so a shorter line has no whole
    // code.
    if (status_line.rfind("HTTP/1.", 0) != 0 || status_line.size() < 12) return r;
    r.status = std::atoi(std::string(status_line.substr(9, 3)).c_str());
    r.forwarded.reserve(r.head_bytes + 32);
    (r.forwarded += status_line) += kLineEnd;
    bool chunked = false;
    // The last header's line end sits at `end` itself, so each find succeeds.
    for (size_t at = first_end + kLineEnd.size(); at < end;) {
        const size_t next = bytes.find(kLineEnd, at);
        const std::string_view line = bytes.substr(at, next - at);
        at = next + kLineEnd.size();
        const std::string name = Lower(line.substr(0, line.find(':')));
        // A line without a colon is all name; the min keeps substr from throwing and leaves the
        // value empty.
        std::string_view value = line.substr(std::min(line.size(), name.size() + 1));
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        if (name == "connection") r.server_closes |= Lower(value).find("close") != std::string::npos;
        if (name == "connection" || name == "keep-alive") continue;
        if (name == "content-length") r.body_bytes = std::strtoull(std::string(value).c_str(), nullptr, 10);
        if (name == "transfer-encoding") chunked = true;
        (r.forwarded += line) += kLineEnd;
    }
    // No body whatever the headers say; a chunked one is handed on as it
    // comes, to the end of the connection.
    if (head_request || r.status / 100 == 1 || r.status == 204 || r.status == 304) r.body_bytes = 0;
    if (chunked && !head_request) r.body_bytes.reset();
    // A length of 0 is still a known one and adds no close.
    if (close_after || !r.body_bytes) (r.forwarded += "Connection: close") += kLineEnd;
    r.forwarded += kLineEnd;
    return r;
}

}  // namespace tvk::workbench
