// SVG to pixels with librsvg onto a cairo surface.
#include "tools/svgrender/SvgRenderer.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "tools/common/CairoImage.h"
#include "tools/common/OutlineWidth.h"
#include "tools/svgrender/StrokeScale.h"

namespace tools::svgrender {

namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

std::runtime_error svgError(const std::string& path, GError* error) {
    std::runtime_error result("cannot render " + path + ": " +
                              (error != nullptr ? error->message : "unknown error"));
    if (error != nullptr) {
        g_error_free(error);
    }
    return result;
}

// librsvg picks each shape's antialiasing from its shape-rendering property and ignores
// cairo's setting, so hard edges are forced through an !important user style sheet.
constexpr std::string_view kHardEdgesStyle =
    "* { shape-rendering: crispEdges !important; text-rendering: optimizeSpeed !important; }";

// Best quality draws at twice the size and averages each 2x2 block. Beyond smoother curves,
// this hides the faint seam that edge antialiasing leaves between two touching shapes.
constexpr int kBestSupersampling = 2;

// Averages each factor x factor block of premultiplied pixels, which is exact box filtering.
common::Surface shrink(cairo_surface_t* large, int factor) {
    cairo_surface_flush(large);
    const int width = cairo_image_surface_get_width(large) / factor;
    const int height = cairo_image_surface_get_height(large) / factor;
    common::Surface small = common::makeSurface(width, height);
    const unsigned char* from = cairo_image_surface_get_data(large);
    const int fromStride = cairo_image_surface_get_stride(large);
    unsigned char* to = cairo_image_surface_get_data(small.get());
    const int toStride = cairo_image_surface_get_stride(small.get());
    const int samples = factor * factor;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Byte by byte: averaging each byte of an ARGB32 word is channel-order agnostic.
            for (int byte = 0; byte < 4; ++byte) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) {
                        sum += from[(y * factor + dy) * fromStride + (x * factor + dx) * 4 + byte];
                    }
                }
                to[y * toStride + x * 4 + byte] =
                    static_cast<unsigned char>((sum + samples / 2) / samples);
            }
        }
    }
    cairo_surface_mark_dirty(small.get());
    return small;
}

// The source's own size in user units: its width and height when absolute, else its viewBox.
void sourceSize(RsvgHandle* handle, const std::string& path, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 &&
        height > 0) {
        return;
    }
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                         &viewBox);
    if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) {
        throw std::runtime_error("cannot render " + path +
                                 ": it has neither an absolute size nor a viewBox");
    }
    width = viewBox.width;
    height = viewBox.height;
}

// Draws an opened source; text is the SVG itself when it was rewritten, else empty.
common::Image render(const std::string& path, const std::string& text, int width, int height,
                     Antialias antialias) {
    GError* error = nullptr;
    Handle handle(text.empty()
                      ? rsvg_handle_new_from_file(path.c_str(), &error)
                      : rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                  text.size(), &error));
    if (!handle) {
        throw svgError(path, error);
    }
    if (antialias == Antialias::None &&
        !rsvg_handle_set_stylesheet(handle.get(),
                                    reinterpret_cast<const guint8*>(kHardEdgesStyle.data()),
                                    kHardEdgesStyle.size(), &error)) {
        throw svgError(path, error);
    }
    double sourceWidth = 0;
    double sourceHeight = 0;
    sourceSize(handle.get(), path, sourceWidth, sourceHeight);

    const int factor = antialias == Antialias::Best ? kBestSupersampling : 1;
    common::Surface surface = common::makeSurface(width * factor, height * factor);
    common::Context cr(cairo_create(surface.get()));
    // Scaling the context, not the viewport, is what lets the picture stretch: librsvg keeps
    // the source's aspect inside whatever viewport it gets.
    cairo_scale(cr.get(), width * factor / sourceWidth, height * factor / sourceHeight);
    const RsvgRectangle viewport{0, 0, sourceWidth, sourceHeight};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        throw svgError(path, error);
    }
    if (factor > 1) {
        surface = shrink(surface.get(), factor);
    }
    return common::imageFromSurface(surface.get());
}

// Far-off factors mean the measure caught something other than an outline; a picture shown
// tiny or huge still keeps its lines within these.
constexpr double kMinStrokeFactor = 0.3;
constexpr double kMaxStrokeFactor = 3.0;
constexpr int kStrokePasses = 2;

}  // namespace

common::Image renderSvg(const std::string& path, int width, int height, Antialias antialias,
                        double shownHeight) {
    common::Image picture = render(path, "", width, height, antialias);
    if (shownHeight <= 0) {
        return picture;
    }
    // A stroke's dark core does not grow quite in step with its width (the antialiased rim
    // stays), so a second look corrects the first guess.
    double factor = 1;
    for (int pass = 0; pass < kStrokePasses; ++pass) {
        const double outline = common::outerOutlineWidth(picture) * shownHeight / height;
        if (outline <= 0) {
            return picture;
        }
        factor = std::clamp(factor * kScreenOutline / outline, kMinStrokeFactor, kMaxStrokeFactor);
        picture = render(path, scaledStrokes(path, factor), width, height, antialias);
    }
    return picture;
}

}  // namespace tools::svgrender
