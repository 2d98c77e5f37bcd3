// The settings the suite reads from its environment.
#pragma once
#include <string>

namespace tvk {

struct Settings {
    std::string archive_path = "ALTOP";   // TARVEK_ARCHIVE
    std::string printer;                  // TARVEK_PRINTER; "" means the file PRN beside the archive
    std::string graphics;                 // TARVEK_GRAPHICS: "", "sixel", "kitty" or "symbols"
    std::string page_size = "a4";         // TARVEK_PAGE: "a4" or "letter", for PDF printouts
    int lock_wait_ms = 5000;              // TARVEK_LOCK_TIMEOUT (seconds): longest wait for a record lock

    // A file of that name in the archive's folder.
    std::string BesideArchive(const std::string& name) const;
    // The printer destination with the default applied.
    std::string PrinterTarget() const;

    static Settings FromEnvironment();
};

}  // namespace tvk
