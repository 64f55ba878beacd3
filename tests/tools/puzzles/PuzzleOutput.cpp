// Pieces of one puzzle never overlap, so source-over onto a transparent canvas is a plain copy
// of each visible pixel; a second visible pixel on the same spot is reported, not blended.
#include "tests/tools/puzzles/PuzzleOutput.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "tests/tools/puzzles/GameDecoder.h"

namespace tools::puzzles::testing {

// Loads a puzzle's layout and pictures, then lays the pieces on a canvas to give either the
// rebuilt picture or a map of which piece owns each pixel. Positions come first, since their count
// decides how many piece files are opened, and positions[k] and pieces[k] belong together from
// then on. The map resolves overlaps silently, so it matches the rebuilt picture only when
// reassemble has left the fault empty.
PuzzleOutput PuzzleOutput::read(const std::string& dir, int index) {
    std::string base = dir + "/" + std::to_string(index);
    pugi::xml_document doc;
    if (!doc.load_file((base + "-ipad-normal.xml").c_str())) {
        throw std::runtime_error("cannot parse " + base + "-ipad-normal.xml");
    }
    PuzzleOutput out;
    // Takes matched numbers two at a time as x and y. Writing the bound as i + 1 keeps an empty
    // result from wrapping the unsigned size.
    auto pairs = [&](const char* query, auto&& take) {
        pugi::xpath_node_set nodes = doc.select_nodes(query);
        for (size_t i = 0; i + 1 < nodes.size(); i += 2) {
            take(LayoutPoint{nodes[i].node().text().as_double(),
                             nodes[i + 1].node().text().as_double()});
        }
    };
    // Depth alone tells the two queries apart: piece positions sit four dicts down, the final
    // position two.
    pairs("plist[@version='1.0']/dict/dict/dict/dict/integer",
          [&](LayoutPoint p) { out.positions.push_back(p); });
    pairs("plist[@version='1.0']/dict/dict/integer", [&](LayoutPoint p) { out.finalPosition = p; });
    pugi::xml_node top = doc.child("plist").child("dict");
    for (const char* page : {"puzzle", "paint"}) {
        for (pugi::xml_node value : top.child(page).children()) {
            out.values[std::string(page) + "/" + value.name()] = value.text().get();
        }
    }
    out.board = decodeAsTheGameDoes(base + ".png");
    // Piece files count from 1, so six positions load _1 to _6 and a missing one throws.
    for (size_t k = 1; k <= out.positions.size(); ++k) {
        out.pieces.push_back(decodeAsTheGameDoes(base + "_" + std::to_string(k) + ".png"));
    }
    return out;
}

common::Image PuzzleOutput::reassemble(int width, int height, std::string& fault) const {
    common::Image canvas(width, height);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const common::Image& piece = pieces[k];
        // The cast drops fractions toward zero: 12.7 becomes 12.
        int left = static_cast<int>(positions[k].x), top = static_cast<int>(positions[k].y);
        for (int y = 0; y < piece.height(); ++y) {
            for (int x = 0; x < piece.width(); ++x) {
                const std::uint8_t* src = piece.pixel(x, y);
                if (src[3] == 0) {
                    continue;  // source-over of a transparent pixel changes nothing
                }
                int cx = left + x, cy = top + y;
                // Tested only for visible pixels, so a piece's transparent margin may hang over
                // the canvas edge.
                if (cx < 0 || cy < 0 || cx >= width || cy >= height) {
                    fault = "piece " + std::to_string(k + 1) + " reaches off the picture";
                    return canvas;
                }
                std::uint8_t* dst = canvas.pixel(cx, cy);
                // Alpha already set here means an earlier piece drew this pixel, as the canvas
                // starts transparent.
                if (dst[3] != 0) {
                    fault = "piece " + std::to_string(k + 1) + " covers " + std::to_string(cx) +
                            "," + std::to_string(cy) + " that another piece covers too";
                    return canvas;
                }
                std::copy_n(src, 4, dst);
            }
        }
    }
    return canvas;
}

std::vector<int> PuzzleOutput::owners(int width, int height) const {
    std::vector<int> owner(static_cast<std::size_t>(width) * height, -1);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const int left = static_cast<int>(positions[k].x), top = static_cast<int>(positions[k].y);
        for (int y = 0; y < pieces[k].height(); ++y)
            for (int x = 0; x < pieces[k].width(); ++x) {
                const int cx = left + x, cy = top + y;
                if (pieces[k].pixel(x, y)[3] == 0 || cx < 0 || cy < 0 || cx >= width ||
                    cy >= height)
                    continue;
                // Stores the index from 0, while fault messages count from 1. On an overlap the
                // later piece wins.
                owner[static_cast<std::size_t>(cy) * width + cx] = static_cast<int>(k);
            }
    }
    return owner;
}

}  // namespace tools::puzzles::testing
