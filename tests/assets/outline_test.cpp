// Outlines keep one weight on the screen: every scene character the layout sizes by the window
// is drawn with an outer outline close to the backgrounds' (about 4 px on a 1280x800 window),
// whether the scene shows it 44 px or 400 px tall; and the nine colouring pages share one line
// width, so no theme's page looks drawn with a fatter pen, while every page stays a set of
// closed areas a child can hit with a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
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
// On a 1280x800 window every colouring page shows between 14 and 60 areas, none smaller than
// 900 px (a fingertip covers about 30 x 30 px), drawn with 7 px lines.
constexpr int kFewestAreas = 14, kMostAreas = 60;
constexpr double kSmallestAreaOnScreen = 900;
constexpr double kLineOnScreen = 7.0, kLineTolerance = 1.0;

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

struct Area {
    int size;
    int x, y;  // its first pixel in reading order
};

// The page's see-through areas, each grown from a pixel to its four neighbours.
std::vector<Area> areaSizes(const Image& page) {
    const int w = page.width(), h = page.height();
    std::vector<bool> seen(static_cast<std::size_t>(w) * h);
    const auto open = [&](int x, int y) {
        return !seen[static_cast<std::size_t>(y) * w + x] && page.pixel(x, y)[3] < 128;
    };
    std::vector<Area> sizes;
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
            sizes.push_back({size, x, y});
        }
    return sizes;
}

// How much the paint page enlarges theme `index`'s colouring picture on a 1280x800 window: the
// picture's fit to the window times the 16:10 paint scale of the theme's puzzle row.
double paintScaleAt1280x800(const Theme& theme, const Image& page) {
    const std::string manifest =
        std::string(QUINTARO_SOURCE_DIR) + "/assets/themes/" + theme.key + "/puzzle.tsv";
    std::ifstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 10) break;
        const std::string& scales = fields[9];
        const auto first = scales.find(',');
        const double scale = std::stod(scales.substr(first + 1));
        const double fit = std::min(1280.0 / page.width(), 800.0 / page.height());
        return fit * scale;
    }
    ADD_FAILURE() << manifest << " has no puzzle row";
    return 1.0;
}

TEST(Outlines, ColouringPagesHaveFingerSizedAreasAndSevenPixelLines) {
    int pages = 0;
    for (const Theme& theme : allThemes()) {
        const std::string name = std::to_string(theme.index) + "_dc.png";
        if (!themeHasLanded(theme) || !assetExists(name)) continue;
        ++pages;
        const Image page = tools::puzzles::testing::decodeAsTheGameDoes(assetPath(name));
        const double scale = paintScaleAt1280x800(theme, page);
        std::vector<Area> sizes = areaSizes(page);
        // The outer background is the largest and no area to colour in.
        std::sort(sizes.begin(), sizes.end(),
                  [](const Area& a, const Area& b) { return a.size < b.size; });
        sizes.pop_back();
        const double smallest = sizes.empty() ? 0 : sizes.front().size * scale * scale;
        for (const Area& area : sizes)
            EXPECT_GE(area.size * scale * scale, kSmallestAreaOnScreen)
                << name << ": the area at " << area.x << "," << area.y << " of the picture";
        const double line = lineWidth(page) * scale;
        std::printf("%s: %zu areas, the smallest %.0f px, lines %.1f px on a 1280x800 window\n",
                    name.c_str(), sizes.size(), smallest, line);
        EXPECT_GE(static_cast<int>(sizes.size()), kFewestAreas) << name;
        EXPECT_LE(static_cast<int>(sizes.size()), kMostAreas) << name;
        EXPECT_NEAR(line, kLineOnScreen, kLineTolerance) << name;
    }
    EXPECT_GT(pages, 0);
}

}  // namespace
}  // namespace tests::assets
