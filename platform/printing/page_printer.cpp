#include "platform/printing/page_printer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/failure.h"
#include "platform/cairo/cairo_file_sink.h"
#include "platform/cairo/cairo_handles.h"
#include "platform/files/file_places.h"
#include "platform/screen_model.h"
#include "core/utf8.h"
#include "platform/devices/file_identity.h"
#include "platform/devices/stop_signal.h"

#include <cairo-pdf.h>

namespace tvk {

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
    std::string t;
    for (char c : s) t += char(std::tolower(static_cast<unsigned char>(c)));
    std::string x(suffix);
    return t.size() >= x.size() && t.compare(t.size() - x.size(), x.size(), x) == 0;
}

// Failures of writing a page file, as the printer group of the error trap.
int PageFileFailureOf(std::error_code err) {
    switch (err.value()) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kOutOfPaper;  // no room
        case ENOENT:
        case ENOTDIR:
            return kDeviceTimeout;  // no folder to put the file in
        default:
            return kDeviceFault;
    }
}

std::error_code WriteText(const std::vector<PrintedPage>& pages, ReplacementFile& file) {
    const std::string text = PagesAsText(pages);
    return file.Write(text.data(), text.size());
}

class PagePrinter : public Printer {
public:
    PagePrinter(std::string path, bool pdf, std::optional<PageSize> size, std::string archive)
        : path_(std::move(path)), pdf_(pdf), size_(size), archive_(std::move(archive)) {}

    int Open() override {
        job_.clear();
        return pdf_ && !size_ ? kDeviceFault : 0;  // refused before the job is made
    }
    int Write(std::string_view bytes) override {
        job_.append(bytes);
        return 0;
    }
    void Abandon() override { job_.clear(); }
    int Close() override {
        if (const int e = Usable()) return e;
        auto pages = LayOutPages(job_);
        ReplacementFile file(path_, UsualFileMode());
        file.StopOn(&g_stop_signal);
        std::error_code err = file.Create();
        if (!err) err = pdf_ ? WritePdf(pages, file, *size_) : WriteText(pages, file);
        if (!err) err = file.Commit();
        if (err) {
            file.Discard();
            ThrowIfStopRequested();
            // The job stays in memory: going on after the trap writes it again.
            return PageFileFailureOf(err);
        }
        job_.clear();
        return 0;
    }

private:
    // Replacing the archive by a printout would destroy it; a PDF on a page
    // size the user did not name is not what was asked for.
    int Usable() const {
        if (!archive_.empty() && SameFile(path_, archive_)) return kDeviceFault;
        if (pdf_ && !size_) return kDeviceFault;
        return 0;
    }

    std::string path_;
    bool pdf_;
    std::optional<PageSize> size_;
    std::string archive_;
    std::string job_;
};

}  // namespace

std::unique_ptr<Printer> MakePagePrinter(const std::string& target, const std::string& page_size,
                                         const std::string& archive) {
    if (!target.empty() && target[0] == '|') return nullptr;
    const std::optional<PageSize> size = PageSizeNamed(page_size);
    if (EndsWith(target, ".pdf")) return std::make_unique<PagePrinter>(target, true, size, archive);
    if (EndsWith(target, ".txt")) return std::make_unique<PagePrinter>(target, false, size, archive);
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
    ReplacementFile file(path, UsualFileMode());
    file.StopOn(&g_stop_signal);
    return !file.Create() && !WritePdf(pages, file, size) && !file.Commit();
}

std::error_code WritePdf(const std::vector<PrintedPage>& pages, ReplacementFile& file, PageSize size) {
    const double width = size == PageSize::A4 ? 595.276 : 612.0;
    const double height = size == PageSize::A4 ? 841.89 : 792.0;
    const double margin = 36.0;
    const double page_cell_w = (width - 2 * margin) / 80.0;  // 80 columns
    const double line_h = (height - 2 * margin) / 66.0;       // 66 lines
    const double advance = 0.6021;                            // of the monospaced face, per unit of size
    const double size_y = std::min(page_cell_w / advance, line_h * 0.95);

    CairoFileSink sink(file);
    const CairoSurface surface(cairo_pdf_surface_create_for_stream(CairoFileSink::Write, &sink, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {EIO, std::system_category()};
    CairoContext context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    for (const PrintedPage& page : pages) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (size_t li = 0; li < page.lines.size(); ++li) {
            const PrintedLine& line = page.lines[li];
            // A line longer than the page's 80 columns is drawn narrower, so
            // that it fits the page whole.
            const double cell_w = line.size() > 80 ? page_cell_w * 80.0 / double(line.size()) : page_cell_w;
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
                std::string text;
                while (end < line.size() && line[end].wide == first.wide && line[end].bold == first.bold &&
                       !gap_at(end)) {
                    if (line[end].glyph != 0) AppendUtf8(text, line[end].glyph);
                    ++end;
                }
                cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                       first.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
                cairo_matrix_t m;
                cairo_matrix_init_scale(&m, (first.wide ? 2.0 : 1.0) * cell_w / advance, size_y);
                cairo_set_font_matrix(cr, &m);
                cairo_move_to(cr, margin + cell_w * double(col), baseline);
                cairo_show_text(cr, text.c_str());
                col = end;
            }
        }
        cairo_show_page(cr);
        if (sink.error() || g_stop_signal) break;  // a full disk or a stop request: no use drawing on
    }
    context.reset();
    cairo_surface_finish(surface.get());
    const bool ok = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
    if (sink.error()) return sink.error();
    return ok ? std::error_code() : std::error_code(EIO, std::system_category());
}

}  // namespace tvk
