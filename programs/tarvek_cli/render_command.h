// tarvek render: the bytes a printout sent to a file printer, laid out as
// the printer would print them and written as PDF or text pages.
#pragma once
#include <ostream>
#include <string>

namespace tvk::cli {

// `output` ends in .pdf or .txt (either case); `page_size` a name that
// PageSizeNamed knows; `archive` the archive, which is no print job.  Exit
// status 0 written, 1 refused or failed, 2 an output of another kind or a
// page size not known.
int RunRender(const std::string& job, const std::string& output, const std::string& page_size,
              const std::string& archive, std::ostream& out, std::ostream& err);

}  // namespace tvk::cli
