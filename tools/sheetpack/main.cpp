// sheetpack OUT.plist|OUT.atlas OUT.png --frame NAME=FILE.png [--frame ...] [--padding N]
// The sheet file's extension picks its format: a .plist for the sprite-frame cache, a .atlas
// text atlas for a skeleton. Frames keep the order given; the sheet names OUT.png's file name
// as its texture.
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/AtomicFile.h"
#include "tools/common/ParseInteger.h"
#include "tools/common/PngFile.h"
#include "tools/common/ToolMain.h"
#include "tools/sheetpack/AtlasImage.h"
#include "tools/sheetpack/AtlasLayout.h"
#include "tools/sheetpack/SheetPlist.h"
#include "tools/sheetpack/TextAtlas.h"

namespace {

using namespace tools;

// Turns a list of named PNG files into one atlas picture and the sheet that describes it.
// parseArguments checks the command line first; run then loads the frames, lays them out, and
// writes the texture followed by the sheet. The frame list, images, sizes, layout positions and
// packed entries all run in command-line order, and a shared index is what ties a name to its
// pixels and its place. Problems are reported by throwing.
constexpr const char* kUsage =
    "usage: sheetpack OUT.plist|OUT.atlas OUT.png --frame NAME=FILE.png [--frame ...] "
    "[--padding N]";

struct FrameSource {
    std::string name;
    std::string file;
};

struct Arguments {
    std::string sheet;  // .plist or .atlas
    std::string texture;
    std::vector<FrameSource> frames;
    int padding = 2;
};

std::runtime_error usageError(const std::string& what) {
    return std::runtime_error(what + "\n" + kUsage);
}

FrameSource parseFrame(std::string_view text, std::set<std::string>& seen) {
    const std::size_t equals = text.find('=');
    // The first equals sign splits the text, so a path may contain more of them: a=b=c.png gives
    // name a and file b=c.png. An empty name or an empty file is refused.
    if (equals == 0 || equals == std::string_view::npos || equals + 1 == text.size()) {
        throw usageError("bad --frame '" + std::string(text) + "', expected NAME=FILE.png");
    }
    FrameSource frame{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
    // The set lives in parseArguments and spans all --frame options; a repeated name would give
    // the sheet two entries under one key.
    if (!seen.insert(frame.name).second) {
        throw usageError("frame '" + frame.name + "' given twice");
    }
    return frame;
}

int parsePadding(std::string_view text) {
    const std::optional<int> value = common::parseInteger(text, 0, 64);
    if (!value) {
        throw usageError("bad --padding '" + std::string(text) + "'");
    }
    return *value;
}

Arguments parseArguments(int argc, char** argv) {
    Arguments args;
    std::set<std::string> seen;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Checked before either branch below steps i on to the value, so argv[++i] stays inside
        // the argument list.
        if ((arg == "--frame" || arg == "--padding") && i + 1 >= argc) {
            throw usageError(std::string(arg) + " needs a value");
        }
        if (arg == "--frame") {
            args.frames.push_back(parseFrame(argv[++i], seen));
        } else if (arg == "--padding") {
            // A later --padding replaces an earlier one, and the value covers every frame wherever
            // it stands among the arguments.
            args.padding = parsePadding(argv[++i]);
        } else if (arg.starts_with("--") || positional == 2) {
            throw usageError("unexpected argument '" + std::string(arg) + "'");
        } else {
            (positional++ == 0 ? args.sheet : args.texture) = arg;
        }
    }
    if (positional != 2 || args.frames.empty()) {
        throw usageError("missing arguments");
    }
    return args;
}

void run(int argc, char** argv) {
    const Arguments args = parseArguments(argc, argv);
    std::vector<common::Image> images;
    std::vector<sheetpack::FrameSize> sizes;
    for (const FrameSource& frame : args.frames) {
        images.push_back(common::readPng(frame.file));
        // composeAtlas clamps to width - 1 and height - 1, so a frame without pixels has to be
        // stopped before it gets there.
        if (images.back().empty()) {
            throw std::runtime_error("frame '" + frame.name + "' (" + frame.file + ") is empty");
        }
        sizes.push_back({images.back().width(), images.back().height()});
    }
    const sheetpack::AtlasLayout layout = sheetpack::layoutAtlas(sizes, args.padding);
    std::vector<sheetpack::PackedFrame> packed;
    // layoutAtlas packs tallest first but stores positions under the input index, so no reordering
    // is needed here.
    for (std::size_t i = 0; i < args.frames.size(); ++i) {
        packed.push_back({args.frames[i].name, layout.positions[i].x, layout.positions[i].y,
                          sizes[i].width, sizes[i].height});
    }
    // The texture first: a sheet on disk always names a texture that exists.
    common::writePng(args.texture, sheetpack::composeAtlas(images, layout, args.padding));
    const std::string textureName = std::filesystem::path(args.texture).filename().string();
    // The exact extension .atlas selects the text atlas; any other takes the plist branch.
    const bool textAtlas = std::filesystem::path(args.sheet).extension() == ".atlas";
    common::writeFileAtomically(
        args.sheet, textAtlas
                        ? sheetpack::textAtlas(packed, textureName, layout.width, layout.height)
                        : sheetpack::sheetPlist(packed, textureName, layout.width, layout.height));
}

}  // namespace

int main(int argc, char** argv) {
    return tools::common::runTool("sheetpack", [&] { run(argc, argv); });
}
