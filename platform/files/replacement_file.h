// A new version of a file, written whole beside it and then put in its
// place, so that a reader sees the old file or the new one, never half.
//
// The temporary file gets an unpredictable name in the target's folder and
// is created exclusively, never through a symbolic link, so nothing planted
// under a guessed name can be written through.  It is flushed to the disk
// before it takes the target's place and removed on every way that does
// not end there (a failed write, a stop request, an exception, and in a
// command a stop signal).  Creating one first sweeps the folder of the
// temporary files that a process killed meanwhile left behind.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <system_error>

#include "platform/files/file_descriptor.h"

namespace tvk {

// How the finished file takes the target's place.
enum class Placing {
    Replace,     // renamed over whatever is at the target
    CreateOnly,  // linked in only where nothing is (EEXIST otherwise)
};

class ReplacementFile {
public:
    // `mode`: the new file's permissions, as given (the umask is not applied).
    explicit ReplacementFile(std::string target, mode_t mode);
    // The new file is to have this owner and group, as the file it replaces
    // has: each is given as far as the process may give it (an owner only a
    // privileged process may set stays the process's own).  Before Create.
    void KeepOwner(uid_t owner, gid_t group) {
        owner_ = owner;
        group_ = group;
        keep_owner_ = true;
    }
    ~ReplacementFile() { Discard(); }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Writing gives up once `*stop` is not 0: the note a stop signal leaves,
    // so that a stop ends a long write.
    void StopOn(const volatile int* stop) { stop_ = stop; }

    // Each step answers no error, or the system's error (the errno, in
    // the system category) that stopped it.

    // Creates the temporary file.
    std::error_code Create();
    // Appends bytes (ECANCELED when a stop was requested).
    std::error_code Write(const void* data, size_t size);
    // Flushes the temporary file and puts it in the target's place (on an
    // error the temporary file is then gone).
    std::error_code Commit(Placing placing = Placing::Replace);
    // Removes the temporary file, if any.
    void Discard();

private:
    bool Stopped() const { return stop_ && *stop_; }
    std::error_code GiveOwnerAndMode();

    std::string target_;
    mode_t mode_;
    bool keep_owner_ = false;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    const volatile int* stop_ = nullptr;
    std::string temp_;
    int slot_ = -1;  // in the table of live temporaries
    FileDescriptor fd_;
};

}  // namespace tvk
