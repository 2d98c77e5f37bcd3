// The server's log on standard error: one line a request (its method, its
// path without the query, the status, the bytes of the answer's body and
// the time it took), and the text of a failure before its 500.
#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace tvk::workbench {

// The header by which the gate tells the server when a request came whole,
// in microseconds of the steady clock: the time in the log runs from then.
inline constexpr std::string_view kReceivedHeader = "X-Tarvek-Received";

class RequestLog {
public:
    // Nothing is written without a stream; the request lines only when
    // `requests` (failures always).
    RequestLog(std::ostream* out, bool requests) : out_(out), requests_(out && requests) {}

    // Whether the request lines are written (their figures need not be
    // gathered otherwise).
    bool requests() const { return requests_; }
    void Request(std::string_view method, std::string_view path, int status, size_t bytes,
                 std::chrono::steady_clock::duration took);
    void Failure(std::string_view method, std::string_view path, std::string_view what);

    // The steady clock's time as the received header holds it, and back.
    static std::string Stamp(std::chrono::steady_clock::time_point t);
    static std::chrono::steady_clock::time_point FromStamp(const std::string& stamp);

private:
    void Write(const std::string& line);
    std::ostream* out_;
    bool requests_;
    std::mutex mutex_;
};

}  // namespace tvk::workbench
