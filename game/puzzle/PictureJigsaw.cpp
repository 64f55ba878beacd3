// The board has no vector painter here: the cuts are drawn as the band of pixels near a change
// of owner, mixed with the same soft grey the build's boards use.
#include "game/puzzle/PictureJigsaw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "jigsaw/BoardFade.h"
#include "jigsaw/JigsawCut.h"
#include "jigsaw/PieceMap.h"
#include "jigsaw/PieceRim.h"

namespace game {
namespace {

// The cut lines' grey and how strongly it covers the faded picture.
constexpr double kLineGrey[3] = {0.35 * 255, 0.35 * 255, 0.38 * 255};
constexpr double kLineShare = 0.7;

void markCuts(engine::render::Image& board, const jigsaw::PieceMap& map, int radius) {
    const int w = board.getWidth(), h = board.getHeight();
    std::vector<std::uint8_t> cut(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = map.owner(x, y);
            if ((x + 1 < w && map.owner(x + 1, y) != k) || (y + 1 < h && map.owner(x, y + 1) != k))
                cut[static_cast<std::size_t>(y) * w + x] = 1;
        }
    std::uint8_t* rgba = board.getData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool near = false;
            for (int dy = -radius; dy <= radius && !near; ++dy)
                for (int dx = -radius; dx <= radius && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                           cut[static_cast<std::size_t>(ny) * w + nx];
                }
            std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * w + x) * 4;
            // Clear pixels stay clear in all four channels, as the board's tap test wants.
            if (!near || p[3] == 0) continue;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(
                    std::lround(p[c] + (kLineGrey[c] - p[c]) * kLineShare));
        }
}

}  // namespace

PictureJigsaw PictureJigsaw::cut(const engine::render::Image& picture, jigsaw::Grid grid,
                                 std::uint32_t seed) {
    PictureJigsaw result;
    const int w = picture.getWidth(), h = picture.getHeight();
    result.grid = grid;
    const jigsaw::JigsawCut cutter(w, h, result.grid.rows, result.grid.cols, seed);
    const jigsaw::PieceMap map(w, h, cutter.pieces());
    const std::uint8_t* src = picture.getData();
    for (int k = 0; k < result.grid.rows * result.grid.cols; ++k) {
        const jigsaw::PixelBox& box = map.box(k);
        std::vector<std::uint8_t> piece(static_cast<std::size_t>(box.width()) * box.height() * 4,
                                        0);
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                if (map.owner(x, y) == k)
                    std::memcpy(&piece[(static_cast<std::size_t>(y - box.top) * box.width() +
                                        (x - box.left)) *
                                       4],
                                src + (static_cast<std::size_t>(y) * w + x) * 4, 4);
        jigsaw::PieceRim::bake(piece.data(), map, k, w, h);
        engine::render::Image image;
        image.initWithRawData(std::move(piece), box.width(), box.height());
        result.pieces.push_back(std::move(image));
        result.positions.push_back({static_cast<float>(box.left), static_cast<float>(box.top)});
    }
    std::vector<std::uint8_t> board(src, src + static_cast<std::size_t>(w) * h * 4);
    jigsaw::BoardFade::apply(board.data(), static_cast<std::size_t>(w) * h);
    result.board.initWithRawData(std::move(board), w, h);
    // About as wide as the build's cut lines: a fiftieth of a piece, at least three pixels.
    markCuts(result.board, map, std::max(1, static_cast<int>(cutter.pieceSize() * 0.01)));
    return result;
}

}  // namespace game
