/*
 * Turns a plot request into an SVG, PDF or PNG document and delivers it to a caller's sink, a
 * string or a file. A request is checked, built into one scene, then written by the writer for its
 * format; SVG goes out as a single piece, while PDF and PNG come from cairo piece by piece through
 * CairoSink. The path version of WritePlot and PlotDocument check the request themselves; the sink
 * version does not, so its caller must have done so. Errors travel as std::error_code and become
 * text only at the outer functions.
 */
#include "plot_file/plot_file.h"

#include <cairo-pdf.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/cairo/cairo_handles.h"
#include "platform/files/file_places.h"
#include "platform/files/replacement_file.h"
#include "plot_file/cairo_render.h"
#include "plot_file/plot_scene.h"
#include "plot_file/svg_writer.h"

namespace tvk {

namespace {

// Both sides are 0.65 of the 1200 by 800 canvas, so WritePdf scales equally across and down;
// changing one side alone would stretch the picture.
constexpr double kPdfWidth = 780, kPdfHeight = 520;  // points

// The one failure of a plot that is not the system's: cairo could not draw
// the picture (out of memory, or a drawing state it refused).
class DrawingCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "plot drawing"; }
    std::string message(int) const override { return "the picture could not be drawn"; }
};

// Cairo's stream output into a sink, the first failure kept so that a full
// disk is told as itself and not as cairo's bare write error.
class CairoSink {
public:
    // Keeps a reference, not a copy: the sink must outlive this object and the cairo surface that
    // writes through it.
    explicit CairoSink(const PlotSink& sink) : sink_(sink) {}
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<CairoSink*>(closure);
        // Once an error is kept, later pieces are dropped without calling the sink again, so the
        // first error is never overwritten.
        if (!self->error_) self->error_ = self->sink_(data, length);
        return self->error_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
    }
    [[nodiscard]] std::error_code error() const { return error_; }

private:
    const PlotSink& sink_;
    std::error_code error_;
};

std::error_code NotDrawn() { return PlotNotDrawn(); }

std::error_code WritePng(const PlotScene& scene, const PlotSink& out) {
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kCanvasWidth), int(kCanvasHeight)));
    bool drawn;
    {
        const CairoContext cr(cairo_create(surface.get()));
        DrawScene(cr.get(), scene);
        // A cairo context holds on to its first error, so one check after the drawing covers every
        // step of it.
        drawn = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    }
    CairoSink sink(out);
    const cairo_status_t status = drawn ? cairo_surface_write_to_png_stream(surface.get(), CairoSink::Write, &sink)
                                        : CAIRO_STATUS_NO_MEMORY;
    // Asked before cairo's status, which would only say that a write failed.
    if (sink.error()) return sink.error();
    return status == CAIRO_STATUS_SUCCESS ? std::error_code() : NotDrawn();
}

std::error_code WritePdf(const PlotScene& scene, const PlotSink& out) {
    // Declared before the surface so that it is destroyed after it: the surface holds a pointer to
    // it for its stream output.
    CairoSink sink(out);
    const CairoSurface surface(cairo_pdf_surface_create_for_stream(CairoSink::Write, &sink, kPdfWidth, kPdfHeight));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, scene.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "TARVEK 2.0");
    bool drawn;
    {
        const CairoContext cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), kPdfWidth / kCanvasWidth, kPdfHeight / kCanvasHeight);
        DrawScene(cr.get(), scene);
        cairo_show_page(cr.get());
        drawn = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    }
    // Finishing makes cairo write out what it still holds, so the sink's error and the surface's
    // status are final only after this call.
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (sink.error()) return sink.error();
    return drawn && status == CAIRO_STATUS_SUCCESS ? std::error_code() : NotDrawn();
}

// The plot in the format: no error, the sink's error, or NotDrawn.
std::error_code WriteDocument(const PlotScene& scene, PlotFormat format, const PlotSink& sink) {
    switch (format) {
        case PlotFormat::Svg: {
            const std::string doc = SvgDocument(scene);
            return sink(doc.data(), doc.size());
        }
        case PlotFormat::Pdf: return WritePdf(scene, sink);
        case PlotFormat::Png: return WritePng(scene, sink);
    }
    return {EINVAL, std::system_category()};
}

}  // namespace

std::error_code PlotNotDrawn() {
    // Error codes compare their category by address, so there must be one instance for err ==
    // NotDrawn() to hold.
    static const DrawingCategory category;
    return {1, category};
}

std::error_code WritePlot(const PlotRequest& plot, PlotFormat format, const PlotSink& sink) {
    return WriteDocument(BuildPlotScene(plot), format, sink);
}

Result<std::string> PlotDocument(const PlotRequest& plot, PlotFormat format) {
    // BuildPlotScene uses each marker's curve number as an index unchecked, so a bad request has
    // to be turned away first.
    if (const Result<void> drawable = CheckPlotRequest(plot); !drawable) return drawable.why();
    if (format == PlotFormat::Svg) return SvgDocument(BuildPlotScene(plot));
    std::string doc;
    const std::error_code err = WritePlot(plot, format, [&doc](const void* data, size_t size) {
        doc.append(static_cast<const char*>(data), size);
        return std::error_code();
    });
    if (err) return Reason{err.message()};
    return doc;
}

std::optional<PlotFormat> PlotFormatFor(const std::string& path) {
    const auto dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder: "/a.b/plot" has no extension,
    // while "plot.v2.PDF" gives "pdf".
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string ext;
    for (char c : path.substr(dot + 1)) ext += char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") return PlotFormat::Svg;
    if (ext == "pdf") return PlotFormat::Pdf;
    if (ext == "png") return PlotFormat::Png;
    return std::nullopt;
}

Result<void> WritePlot(const PlotRequest& plot, const std::string& path) {
    const auto format = PlotFormatFor(path);
    if (!format) return Reason{path + ": not a plot file name (it must end in .svg, .pdf or .png)"};
    if (const Result<void> drawable = CheckPlotRequest(plot); !drawable) return Reason{path + ": " + drawable.why().text};
    // The curves' functions run here, before any file is created; a refused name or request
    // likewise never reaches the disk.
    const PlotScene scene = BuildPlotScene(plot);
    ReplacementFile file(path, UsualFileMode());
    if (const std::error_code err = file.Create())
        return Reason{path + ": cannot create a file in " + FolderOf(path) + ": " + std::strerror(err.value())};
    std::error_code err = WriteDocument(scene, *format, [&file](const void* data, size_t size) {
        return file.Write(data, size);
    });
    // Commit runs only after a complete document, so a failed write never replaces the target.
    if (!err) err = file.Commit();
    // NotDrawn carries the value 1, which strerror would take for an unrelated system error, so it
    // gives its own message.
    if (err) return Reason{path + ": " + (err == NotDrawn() ? err.message() : std::string(std::strerror(err.value())))};
    SyncFolder(FolderOf(path));  // the rename made durable; the plot is in place either way
    return {};
}

}  // namespace tvk
