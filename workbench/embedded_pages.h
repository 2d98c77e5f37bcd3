// The workbench's pages, styles and scripts, compiled into the program.
#pragma once
#include <string_view>
#include <vector>

namespace tvk::workbench {

struct EmbeddedPage {
    std::string_view name;   // the file's name, e.g. "drivers.html"
    std::string_view bytes;
};

const std::vector<EmbeddedPage>& EmbeddedPages();

}  // namespace tvk::workbench
