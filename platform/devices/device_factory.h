// Constructors of the real devices that live outside the terminal: the
// record file, the printer and the graphics screen.  Each is defined in its
// own source file.
#pragma once
#include <fcntl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "platform/settings.h"

namespace tvk {

class TerminalSession;  // the curses session the graphics screen draws on

// The archive file; a lock another program holds is waited for up to
// `lock_wait_ms` milliseconds.
std::unique_ptr<RecordFile> MakeFileRecordFile(int lock_wait_ms = Settings{}.lock_wait_ms);
// The same with the call that makes a descriptor's written data durable in
// place of fdatasync (0, or -1 with errno set), for a test to watch it.
// `lock` stands in for fcntl(fd, F_OFD_SETLK, fl) in the same way (empty:
// the real one), for a test of a file system that keeps no locks.
using DataSync = std::function<int(int fd)>;
using RangeLock = std::function<int(int fd, struct flock* fl)>;
std::unique_ptr<RecordFile> MakeFileRecordFile(int lock_wait_ms, DataSync sync, RangeLock lock = {});
// The printer named by the settings (a path, or "|command"); in the
// printing library, with the PDF pages.
std::unique_ptr<Printer> MakeSettingsPrinter(const Settings& s);
// The graphics screen of the terminal, in the pictures library; `png_path`
// receives every kept picture, unless it is the archive (then a message
// goes to `notices`, to be shown when the program ends).
std::unique_ptr<Graphics> MakeTerminalGraphics(TerminalSession& session, const Settings& s,
                                               const std::string& png_path,
                                               std::vector<std::string>* notices = nullptr);

}  // namespace tvk
