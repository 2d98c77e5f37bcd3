// Whether two names, or an open file and a name, are one file (the same
// device and inode).  Used to keep anything written beside the archive from
// landing in the archive itself.
#pragma once
#include <string>

namespace tvk {

// True when both paths exist and name the same file (links followed).
bool SameFile(const std::string& a, const std::string& b);
// True when the open file `fd` is the file that `path` names.
bool SameFile(int fd, const std::string& path);

}  // namespace tvk
