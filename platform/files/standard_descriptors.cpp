#include "platform/files/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tvk {

namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

bool HoldStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (IsOpen(fd)) continue;
        // The lowest free descriptor is `fd` itself, every lower one being
        // open by now; the stand-in stays open across exec, as the standard
        // descriptors do.
        int got;
        do got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        while (got < 0 && errno == EINTR);
        if (got < 0) return false;
        if (got != fd) {
            const int moved = ::dup2(got, fd);
            ::close(got);
            if (moved != fd) return false;
        }
    }
    return true;
}

}  // namespace tvk
