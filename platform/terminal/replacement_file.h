// A new version of a file, written whole beside it and then put in its
// place, so that a reader sees the old file or the new one, never half.
//
// The temporary file gets an unpredictable name in the target's folder and
// is created exclusively, never through a symbolic link, so nothing planted
// under a guessed name can be written through.  It is flushed to the disk
// before the rename and removed on every way that does not end in the
// rename (a failed write, a stop request, an exception).
#pragma once
#include <cstddef>
#include <string>

namespace tvk {

class ReplacementFile {
public:
    explicit ReplacementFile(std::string target) : target_(std::move(target)) {}
    ~ReplacementFile() { Discard(); }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file; 0 or the errno.
    int Create();
    // Appends bytes; 0 or the errno (ECANCELED when a stop was requested).
    int Write(const void* data, size_t size);
    // Flushes the temporary file and renames it over the target; 0 or the
    // errno (the temporary file is then gone).
    int Commit();
    // Removes the temporary file, if any.
    void Discard();

    const std::string& temp_path() const { return temp_; }

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace tvk
