#include "programs/tarvek_cli/render_command.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/settings.h"
#include "platform/printing/escp_pages.h"
#include "platform/devices/file_identity.h"
#include "platform/printing/page_printer.h"
#include "service/messages.h"
#include "programs/tarvek_cli/whole_file.h"

namespace tvk::cli {

using namespace tvk::service;

namespace {

// What a print job may hold: the file printer appends job after job, and a
// thousand pages of 66 full lines, with their control codes, come to about
// 6 MiB.  More pages than that are no printout anyone reads in one go (a
// run of form feeds in a damaged file would otherwise be a page each).
constexpr InputLimit kPrintJobLimit{size_t(8) << 20, "a print job"};
constexpr size_t kMostPages = 1000;
// A line longer than the page's 80 columns is drawn narrower to fit; past
// four times that its letters are too small to read.
constexpr size_t kWidestLine = 4 * 80;

// The first line wider than kWidestLine: its page (from 1) and width, or
// page 0.
std::pair<size_t, size_t> TooWideLine(const std::vector<PrintedPage>& pages) {
    for (size_t p = 0; p < pages.size(); ++p)
        for (const PrintedLine& line : pages[p].lines)
            if (line.size() > kWidestLine) return {p + 1, line.size()};
    return {0, 0};
}

std::string LowerExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// The job's pages; false with a message for a file that is no print job.
bool ReadJobPages(const std::string& job, const std::string& archive, std::vector<PrintedPage>& pages,
                  std::ostream& err) {
    if (!archive.empty() && SameFile(job, archive)) {
        err << Shown(job) << ": is the archive (" << Shown(archive) << "), not a print job\n";
        return false;
    }
    const Result<std::string> read = ReadInputFile(job, kPrintJobLimit);
    if (!read) {
        err << read.why().text << "\n";
        return false;
    }
    const std::string& bytes = *read;
    pages = LayOutPages(bytes, kMostPages);
    if (pages.empty()) {
        err << Shown(job) << ": " << (bytes.empty() ? "is empty" : "prints no page") << "; nothing to render\n";
        return false;
    }
    if (pages.size() > kMostPages) {
        err << Shown(job) << ": more than " << kMostPages << " pages, more than " << kPrintJobLimit.what
            << " holds; nothing done\n";
        return false;
    }
    if (const auto [page, width] = TooWideLine(pages); page > 0) {
        err << Shown(job) << ": a line of " << width << " columns on page " << page << ", wider than a printout's ("
            << kWidestLine << " at most); nothing done\n";
        return false;
    }
    return true;
}

}  // namespace

int RunRender(const std::string& job, const std::string& output, const std::string& page_size,
              const std::string& archive, std::ostream& out, std::ostream& err) {
    const std::string ext = LowerExtension(output);
    if (ext != ".pdf" && ext != ".txt") {
        err << Shown(output) << ": the output must end in .pdf or .txt\n";
        return 2;
    }
    // --page is checked as it is read; a name that gets here unknown came
    // from the setting.
    const std::optional<PageSize> size = PageSizeNamed(page_size);
    if (!size) {
        err << "tarvek render: TARVEK_PAGE: " << Shown(UnknownPageSize(page_size)) << "\n";
        return 2;
    }
    std::vector<PrintedPage> pages;
    if (!ReadJobPages(job, archive, pages, err)) return 1;
    const Result<void> written =
        ext == ".txt" ? WriteFileWhole(output, PagesAsText(pages))
                      : ReplaceFileBy(output, [&](ReplacementFile& file) { return WritePdf(pages, file, *size); });
    if (!written) {
        err << Shown(written.why().text) << "\n";
        return 1;
    }
    out << Shown(output) << ": " << pages.size() << (pages.size() == 1 ? " page" : " pages") << "\n";
    return 0;
}

}  // namespace tvk::cli
