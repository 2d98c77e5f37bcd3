// Files written whole: a new file with an unpredictable name, created
// exclusively in the target's folder, written and synced, then renamed into
// place, so that the target holds either its old content or the new one.
#pragma once
#include <functional>
#include <string>
#include <sys/types.h>

namespace tvk::cli {

// A new file beside `target` holding `bytes`, with permissions `mode`,
// synced and closed; its name in `temp`.  False with a message naming the
// file, and nothing left behind.
bool WriteFileBeside(const std::string& target, const std::string& bytes, mode_t mode, std::string& temp,
                     std::string& error);

// Makes a rename in `folder` durable.
bool SyncFolder(const std::string& folder);

// Writes `bytes` to `path` by a temporary file and a rename.
bool WriteFileWhole(const std::string& path, const std::string& bytes, std::string& error);

// Puts the file that `write` makes at the temporary path in `path`'s place:
// the temporary is created exclusively, with an unpredictable name, in
// `path`'s folder; `write` fills it (false: failed); it is then synced and
// renamed over `path`.  On any failure nothing is left behind.
bool ReplaceFileBy(const std::string& path, const std::function<bool(const std::string& temp)>& write,
                   std::string& error);

}  // namespace tvk::cli
