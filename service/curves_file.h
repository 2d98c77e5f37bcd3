// --curves: a design's curves tabulated at 48 points an octave, as CSV (a
// header row, one row a frequency) or as a JSON array of one object a
// frequency.  Columns: f, level_db, spl_db, excursion_mm, group_delay_ms,
// impedance_ohm, impedance_deg, phase_deg (the response's), radiator_excursion_mm
// (0 without a passive radiator), then port_speed_ms for a box with a port
// and max_spl_db with XLIN known.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "domain/box_response.h"
#include "service/service_error.h"

namespace tvk::service {

// Whether the file's name ends in .csv or .json (any letter case);
// BadInput otherwise.
std::optional<ServiceError> CheckCurvesFile(const std::string& path);

// The table's text for `path`'s format, the bytes --curves writes.
std::string CurvesText(const std::string& path, const std::vector<CurveSample>& rows);


}  // namespace tvk::service
