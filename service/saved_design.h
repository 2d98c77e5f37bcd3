// --save and tarvek plot: a design's inputs in a small JSON file, so that
// the design can be made again and drawn beside others.
//
//   {"command": "reflex", "code": 3, "model": "ESEMPIO WOOFER 21",
//    "options": {"pmax": "100", "flm": "30", "align": "B4", ...},
//    "rated": {"XLIN": 6.5, "PE": 100}}
//
// The options are kept as typed, one given more than once (--peq) as the
// array of its texts, "peq": ["60:2:-3", "120:4:2"]; the rated data are those the design used
// (the side file's, or the options'), so that the file makes the same
// design whatever the side file says later.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/box_response.h"
#include "service/service_error.h"

namespace tvk::service {

struct SavedDesign {
    std::string command;  // "closed", "reflex", "bandpass" or "radiator"
    int code = 0;
    std::string model;    // UTF-8, as the archive held it
    std::vector<std::pair<std::string, std::string>> options;  // name without "--", text as typed
    RatedValues rated;
};

// The bytes --save writes.
std::string SavedDesignText(const SavedDesign& d);

// A design as --save writes it, read from `bytes`; BadInput saying why
// not (the caller names the file).
ServiceResult<SavedDesign> ReadSavedDesignText(const std::string& bytes);

// Whether a file's name ends in .json; BadInput otherwise.
std::optional<ServiceError> CheckSaveFile(const std::string& path);

}  // namespace tvk::service
