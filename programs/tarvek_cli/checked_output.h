// Standard output as the command writes its results: a buffer over a
// descriptor that keeps the first failure of a write, so that a full disk,
// a file-size limit or a closed reader is told as a failure and not as a
// result delivered in part.
#pragma once
#include <array>
#include <streambuf>
#include <system_error>

#include "platform/files/file_descriptor.h"

namespace tvk::cli {

// On a terminal each line is written as it ends, so that the results and
// the messages on standard error come in the order they were made.
class CheckedOutput : public std::streambuf {
public:
    // Takes `fd` over: it is closed by Close, or when the buffer goes.
    explicit CheckedOutput(int fd);
    ~CheckedOutput() override { (void)Drain(); }
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // Writes what is still buffered and closes the descriptor: no error
    // when every byte got there, else the system's error of the first write
    // or of the close that failed.  Nothing is written after it.
    std::error_code Close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes the buffer out; false once any write has failed (the bytes
    // after a failure are dropped: the output is lost either way).
    bool Drain();

    FileDescriptor fd_;
    bool by_line_;
    std::error_code error_;
    bool closed_ = false;
    std::array<char, 1 << 16> buffer_{};
};

}  // namespace tvk::cli
