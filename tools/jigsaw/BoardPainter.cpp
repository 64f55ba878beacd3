// The guide lines are stroked with cairo (antialiased, round joins) using the ATOP operator,
// which paints only where the faded picture already has coverage and keeps its alpha: the
// board's alpha, which the game's tap test reads, stays the picture's own.
#include "tools/jigsaw/BoardPainter.h"

#include <algorithm>
#include <cstddef>

#include "jigsaw/BoardFade.h"
#include "tools/common/CairoImage.h"

namespace tools::jigsaw {

common::Image BoardPainter::paint(const common::Image& picture, const ::jigsaw::JigsawCut& cut) {
    common::Image board = picture;
    ::jigsaw::BoardFade::apply(board.data(),
                               static_cast<std::size_t>(board.width()) * board.height());

    common::Surface surface = common::surfaceFromImage(board);
    common::Context cr(cairo_create(surface.get()));
    cairo_set_line_width(cr.get(), std::max(1.5, cut.pieceSize() * 0.02));
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr.get(), 0.35, 0.35, 0.38, 0.7);
    for (const ::jigsaw::Polyline& line : cut.cuts()) {
        cairo_move_to(cr.get(), line.front().x, line.front().y);
        for (const ::jigsaw::Point& p : line) {
            cairo_line_to(cr.get(), p.x, p.y);
        }
        cairo_stroke(cr.get());
    }
    cr.reset();
    return common::imageFromSurface(surface.get());
}

}  // namespace tools::jigsaw
