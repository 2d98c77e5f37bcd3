// The fit of measured impedance curves as a typed answer: the options as
// the user typed them read and checked, the curves' texts read and fitted,
// the graph drawn in memory and the driver stored, each failure of the
// service's kinds.  The command and the workbench both speak through it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "domain/impedance_fit.h"
#include "programs/tarvek_cli/fit_command.h"
#include "programs/tarvek_cli/fit_record.h"
#include "service/driver_import.h"
#include "service/service_error.h"

namespace tvk::cli {

// What the options gave, read and checked.
struct FitInputs {
    ImpedanceFitRequest request;
    double second_value = 0;  // MA (g) or VB (dmc)
    bool second = false;      // a second curve is given
    bool test_box = false;
    double DE = 0;      // mm; 0 when neither SD nor DE
    std::string model;  // code page 437
};

// BadInput, its reason the sentence the command shows for bad usage.
service::ServiceResult<FitInputs> ReadFitInputs(const FitOptions& o);

// A curve's text and what its messages call it (the file's name).
struct FitCurveText {
    std::string name;
    std::string text;
};

// The curves read, fitted and their bench readings taken.
struct FitOutcome {
    ImpedanceCurve free_curve;
    FitFindings findings;
    std::vector<BenchReading> bench;
};

// The free-air curve, then the second one (if the inputs ask for one)
// with the free-air RE, and the mechanics from the two.  A malformed text
// is BadInput "NAME:LINE: reason", a curve the fit refuses Refused.
service::ServiceResult<FitOutcome> FitCurves(const FitInputs& in, const FitCurveText& free,
                                             const FitCurveText& second);

// The record of the route `o.store` names through the import's writing
// path (a dry run unless `o.write`), `source` what the reports call the
// curves; `listing` gets the two routes' records side by side once both
// are made, refused or not.  Refused when the findings cannot give the
// driver or its route refuses it.
service::ServiceResult<service::ImportReport> StoreFit(const FitOptions& o, const FitInputs& in, const FitOutcome& fit,
                                                       const std::string& source, std::string& listing);

}  // namespace tvk::cli
