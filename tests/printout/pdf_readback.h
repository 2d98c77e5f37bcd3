// A printout's PDF read back as text, to compare with the lines printed.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/printing/escp_pages.h"

namespace tvk {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs of blanks as one blank: the PDF's text is placed by column, and
// pdftotext guesses the blanks between the pieces again.
inline std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
}

// The text of a PDF file (pdftotext, in layout, into a file beside it),
// runs of blanks squeezed; pages end in form feeds.
inline std::string PdfText(const std::string& pdf) {
    const std::string txt = pdf + ".txt";
    const std::string cmd = std::string(TVK_PDFTOTEXT) + " -layout '" + pdf + "' '" + txt + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return Squeezed(ReadFile(txt));
}

// Every printed line of `pages` is found in `text`, in order (double-width
// letters are single glyphs drawn wide in the document).  Returns how many
// lines were found; fails the test at the first one missing.
inline int ExpectPrintedLinesIn(const std::vector<PrintedPage>& pages, const std::string& text) {
    size_t at = 0;
    int lines = 0;
    for (const PrintedPage& page : pages) {
        for (PrintedLine line : page.lines) {
            std::erase_if(line, [](const PrintedChar& c) { return c.glyph == 0; });
            std::string expected = Squeezed(LineText(line));
            if (!expected.empty() && expected[0] == ' ') expected.erase(0, 1);
            if (expected.empty()) continue;
            const size_t found = text.find(expected, at);
            if (found == std::string::npos) {
                ADD_FAILURE() << expected << "\n--- in ---\n" << text;
                return lines;
            }
            at = found + expected.size();
            ++lines;
        }
    }
    return lines;
}

}  // namespace tvk
