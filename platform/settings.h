// The settings the suite reads from its environment.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/record_file.h"

namespace tvk {

// The paper of PDF printouts.
enum class PageSize { A4, Letter };

// The page size a setting or an option names ("a4", "letter", letter case
// ignored); none for any other name.
std::optional<PageSize> PageSizeNamed(std::string_view name);

// The refusal of a name that is no page size: "\"Letterr\" is not a page
// size (a4 or letter)".
std::string UnknownPageSize(std::string_view name);

struct Settings {
    std::string archive_path = "ALTOP";   // TARVEK_ARCHIVE
    std::string printer;                  // TARVEK_PRINTER; "" means the file PRN beside the archive
    std::string graphics;                 // TARVEK_GRAPHICS: "", "sixel", "kitty" or "symbols"
    std::string page_size = "a4";         // TARVEK_PAGE as given: a name PageSizeNamed knows, for PDF printouts
    int lock_wait_ms = kRecordLockWaitMs; // TARVEK_LOCK_TIMEOUT (seconds): longest wait for a record lock
    int printer_timeout = 30;             // TARVEK_PRINTER_TIMEOUT: seconds a printer may take to answer

    // A file of that name in the archive's folder.
    std::string BesideArchive(const std::string& name) const;
    // The printer destination with the default applied.
    std::string PrinterTarget() const;

    static Settings FromEnvironment();
};

}  // namespace tvk
