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
        const size_t want = std::min(kChunk, most + 1 - had);
        bytes.resize(had + want);
        const ssize_t n = ::read(fd, bytes.data() + had, want);
        if (n < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        if (n < 0) return errno;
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

void Report(std::ostream& err, const std::string& file, const InputError& e) { err << ReportLine(file, e); }

std::string TooLargeText(const std::string& path, const InputLimit& limit) {
    return Shown(path) + ": more than " + SizeText(limit.bytes) + ", more than " + limit.what + " holds; nothing done";
}

bool ReadInputFile(const std::string& path, const InputLimit& limit, std::string& bytes, std::ostream& err) {
    const FileDescriptor file = FileDescriptor::Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (!file) {
        err << Shown(SystemError(path, errno)) << "\n";
        return false;
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        err << Shown(SystemError(path, errno)) << "\n";
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        err << Shown(path) << ": is a folder, not a file\n";
        return false;
    }
    const auto too_large = [&] {
        err << TooLargeText(path, limit) << "\n";
        return false;
    };
    // A regular file tells its size at once; any other input is only
    // known to be too large once more than the limit has been read.
    if (S_ISREG(st.st_mode) && uintmax_t(st.st_size) > limit.bytes) return too_large();
    bytes.clear();
    if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size) + 1);
    if (const int e = ReadUpTo(file.get(), limit.bytes, bytes)) {
        err << Shown(SystemError(path, e)) << "\n";
        return false;
    }
    if (bytes.size() > limit.bytes) return too_large();
    return true;
}

}  // namespace tvk::service
