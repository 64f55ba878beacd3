// The board is drawn at half its puzzle-page size on a 16:10 window so the pieces, at the same
// scale, find room around it; they are scattered by a fixed seed, so the page only changes
// when the art does.
#include "tools/scenesheet/ReviewSheet.h"

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>

#include "tools/common/CairoImage.h"
#include "tools/common/PngFile.h"

namespace tools::scenesheet {
namespace {

// Loads a theme's pictures and layout numbers, then paints them into three window-sized panels on
// one page. makeReviewSheet moves the origin to a panel's top-left corner and clips to it, so each
// painter works in plain window coordinates and cannot spill into its neighbours. The board and
// colouring painters share fitScale, which fits a picture to the window before applying the
// layout's own scale. Offsets are percentages of the window's height, and a positive one moves the
// picture up.
constexpr int kGap = 24;
constexpr int kTitleHeight = 48;
constexpr double kBoardShrink = 0.5;
constexpr int kScatterAttempts = 500;

struct Box {
    double x, y, w, h;
    // Strict comparisons: boxes that only share an edge do not overlap.
    bool overlaps(const Box& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

void drawImage(cairo_t* cr, const common::Image& image, double x, double y, double scale) {
    const common::Surface surface = common::surfaceFromImage(image);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The page's fit: height-fitted unless the picture is wider than the window.
double fitScale(const common::Image& picture, double scale) {
    // The window's ratio is 1.6. A 1000x1000 picture (ratio 1) is fitted by height, 800 / 1000 =
    // 0.8; a 2000x1000 one (ratio 2) by width, 1280 / 2000 = 0.64.
    const double bw = picture.width(), bh = picture.height();
    return (bw / bh > static_cast<double>(kWindowWidth) / kWindowHeight ? kWindowWidth / bw
                                                                        : kWindowHeight / bh) *
           scale;
}

void paintBoardAndPieces(cairo_t* cr, const ThemePuzzle& puzzle) {
    cairo_set_source_rgb(cr, 0.30, 0.33, 0.40);
    cairo_paint(cr);
    const double s = fitScale(puzzle.board, puzzle.puzzleScale) * kBoardShrink;
    // Centred, then raised by the offset, which shrinks along with the board: an offset of 10
    // gives 800 * 10 / 100 * 0.5 = 40 pixels.
    const Box board{(kWindowWidth - puzzle.board.width() * s) / 2,
                    (kWindowHeight - puzzle.board.height() * s) / 2 -
                        kWindowHeight * puzzle.puzzleOffsetY / 100 * kBoardShrink,
                    puzzle.board.width() * s, puzzle.board.height() * s};
    drawImage(cr, puzzle.board, board.x, board.y, s);
    // The board is the first taken box, so pieces are kept off it by the same test that keeps them
    // off each other.
    std::vector<Box> taken{board};
    std::mt19937 random(20240611);
    for (const common::Image& piece : puzzle.pieces) {
        const double w = piece.width() * s, h = piece.height() * s;
        // Limits for the top-left corner that keep the whole piece inside the window; at scale s
        // the piece must be no larger than the window.
        std::uniform_real_distribution<double> across(0, kWindowWidth - w),
            down(0, kWindowHeight - h);
        // Braced values are evaluated left to right, so x takes its random number before y.
        Box box{across(random), down(random), w, h};
        // Ends even on a crowded window: after 499 overlapping places the last one drawn is used
        // unchecked.
        for (int attempt = 1; attempt < kScatterAttempts; ++attempt) {
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const Box& other) { return box.overlaps(other); }))
                break;
            box = {across(random), down(random), w, h};
        }
        taken.push_back(box);
        drawImage(cr, piece, box.x, box.y, s);
    }
}

void paintColouring(cairo_t* cr, const ThemePuzzle& puzzle) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const double s = fitScale(puzzle.colouring, puzzle.paintScale);
    drawImage(cr, puzzle.colouring, (kWindowWidth - puzzle.colouring.width() * s) / 2,
              (kWindowHeight - puzzle.colouring.height() * s) / 2 -
                  kWindowHeight * puzzle.paintOffsetY / 100,
              s);
}

}  // namespace

ThemePuzzle readThemePuzzle(const std::string& assetDir, int index) {
    const std::string base = assetDir + "/" + std::to_string(index);
    pugi::xml_document doc;
    if (!doc.load_file((base + "-ipad-normal.xml").c_str()))
        throw std::runtime_error("cannot parse " + base + "-ipad-normal.xml");
    ThemePuzzle puzzle;
    const pugi::xml_node top = doc.child("plist").child("dict");
    // A missing node reads as 0 here, which replaces the struct's default.
    puzzle.puzzleScale = top.child("puzzle").child("scala_16_10").text().as_double();
    puzzle.puzzleOffsetY = top.child("puzzle").child("offsetY").text().as_int();
    puzzle.paintScale = top.child("paint").child("scala_16_10").text().as_double();
    puzzle.paintOffsetY = top.child("paint").child("offsetY").text().as_int();
    puzzle.board = common::readPng(base + ".png");
    puzzle.colouring = common::readPng(base + "_dc.png");
    // Two matching integers stand for one piece, so 24 of them mean 12 piece files, numbered from
    // 1.
    const std::size_t pieces =
        doc.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer").size() / 2;
    for (std::size_t k = 1; k <= pieces; ++k)
        puzzle.pieces.push_back(common::readPng(base + "_" + std::to_string(k) + ".png"));
    return puzzle;
}

common::Image makeReviewSheet(const std::string& title, const common::Image& background,
                              const std::vector<SceneRow>& rows, const PictureLoader& load,
                              const ThemePuzzle& puzzle) {
    // Three panels with a gap before, between and after them: 3 * 1280 + 4 * 24 = 3936 pixels
    // wide.
    const int width = 3 * kWindowWidth + 4 * kGap;
    const int height = kTitleHeight + kWindowHeight + kGap;
    common::Surface page = common::makeSurface(width, height);
    common::Context cr(cairo_create(page.get()));
    cairo_set_source_rgb(cr.get(), 0.16, 0.14, 0.25);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr.get(), 28);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_move_to(cr.get(), kGap, kTitleHeight - 12);
    cairo_show_text(cr.get(), title.c_str());

    // Column 1 starts at 24 + 1304 = 1328. The restore drops both the shift and the clip, so the
    // next panel is placed from the page's origin again.
    const auto panel = [&](int column, const std::function<void(cairo_t*)>& paint) {
        cairo_save(cr.get());
        cairo_translate(cr.get(), kGap + column * (kWindowWidth + kGap), kTitleHeight);
        cairo_rectangle(cr.get(), 0, 0, kWindowWidth, kWindowHeight);
        cairo_clip(cr.get());
        paint(cr.get());
        cairo_restore(cr.get());
    };
    panel(0, [&](cairo_t* c) { paintScene(c, background, rows, load); });
    panel(1, [&](cairo_t* c) { paintBoardAndPieces(c, puzzle); });
    panel(2, [&](cairo_t* c) { paintColouring(c, puzzle); });
    return common::imageFromSurface(page.get());
}

}  // namespace tools::scenesheet
