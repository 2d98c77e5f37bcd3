// tarvek closed: TVKCLOSE's closed box for a driver of the archive, one
// design or one a step of a volume or resonance range.
#pragma once
#include <ostream>
#include <string>

namespace tvk::cli {

struct ClosedOptions {
    std::string archive;
    int lock_wait_ms = 5000;
    int code = 0;
    std::string pmax, flm;
    std::string fc, vb;  // exactly one: a value or FROM:TO:STEP
    std::string ra = "0";
    bool json = false;
    std::string plot;                      // a .svg, .pdf or .png file, or ""
    std::string from = "10", to = "1000";  // the plot's frequency range, Hz
};

// Exit status 0 designed, 1 refused or failed, 2 an option that is not a
// number or a range.
int RunClosed(const ClosedOptions& o, std::ostream& out, std::ostream& err);

}  // namespace tvk::cli
