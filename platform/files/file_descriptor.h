// An open file descriptor with one owner: closed when the owner goes,
// handed on by moving, never copied.  Opening and closing go on through
// interruptions by a signal.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace tvk {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { (void)Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            (void)Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // open(2), tried again when a signal cuts it short; an invalid
    // descriptor (with errno set) when it fails.
    static FileDescriptor Open(const char* path, int flags, mode_t mode = 0) {
        int fd;
        do fd = ::open(path, flags, mode);
        while (fd < 0 && errno == EINTR);
        return FileDescriptor(fd);
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(fd_, -1); }

    // Closes the descriptor (none: nothing to do).  The descriptor is gone
    // whatever close reports; EINTR is no failure, as Linux releases it
    // first.  An error means data written earlier did not reach the disk.
    std::error_code Close() {
        if (fd_ < 0) return {};
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) == 0 || errno == EINTR) return {};
        return {errno, std::system_category()};
    }

private:
    int fd_ = -1;
};

}  // namespace tvk
