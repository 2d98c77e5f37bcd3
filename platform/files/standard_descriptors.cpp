#include "platform/files/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_descriptor.h"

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
        FileDescriptor got = FileDescriptor::Open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (!got) return false;
        if (got.get() == fd) {
            (void)got.release();  // now the standard descriptor itself
        } else if (::dup2(got.get(), fd) != fd) {
            return false;
        }
    }
    return true;
}

}  // namespace tvk
