// How thick the lines of a colouring page are and how thin its areas: the line weight at each
// point of a line's middle is the diameter of the largest disc of line pixels around it (twice
// the distance to the nearest clear pixel, less half a pixel for the centre pixel's own width);
// an area's width is twice its pixels over its border's length, its mean breadth.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/Image.h"

namespace personal_test {

struct LineWeights {
    double low = 0, median = 0, high = 0;  // the 10th, 50th and 90th percentiles, in pixels
};

namespace detail {

// One pass of the exact squared distance transform (lower envelope of parabolas).
inline void distance1d(std::vector<double>& f, int n) {
    std::vector<double> d(n), z(n + 1);
    std::vector<int> v(n);
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    auto cross = [&](int q, int r) {
        return ((f[q] + q * q) - (f[r] + r * r)) / (2.0 * q - 2.0 * r);
    };
    for (int q = 1; q < n; ++q) {
        double s = cross(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = cross(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        d[q] = (q - v[k]) * (q - v[k]) + f[v[k]];
    }
    f = std::move(d);
}

// Squared distance from each pixel to the nearest pixel where `inside` is false.
inline std::vector<double> squaredDistanceToOutside(const std::vector<bool>& inside, int w, int h) {
    const double far = 1e12;
    std::vector<double> grid(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = inside[i] ? far : 0.0;
    std::vector<double> line;
    for (int x = 0; x < w; ++x) {
        line.resize(h);
        for (int y = 0; y < h; ++y)
            line[y] = grid[static_cast<std::size_t>(y) * w + x];
        distance1d(line, h);
        for (int y = 0; y < h; ++y)
            grid[static_cast<std::size_t>(y) * w + x] = line[y];
    }
    for (int y = 0; y < h; ++y) {
        line.assign(grid.begin() + static_cast<std::ptrdiff_t>(y) * w,
                    grid.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
        distance1d(line, w);
        std::copy(line.begin(), line.end(), grid.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return grid;
}

}  // namespace detail

// The line weights along the middles of the lines (pixels no neighbour of which lies deeper in
// the line), leaving out the frame's band `frame` pixels in from the edge.
inline LineWeights lineWeights(const engine::render::Image& lines, int frame) {
    const int w = lines.getWidth(), h = lines.getHeight();
    std::vector<bool> ink(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < ink.size(); ++i)
        ink[i] = lines.getData()[i * 4 + 3] != 0;
    const std::vector<double> d2 = detail::squaredDistanceToOutside(ink, w, h);
    std::vector<double> widths;
    for (int y = frame; y < h - frame; ++y)
        for (int x = frame; x < w - frame; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!ink[i]) continue;
            bool ridge = true;
            for (int dy = -1; dy <= 1 && ridge; ++dy)
                for (int dx = -1; dx <= 1 && ridge; ++dx)
                    ridge = d2[i + static_cast<std::ptrdiff_t>(dy) * w + dx] <= d2[i];
            if (ridge) widths.push_back(2.0 * std::sqrt(d2[i]) - 0.5);
        }
    LineWeights weights;
    if (widths.empty()) return weights;
    std::sort(widths.begin(), widths.end());
    auto at = [&](double share) {
        return widths[static_cast<std::size_t>(share * (widths.size() - 1))];
    };
    weights.low = at(0.1), weights.median = at(0.5), weights.high = at(0.9);
    return weights;
}

// The mean breadth of each clear area (4-connected), in pixels; `label` is the areas' map as
// PersonalOutline::clearAreas gives it.
inline std::vector<double> areaBreadths(const std::vector<int>& label,
                                        const std::vector<int>& sizes, int w, int h) {
    std::vector<double> border(sizes.size(), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = label[static_cast<std::size_t>(y) * w + x];
            if (a < 0) continue;
            const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : around) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                    label[static_cast<std::size_t>(ny) * w + nx] != a)
                    border[a] += 1.0;
            }
        }
    std::vector<double> breadth(sizes.size());
    for (std::size_t a = 0; a < sizes.size(); ++a)
        breadth[a] = border[a] > 0 ? 2.0 * sizes[a] / border[a] : 0.0;
    return breadth;
}

}  // namespace personal_test
