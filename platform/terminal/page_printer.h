// Printers that lay each job out as pages: a PDF document or UTF-8 text.
// The file always holds the last job whole: a job is written to a temporary
// file beside it and renamed over it at the job's end.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/terminal/escp_pages.h"

namespace tvk {

enum class PageSize { A4, Letter };

// A printer for `target` when it names a page file (".pdf" or ".txt",
// either case), else null.  `page_size` is "a4" (default) or "letter".
std::unique_ptr<Printer> MakePagePrinter(const std::string& target, const std::string& page_size);

// The text form of laid-out pages: lines ended by a line feed, pages
// separated by a form feed.
std::string PagesAsText(const std::vector<PrintedPage>& pages);

// Writes the pages as a PDF document; false when cairo fails.
bool WritePagesPdf(const std::vector<PrintedPage>& pages, const std::string& path, PageSize size);

}  // namespace tvk
