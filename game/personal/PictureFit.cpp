// Area averaging keeps a big photo's detail honest when it is shrunk many times over; clear
// and half-clear pixels are mixed with white by their alpha first.
#include "game/personal/PictureFit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

engine::render::Image PictureFit::fitInside(const engine::render::Image& picture, int maxWidth,
                                            int maxHeight) {
    const int sw = picture.getWidth(), sh = picture.getHeight();
    if (sw <= 0 || sh <= 0 || maxWidth <= 0 || maxHeight <= 0) return {};
    const double fit =
        std::min(static_cast<double>(maxWidth) / sw, static_cast<double>(maxHeight) / sh);
    const int w = std::clamp(static_cast<int>(std::lround(sw * fit)), 1, maxWidth);
    const int h = std::clamp(static_cast<int>(std::lround(sh * fit)), 1, maxHeight);

    // Source columns [x0, x1) of each output column when shrinking (each at least one wide,
    // as in > out); the one nearest column when enlarging. The same for rows.
    auto spans = [](int out, int in) {
        std::vector<std::pair<int, int>> edges(static_cast<std::size_t>(out));
        for (int i = 0; i < out; ++i) {
            if (out >= in) {
                const int nearest = std::min(in - 1, static_cast<int>((i + 0.5) * in / out));
                edges[i] = {nearest, nearest + 1};
            } else {
                edges[i] = {static_cast<int>(static_cast<long long>(i) * in / out),
                            static_cast<int>(static_cast<long long>(i + 1) * in / out)};
            }
        }
        return edges;
    };
    const auto xs = spans(w, sw), ys = spans(h, sh);

    const std::uint8_t* src = picture.getData();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    std::vector<double> sums(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int sy = ys[y].first; sy < ys[y].second; ++sy) {
            const std::uint8_t* row = src + static_cast<std::size_t>(sy) * sw * 4;
            for (int x = 0; x < w; ++x) {
                double* s = &sums[static_cast<std::size_t>(x) * 3];
                for (int sx = xs[x].first; sx < xs[x].second; ++sx) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c)
                        s[c] += p[c] * a + 255.0 * (1.0 - a);
                }
            }
        }
        const int rows = ys[y].second - ys[y].first;
        for (int x = 0; x < w; ++x) {
            const double count = static_cast<double>(rows) * (xs[x].second - xs[x].first);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(
                    std::lround(sums[static_cast<std::size_t>(x) * 3 + c] / count));
            o[3] = 255;
        }
    }
    engine::render::Image fitted;
    fitted.initWithRawData(std::move(out), w, h);
    return fitted;
}

}  // namespace game
