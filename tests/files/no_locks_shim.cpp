// Loaded before the C library into a program under test: every record lock
// fails with ENOLCK, as on a file system that keeps no locks; every other
// fcntl goes on to the real one.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool IsLock(int cmd) {
    return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW ||
           cmd == F_OFD_GETLK;
}

int Forward(const char* name, int fd, int cmd, void* arg) {
    using Fcntl = int (*)(int, int, ...);
    auto real = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, name));
    return real(fd, cmd, arg);
}

int Shimmed(const char* name, int fd, int cmd, va_list ap) {
    void* arg = va_arg(ap, void*);
    if (IsLock(cmd)) {
        errno = ENOLCK;
        return -1;
    }
    return Forward(name, fd, cmd, arg);
}

}  // namespace

extern "C" int fcntl(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    const int r = Shimmed("fcntl", fd, cmd, ap);
    va_end(ap);
    return r;
}

extern "C" int fcntl64(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    const int r = Shimmed("fcntl64", fd, cmd, ap);
    va_end(ap);
    return r;
}
