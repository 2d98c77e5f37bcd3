/*
 * Collects a print job in memory and turns it into pages only when the job is closed. Open empties
 * the buffer, Write appends to it, and Close lays the bytes out, writes them as PDF or text to a
 * temporary file and renames that over the target. When Close fails the buffer is kept, so another
 * Close without an Open between starts over with the whole job. The PDF is drawn with cairo on a
 * grid of 80 by 66 cells.
 */
#include "platform/terminal/page_printer.h"

#include "core/failure.h"
#include "platform/screen_model.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include <cairo-pdf.h>
#include <cairo.h>

namespace tvk {

namespace {

// Only s is lowered, so the suffix must be given in lower case: "OUT.PDF" ends with ".pdf".
bool EndsWith(const std::string& s, const char* suffix) {
    std::string t;
    for (char c : s) t += char(std::tolower(static_cast<unsigned char>(c)));
    std::string x(suffix);
    return t.size() >= x.size() && t.compare(t.size() - x.size(), x.size(), x) == 0;
}

class PagePrinter : public Printer {
public:
    PagePrinter(std::string path, bool pdf, PageSize size) : path_(std::move(path)), pdf_(pdf), size_(size) {}

    int Open() override {
        job_.clear();
        return 0;
    }
    int Write(std::string_view bytes) override {
        job_.append(bytes);
        return 0;
    }
    int Close() override {
        const std::string temp = path_ + ".tmp" + std::to_string(getpid());
        auto pages = LayOutPages(job_);
        bool ok;
        // Cleared so that a failure that sets no errno becomes kDeviceFault instead of being
        // judged by a stale value.
        errno = 0;
        if (pdf_) {
            ok = WritePagesPdf(pages, temp, size_);
        } else {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << PagesAsText(pages);
            // Pushes the buffered bytes out, so that a full disk shows in the stream's state
            // before the rename.
            out.flush();
            ok = bool(out);
        }
        if (!ok || std::rename(temp.c_str(), path_.c_str()) != 0) {
            // Saved first, since remove may change errno.
            int err = errno;
            std::remove(temp.c_str());
            // The job stays in memory: going on after the trap writes it again.
            return (err == ENOSPC || err == EDQUOT) ? kOutOfPaper : (err == ENOENT || err == ENOTDIR) ? kDeviceTimeout : kDeviceFault;
        }
        job_.clear();
        return 0;
    }

private:
    std::string path_;
    bool pdf_;
    PageSize size_;
    std::string job_;
};

}  // namespace

std::unique_ptr<Printer> MakePagePrinter(const std::string& target, const std::string& page_size) {
    if (!target.empty() && target[0] == '|') return nullptr;
    PageSize size = EndsWith(page_size, "letter") ? PageSize::Letter : PageSize::A4;
    if (EndsWith(target, ".pdf")) return std::make_unique<PagePrinter>(target, true, size);
    if (EndsWith(target, ".txt")) return std::make_unique<PagePrinter>(target, false, size);
    return nullptr;
}

std::string PagesAsText(const std::vector<PrintedPage>& pages) {
    std::string s;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p) s += '\f';
        for (const PrintedLine& l : pages[p].lines) s += LineText(l) + "\n";
    }
    return s;
}

bool WritePagesPdf(const std::vector<PrintedPage>& pages, const std::string& path, PageSize size) {
    const double width = size == PageSize::A4 ? 595.276 : 612.0;
    const double height = size == PageSize::A4 ? 841.89 : 792.0;
    const double margin = 36.0;
    const double cell_w = (width - 2 * margin) / 80.0;   // 80 columns
    const double line_h = (height - 2 * margin) / 66.0;  // 66 lines
    const double advance = 0.6021;                       // of the monospaced face, per unit of size
    // The smaller limit wins: on A4 the cell width gives about 10.86 against 11.08 from the line
    // height, on Letter the line height gives 10.36 against 11.21.
    const double size_y = std::min(cell_w / advance, line_h * 0.95);

    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    // Cairo returns an error surface here, not null, so it still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    for (const PrintedPage& page : pages) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (size_t li = 0; li < page.lines.size(); ++li) {
            const PrintedLine& line = page.lines[li];
            const double baseline = margin + line_h * double(li) + line_h * 0.8;
            // Two narrow blanks in a row are the gap between two items; a
            // run of one style ends there, so each item stands at its column.
            auto gap_at = [&](size_t i) {
                return line[i].glyph == U' ' && !line[i].wide && i + 1 < line.size() && line[i + 1].glyph == U' ';
            };
            size_t col = 0;
            while (col < line.size()) {
                const PrintedChar& first = line[col];
                if (first.glyph == U' ' && !first.wide) {
                    ++col;
                    continue;
                }
                // A run of characters of one style, drawn with one call so the
                // words of the document can be selected and searched.
                size_t end = col;
                // The first cell is never a narrow blank, so the run takes at least one cell and
                // the loop moves on. "AB", two blanks and "CD" give one run at column 0 and one at
                // column 4.
                std::string text;
                while (end < line.size() && line[end].wide == first.wide && line[end].bold == first.bold &&
                       !gap_at(end)) {
                    // A zero glyph adds no text but still counts as a column.
                    if (line[end].glyph != 0) AppendUtf8(text, line[end].glyph);
                    ++end;
                }
                cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                       first.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
                cairo_matrix_t m;
                // Scaled across so that one advance fills one cell, or two for a wide character;
                // the height stays the same.
                cairo_matrix_init_scale(&m, (first.wide ? 2.0 : 1.0) * cell_w / advance, size_y);
                cairo_set_font_matrix(cr, &m);
                cairo_move_to(cr, margin + cell_w * double(col), baseline);
                cairo_show_text(cr, text.c_str());
                col = end;
            }
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so the status is read after it and before the
    // surface is destroyed.
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace tvk
