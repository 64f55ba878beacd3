// outline: turns a picture's rendered line layer into the paint page's colouring picture.
// Lines come out fully opaque black, everything else fully transparent (0, 0, 0, 0), so the
// paint page's fill stops exactly at the lines and no pixel is ever pure red (its fill marker).
// Prints how many closed areas a child can colour, warns about areas too small to hit, and
// fails when the outer background, which the paint page finds from the bottom-left corner,
// has swallowed the picture (a shape meant to be closed leaks) or the corner is a line.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/common/PngFile.h"
#include "tools/common/ToolMain.h"
#include "tools/jigsaw/ArgList.h"
#include "tools/outline/LineMask.h"
#include "tools/outline/RegionMap.h"

using tools::common::Image;
using namespace tools::outline;

namespace {

constexpr const char* kUsage =
    "usage: outline --lines IN.png --out OUT.png [--min-region-percent 0.14]\n"
    "               [--max-outer-percent 60] [--ink 0.4] [--close 1]\n"
    "--ink: how dark over white a pixel must be to count as line (0..1];\n"
    "--close: radius of the closing that bridges gaps up to twice that many pixels wide.";

// The paint page keeps at most 99 areas per picture, the outer background being one.
constexpr int kMostClosedRegions = 98;

void makeOutline(int argc, char** argv) {
    tools::jigsaw::ArgList args(
        argc, argv, {"lines", "out", "min-region-percent", "max-outer-percent", "ink", "close"},
        kUsage);
    std::string linesPath = args.text("lines");
    std::string outPath = args.text("out");
    // 0.14 % of a 1024x768 picture is about 900 px on a 1280x800 window, a fingertip's area.
    double minRegionPercent = args.number("min-region-percent", 0.14);
    double maxOuterPercent = args.number("max-outer-percent", 60);
    double ink = args.number("ink", 0.4);
    int closeRadius = args.integer("close", 1);
    if (ink <= 0 || ink > 1 || closeRadius < 0) {
        throw std::runtime_error(std::string("--ink must be in (0, 1] and --close at least 0\n") +
                                 kUsage);
    }
    // A failed check must not leave an earlier, good-looking colouring picture behind.
    std::filesystem::remove(outPath);
    Image layer = tools::common::readPng(linesPath);
    if (layer.width() < 2) {
        throw std::runtime_error(linesPath + " is too small for a colouring picture");
    }
    LineMask mask(layer, ink);
    mask.close(closeRadius);
    RegionMap map(mask);

    int width = mask.width(), height = mask.height();
    double area = static_cast<double>(width) * height;
    int bottom = height - 1;
    // The paint page seeds the outer background at column 1 of the bottom row.
    bool cornerClear = map.label(0, bottom) >= 0 && map.label(1, bottom) >= 0;
    int outer = cornerClear ? map.label(1, bottom) : -1;
    int regionCount = static_cast<int>(map.regions().size());
    int closed = regionCount - (outer >= 0 ? 1 : 0);
    double outerPercent = outer >= 0 ? 100.0 * map.regions()[outer].pixels / area : 0.0;
    std::printf("outline: %s: %d closed regions, outer background %.1f%% of the picture\n",
                linesPath.c_str(), closed, outerPercent);
    for (int id = 0; id < regionCount; ++id) {
        const Region& region = map.regions()[id];
        double percent = 100.0 * region.pixels / area;
        if (id != outer && percent < minRegionPercent) {
            std::printf("outline: warning: the region at %d,%d is %d pixels (%.2f%%), under %g%%\n",
                        region.x, region.y, region.pixels, percent, minRegionPercent);
        }
    }
    if (closed > kMostClosedRegions) {
        std::printf("outline: warning: only %d regions can be coloured separately\n",
                    kMostClosedRegions);
    }
    std::fflush(stdout);
    if (!cornerClear) {
        throw std::runtime_error(
            "the bottom-left corner is on a line; the outer background must reach it");
    }
    if (outerPercent > maxOuterPercent) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "the outer background covers more than %g%% of the picture: a shape that "
                      "should be closed leaks into it",
                      maxOuterPercent);
        throw std::runtime_error(message);
    }

    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (mask.line(x, y)) {
                picture.pixel(x, y)[3] = 255;  // black: the colour channels start at 0
            }
        }
    }
    tools::common::writePng(outPath, picture);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::common::runTool("outline", [&] { makeOutline(argc, argv); });
}
