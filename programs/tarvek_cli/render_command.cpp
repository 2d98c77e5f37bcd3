#include "programs/tarvek_cli/render_command.h"

#include <algorithm>
#include <cctype>

#include "platform/terminal/escp_pages.h"
#include "platform/terminal/page_printer.h"
#include "programs/tarvek_cli/whole_file.h"
#include "programs/tarvek_cli/messages.h"

namespace tvk::cli {

namespace {

std::string LowerExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

int RunRender(const std::string& job, const std::string& output, const std::string& page_size, std::ostream& out,
              std::ostream& err) {
    const std::string ext = LowerExtension(output);
    if (ext != ".pdf" && ext != ".txt") {
        err << Shown(output) << ": the output must end in .pdf or .txt\n";
        return 2;
    }
    std::string bytes;
    if (!ReadWholeFile(job, bytes, err)) return 1;
    const std::vector<PrintedPage> pages = LayOutPages(bytes);
    std::string error;
    if (ext == ".txt") {
        if (!WriteFileWhole(output, PagesAsText(pages), error)) {
            err << Shown(error) << "\n";
            return 1;
        }
    } else {
        const PageSize size = page_size == "letter" ? PageSize::Letter : PageSize::A4;
        if (!ReplaceFileBy(
                output, [&](ReplacementFile& file) { return WritePdf(pages, file, size); }, error)) {
            err << Shown(error) << "\n";
            return 1;
        }
    }
    out << Shown(output) << ": " << pages.size() << (pages.size() == 1 ? " page" : " pages") << "\n";
    return 0;
}

}  // namespace tvk::cli
