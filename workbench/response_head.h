// The head of an answer from the server behind the gate, as the gate hands
// it on to the client: the headers of the connection between the gate and
// the server are its own; the gate keeps the client's connection open when
// the answer's length is known.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tvk::workbench {

struct ResponseHead {
    int status = 0;
    size_t head_bytes = 0;           // the server's head, its empty line included
    std::optional<size_t> body_bytes;  // none: the body ends with the connection
    bool server_closes = false;      // the server ends its connection after this answer
    std::string forwarded;           // the head for the client
};

// The head at the start of `bytes`; none while it is not whole, or when it
// is no HTTP answer (status 0).  `head_request`: the answer has no body
// whatever it says.  `close_after`: the client's connection ends after it.
std::optional<ResponseHead> ReadResponseHead(std::string_view bytes, bool head_request, bool close_after);

}  // namespace tvk::workbench
