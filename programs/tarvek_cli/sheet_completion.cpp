#include "programs/tarvek_cli/sheet_completion.h"

namespace tvk::cli {

bool CompleteFromDataSheet(const ImportedDriver&, DriverRecord&, std::string& field, std::string& reason) {
    field = "";
    reason = "the data-sheet completion is not available yet";
    return false;
}

}  // namespace tvk::cli
