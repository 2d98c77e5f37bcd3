// The archive on a POSIX file: fixed 86-byte records at (n - 1) * 86, read
// and written with positioned I/O.  The file is never truncated by opening
// or reading; a trailing piece shorter than a record reads as beyond the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "core/failure.h"
#include "platform/terminal/device_factory.h"

namespace tvk {
namespace {

// System errors as the failure numbers of the error trap.
int FailureOf(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return kFileNotFound;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;  // no room for the record
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;  // the file or its folder may not be written
        case EIO:
        default:
            return kDeviceIoError;
    }
}

class FileRecordFile : public RecordFile {
public:
    explicit FileRecordFile(DataSync sync) : sync_(std::move(sync)) {}
    ~FileRecordFile() override { Close(); }

    int Open(const std::string& path) override {
        Close();
        int fd;
        do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) return FailureOf(errno);
        fd_ = fd;
        return 0;
    }

    int Read(long n, uint8_t out[kRecordSize], bool& past_end) override {
        off_t offset;
        if (int e = Offset(n, offset)) return e;
        if (fd_ < 0) return kDiskNotReady;
        size_t got = 0;
        while (got < size_t(kRecordSize)) {
            ssize_t r = ::pread(fd_, out + got, kRecordSize - got, offset + off_t(got));
            if (r < 0) {
                if (errno == EINTR) continue;
                return FailureOf(errno);
            }
            if (r == 0) break;  // end of file
            got += size_t(r);
        }
        past_end = got < size_t(kRecordSize);
        if (past_end) std::memset(out, 0, kRecordSize);
        return 0;
    }

    int Write(long n, const uint8_t in[kRecordSize]) override {
        off_t offset;
        if (int e = Offset(n, offset)) return e;
        if (fd_ < 0) return kDiskNotReady;
        struct stat before {};
        if (::fstat(fd_, &before) != 0) return FailureOf(errno);

        // A torn last record (a file whose length is not a whole number of
        // records) that this write leaves behind inside the file becomes an
        // empty record, so that every record in the gap reads as empty.
        const off_t torn = before.st_size % kRecordSize;
        const off_t torn_start = before.st_size - torn;
        if (torn != 0 && offset > torn_start) {
            const uint8_t zeros[kRecordSize] = {};
            if (int e = PutAll(torn_start, zeros, before.st_size)) return e;
        }
        if (int e = PutAll(offset, in, before.st_size)) return e;

        // The record is on the disk before the caller reports it saved.
        while (sync_(fd_) != 0) {
            if (errno == EINTR) continue;
            if (errno == EINVAL || errno == EROFS) break;  // a device that cannot sync (e.g. a character device)
            return FailureOf(errno);
        }
        return 0;
    }

    int Close() override {
        if (fd_ < 0) return 0;
        const int fd = fd_;
        fd_ = -1;
        // The descriptor is released whatever close reports; an error there
        // means data written earlier did not reach the disk.
        return ::close(fd) == 0 || errno == EINTR ? 0 : FailureOf(errno);
    }

    bool IsOpen() const override { return fd_ >= 0; }

private:
    // One positioned write of a whole record at `offset`; a short write goes
    // on with the rest until the record is complete.  A record that was to
    // extend the file (of `old_size` bytes) and could not be written whole
    // leaves no piece of itself behind.
    int PutAll(off_t offset, const uint8_t* bytes, off_t old_size) {
        size_t put = 0;
        while (put < size_t(kRecordSize)) {
            ssize_t w = ::pwrite(fd_, bytes + put, kRecordSize - put, offset + off_t(put));
            if (w < 0) {
                if (errno == EINTR) continue;
                const int err = errno;
                if (put > 0 && offset + off_t(kRecordSize) > old_size) (void)::ftruncate(fd_, old_size);
                return FailureOf(err);
            }
            put += size_t(w);
        }
        return 0;
    }

    // The byte offset of record n; record numbers start at 1.
    static int Offset(long n, off_t& offset) {
        if (n < 1 || n > LONG_MAX / kRecordSize) return kBadRecordNumber;
        offset = off_t(n - 1) * kRecordSize;
        return 0;
    }

    DataSync sync_;
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<RecordFile> MakeFileRecordFile() { return MakeFileRecordFile(::fdatasync); }

std::unique_ptr<RecordFile> MakeFileRecordFile(DataSync sync) {
    return std::make_unique<FileRecordFile>(std::move(sync));
}

}  // namespace tvk
