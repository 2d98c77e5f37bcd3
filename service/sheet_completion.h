// The completion of a driver from data-sheet values, as the archive
// manager's data-sheet form does it when the same values are typed into
// it: the same path through the form, the same relations, the same singles.
#pragma once
#include <string>

#include "archive/driver_record.h"
#include "service/import_rows.h"

namespace tvk::service {

// The record the form would store for the row's values (a value of 0 is one
// the data sheet does not give).  False with the field and the reason when
// the form would not accept the values or cannot complete them.
bool CompleteFromDataSheet(const ImportedDriver& row, DriverRecord& out, std::string& field, std::string& reason);

}  // namespace tvk::service
