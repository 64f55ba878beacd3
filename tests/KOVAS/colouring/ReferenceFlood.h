// The region finder's rules the slow and obvious way, to hold the real one to: a pixel-by-pixel
// flood with an explicit stack that claims each 4-connected neighbour that is not an outline
// pixel, not yet claimed and not already marker red, and the touch rules around it.
#pragma once

#include <cstdint>
#include <vector>

namespace colouring_test {

class ReferenceFlood {
  public:
    ReferenceFlood(std::vector<std::uint8_t> rgba, int width, int height)
        : pixels(std::move(rgba)),
          width(width),
          height(height),
          grid(static_cast<std::size_t>(width) * height, 0) {}

    // The region number a touch at (x, y), rows from the top, ends up in; 0 for none.
    int touch(int x, int y) {
        int& cell = grid[index(x, y)];
        if (cell != 0) return cell;
        if (regions + 1 >= 100) return 0;
        ++regions;
        int claimed = flood(x, y);
        if (claimed < 2) {
            --regions;
            return 0;
        }
        cell = regions;
        return regions;
    }

    std::vector<std::uint8_t> pixels;
    int width, height;
    std::vector<int> grid;
    int regions = 0;

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
    bool outline(int x, int y) const {
        const std::uint8_t* p = &pixels[index(x, y) * 4];
        return p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] == 255;
    }
    bool red(int x, int y) const {
        const std::uint8_t* p = &pixels[index(x, y) * 4];
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    }

    int flood(int x, int y) {
        if (outline(x, y)) return -1;
        if (red(x, y)) return 0;
        std::vector<std::pair<int, int>> stack{{x, y}};
        int count = 0;
        while (!stack.empty()) {
            auto [px, py] = stack.back();
            stack.pop_back();
            std::uint8_t* p = &pixels[index(px, py) * 4];
            p[0] = 255;
            p[1] = 0;
            p[2] = 0;
            ++count;
            auto push = [&](int nx, int ny) {
                if (grid[index(nx, ny)] != 0 || red(nx, ny) || outline(nx, ny)) return;
                grid[index(nx, ny)] = regions;
                stack.push_back({nx, ny});
            };
            if (py > 0) push(px, py - 1);
            if (py + 1 < height) push(px, py + 1);
            if (px > 0) push(px - 1, py);
            if (px + 1 < width) push(px + 1, py);
        }
        return count;
    }
};

}  // namespace colouring_test
