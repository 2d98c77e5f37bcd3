// tarvek import: drivers from a CSV or JSON file into the archive, every
// row checked before anything is written, the archive replaced whole.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "service/import_rows.h"

namespace tvk::service {

struct ImportOptions {
    std::string file;
    std::string archive;
    bool replace = false;     // a code already used in the archive may be overwritten
    bool derive = false;      // complete the values as the data-sheet form would
    bool dry_run = false;     // check and tell, write nothing
    int lock_wait_ms = 5000;  // how long another program's lock is waited for
};

// Exit status: 0 imported (or, with dry_run, importable), 1 refused.
int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err);

// The writing half of an import, for drivers checked already (`errors`
// holds the faults found so far, reported with those of the archive):
// each code checked against the archive, the records and the rated data
// made, and, unless a dry run, the side file and the archive replaced
// under the archive's lock.  `options.file` names the source in messages.
int StoreDrivers(const ImportOptions& options, const std::vector<ImportedDriver>& drivers,
                 std::vector<InputError> errors, std::ostream& out, std::ostream& err);

}  // namespace tvk::service
