#include "plot_file/plot_file.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cctype>
#include <cerrno>

#include "plot_file/cairo_render.h"
#include "plot_file/file_replace.h"
#include "plot_file/plot_scene.h"
#include "plot_file/svg_writer.h"

namespace tvk {

namespace {

constexpr double kPdfWidth = 780, kPdfHeight = 520;  // points

// Where cairo's stream output goes: the temporary's descriptor, with the
// first failure kept.
struct Sink {
    int fd;
    int err = 0;
};

cairo_status_t ToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<Sink*>(closure);
    if (sink->err == 0) sink->err = WriteAll(sink->fd, data, length);
    return sink->err == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

int WritePng(const PlotScene& scene, int fd) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kCanvasWidth), int(kCanvasHeight));
    cairo_t* cr = cairo_create(surface);
    DrawScene(cr, scene);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    Sink sink{fd};
    const cairo_status_t status = drawn ? cairo_surface_write_to_png_stream(surface, ToSink, &sink)
                                        : CAIRO_STATUS_NO_MEMORY;
    cairo_surface_destroy(surface);
    if (sink.err) return sink.err;
    return status == CAIRO_STATUS_SUCCESS ? 0 : -1;
}

int WritePdf(const PlotScene& scene, int fd) {
    Sink sink{fd};
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(ToSink, &sink, kPdfWidth, kPdfHeight);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, scene.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TARVEK 2.0");
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPdfWidth / kCanvasWidth, kPdfHeight / kCanvasHeight);
    DrawScene(cr, scene);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (sink.err) return sink.err;
    return drawn && status == CAIRO_STATUS_SUCCESS ? 0 : -1;
}

}  // namespace

std::optional<PlotFormat> PlotFormatFor(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string ext;
    for (char c : path.substr(dot + 1)) ext += char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") return PlotFormat::Svg;
    if (ext == "pdf") return PlotFormat::Pdf;
    if (ext == "png") return PlotFormat::Png;
    return std::nullopt;
}

PlotOutcome WritePlotFile(const PlotRequest& plot, const std::string& path) {
    const auto format = PlotFormatFor(path);
    if (!format) return {path + ": not a plot file name (it must end in .svg, .pdf or .png)"};
    if (std::string why = CheckPlotRequest(plot); !why.empty()) return {path + ": " + why};
    const PlotScene scene = BuildPlotScene(plot);
    const std::string why = ReplaceFile(path, [&](int fd) {
        switch (*format) {
            case PlotFormat::Svg: {
                const std::string doc = SvgDocument(scene);
                return WriteAll(fd, doc.data(), doc.size());
            }
            case PlotFormat::Pdf: return WritePdf(scene, fd);
            case PlotFormat::Png: return WritePng(scene, fd);
        }
        return EINVAL;
    });
    if (!why.empty()) return {path + ": " + why};
    return {};
}

}  // namespace tvk
