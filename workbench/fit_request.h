// The fit page's request: the curves' texts and the fit's options as one
// JSON object, read into the options of tarvek fit.
#pragma once
#include <string>

#include "programs/tarvek_cli/fit_run.h"
#include "service/service_error.h"

namespace tvk::workbench {

struct FitRequest {
    cli::FitOptions options;  // free_curve and the second curve's file name the curves' names
    cli::FitCurveText free, second;
};

// The body {"free": TEXT, "second": TEXT, "added_mass": G | "test_box": L,
// "sd", "de", "coil", "band", "re", "code", "model", "store", "replace"},
// each value a string or a number (replace true or false); BadInput, the
// input named, otherwise.  No text holds a control character but the
// curves' line ends and tabs.
service::ServiceResult<FitRequest> ReadFitRequest(const std::string& body);

}  // namespace tvk::workbench
