// Files the tarvek command writes whole: a new file beside the target,
// written and synced, then renamed into place, so that the target holds
// either its old content or the new one.  A symbolic link is kept and the
// file behind it replaced; a file replaced keeps its owner, group and
// permissions.
#pragma once
#include <functional>
#include <string>

#include "platform/files/replacement_file.h"

namespace tvk::cli {

// Puts the file that `write` fills (0, or the errno of its failure) in
// `path`'s place.  False with a message naming the file; on any failure
// nothing is left behind.
bool ReplaceFileBy(const std::string& path, const std::function<int(ReplacementFile& file)>& write,
                   std::string& error);

// Writes `bytes` to `path` as ReplaceFileBy does; a terminal, a pipe or
// another device is written straight.
bool WriteFileWhole(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace tvk::cli
