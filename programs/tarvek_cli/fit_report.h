// What tarvek fit tells: the fitted values with their standard errors, the
// bench readings of the fitted curves, and the records the two routes
// would store, as a listing or as JSON keyed by the record's names.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "programs/tarvek_cli/fit_record.h"

namespace tvk::cli {

// The files the curves came from, for the listing.
struct FitSources {
    std::string free, second;
};

std::string FitListing(const FitFindings& f, const FitSources& sources, const std::vector<BenchReading>& bench);

// The two records side by side, each value in its column (a route that
// gives none is left empty), with LE for the side file.
std::string RecordsListing(const std::optional<DriverRecord>& bench, const std::optional<DriverRecord>& fitted,
                           double LE);

// {"FS": .., "FS_SE": .., ..., "RESIDUAL_PCT": .., "BENCH": {"RE": .., ...}}
std::string FitJson(const FitFindings& f, const std::vector<BenchReading>& bench);

}  // namespace tvk::cli
