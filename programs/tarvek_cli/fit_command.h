// tarvek fit: a driver's parameters from its measured impedance curves,
// the free-air curve and, for the moving mass and the compliance, a second
// one with a known mass on the cone or in a sealed box of known volume;
// stored, when asked, as TVKARCH's bench form stores the readings.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "service/archive_image.h"

namespace tvk::cli {

struct FitOptions {
    std::string free_curve;               // FREE.zma
    std::string coil = "le";              // le or lr2
    std::string band;                     // FROM:TO, Hz; empty: around the resonance
    std::string re;                       // the coil's DC resistance, ohm; empty: fitted
    std::vector<std::string> added_mass;  // G FILE
    std::vector<std::string> test_box;    // L FILE
    std::string sd, de;                   // piston area (cm^2) or diameter (mm)
    int code = 0;                         // where to store the driver; 0: nowhere
    std::string model;
    std::string store = "bench";          // bench or fitted
    bool write = false;
    bool replace = false;
    bool json = false;
    std::string plot;
    std::string archive;
    int lock_wait_ms = service::kLockWaitMilliseconds;
};

// Exit status: 0 fitted (and stored, or storable), 1 refused or failed,
// 2 bad usage.
int RunFit(const FitOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tvk::cli
