// Grid layout and drawing of the contact sheet with cairo.
#include "tools/contactsheet/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/common/CairoImage.h"

namespace tools::contactsheet {

namespace {

// Draws all pictures onto one cairo page, in a roughly square grid of equal cells filled row by
// row. makeContactSheet works out the grid and page size from the number of pictures, then paints
// each cell in order: checkerboard, scaled picture over it, name and size below. The helpers share
// one cairo context and draw with its current state, so the order of calls matters: drawText uses
// whatever colour was set last and leaves its font size behind.
constexpr int kThumbWidth = 200;
constexpr int kThumbHeight = 150;
constexpr int kLabelHeight = 34;
constexpr int kGap = 12;
constexpr int kCheckSize = 8;
constexpr double kNameFontSize = 12;
constexpr double kSizeFontSize = 10;
constexpr int kMaxColumns = 12;

void drawCheckerboard(cairo_t* cr, double x, double y) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, kThumbWidth, kThumbHeight);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    for (int row = 0; row * kCheckSize < kThumbHeight; ++row) {
        // Odd rows start one square further right, which makes the pattern alternate. The squares
        // gather in one path that a single fill paints.
        for (int column = row % 2; column * kCheckSize < kThumbWidth; column += 2) {
            cairo_rectangle(cr, x + column * kCheckSize, y + row * kCheckSize, kCheckSize,
                            kCheckSize);
        }
    }
    cairo_fill(cr);
}

void drawThumbnail(cairo_t* cr, const common::Image& image, double x, double y) {
    // An empty image would divide by zero in the scale; its cell keeps the bare checkerboard and
    // the label.
    if (image.empty()) {
        return;
    }
    // The smaller ratio makes both sides fit. A 400 x 100 picture gets min(0.5, 1.5) = 0.5, is
    // drawn 200 x 50 and moves down (150 - 50) / 2 = 50. Small pictures are enlarged the same way.
    const double scale = std::min(static_cast<double>(kThumbWidth) / image.width(),
                                  static_cast<double>(kThumbHeight) / image.height());
    const common::Surface surface = common::surfaceFromImage(image);
    cairo_save(cr);
    // Comes before the scaling, so the centring offset counts in page pixels.
    cairo_translate(cr, x + (kThumbWidth - image.width() * scale) / 2,
                    y + (kThumbHeight - image.height() * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Centred under the thumbnail; a long name shrinks until it fits the cell.
void drawText(cairo_t* cr, const std::string& text, double fontSize, double centreX,
              double baseline) {
    cairo_set_font_size(cr, fontSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // A name 240 wide at size 12 is redrawn at 12 * 200 / 240 = 10, and measured again because
    // centring needs the new width.
    if (extents.x_advance > kThumbWidth) {
        cairo_set_font_size(cr, fontSize * kThumbWidth / extents.x_advance);
        cairo_text_extents(cr, text.c_str(), &extents);
    }
    cairo_move_to(cr, centreX - extents.x_advance / 2, baseline);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

common::Image makeContactSheet(const std::vector<Picture>& pictures) {
    // At least 1, so that an empty list still gives one column and a valid page instead of a
    // division by zero.
    const int count = std::max<int>(1, static_cast<int>(pictures.size()));
    const int columns =
        std::min(kMaxColumns, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    // Rounds up: 10 pictures make 4 columns and (10 + 3) / 4 = 3 rows, a page of 860 x 600. From
    // 145 pictures on, the column limit holds and only rows are added.
    const int rows = (count + columns - 1) / columns;
    const int cellWidth = kThumbWidth + kGap;
    const int cellHeight = kThumbHeight + kLabelHeight + kGap;
    common::Surface page =
        common::makeSurface(columns * cellWidth + kGap, rows * cellHeight + kGap);
    common::Context cr(cairo_create(page.get()));
    cairo_set_source_rgb(cr.get(), 0.36, 0.38, 0.45);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const double x = kGap + column * cellWidth;
        const double y = kGap + row * cellHeight;
        drawCheckerboard(cr.get(), x, y);
        drawThumbnail(cr.get(), pictures[i].image, x, y);
        const double centreX = x + kThumbWidth / 2.0;
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        drawText(cr.get(), pictures[i].label, kNameFontSize, centreX, y + kThumbHeight + 15);
        cairo_set_source_rgb(cr.get(), 0.82, 0.85, 0.9);
        drawText(cr.get(),
                 std::to_string(pictures[i].image.width()) + " x " +
                     std::to_string(pictures[i].image.height()),
                 kSizeFontSize, centreX, y + kThumbHeight + 29);
    }
    return common::imageFromSurface(page.get());
}

}  // namespace tools::contactsheet
