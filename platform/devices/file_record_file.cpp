// The archive on a POSIX file: fixed 86-byte records at (n - 1) * 86, read
// and written with positioned I/O.  The file is never truncated by opening
// or reading; a trailing piece shorter than a record reads as beyond the end.
// Records are locked with open-file-description locks on their byte range,
// so programs on one archive exclude one another record by record and a
// whole-file lock never stands in anybody's way.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/failure.h"
#include "platform/files/file_descriptor.h"
#include "platform/devices/device_factory.h"
#include "platform/devices/monotonic_clock.h"
#include "platform/devices/stop_signal.h"

namespace tvk {
namespace {

// System errors as the failure numbers of the error trap.
int FailureOf(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return 53;  // file or folder not found
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 61;  // no room for the record: disk full
        case EACCES:
        case EPERM:
        case EROFS:
            return 70;  // the file or its folder may not be written
        case EIO:
        default:
            return 57;  // device input/output error
    }
}


// A byte range of the file: [start, start + length), length 0 to the end
// and beyond.
struct Range {
    off_t start = 0;
    off_t length = 0;
    bool Covers(off_t s, off_t l) const {
        return s >= start && (length == 0 || s + l <= start + length);
    }
};

class FileRecordFile : public RecordFile {
public:
    FileRecordFile(int lock_wait_ms, DataSync sync, RangeLock lock)
        : lock_wait_ms_(lock_wait_ms), sync_(std::move(sync)), lock_(std::move(lock)) {}
    ~FileRecordFile() override { Close(); }

    int Open(const std::string& path) override { return OpenAs(path, true); }

    int OpenForReading(const std::string& path) override {
        const int e = OpenAs(path, false);
        return e == 53 && !Exists(path) ? OpenAs(path, true) : e;
    }

    int Reopen() override {
        if (!fd_) return Failed(kDiskNotReady, 0);
        if (NamesOpenFile()) return 0;
        const std::string path = path_;
        return OpenAs(path, writable_);
    }

    int Read(long n, uint8_t out[kRecordSize], bool& past_end) override {
        off_t offset;
        if (int e = Offset(n, offset)) return Failed(e, 0);
        if (!fd_) return Failed(kDiskNotReady, 0);
        const bool lock = !held_ || !held_range_.Covers(offset, kRecordSize);
        if (lock) {
            if (int e = SetLock(F_RDLCK, {offset, kRecordSize})) return e;
        }
        const int e = GetAll(offset, out, past_end);
        if (lock) SetLock(F_UNLCK, {offset, kRecordSize});
        return e;
    }

    int Write(long n, const uint8_t in[kRecordSize]) override { return WriteRecord(n, in, true); }

    int Put(long n, const uint8_t in[kRecordSize]) override { return WriteRecord(n, in, false); }

    int Sync() override {
        if (!fd_) return Failed(kDiskNotReady, 0);
        while (sync_(fd_.get()) != 0) {
            if (errno == EINTR) continue;
            return Failed(errno);
        }
        return 0;
    }

    bool StillNamed() const override { return fd_.valid() && NamesOpenFile(); }

    std::error_code Cause() const override { return cause_; }

    int LockRecords(long first, long count, RecordLock kind) override {
        off_t start;
        if (int e = Offset(first, start)) return Failed(e, 0);
        if (count < 0 || count > LONG_MAX / kRecordSize - first) return Failed(kBadRecordNumber, 0);
        if (!fd_) return Failed(kDiskNotReady, 0);
        UnlockRecords();
        const Range range{start, off_t(count) * kRecordSize};
        // A program that rewrites the whole archive puts the new file in
        // place while it holds the lock: a lock obtained after that is a
        // lock on a file nobody will read again, so it is taken anew on the
        // file the path names now.  However often the file is replaced
        // meanwhile, the wait goes on to the one deadline of the call.
        const SteadyClock::time_point deadline = DeadlineIn(lock_wait_ms_);
        for (;;) {
            if (int e = SetLock(kind == RecordLock::Exclusive ? F_WRLCK : F_RDLCK, range, deadline)) return e;
            if (NamesOpenFile()) break;
            SetLock(F_UNLCK, range);
            if (SteadyClock::now() >= deadline) return Failed(kDiskNotReady, 0);
            const std::string path = path_;
            if (int e = OpenAs(path, writable_)) return e;
        }
        held_ = true;
        held_exclusive_ = kind == RecordLock::Exclusive;
        held_range_ = range;
        return 0;
    }

    int UnlockRecords() override {
        if (!held_) return 0;
        held_ = false;
        return SetLock(F_UNLCK, held_range_);
    }

    int Close() override {
        held_ = false;
        // The descriptor is released whatever close reports; an error there
        // means data written earlier did not reach the disk.
        const std::error_code e = fd_.Close();
        return e ? Failed(e.value()) : 0;
    }

    bool IsOpen() const override { return fd_.valid(); }

private:
    // Writes record n, taking its lock unless the range held covers it.
    int WriteRecord(long n, const uint8_t in[kRecordSize], bool durable) {
        off_t offset;
        if (int e = Offset(n, offset)) return Failed(e, 0);
        if (!fd_) return Failed(kDiskNotReady, 0);
        if (held_ && held_range_.Covers(offset, kRecordSize)) {
            if (!held_exclusive_) return Failed(kDeviceIoError, 0);  // a shared lock does not allow writing
            return PutRecord(offset, in, durable);
        }
        if (int e = SetLock(F_WRLCK, {offset, kRecordSize})) return e;
        const int e = PutRecord(offset, in, durable);
        SetLock(F_UNLCK, {offset, kRecordSize});
        return e;
    }

