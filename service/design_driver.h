// What the design commands share: the driver read from the archive by its
// code with the rated data the side file keeps for it, the numbers given
// as options, and the inputs of the analyses beyond the panels.
#pragma once
#include <optional>
#include <string>

#include "archive/rated_data.h"
#include "archive/whole_archive.h"
#include "design/design_analyses.h"
#include "design/refusal.h"
#include "domain/driver.h"
#include "service/service_error.h"

namespace tvk::service {

// A stored driver as a design reads it (not DriverStore's StoredDriver,
// what a save stored).
struct DesignDriver {
    DriverRecord record;
    std::string model;   // UTF-8, without the blanks that fill it out
    RatedValues rated;   // the side file's entry for this driver, when current
    // What of the side file is not used, in lines for the user ("" when all
    // is well).
    std::string notices;
};


// The parts of a design the workbench asks for, each made in memory as
// the command makes it for --json, --plot, --curves and --save.
enum class DesignPart { Json, Plot, Curves, Saved };

// A design's failure, or none.
using DesignFault = std::optional<ServiceError>;

// The used record `code` of the archive and its rated data; NoDriver for a
// free code or no archive, Storage for an archive that cannot be read.  A
// lock that another program holds is waited for `wait_ms`.  A side-file
// entry written for another model, or a side file that cannot be read, is
// told in the driver's notices and its values are not used.
ServiceResult<DesignDriver> ReadDesignDriver(const std::string& archive, int wait_ms, int code);

// The archive's bytes and its side file as read together under the
// archive's shared lock.
struct ArchiveSnapshot {
    ArchiveImage image;
    RatedDataLoad rated;
};

// The archive at `archive` read under its lock (waited for `wait_ms`);
// Storage when it cannot be read.  No file there is an empty archive.
ServiceResult<ArchiveSnapshot> ReadArchiveSnapshot(const std::string& archive, int wait_ms);

// The used record `code` of a snapshot of the archive at `archive`, as
// ReadDesignDriver gives it.
ServiceResult<DesignDriver> DesignDriverOf(const ArchiveSnapshot& snapshot, const std::string& archive, int code);

// Where a design's driver comes from when not from reading the archive
// file for it alone: a server's copy of the archive kept in memory.
class DriverSource {
public:
    virtual ~DriverSource() = default;
    // As ReadDesignDriver of the source's archive.
    virtual ServiceResult<DesignDriver> Read(int code) const = 0;
};

// From `source` when there is one, else from the archive file.
ServiceResult<DesignDriver> ReadDesignDriver(const DriverSource* source, const std::string& archive, int wait_ms,
                                             int code);

// A number input's value as a single; BadInput naming it (its option's
// name without dashes) when the text is none.
DesignFault ReadNumber(std::string_view name, const std::string& text, float& value);

// A procedure's refusal as the service tells it: Refused, the input by its
// option's name without dashes.
ServiceError RefusedBy(const Refusal& r);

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

// Reads the options that are numbers: BadInput when one is not a number
// or the ratio is not H:W:D.
DesignFault ReadAnalysisNumbers(const AnalysisOptions& o, AnalysisInputs& in);

// The rated data of the design: the side file's, each value given as an
// option in its place; then every value checked by its rule.  Refused,
// naming the option.
DesignFault CheckAnalysisInputs(const AnalysisOptions& o, const DesignDriver& stored, AnalysisInputs& in);

}  // namespace tvk::service
