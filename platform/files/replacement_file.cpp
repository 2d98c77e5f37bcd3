#include "platform/files/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/file_places.h"

namespace tvk {

namespace {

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

int ReplacementFile::Create() {
    Discard();
    // Hidden beside the target, so that a listing of the folder meanwhile
    // shows only finished files.
    const std::string stem = FolderOf(target_) + "/." + NameOf(target_) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + RandomSuffix() + ".tmp";
        int fd;
        do fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = name;
            if (::fchmod(fd_, mode_) != 0) {
                const int err = errno;
                Discard();
                return err;
            }
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int ReplacementFile::Write(const void* data, size_t size) {
    if (fd_ < 0) return EBADF;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        if (Stopped()) return ECANCELED;
        ssize_t w = ::write(fd_, p, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (w == 0) return EIO;
        p += w;
        size -= size_t(w);
    }
    return 0;
}

int ReplacementFile::Commit(Placing placing) {
    if (fd_ < 0) return EBADF;
    int err = Stopped() ? ECANCELED : 0;
    while (err == 0 && ::fsync(fd_) != 0)
        if (errno != EINTR) err = errno;
    if (::close(fd_) != 0 && err == 0 && errno != EINTR) err = errno;
    fd_ = -1;
    if (err == 0) {
        if (placing == Placing::Replace) {
            if (std::rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
            else temp_.clear();
        } else if (::link(temp_.c_str(), target_.c_str()) != 0) {
            err = errno;
        }
    }
    Discard();
    return err;
}

void ReplacementFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace tvk
