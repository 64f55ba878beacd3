// Reads the desktop program's options; each option that takes a value takes the next word.
#include "desktop/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

// The long type matches the theme numbers read in this file. Autoplay.cpp holds its own count of
// nine for an empty list, and the help and error texts spell out 1 to 9, so a change here has to
// be made there too.
constexpr long kThemeCount = 9;

// Splits at the first x and reads each side as a whole number, so 1280x800 gives 1280 and 800. The
// output is written only when both sides pass, so a refused text leaves it as it was.
bool parseSize(const std::string& text, engine::core::Size& out) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto [pw, ew] = std::from_chars(text.data(), text.data() + x, w);
    auto [ph, eh] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // Each read must end exactly where its side ends. That refuses 1280x800x2, whose second number
    // stops at the second x, while an empty side as in 1280x comes back as an error code. Minus
    // signs parse, so the sign is checked here, and 16384 itself is still accepted.
    if (ew != std::errc() || eh != std::errc() || pw != text.data() + x ||
        ph != text.data() + text.size() || w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return false;
    out = engine::core::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// A whole number above zero that fits the type it is read into (on 32-bit ARM `long` stops at
// 2147483647, so a seed is read straight into its 32 unsigned bits).
template <typename Integer>
bool parseCount(const std::string& text, Integer& out) {
    // The number is stored even when unread text follows it: 12ab leaves 12 in the output and
    // returns false. Callers therefore read into a local and copy it only on success.
    auto [p, e] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number too large for the type comes back as an error code instead of wrapping, so
    // 4294967296 is refused for a 32-bit seed. An unsigned type takes no minus sign at all.
    return e == std::errc() && p == text.data() + text.size() && out > 0;
}

bool parseSeconds(const std::string& text, float& out) {
    auto [p, e] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The float reader also accepts inf and nan. The upper bound stops the first, and the second
    // fails both comparisons. Exponents are allowed, so 1e3 is a thousand seconds, while 2,5 is
    // refused because reading stops at the comma.
    return e == std::errc() && p == text.data() + text.size() && out > 0.f && out < 1e6f;
}

// "1,5,9": theme numbers from 1 to 9; a theme may come again.
bool parseThemes(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty last item is still looked at and
    // refused. For 1,5 the start goes 0, 2, 4 and the loop ends; for 1, it reaches 2, equal to the
    // size, and the empty piece fails to parse. An empty text fails the same way on its first
    // pass.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        long theme = 0;
        if (!parseCount(text.substr(start, comma - start), theme) || theme > kThemeCount)
            return false;
        out.push_back(static_cast<int>(theme));
        start = comma + 1;
    }
    return !out.empty();
}

}  // namespace

