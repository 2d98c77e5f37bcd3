// The archive's drivers as the command line shows and exports them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "archive/driver_record.h"
#include "archive/rated_data.h"
#include "domain/driver.h"
#include "service/archive_image.h"
#include "service/driver_operations.h"

namespace tvk::service {

// Every used record: CSV with the header code,model,DE,...,V, or a JSON
// array of objects with the same names; each value the shortest decimal
// text that an import reads back as the same archive bytes.  When any
// driver has rated data in `rated` that is written for its model, every
// row also has XLIN, PE and LE (an empty cell, or null, where not known),
// each the shortest text of its double; entries for other models are left
// out.
std::string ExportCsv(const ArchiveImage& archive, const RatedData& rated = {});
std::string ExportJson(const ArchiveImage& archive, const RatedData& rated = {});

// The codes whose entries in `rated` were written for another model than
// the one the archive holds under the code (unused codes left out), with
// that model.
std::vector<std::pair<long, std::string>> StaleRatedEntries(const ArchiveImage& archive, const RatedData& rated);

// One line a driver: code, model, FS, QTS, VAS, RE, DE; the text's values
// cut for reading, the JSON's with every digit.
std::string DriverListText(const ArchiveImage& archive);
std::string DriverListJson(const ArchiveImage& archive);

// One driver's sixteen values and what the designers derive from them on
// reading it (SD, MSKG, P283), from the record's 86 bytes, then its rated
// data XLIN, PE, LE (null in JSON where not known).  An entry written for
// another model is not used: the text says so in a line, the JSON gives
// that model under RATED_STALE_MODEL (null when no entry is ignored).  The
// JSON gives SD, MSKG, P283 and RATED_STALE_MODEL under "derived", which
// an import reads past.
std::string DriverText(const std::string& record, const RatedLookup& rated);
std::string DriverJson(const std::string& record, const RatedLookup& rated);

// The encoders of the reports: the text the command writes, and the JSON
// that the command's --json and the workbench's routes both give.
std::string DriverListText(const DriverList& list);
std::string DriverListJson(const DriverList& list);
std::string DriverText(const DriverReport& driver);
std::string DriverJson(const DriverReport& driver);
std::string ExportCsv(const DriverExport& drivers);
std::string ExportJson(const DriverExport& drivers);

// "XLIN 6.5 mm, PE 100 W, LE 1.2 mH", the values known only.
std::string RatedValuesText(const RatedValues& values);

}  // namespace tvk::service
