// The archive's drivers as the command line shows and exports them.
#pragma once
#include <string>

#include "archive/driver_record.h"
#include "domain/driver.h"
#include "programs/tarvek_cli/archive_image.h"

namespace tvk::cli {

// Every used record: CSV with the header code,model,DE,...,V, or a JSON
// array of objects with the same names; each value the shortest decimal
// text that an import reads back as the same archive bytes.
std::string ExportCsv(const ArchiveImage& archive);
std::string ExportJson(const ArchiveImage& archive);

// One line a driver: code, model, FS, QTS, VAS, RE, DE.
std::string DriverListText(const ArchiveImage& archive);
std::string DriverListJson(const ArchiveImage& archive);

// One driver's sixteen values and what the designers derive from them on
// reading it (SD, MSKG, P283), from the record's 86 bytes.
std::string DriverText(const std::string& record);
std::string DriverJson(const std::string& record);

}  // namespace tvk::cli