    // The failure number of a system error, the error kept as the cause.
    int Failed(int err) { return Failed(FailureOf(err), err); }
    int Failed(int number, int err) {
        cause_ = err ? std::error_code(err, std::generic_category()) : std::error_code();
        return number;
    }

    // Whether the archive path still names the file that is open.
    bool NamesOpenFile() const {
        struct stat now {};
        return ::stat(path_.c_str(), &now) == 0 && now.st_dev == dev_ && now.st_ino == ino_;
    }

    static bool Exists(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }

    // Opens the archive only when it is a regular file: a folder, a device
    // or a pipe would take the records and give nothing back (or block).
    // The file is opened without blocking, so that a pipe put there in the
    // meantime does not hold the program, and looked at again once open.
    int OpenAs(const std::string& path, bool writable) {
        Close();
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Failed(kDeviceIoError, 0);
        const int flags = (writable ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        FileDescriptor fd = FileDescriptor::Open(path.c_str(), flags, 0644);
        if (!fd) return errno == EISDIR ? Failed(kDeviceIoError, 0) : Failed(errno);
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Failed(kDeviceIoError, 0);
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
        fd_ = std::move(fd);
        path_ = path;
        writable_ = writable;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        return 0;
    }

    // Takes (or lets go of) a lock on the range, trying again until the
    // deadline while another program holds a conflicting one.  A stop
    // signal ends the wait at once.  A file system that keeps no locks
    // fails with the device's failure, its cause (ENOLCK) kept.
    int SetLock(short type, Range range) { return SetLock(type, range, DeadlineIn(lock_wait_ms_)); }
    int SetLock(short type, Range range, SteadyClock::time_point deadline) {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = range.start;
        fl.l_len = range.length;
        for (;;) {
            if (lock_(fd_.get(), &fl) == 0) return 0;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EACCES) return Failed(errno);
            if (g_stop_signal || SteadyClock::now() >= deadline) return Failed(kDiskNotReady, 0);
            const timespec pause{0, 10 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
    }

    int GetAll(off_t offset, uint8_t out[kRecordSize], bool& past_end) {
        size_t got = 0;
        while (got < size_t(kRecordSize)) {
            ssize_t r = ::pread(fd_.get(), out + got, kRecordSize - got, offset + off_t(got));
            if (r < 0) {
                if (errno == EINTR) continue;
                return Failed(errno);
            }
            if (r == 0) break;  // end of file
            got += size_t(r);
        }
        past_end = got < size_t(kRecordSize);
        if (past_end) std::memset(out, 0, kRecordSize);
        return 0;
    }

    // The record at `offset`, made durable unless told otherwise; the
    // caller holds its lock.
    int PutRecord(off_t offset, const uint8_t in[kRecordSize], bool durable) {
        struct stat before {};
        if (::fstat(fd_.get(), &before) != 0) return Failed(errno);

        // A torn last record (a file whose length is not a whole number of
        // records) that this write leaves behind inside the file becomes an
        // empty record, so that every record in the gap reads as empty.
        const off_t torn = before.st_size % kRecordSize;
        const off_t torn_start = before.st_size - torn;
        if (torn != 0 && offset > torn_start) {
            const bool lock = !held_ || !held_range_.Covers(torn_start, kRecordSize);
            if (lock) {
                if (int e = SetLock(F_WRLCK, {torn_start, kRecordSize})) return e;
            }
            const uint8_t zeros[kRecordSize] = {};
            const int e = PutAll(torn_start, zeros, before.st_size);
            if (lock) SetLock(F_UNLCK, {torn_start, kRecordSize});
            if (e) return e;
        }
        if (int e = PutAll(offset, in, before.st_size)) return e;

        // The record is on the disk before the caller reports it saved; a
        // sync that fails is a save that failed.
        return durable ? Sync() : 0;
    }

    // One positioned write of a whole record at `offset`; a short write goes
    // on with the rest until the record is complete.  A record that was to
    // extend the file (of `old_size` bytes) and could not be written whole
    // leaves no piece of itself behind.
    int PutAll(off_t offset, const uint8_t* bytes, off_t old_size) {
        size_t put = 0;
        while (put < size_t(kRecordSize)) {
            ssize_t w = ::pwrite(fd_.get(), bytes + put, kRecordSize - put, offset + off_t(put));
            if (w < 0) {
                if (errno == EINTR) continue;
                const int err = errno;
                if (put > 0 && offset + off_t(kRecordSize) > old_size) (void)::ftruncate(fd_.get(), old_size);
                return Failed(err);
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

    const int lock_wait_ms_;
    DataSync sync_;
    RangeLock lock_;
    std::error_code cause_;
    FileDescriptor fd_;
    std::string path_;
    bool writable_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool held_ = false;
    bool held_exclusive_ = false;
    Range held_range_;
};

}  // namespace

std::unique_ptr<RecordFile> MakeFileRecordFile(int lock_wait_ms) { return MakeFileRecordFile(lock_wait_ms, ::fdatasync); }

std::unique_ptr<RecordFile> MakeFileRecordFile(int lock_wait_ms, DataSync sync, RangeLock lock) {
    if (!lock) lock = [](int fd, struct flock* fl) { return ::fcntl(fd, F_OFD_SETLK, fl); };
    return std::make_unique<FileRecordFile>(lock_wait_ms, std::move(sync), std::move(lock));
}

}  // namespace tvk
