// A few invented drivers with plausible parameters, so that a first run has
// something to design with.
#pragma once
#include <string>
#include <vector>

#include "core/result.h"
#include "domain/driver.h"

namespace tvk {

// The sample drivers, complete: compliance, volume, force factor,
// sensitivity and total Q derived from the given diameter, resonance, coil
// resistance, mass and the two Q factors.  Codes 1 upwards.
std::vector<Driver> SampleDrivers();

// Writes an archive at `path` holding the samples in a file of `records`
// records (the rest empty).  Never touches an existing file: a reason
// naming it when it exists or cannot be written.
Result<void> WriteSampleArchive(const std::string& path, int records);

}  // namespace tvk
