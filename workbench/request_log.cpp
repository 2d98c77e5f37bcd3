/*
 * Writes the server's log, one line for a request served or failed, and turns steady-clock times
 * into text and back. Text from outside is cleaned while the line is put together, and finished
 * lines go through one locked writer, so threads can log at the same time.
 */
#include "workbench/request_log.h"

#include <cstdio>
#include <cstdlib>

namespace tvk::workbench {

namespace {

constexpr const char* kPrefix = "tarvek serve: ";

// A text of the client's as one line of the log: control characters and
// spaces written as %XX, so that no request can add a line of its own.
std::string Printable(std::string_view text) {
    // A "%" of the client's own is left as it is, so "%20" in the log may stand for a space or for
    // those three characters.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", u);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void RequestLog::Request(std::string_view method, std::string_view path, int status, size_t bytes,
                         std::chrono::steady_clock::duration took) {
    if (!requests_) return;
    char figures[96];
    std::snprintf(figures, sizeof figures, " %d %zu bytes %.1f ms", status, bytes,
                  std::chrono::duration<double, std::milli>(took).count());
    Write(kPrefix + Printable(method.empty() ? "-" : method) + " " + Printable(path.empty() ? "-" : path) + figures);
}

void RequestLog::Failure(std::string_view method, std::string_view path, std::string_view what) {
    if (!out_) return;
    std::string text(what);
    // Spaces are kept here so that the message stays readable; a line feed in it becomes a space
    // and cannot start a new line.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    Write(kPrefix + Printable(method) + " " + Printable(path) + " failed: " + text);
}

void RequestLog::Write(const std::string& line) {
    // The lock covers the text and its flush, so lines do not mix. The caller makes sure that out_
    // is not null.
    std::lock_guard lock(mutex_);
    *out_ << line << '\n' << std::flush;
}

std::string RequestLog::Stamp(std::chrono::steady_clock::time_point t) {
    return std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count());
}

std::chrono::steady_clock::time_point RequestLog::FromStamp(const std::string& stamp) {
    // No stamp counts as now, which gives a duration near zero.
    if (stamp.empty()) return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(std::strtoll(stamp.c_str(), nullptr, 10)));
}

}  // namespace tvk::workbench
