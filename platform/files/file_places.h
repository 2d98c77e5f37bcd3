// Where a file lies and what a new one is given: its folder, its name in
// the folder, the permissions a program's new files get, the folder synced
// so that a file renamed into it stays there after a crash.
#pragma once
#include <sys/types.h>

#include <string>
#include <system_error>

namespace tvk {

// The folder part of `path` ("." for a bare name, "/" at the root).
std::string FolderOf(const std::string& path);
// The last part of `path`.
std::string NameOf(const std::string& path);
// 0666 less the process's umask: what an ordinary new file gets.
mode_t UsualFileMode();
// The file `path` names, symbolic links followed (`path` itself when there
// is none yet).
std::string FileBehindLinks(const std::string& path);
// Makes a rename in `folder` durable; the system's error when it fails (a
// file system that cannot sync a folder is no failure).
std::error_code SyncFolder(const std::string& folder);

}  // namespace tvk
