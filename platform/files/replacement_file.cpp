#include "platform/files/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/file_places.h"
#include "platform/files/live_temporaries.h"

namespace tvk {

namespace {

std::error_code SystemError(int err) { return {err, std::system_category()}; }

// Twelve letters and digits from the kernel's random source.
std::string RandomSuffix() {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[12] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t r = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got += size_t(r);
    }
    std::string s;
    for (unsigned char b : bytes) s += kAlphabet[b % (sizeof kAlphabet - 1)];
    return s;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target, mode_t mode) : target_(std::move(target)), mode_(mode) {}

std::error_code ReplacementFile::Create() {
    Discard();
    SweepStaleTemporaries(FolderOf(target_));
    // Hidden beside the target, so that a listing of the folder meanwhile
    // shows only finished files.
    const std::string stem = FolderOf(target_) + "/." + NameOf(target_) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + RandomSuffix() + ".tmp";
        fd_ = FileDescriptor::Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd_) {
            temp_ = name;
            slot_ = RememberTemporary(temp_);
            // Held while it is written: a sweep by another process leaves it.
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            (void)::fcntl(fd_.get(), F_OFD_SETLK, &fl);
            if (const std::error_code err = GiveOwnerAndMode()) {
                Discard();
                return err;
            }
            return {};
        }
        if (errno != EEXIST) return SystemError(errno);
    }
    return SystemError(EEXIST);
}

// The owner first: a change of owner by an unprivileged process clears the
// set-user and set-group bits that the mode then gives back.
std::error_code ReplacementFile::GiveOwnerAndMode() {
    if (keep_owner_ && ::fchown(fd_.get(), owner_, group_) != 0) {
        if (errno != EPERM) return SystemError(errno);
        // The group alone, when the process belongs to it.
        if (::fchown(fd_.get(), uid_t(-1), group_) != 0 && errno != EPERM) return SystemError(errno);
    }
    return ::fchmod(fd_.get(), mode_) == 0 ? std::error_code() : SystemError(errno);
}

std::error_code ReplacementFile::Write(const void* data, size_t size) {
    if (!fd_) return SystemError(EBADF);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        if (Stopped()) return SystemError(ECANCELED);
        ssize_t w = ::write(fd_.get(), p, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            return SystemError(errno);
        }
        if (w == 0) return SystemError(EIO);
        p += w;
        size -= size_t(w);
    }
    return {};
}

std::error_code ReplacementFile::Commit(Placing placing) {
    if (!fd_) return SystemError(EBADF);
    int err = Stopped() ? ECANCELED : 0;
    while (err == 0 && ::fsync(fd_.get()) != 0)
        if (errno != EINTR) err = errno;
    // Put in place while still open and held, so that no sweep by another
    // process takes it for a stale one in between.
    if (err == 0) {
        if (placing == Placing::Replace) {
            if (std::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
            else temp_.clear();
        } else if (::link(temp_.c_str(), target_.c_str()) != 0) {
            err = errno;
        }
    }
    if (const std::error_code closed = fd_.Close(); closed && err == 0) err = closed.value();
    Discard();
    return err ? SystemError(err) : std::error_code();
}

void ReplacementFile::Discard() {
    (void)fd_.Close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    ForgetTemporary(slot_);
    slot_ = -1;
}

}  // namespace tvk
