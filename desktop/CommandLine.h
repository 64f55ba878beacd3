// The desktop program's options, parsed from argv. Parsing never exits: the caller decides
// what to do with --help and with errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace desktop {

struct Options {
    // Unset: the largest 16:10 window the screen holds (1280x800 headless).
    std::optional<engine::core::Size> size;
    bool fullscreen = false;
    bool headless = false;
    std::optional<long> frames;  // quit after this many frames
    std::string screenshot;      // PNG written at the last frame
    std::string dataDir;         // replaces the writable folder
    std::string language;        // two-letter code replacing the system's language
    // Seconds of play after which the game goes to the background and comes back (tests).
    std::optional<float> backgroundAfter;
    // The promotion feed's server, replacing the build's and the settings file's.
    std::string promotionServer;
    // After the splash, this theme's paint page instead of the main page.
    std::optional<int> paintTheme;
    std::optional<int> theme;  // the puzzle opened after the splash, 1 to 9
    // The game plays itself, the themes listed (all nine when empty) in their order, and
    // leaves a picture of each step in autoplayScreenshots when set.
    bool autoplay = false;
    std::vector<int> autoplayThemes;
    std::string autoplayScreenshots;
    // The last step played ("1-balloons"); the game then runs on untouched, as a player who
    // stopped playing left it (measuring an idle page). Empty: the whole road, then quit.
    std::string autoplayUntil;
    // Random input for this many seconds of game time, from this seed (1 when unset).
    std::optional<float> monkeySeconds;
    std::optional<std::uint32_t> seed;
    bool stats = false;   // frame figures per page printed at exit
    std::string picture;  // a picture of the player's own, made into a tenth theme
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace desktop
