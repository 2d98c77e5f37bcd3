#include "plot_file/plot_file.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/files/file_places.h"
#include "platform/files/replacement_file.h"
#include "plot_file/cairo_render.h"
#include "plot_file/plot_scene.h"
#include "plot_file/svg_writer.h"

namespace tvk {

namespace {

constexpr double kPdfWidth = 780, kPdfHeight = 520;  // points

// Where cairo's stream output goes: the replacement file, with the first
// failure kept.
struct Sink {
    ReplacementFile* file;
    int err = 0;
};

cairo_status_t ToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<Sink*>(closure);
    if (sink->err == 0) sink->err = sink->file->Write(data, length);
    return sink->err == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// 0, the errno of a failed write, or -1 when the picture could not be drawn.
int WritePng(const PlotScene& scene, ReplacementFile& file) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kCanvasWidth), int(kCanvasHeight));
    cairo_t* cr = cairo_create(surface);
    DrawScene(cr, scene);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    Sink sink{&file};
    const cairo_status_t status = drawn ? cairo_surface_write_to_png_stream(surface, ToSink, &sink)
                                        : CAIRO_STATUS_NO_MEMORY;
    cairo_surface_destroy(surface);
    if (sink.err) return sink.err;
    return status == CAIRO_STATUS_SUCCESS ? 0 : -1;
}

int WritePdf(const PlotScene& scene, ReplacementFile& file) {
    Sink sink{&file};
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

// The plot in the file's format; 0, the errno of a failed write, or -1
// when the picture could not be drawn.
int WriteDocument(const PlotScene& scene, PlotFormat format, ReplacementFile& file) {
    switch (format) {
        case PlotFormat::Svg: {
            const std::string doc = SvgDocument(scene);
            return file.Write(doc.data(), doc.size());
        }
        case PlotFormat::Pdf: return WritePdf(scene, file);
        case PlotFormat::Png: return WritePng(scene, file);
    }
    return EINVAL;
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
    ReplacementFile file(path, UsualFileMode());
    if (const int err = file.Create())
        return {path + ": cannot create a file in " + FolderOf(path) + ": " + std::strerror(err)};
    int err = WriteDocument(scene, *format, file);
    if (err == 0) err = file.Commit();
    if (err != 0) return {path + ": " + (err > 0 ? std::strerror(err) : "the picture could not be drawn")};
    SyncFolder(FolderOf(path));  // the rename made durable; the plot is in place either way
    return {};
}

}  // namespace tvk
