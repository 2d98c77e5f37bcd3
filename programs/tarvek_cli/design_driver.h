// What the design commands share: the driver read from the archive by its
// code with the rated data the side file keeps for it, the numbers given
// as options, and the inputs of the analyses beyond the panels.
#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "design/design_analyses.h"
#include "domain/driver.h"

namespace tvk::cli {

struct StoredDriver {
    DriverRecord record;
    std::string model;   // UTF-8, without the blanks that fill it out
    RatedValues rated;   // the side file's entry for this driver, when current
};

// The used record `code` of the archive and its rated data; false with a
// message.  A lock that another program holds is waited for `wait_ms`.  A
// side-file entry written for another model, or a side file that cannot
// be read, is told on `err` and its values are not used.
bool ReadStoredDriver(const std::string& archive, int wait_ms, int code, StoredDriver& d, std::ostream& err);

// A number option's value as a single; false with a message naming it.
bool ReadOption(const char* option, const std::string& text, float& value, std::ostream& err);

// The options of the analyses, as typed ("" when not given).
struct AnalysisOptions {
    std::string xlin, pe, le;  // rated data, winning over the side file's
    std::string wall = "18";
    std::string ratio = "1.618:1:0.618";
    std::string driver_volume;
    std::string port_axis = "D";  // H, W or D: the inner dimension the port tube runs along
    std::string curves;         // a .csv or .json file, or ""
    std::string graph = "level";
    std::string save;           // a .json file, or ""
    // False: the rated data are the options' alone, as for a saved design
    // made again, whatever the side file now says.
    bool use_side_file = true;
};

// Reads the options that are numbers: false (bad usage) with a message
// when one is not a number or the ratio is not H:W:D.
bool ReadAnalysisNumbers(const AnalysisOptions& o, AnalysisInputs& in, std::ostream& err);

// The rated data of the design: the side file's, each value given as an
// option in its place; then every value checked by its rule.  False
// (refused) with a message naming the option.
bool CheckAnalysisInputs(const AnalysisOptions& o, const StoredDriver& stored, AnalysisInputs& in,
                         std::ostream& err);

}  // namespace tvk::cli
