// Constructors of the real devices that live outside the terminal: the
// record file, the printer and the graphics screen.  Each is defined in its
// own source file.
#pragma once
#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/record_file.h"
#include "platform/settings.h"

namespace tvk {

class TerminalSession;  // the curses session the graphics screen draws on

// The archive file; a lock another program holds is waited for up to
// `lock_wait_ms` milliseconds.
std::unique_ptr<RecordFile> MakeFileRecordFile(int lock_wait_ms = Settings{}.lock_wait_ms);
// The printer named by the settings (a path, or "|command").
std::unique_ptr<Printer> MakeSettingsPrinter(const Settings& s);
// The graphics screen of the terminal; `png_path` receives every kept picture.
std::unique_ptr<Graphics> MakeTerminalGraphics(TerminalSession& session, const Settings& s,
                                               const std::string& png_path);

}  // namespace tvk
