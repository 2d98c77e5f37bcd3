// The operations on the archive's drivers that the front ends offer: the
// list, one driver, the export, a driver saved as a page edits it, and a
// driver deleted.  Each reads or writes under the archive's locks and
// answers a report or a ServiceError; the encoders of the reports are in
// driver_views.h.
#pragma once
#include <optional>
#include <string>

#include "archive/rated_data.h"
#include "service/archive_image.h"
#include "service/service_error.h"

namespace tvk::service {

// The refusal of a code that holds no driver, in the same words wherever
// it is given.
ServiceError NoDriverError(int code);

// The archive's used records, as read under its shared lock.
struct DriverList {
    ArchiveImage archive;
};
ServiceResult<DriverList> ListDrivers(const ArchivePlace& place);

// One driver: its record's 86 bytes and the rated data that apply to it,
// read under one lock, with its validator (its ETag) from the same bytes.
// `notices` tells, in lines, what of the side file cannot be used; the
// driver is shown whatever it holds.
struct DriverReport {
    int code = 0;
    std::string record;
    RatedLookup rated;
    std::string tag;
    std::string notices;
};
ServiceResult<DriverReport> ShowDriver(const ArchivePlace& place, int code);

// Every used record and the rated data that apply, for the export; the
// entries left out are told in `notices`.  A side file that cannot be read
// refuses the export, which would otherwise lose its entries.
struct DriverExport {
    ArchiveImage archive;
    RatedData rated;
    std::string notices;
};
ServiceResult<DriverExport> ExportDrivers(const ArchivePlace& place);

// A driver's JSON as a page sends it (as ShowDriver's report encodes it,
// values changed), checked as an import row is, completed as an import
// with derive completes one, and saved, record and rated data, when the
// driver is still what `expected` (its validator as loaded) says; no
// `expected` asks for a new driver at a free code.
struct SaveRequest {
    int code = 0;
    std::string json;
    bool derive = false;
    std::optional<std::string> expected;
};
ServiceResult<DriverReport> SaveDriver(const ArchivePlace& place, const SaveRequest& request);

// The record emptied as TVKARCH's deletion leaves it, when it is still
// what `expected` says.
ServiceResult<DriverReport> DeleteDriver(const ArchivePlace& place, int code, const std::string& expected);

}  // namespace tvk::service