// Goes through the words once from left to right, and the first bad one ends the reading with the
// options gathered so far and a message. The program's own name must not be among the words, since
// it would be taken for an unknown option. When a single-value option is repeated, the later value
// wins.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--screenshot --headless" is a forgotten value, not a file called --headless.
        auto value = [&](std::string& out) {
            // Only a double dash marks a forgotten value. A word such as -5 is taken and left to
            // the option's own check, which refuses it where a positive number is needed.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            // Moves the outer loop's index too, so the value is not read again as an option. The
            // reference to the option's name stays valid, as the list itself does not change.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Reading goes on after this, so a mistake later on the line is still reported.
            r.options.help = true;
        } else if (a == "--fullscreen") {
            r.options.fullscreen = true;
        } else if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--stats") {
            r.options.stats = true;
        } else if (a == "--size") {
            engine::core::Size size;
            if (!value(v) || !parseSize(v, size))
                return {r.options, "--size needs WIDTHxHEIGHT, for example 1280x800"};
            r.options.size = size;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !parseCount(v, n))
                return {r.options, "--frames needs a positive count"};
            r.options.frames = n;
        } else if (a == "--screenshot") {
            if (!value(r.options.screenshot)) return {r.options, "--screenshot needs a file name"};
        } else if (a == "--data-dir") {
            if (!value(r.options.dataDir) || r.options.dataDir.empty())
                return {r.options, "--data-dir needs a folder"};
            // The file layer looks relative paths up on the asset search path; the folder is
            // meant from where the game was started.
            std::error_code failed;
            // The error code form reports failure without throwing.
            std::filesystem::path absolute = std::filesystem::absolute(r.options.dataDir, failed);
            if (failed) return {r.options, "--data-dir: " + failed.message()};
            // Dots are resolved in the text alone, without looking at the disk, so the folder need
            // not exist yet. Started from /games, saves/../data becomes /games/data.
            r.options.dataDir = absolute.lexically_normal().string();
        } else if (a == "--lang") {
            // Only the length is tested; whether the game has that language is not decided here.
            if (!value(r.options.language) || r.options.language.size() != 2)
                return {r.options, "--lang needs a two-letter language code, for example it"};
        } else if (a == "--background-after") {
            float seconds = 0.f;
            if (!value(v) || !parseSeconds(v, seconds))
                return {r.options, "--background-after needs a positive number of seconds"};
            r.options.backgroundAfter = seconds;
        } else if (a == "--promotion-server") {
            if (!value(r.options.promotionServer) ||
                (r.options.promotionServer.rfind("https://", 0) != 0 &&
                 r.options.promotionServer.rfind("http://", 0) != 0))
                return {r.options, "--promotion-server needs an http:// or https:// address"};
        } else if (a == "--paint") {
            long theme = 0;
            if (!value(v) || !parseCount(v, theme) || theme > kThemeCount)
                return {r.options, "--paint needs a theme number from 1 to 9"};
            // The range check comes first, so narrowing to int loses nothing.
            r.options.paintTheme = static_cast<int>(theme);
        } else if (a == "--theme") {
            long n = 0;
            if (!value(v) || !parseCount(v, n) || n > kThemeCount)
                return {r.options, "--theme needs a theme number from 1 to 9"};
            r.options.theme = static_cast<int>(n);
        } else if (a == "--autoplay") {
            r.options.autoplay = true;
        } else if (a == "--autoplay-themes") {
            // A list that is accepted has at least one theme, so an empty list later means the
            // option was not given.
            if (!value(v) || !parseThemes(v, r.options.autoplayThemes))
                return {r.options,
                        "--autoplay-themes needs theme numbers from 1 to 9, for example 1,5"};
        } else if (a == "--autoplay-until") {
            // The name is not compared with the steps here; the Autoplay constructor looks it up
            // and marks the run as failed when no step has it.
            if (!value(r.options.autoplayUntil) || r.options.autoplayUntil.empty())
                return {r.options, "--autoplay-until needs a step name, for example 1-balloons"};
        } else if (a == "--screenshots") {
            if (!value(r.options.autoplayScreenshots) || r.options.autoplayScreenshots.empty())
                return {r.options, "--screenshots needs a folder"};
        } else if (a == "--monkey") {
            float seconds = 0.f;
            if (!value(v) || !parseSeconds(v, seconds))
                return {r.options, "--monkey needs a positive number of seconds"};
            r.options.monkeySeconds = seconds;
        } else if (a == "--seed") {
            std::uint32_t seed = 0;
            if (!value(v) || !parseCount(v, seed))
                return {r.options, "--seed needs a whole number from 1 to 4294967295"};
            r.options.seed = seed;
        } else if (a == "--picture") {
            if (!value(r.options.picture) || r.options.picture.empty())
                return {r.options, "--picture needs a PNG or JPEG file"};
        } else {
            // A stray word without dashes also ends here, for example a picture's file name given
            // without --picture.
            return {r.options, "unknown option " + a};
        }
    }
    // Options that depend on each other are checked after the loop, so their order on the command
    // line does not matter: --autoplay-until 1-balloons --autoplay is as good as the reverse.
    if (!r.options.autoplay &&
        (!r.options.autoplayThemes.empty() || !r.options.autoplayScreenshots.empty() ||
         !r.options.autoplayUntil.empty()))
        return {r.options,
                "--autoplay-themes, --autoplay-until and --screenshots go with --autoplay"};
    // Zero is refused for both numbers when they are read, so each tests true once its option was
    // given.
    if (r.options.seed && !r.options.monkeySeconds) return {r.options, "--seed goes with --monkey"};
    if (r.options.monkeySeconds && r.options.autoplay)
        return {r.options, "--monkey and --autoplay cannot play at once"};
    return r;
}

// Nothing ties this text to the branches above, so a new or changed option has to be written in
// both places. The neighbouring literals join into one string, and each printed line needs its own
// newline.
std::string usage() {
    return "Usage: quintaro [options]\n"
           "  --size WxH          window size in points (default: the largest 16:10 window\n"
           "                      the screen holds; 1280x800 headless)\n"
           "  --fullscreen        fill the screen\n"
           "  --headless          run without a display (offscreen video driver)\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   write the last frame to FILE as PNG\n"
           "  --data-dir DIR      keep the game's files in DIR instead of the writable folder\n"
           "  --lang CODE         play in this language (en, it, fr, de, es, pt, ru, zh, ja, ko)\n"
           "  --background-after S  go to the background after S seconds and come back\n"
           "  --promotion-server URL  ask this server for the promotion feed\n"
           "  --paint N           after the splash, colour theme N's picture (1 to 9)\n"
           "  --theme N           after the splash, open the puzzle of theme N (1 to 9)\n"
           "  --autoplay          the game plays itself: every theme's puzzle, balloons and\n"
           "                      paint page, then quits; the exit code is 0 when every step\n"
           "                      was reached, else the step missed is named on stderr\n"
           "  --autoplay-themes LIST  these themes, in this order (for example 1,5,1)\n"
           "  --autoplay-until STEP  stop playing after this step (for example 1-balloons)\n"
           "                      and leave the game running untouched\n"
           "  --screenshots DIR   with --autoplay, a picture of each step as DIR/THEME-STEP.png\n"
           "  --monkey SECONDS    random taps, drags, Back and two-finger touches on whatever\n"
           "                      page shows for SECONDS of game time (the quit question is\n"
           "                      answered no), then a summary line; exit code 3 on a hang\n"
           "  --seed N            the monkey's seed (default 1): a seed plays the same run\n"
           "  --stats             at exit, print frame figures per page (see the README)\n"
           "  --picture FILE      make a puzzle and a colouring page of this PNG or JPEG\n"
           "                      picture (a picture dropped onto the window does the same)\n"
           "  --help              show this text\n"
           "\n"
           "The writable folder is $XDG_DATA_HOME/quintaro/ (default ~/.local/share/quintaro/);\n"
           "it holds settings.json (the settings), the drawing kept while the game is away and "
           "the\n"
           "promotion feed's lists, with their pictures in promotion/.\n";
}

}  // namespace desktop
