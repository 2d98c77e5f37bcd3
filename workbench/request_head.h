// A request's head as the gate reads it off the wire: whether it has come
// whole, how long its body is, and the head handed on to the server behind
// the gate.  Only one framing is taken (Content-Length, lines ended by CR
// LF): any other shape could be read one way here and another way behind,
// and a second request smuggled in the body of the first.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tvk::workbench {

enum class HeadState {
    Incomplete,    // more bytes are needed
    Whole,         // the head is read; its body follows
    Malformed,     // 400: refused, the connection closed
    HeadTooLarge,  // 431
    BodyTooLarge,  // 413
};

struct RequestHead {
    HeadState state = HeadState::Incomplete;
    std::string reason;  // why it was refused (English)
    std::string method, path;  // the path without its query, for the log
    size_t head_bytes = 0;     // the head, its empty line included
    size_t body_bytes = 0;     // Content-Length
    bool close_after = false;  // the client asked for the connection to end
    bool expects_continue = false;
    // The head handed on: the request line and the headers, less those of
    // the connection itself, Range (no part of an answer is ever served
    // alone) and the gate's own; ends with the empty line.
    std::string forwarded;
};

struct HeadLimits {
    size_t head_bytes;
    size_t body_bytes;
};

// Reads the head at the start of `bytes`.  `extra` is added to the
// forwarded headers (each line ended by CR LF); a header of that name that
// came from the client is dropped.
RequestHead ReadRequestHead(std::string_view bytes, const HeadLimits& limits, std::string_view extra_name,
                            std::string_view extra_value);

}  // namespace tvk::workbench
