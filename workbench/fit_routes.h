// The fit of measured impedance curves: the fitted values as tarvek fit
// --json gives them, the graph of measured and fitted curves, and the
// driver stored through the import's writing path.
#pragma once
#include <httplib.h>

#include "service/archive_image.h"

namespace tvk::workbench {

void AddFitRoutes(httplib::Server& server, const service::ArchivePlace& place);

}  // namespace tvk::workbench
