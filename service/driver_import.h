// The import of drivers from a CSV or JSON text into the archive: every
// row checked before anything is written, the archive replaced whole.
#pragma once
#include <string>
#include <vector>

#include "service/archive_image.h"
#include "service/import_rows.h"
#include "service/service_error.h"

namespace tvk::service {

struct ImportRequest {
    std::string text;      // the file's content
    std::string source;    // what the report calls it: the file's name, or "upload"
    bool replace = false;  // a code already used in the archive may be overwritten
    bool form = false;     // complete the values as the data-sheet form does, which may change those given
    bool dry_run = false;  // check and tell (each driver's values, typed or derived), write nothing
    bool as_is = false;    // store the rows untouched, complete nothing
};
// Without `form` or `as_is` the values the given ones determine are derived
// and each value given is kept as typed; values given that disagree with
// each other are told in the report.

// What an import did (or, in a dry run, would do), and what it left out
// or did not do beside that; each whole lines.  A refused import's error
// gives its faults, one a line, each "SOURCE:LINE: FIELD: reason".
struct ImportReport {
    std::string report;
    std::string notices;
};

ServiceResult<ImportReport> ImportDrivers(const ArchivePlace& place, const ImportRequest& request);

// The writing half of an import, for drivers checked already (`errors`
// holds the faults found so far, reported with those of the archive):
// each code checked against the archive, the records and the rated data
// made, and, unless a dry run, the side file and the archive replaced
// under the archive's lock.  `request.text` is not read.
ServiceResult<ImportReport> StoreDrivers(const ArchivePlace& place, const ImportRequest& request,
                                         std::vector<ImportedDriver> drivers, std::vector<InputError> errors);

}  // namespace tvk::service
