// The guide lines are stroked with cairo (antialiased, round joins) using the ATOP operator,
// which paints only where the faded picture already has coverage and keeps its alpha: the
// board's alpha, which the game's tap test reads, stays the picture's own.
#include "tools/jigsaw/BoardPainter.h"

#include <algorithm>
#include <cstdint>

#include "tools/common/CairoImage.h"

namespace tools::jigsaw {
namespace {

// How much of the picture's own tone survives on the board; the rest is white.
constexpr double kFade = 0.35;

std::uint8_t fadeChannel(double channel, double grey) {
    double tone = 0.5 * channel + 0.5 * grey;
    return static_cast<std::uint8_t>(255.0 - (255.0 - tone) * kFade + 0.5);
}

}  // namespace

common::Image BoardPainter::paint(const common::Image& picture, const JigsawCut& cut) {
    common::Image board(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            if (p[3] == 0) {
                continue;
            }
            double grey = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            std::uint8_t* out = board.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                out[c] = fadeChannel(p[c], grey);
            }
            out[3] = p[3];
        }
    }

    common::Surface surface = common::surfaceFromImage(board);
    common::Context cr(cairo_create(surface.get()));
    cairo_set_line_width(cr.get(), std::max(1.5, cut.pieceSize() * 0.02));
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr.get(), 0.35, 0.35, 0.38, 0.7);
    for (const Polyline& line : cut.cuts()) {
        cairo_move_to(cr.get(), line.front().x, line.front().y);
        for (const Point& p : line) {
            cairo_line_to(cr.get(), p.x, p.y);
        }
        cairo_stroke(cr.get());
    }
    cr.reset();
    return common::imageFromSurface(surface.get());
}

}  // namespace tools::jigsaw
