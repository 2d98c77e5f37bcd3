// Files the tarvek command writes whole: a new file beside the target,
// written and synced, then renamed into place, so that the target holds
// either its old content or the new one.  A symbolic link is kept and the
// file behind it replaced; a file replaced keeps its owner, group and
// permissions.
#pragma once
#include <functional>
#include <string>
#include <system_error>

#include "core/result.h"
#include "platform/files/replacement_file.h"

namespace tvk::cli {

// Puts the file that `write` fills (no error, or the error of its failure)
// in `path`'s place.  On failure a reason naming the file, and nothing is
// left behind; anything there that is no regular file (a FIFO, a device, a
// folder) is refused and left alone.
Result<void> ReplaceFileBy(const std::string& path, const std::function<std::error_code(ReplacementFile& file)>& write);

// Writes `bytes` to `path` as ReplaceFileBy does.
Result<void> WriteFileWhole(const std::string& path, const std::string& bytes);

}  // namespace tvk::cli
