// A new version of a file, written whole beside it and then put in its
// place, so that a reader sees the old file or the new one, never half.
//
// The temporary file gets an unpredictable name in the target's folder and
// is created exclusively, never through a symbolic link, so nothing planted
// under a guessed name can be written through.  It is flushed to the disk
// before it takes the target's place and removed on every way that does
// not end there (a failed write, a stop request, an exception).
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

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
    ~ReplacementFile() { Discard(); }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Writing gives up once `*stop` is not 0: the note a stop signal leaves,
    // so that a stop ends a long write.
    void StopOn(const volatile int* stop) { stop_ = stop; }

    // Creates the temporary file; 0 or the errno.
    int Create();
    // Appends bytes; 0 or the errno (ECANCELED when a stop was requested).
    int Write(const void* data, size_t size);
    // Flushes the temporary file and puts it in the target's place; 0 or
    // the errno (the temporary file is then gone).
    int Commit(Placing placing = Placing::Replace);
    // Removes the temporary file, if any.
    void Discard();

    const std::string& temp_path() const { return temp_; }

private:
    bool Stopped() const { return stop_ && *stop_; }

    std::string target_;
    mode_t mode_;
    const volatile int* stop_ = nullptr;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace tvk
