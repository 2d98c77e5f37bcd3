// Printers that lay each job out as pages: a PDF document or UTF-8 text.
// The file always holds the last job whole: a job is written to a temporary
// file beside it and renamed over it at the job's end.  A page file that is
// the archive is never written (a device fault).
#pragma once
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/printing/escp_pages.h"
#include "platform/files/replacement_file.h"

namespace tvk {

// A printer for `target` when it names a page file (".pdf" or ".txt",
// either case), else null.  `page_size` is a name PageSizeNamed knows; with
// any other, no PDF page file is written (each job fails as a device fault)
// rather than one on paper the user did not ask for.  `archive` is the
// archive's path, which the page file must not be.
std::unique_ptr<Printer> MakePagePrinter(const std::string& target, const std::string& page_size,
                                         const std::string& archive = "");

// The text form of laid-out pages: lines ended by a line feed, pages
// separated by a form feed.
std::string PagesAsText(const std::vector<PrintedPage>& pages);

// Writes the pages as a PDF document, replacing `path` whole; false when
// it could not be written.
bool WritePagesPdf(const std::vector<PrintedPage>& pages, const std::string& path, PageSize size);
// The PDF document into a replacement file; no error, or the system's
// error that stopped it.
std::error_code WritePdf(const std::vector<PrintedPage>& pages, ReplacementFile& file, PageSize size);

}  // namespace tvk
