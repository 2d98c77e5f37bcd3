/*
 * Words the messages of the command line and reads its input files whole, within a limit.
 * ReadInputFile turns away a folder, or a regular file whose size is already over the limit,
 * before reading anything; the rest goes through ReadUpTo, which stops at most one byte past the
 * limit. That one extra byte tells a file that is too large from one that just fits.
 */
#include "service/messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_descriptor.h"

namespace tvk::service {

namespace {

// Reads until the end or until more than `most` bytes are in: 0, or the errno.
int ReadUpTo(int fd, size_t most, std::string& bytes) {
    constexpr size_t kChunk = 1 << 16;
    for (;;) {
        const size_t had = bytes.size();
        // At least 1, since the loop has returned once more than `most` bytes are in: with a limit
        // of 100 and 60 bytes read, 41 are asked for.
        const size_t want = std::min(kChunk, most + 1 - had);
        bytes.resize(had + want);
        const ssize_t n = ::read(fd, bytes.data() + had, want);
        if (n < 0 && errno == EINTR) {
            // Takes off the bytes the resize above added, or the next round would append after
            // bytes never read.
            bytes.resize(had);
            continue;
        }
        if (n < 0) return errno;
        // A pipe may give fewer bytes than asked for, so only a count of 0 means the end.
        bytes.resize(had + size_t(n));
        if (n == 0 || bytes.size() > most) return 0;
    }
}

}  // namespace

std::string SizeText(size_t bytes) {
    constexpr struct {
        size_t size;
        const char* unit;
    } kUnits[] = {{size_t(1) << 30, " GiB"}, {size_t(1) << 20, " MiB"}, {size_t(1) << 10, " KiB"}};
    // Largest unit first: 4194304 is less than a GiB and gives "4 MiB"; 1536 is no whole number of
    // KiB and stays "1536 bytes".
    for (const auto& u : kUnits)
        if (bytes >= u.size && bytes % u.size == 0) return std::to_string(bytes / u.size) + u.unit;
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string SystemError(const std::string& path, int err) { return path + ": " + std::strerror(err); }

std::string ReportLine(const std::string& file, const InputError& e) {
    std::string line = Shown(file) + ":" + std::to_string(e.line) + ": ";
    if (!e.field.empty()) line += Shown(e.field) + ": ";
    return line + Shown(e.reason) + "\n";
}


std::string TooLargeText(const std::string& path, const InputLimit& limit) {
    return Shown(path) + ": more than " + SizeText(limit.bytes) + ", more than " + limit.what + " holds; nothing done";
}

Result<std::string> ReadInputFile(const std::string& path, const InputLimit& limit) {
    const auto failed = [&](int e) { return Reason{Shown(SystemError(path, e))}; };
    const FileDescriptor file = FileDescriptor::Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (!file) return failed(errno);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return failed(errno);
    if (S_ISDIR(st.st_mode)) return Reason{Shown(path) + ": is a folder, not a file"};
    // A regular file tells its size at once; any other input is only
    // known to be too large once more than the limit has been read.
    if (S_ISREG(st.st_mode) && uintmax_t(st.st_size) > limit.bytes) return Reason{TooLargeText(path, limit)};
    std::string bytes;
    if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size) + 1);
    if (const int e = ReadUpTo(file.get(), limit.bytes, bytes)) return failed(e);
    // Met by a pipe or a device, and by a regular file that has grown since fstat.
    if (bytes.size() > limit.bytes) return Reason{TooLargeText(path, limit)};
    return bytes;
}

}  // namespace tvk::service
