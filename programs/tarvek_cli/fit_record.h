// The driver a fitted impedance curve gives, made into the record the
// archive manager would store: from the bench readings of the fitted
// curves typed into the bench entry's steps, or from the least-squares
// values themselves typed into the data-sheet entry's.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "archive/driver_record.h"
#include "core/result.h"
#include "design/bench_steps.h"
#include "domain/impedance_reading.h"
#include "domain/moving_mass_fit.h"

namespace tvk::cli {

// What the fit of the curves found.
struct FitFindings {
    ImpedanceFit free;                      // the free-air curve
    std::optional<ImpedanceFit> second;     // with the added mass, or in the test box
    bool test_box = false;                  // `second` is the curve in the test box
    std::optional<FittedMechanics> mechanics;
    double MA = 0;  // the added mass, g (0 without)
    double DE = 0;  // the cone's equivalent diameter, mm (0 when not given)
};

// A reading as it is typed into its bench field: the text of at most the
// field's 6 characters nearest the value read, and the number the form
// takes from it.
struct BenchReading {
    BenchField field;
    std::string text;
    float value;
};

// The readings a careful user takes off the fitted curves: RE, FS, ZM, F1,
// F2 of the free-air curve, MA and FM of the added-mass curve, DE; those
// the findings lack are left out.
std::vector<BenchReading> BenchReadingsOf(const FitFindings& f);

// The record the bench form stores for the readings (all eight needed);
// the reason when the form refuses one or cannot complete them.
Result<DriverRecord> BenchRecord(int code, const std::string& model, const std::vector<BenchReading>& readings);

// The record the data-sheet form stores for the fitted DE, FS, RE, MS, QMS
// and QES (QTS, compliance, volume, force factor and level completed as the
// form completes them).
Result<DriverRecord> FittedRecord(int code, const std::string& model, const FitFindings& f);

}  // namespace tvk::cli
