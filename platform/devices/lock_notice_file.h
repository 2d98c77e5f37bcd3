// The archive's record file of a program at the terminal, which notes once
// that the file system keeps no record locks.  The screen shows the
// diskette failure for it, as for any other; that alone would not tell
// the user why, so the real cause is said on standard error when the
// program ends or hands over.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/record_file.h"

namespace tvk {

// `file` with every call passed on; the first failure whose cause is a
// file system without locks adds a line naming `archive_path` to
// `notices`, which must outlive the file.
std::unique_ptr<RecordFile> WithLockNotice(std::unique_ptr<RecordFile> file, std::string archive_path,
                                           std::vector<std::string>& notices);

}  // namespace tvk
