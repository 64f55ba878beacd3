// Moving pictures between cairo's premultiplied surfaces (where the tools draw) and the
// straight-alpha Image (what the files store).
#pragma once

#include <cairo.h>

#include <memory>

#include "tools/common/Image.h"

namespace tools::common {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A new ARGB32 surface, fully transparent. Throws std::runtime_error if cairo cannot make it.
Surface makeSurface(int width, int height);

// Un-premultiplies; a pixel with alpha 0 always comes out as (0, 0, 0, 0).
Image imageFromSurface(cairo_surface_t* surface);

Surface surfaceFromImage(const Image& image);

}  // namespace tools::common
