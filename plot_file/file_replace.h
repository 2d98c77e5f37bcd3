// A file written whole or not at all: the bytes go to a temporary file with
// an unpredictable name in the target's folder (created exclusively), are
// synced to the disk and renamed over the target.
#pragma once
#include <functional>
#include <string>

namespace tvk {

// Calls `fill` with the temporary's descriptor; `fill` returns the errno of
// its failure (or a negative number for one that has no errno) and 0 when
// every byte is written.  Returns empty when the target is in place, or
// the reason it is not; on failure no temporary is left behind.
std::string ReplaceFile(const std::string& path, const std::function<int(int fd)>& fill);

// Writes all of `size` bytes to `fd`; returns 0 or the errno.
int WriteAll(int fd, const void* data, size_t size);

}  // namespace tvk
