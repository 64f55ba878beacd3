// Outlines keep one weight on the screen: every scene character the layout sizes by the window
// is drawn with an outer outline close to the backgrounds' (about 4 px on a 1280x800 window),
// whether the scene shows it 44 px or 400 px tall; and the nine colouring pages share one line
// width, so no theme's page looks drawn with a fatter pen, while every page stays a set of
// closed areas a child can hit with a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/assets/AssetTable.h"
#include "tests/assets/ThemeRows.h"
#include "tests/tools/puzzles/GameDecoder.h"
#include "tools/common/OutlineWidth.h"
#include "tools/scenesheet/SceneTable.h"
#include "tools/scenesheet/SheetFrame.h"

namespace tests::assets {
namespace {

using tools::common::Image;

constexpr double kWindowHeight = 800;
// A 3 px outline already looks thin beside the backgrounds' and a 5 px one heavy.
constexpr double kThinnest = 3.0, kHeaviest = 5.0;
// The colouring pages' widest and narrowest lines may differ by this much.
constexpr double kPageSpread = 1.0;
// The paint page tells apart at most this many areas of one page; a smaller area than the last
// is a sliver between two lines that no finger can fill on purpose.
constexpr int kMostAreas = 99;
constexpr int kSmallestArea = 200;

// The window height a layout size ("H/5", "0.125H") stands for; 0 for sizes relative to
// another object.
double shownHeight(const std::string& size) {
    if (size.starts_with("H/")) return kWindowHeight / std::stod(size.substr(2));
    if (size.ends_with("H") && size.find_first_not_of("0123456789.H") == std::string::npos)
        return kWindowHeight * std::stod(size.substr(0, size.size() - 1));
    return 0;
}

Image scenePicture(const std::string& picture) {
    const auto colon = picture.find(".plist:");
    if (colon == std::string::npos)
        return tools::puzzles::testing::decodeAsTheGameDoes(assetPath(picture));
    return tools::scenesheet::readSheetFrame(assetPath(picture.substr(0, colon + 6)),
                                             picture.substr(colon + 7));
}

TEST(Outlines, SceneCharactersShowTheBackgroundsOutlineWeightAtTheirSize) {
    std::vector<std::string> off;
    for (const Theme& theme : allThemes()) {
        if (!themeHasLanded(theme)) continue;
        for (const auto& row : tools::scenesheet::readSceneRows(
                 std::string(QUINTARO_SOURCE_DIR) + "/assets/scenes.tsv", theme.index)) {
            const double shown = shownHeight(row.size);
            if (shown <= 0) continue;
            const Image picture = scenePicture(row.picture);
            const double outline = tools::common::outerOutlineWidth(picture);
            if (outline <= 0) continue;  // glows and soft shapes have no outline to weigh
            const double onScreen = outline * shown / picture.height();
            if (onScreen < kThinnest || onScreen > kHeaviest)
                off.push_back(row.picture + " shown " + row.size + ": outline " +
                              std::to_string(onScreen) + " px");
        }
    }
    EXPECT_TRUE(off.empty()) << [&] {
        std::string text;
        for (const std::string& item : off)
            text += item + "\n";
        return text;
    }();
}

// The median width of the colouring page's lines: for each run of line pixels across the page,
// the shorter of it and the run down through its middle, which is the line's width give or
// take the slant (at most 1.4 times it, for a line at 45 degrees).
double lineWidth(const Image& page) {
    const int w = page.width(), h = page.height();
    const auto line = [&](int x, int y) { return page.pixel(x, y)[3] >= 128; };
    const auto downRun = [&](int x, int y) {
        int top = y, bottom = y;
        while (top > 0 && line(x, top - 1))
            --top;
        while (bottom + 1 < h && line(x, bottom + 1))
            ++bottom;
        return bottom - top + 1;
    };
    std::vector<int> widths;
    for (int y = 0; y < h; ++y) {
        int run = 0;
        for (int x = 0; x <= w; ++x) {
            if (x < w && line(x, y)) {
                ++run;
            } else if (run > 0) {
                widths.push_back(std::min(run, downRun(x - 1 - run / 2, y)));
                run = 0;
            }
        }
    }
    if (widths.empty()) return 0;
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    return widths[widths.size() / 2];
}

TEST(Outlines, TheNineColouringPagesShareOneLineWidth) {
    std::vector<std::pair<std::string, double>> widths;
    for (const Theme& theme : allThemes()) {
        const std::string name = std::to_string(theme.index) + "_dc.png";
        if (!themeHasLanded(theme) || !assetExists(name)) continue;
        widths.emplace_back(
            name, lineWidth(tools::puzzles::testing::decodeAsTheGameDoes(assetPath(name))));
    }
    ASSERT_FALSE(widths.empty());
    const auto [thinnest, widest] =
        std::minmax_element(widths.begin(), widths.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(widest->second - thinnest->second, kPageSpread)
        << widest->first << " draws " << widest->second << " px lines, " << thinnest->first << " "
        << thinnest->second << " px";
}

// The sizes of the page's see-through areas, each grown from a pixel to its four neighbours.
std::vector<int> areaSizes(const Image& page) {
    const int w = page.width(), h = page.height();
    std::vector<bool> seen(static_cast<std::size_t>(w) * h);
    const auto open = [&](int x, int y) {
        return !seen[static_cast<std::size_t>(y) * w + x] && page.pixel(x, y)[3] < 128;
    };
    std::vector<int> sizes;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!open(x, y)) continue;
            int size = 0;
            stack.push_back({x, y});
            seen[static_cast<std::size_t>(y) * w + x] = true;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++size;
                for (const auto& [nx, ny] : {std::pair{px - 1, py}, std::pair{px + 1, py},
                                             std::pair{px, py - 1}, std::pair{px, py + 1}}) {
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !open(nx, ny)) continue;
                    seen[static_cast<std::size_t>(ny) * w + nx] = true;
                    stack.push_back({nx, ny});
                }
            }
            sizes.push_back(size);
        }
    return sizes;
}

TEST(Outlines, ColouringPagesKeepFewAreasAndNoSlivers) {
    for (const Theme& theme : allThemes()) {
        const std::string name = std::to_string(theme.index) + "_dc.png";
        if (!themeHasLanded(theme) || !assetExists(name)) continue;
        const std::vector<int> sizes =
            areaSizes(tools::puzzles::testing::decodeAsTheGameDoes(assetPath(name)));
        EXPECT_LE(static_cast<int>(sizes.size()), kMostAreas) << name;
        EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), kSmallestArea) << name;
    }
}

}  // namespace
}  // namespace tests::assets
