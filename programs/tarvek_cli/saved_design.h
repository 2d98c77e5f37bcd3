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
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "domain/box_response.h"
#include "service/service_error.h"

namespace tvk::cli {

struct SavedDesign {
    std::string command;  // "closed", "reflex", "bandpass" or "radiator"
    int code = 0;
    std::string model;    // UTF-8, as the archive held it
    std::vector<std::pair<std::string, std::string>> options;  // name without "--", text as typed
    RatedValues rated;
};

std::string SavedDesignText(const SavedDesign& d);

// Writes the file whole; false with a message naming it.
bool WriteSavedDesign(const std::string& path, const SavedDesign& d, std::ostream& err);

// Reads a design as --save writes it from `bytes`; false with a message
// naming it `name`.
bool ReadSavedDesignText(const std::string& name, const std::string& bytes, SavedDesign& d, std::ostream& err);

// Reads a file that --save wrote; false with a message naming it.
bool ReadSavedDesign(const std::string& path, SavedDesign& d, std::ostream& err);

// Whether a file's name ends in .json; BadInput otherwise.
std::optional<service::ServiceError> CheckSaveFile(const std::string& path);

}  // namespace tvk::cli
