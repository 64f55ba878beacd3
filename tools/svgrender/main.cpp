// svgrender IN.svg OUT.(png|jpg) --size WxH [--aa none|gray|best] [--quality N] [--shown SIZE]
// Writes PNG with straight alpha, or JPEG flattened on white, chosen by OUT's extension.
// --shown SIZE: the picture is drawn "H/D" or "fH" of a 1280x800 window's height tall (as the
// scene layout says); its strokes are scaled for the outline weight scene pictures have there.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/common/ParseInteger.h"
#include "tools/common/PictureFile.h"
#include "tools/common/ToolMain.h"
#include "tools/svgrender/SvgRenderer.h"

namespace {

using tools::svgrender::Antialias;

constexpr const char* kUsage =
    "usage: svgrender IN.svg OUT.(png|jpg) --size WxH [--aa none|gray|best] [--quality N] [--shown "
    "SIZE]";

struct Arguments {
    std::string input;
    std::string output;
    int width = 0;
    int height = 0;
    Antialias antialias = Antialias::Gray;
    int quality = 90;
    double shownHeight = 0;
};

std::runtime_error usageError(const std::string& what) {
    return std::runtime_error(what + "\n" + kUsage);
}

// The window the scene layout and the outline weight are reckoned on.
constexpr double kWindowHeight = 800;

// "H/D" or "fH" to window pixels.
double parseShown(std::string_view text) {
    const bool divided = text.starts_with("H/");
    const bool times = !divided && text.ends_with("H");
    const std::string number(divided ? text.substr(2) : text.substr(0, text.size() - 1));
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(number, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if ((!divided && !times) || used != number.size() || !(value > 0)) {
        throw usageError("bad --shown '" + std::string(text) + "'");
    }
    return divided ? kWindowHeight / value : kWindowHeight * value;
}

int parsePositive(std::string_view text, const std::string& what, int maximum) {
    const std::optional<int> value = tools::common::parseInteger(text, 1, maximum);
    if (!value) {
        throw usageError("bad " + what + " '" + std::string(text) + "'");
    }
    return *value;
}

Antialias parseAntialias(std::string_view text) {
    if (text == "none") {
        return Antialias::None;
    }
    if (text == "gray") {
        return Antialias::Gray;
    }
    if (text == "best") {
        return Antialias::Best;
    }
    throw usageError("bad --aa '" + std::string(text) + "'");
}

Arguments parseArguments(int argc, char** argv) {
    Arguments args;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool isOption =
            arg == "--size" || arg == "--aa" || arg == "--quality" || arg == "--shown";
        if (isOption && i + 1 >= argc) {
            throw usageError(std::string(arg) + " needs a value");
        }
        if (arg == "--size") {
            const std::string_view size = argv[++i];
            const std::size_t x = size.find('x');
            if (x == std::string_view::npos) {
                throw usageError("bad --size '" + std::string(size) + "'");
            }
            // Far beyond any screen, but small enough that width * height * 4 fits an int.
            constexpr int kMaxSide = 16384;
            args.width = parsePositive(size.substr(0, x), "width", kMaxSide);
            args.height = parsePositive(size.substr(x + 1), "height", kMaxSide);
        } else if (arg == "--aa") {
            args.antialias = parseAntialias(argv[++i]);
        } else if (arg == "--quality") {
            args.quality = parsePositive(argv[++i], "quality", 100);
        } else if (arg == "--shown") {
            args.shownHeight = parseShown(argv[++i]);
        } else if (arg.starts_with("--") || positional == 2) {
            throw usageError("unexpected argument '" + std::string(arg) + "'");
        } else {
            (positional++ == 0 ? args.input : args.output) = arg;
        }
    }
    if (positional != 2 || args.width == 0) {
        throw usageError("missing arguments");
    }
    return args;
}

void run(int argc, char** argv) {
    const Arguments args = parseArguments(argc, argv);
    tools::common::writePicture(args.output,
                                tools::svgrender::renderSvg(args.input, args.width, args.height,
                                                            args.antialias, args.shownHeight),
                                args.quality);
}

}  // namespace

int main(int argc, char** argv) {
    return tools::common::runTool("svgrender", [&] { run(argc, argv); });
}
