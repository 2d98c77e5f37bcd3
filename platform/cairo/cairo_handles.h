// Cairo's surfaces and drawing contexts, each released by its one owner,
// so that no way out of a drawing (a failed write, a stop, an exception)
// leaves one behind.
#pragma once
#include <cairo.h>

#include <memory>

namespace tvk {

struct CairoSurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoContextRelease {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextRelease>;

}  // namespace tvk
