/*
 * Collects output in a fixed buffer and writes it to a descriptor, remembering the first error for
 * good. The stream functions fill the buffer and call Drain when it is full, when a line ends on a
 * terminal, or on a flush. Close drains once more and reports the stored error, so its result is
 * the final word on the output.
 */
#include "programs/tarvek_cli/checked_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tvk::cli {

CheckedOutput::CheckedOutput(int fd) : fd_(fd), by_line_(::isatty(fd) == 1) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool CheckedOutput::Drain() {
    const char* next = pbase();
    const char* end = pptr();
    while (!error_ && !closed_ && next < end) {
        const ssize_t n = ::write(fd_.get(), next, size_t(end - next));
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so EIO is recorded; looping on it might never end.
        if (n <= 0) {
            error_ = {n < 0 ? errno : EIO, std::system_category()};
            break;
        }
        next += n;
    }
    // The buffer is emptied even after a failure, which leaves room for later characters.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !error_;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    if (by_line_ && traits_type::to_char_type(c) == '\n' && !Drain()) return traits_type::eof();
    return c;
}

std::streamsize CheckedOutput::xsputn(const char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        if (pptr() == epptr() && !Drain()) return done;
        const std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), n - done);
        std::copy(s + done, s + done + room, pptr());
        pbump(int(room));
        done += room;
    }
    if (by_line_ && std::find(s, s + n, '\n') != s + n && !Drain()) return 0;
    return n;
}

int CheckedOutput::sync() { return Drain() ? 0 : -1; }

std::error_code CheckedOutput::Close() {
    if (closed_) return error_;
    Drain();
    closed_ = true;
    // A file system that writes late (NFS, a quota checked on close) tells
    // its failure here.
    if (const std::error_code closed = fd_.Close(); closed && !error_) error_ = closed;
    return error_;
}

}  // namespace tvk::cli
