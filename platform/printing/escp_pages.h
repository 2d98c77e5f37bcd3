// What a dot-matrix printer that understands the ESC/P codes of our
// printouts would put on paper: pages of lines of characters, each with its
// style.  Shared by the PDF and text printers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tvk {

struct PrintedChar {
    char32_t glyph = U' ';
    bool wide = false;  // double width: takes two print columns
    bool bold = false;  // double strike
    bool operator==(const PrintedChar&) const = default;
};

using PrintedLine = std::vector<PrintedChar>;

struct PrintedPage {
    std::vector<PrintedLine> lines;  // at most the page length, trailing empty lines dropped
};

// Reads a job's bytes: CR, LF, FF, ESC @ (reset), ESC C n (page length in
// lines), ESC W n (double width), ESC G / ESC H (double strike); printable
// code-page-437 characters; every other control byte and escape sequence
// is ignored.  A form feed, or a line feed past the page's last line, starts
// a new page.  A line is never broken: one longer than the page's 80
// columns stays one line, longer than 80.
std::vector<PrintedPage> LayOutPages(std::string_view job);

// The same, read only until a page beyond the first `most` has begun: more
// than `most` pages back tell a job longer than the reader will take.
std::vector<PrintedPage> LayOutPages(std::string_view job, size_t most);

// A line as plain text: double width as the letter followed by a blank.
std::string LineText(const PrintedLine& line);

}  // namespace tvk
