// The desktop program's options: every option read, defaults, refused values, the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/CommandLine.h"

namespace {

using desktop::parseCommandLine;

// All the options go through one call, so a value option that took too many or too few arguments
// would shift every option after it and fail a check below. The seed is given together with
// --monkey because it is refused alone.
TEST(CommandLineTest, ReadsEveryOption) {
    auto r = parseCommandLine({"--size",
                               "1024x768",
                               "--fullscreen",
                               "--headless",
                               "--frames",
                               "60",
                               "--screenshot",
                               "out.png",
                               "--data-dir",
                               "/tmp/q",
                               "--lang",
                               "it",
                               "--background-after",
                               "2.5",
                               "--promotion-server",
                               "http://127.0.0.1:8088/",
                               "--paint",
                               "9",
                               "--stats",
                               "--picture",
                               "holiday.jpg",
                               "--monkey",
                               "90",
                               "--seed",
                               "4294967295"});
    // Stops here on a refused line, since the fields checked below would then say nothing about
    // the options.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.size, engine::core::Size(1024, 768));
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 60);
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.dataDir, "/tmp/q");
    EXPECT_EQ(r.options.language, "it");
    // 2.5 has an exact binary form, so comparing floats with plain equality holds here.
    EXPECT_EQ(r.options.backgroundAfter, 2.5f);
    EXPECT_EQ(r.options.promotionServer, "http://127.0.0.1:8088/");
    EXPECT_EQ(r.options.paintTheme, 9);
    EXPECT_TRUE(r.options.stats);
    EXPECT_EQ(r.options.monkeySeconds, 90.f);
    // The largest 32-bit unsigned value, 2^32 - 1; the refused rows in RefusesBadValues hold the
    // next number up, 4294967296.
    EXPECT_EQ(r.options.seed, 4294967295u);
}

TEST(CommandLineTest, DefaultsWhenNothingIsGiven) {
    auto r = parseCommandLine({});
    EXPECT_EQ(r.error, "");
    // Size and frames must test false when not given. As --frames 0 is refused, a false value
    // there can only mean that the option was absent.
    EXPECT_FALSE(r.options.size);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.stats);
}

TEST(CommandLineTest, RefusesBadValues) {
    // Each row is a whole command line that must be refused. Rows with an option where a value
    // belongs, such as --size --fullscreen, check that the next option is not swallowed as the
    // value. The seed rows carry a valid --monkey 10, so only the seed can be at fault, while
    // --seed 3 alone is refused for want of --monkey.
    const std::vector<std::vector<std::string>> bad = {
        {"--size"},
        {"--size", "1024"},
        {"--size", "0x768"},
        {"--size", "10x10x"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--screenshot"},
        {"--lang", "eng"},
        {"--data-dir"},
        {"--bogus"},
        {"--background-after"},
        {"--background-after", "0"},
        {"--background-after", "-1"},
        {"--background-after", "soon"},
        {"--screenshot", "--headless"},
        {"--data-dir", "--lang", "it"},
        {"--size", "--fullscreen"},
        {"--frames", "--headless"},
        {"--promotion-server"},
        {"--promotion-server", "ftp://feed.example/"},
        {"--promotion-server", "/var/www/feed"},
        {"--promotion-server", "--headless"},
        {"--paint"},
        {"--paint", "0"},
        {"--paint", "10"},
        {"--paint", "farm"},
        {"--picture"},
        {"--picture", "--headless"},
        {"--monkey"},
        {"--monkey", "0"},
        {"--monkey", "--seed", "3"},
        {"--monkey", "10", "--seed", "0"},
        {"--monkey", "10", "--seed", "4294967296"},
        {"--monkey", "10", "--seed", "-1"},
        {"--seed", "3"},
        {"--monkey", "10", "--autoplay"},
    };
    for (const auto& args : bad) {
        // A row needs at least one argument for front(); the second is added to the trace only
        // where there is one.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(parseCommandLine(args).error, "");
    }
}

// The game's file layer would look a relative folder up on the asset search path, so every
// launch would find no settings there; the folder is made absolute where the game starts.
TEST(CommandLineTest, RelativeDataFolderIsMadeAbsoluteFromTheStartingFolder) {
    const std::filesystem::path here = std::filesystem::current_path();
    // An absolute path stays as given, and a relative one is joined to the current folder with its
    // dots folded away: ./saves/../kept becomes kept. A single leading dash still makes a folder
    // name, unlike the two dashes of an option.
    const struct {
        const char* given;
        std::filesystem::path wanted;
    } cases[] = {
        {"saves", here / "saves"},
        {"./saves/../kept", here / "kept"},
        {"/tmp/q", "/tmp/q"},
        {"-odd", here / "-odd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        auto r = parseCommandLine({"--data-dir", c.given});
        ASSERT_EQ(r.error, "");
        // Compared as text, so an equivalent path that still held ./ or .. would fail.
        EXPECT_EQ(r.options.dataDir, c.wanted.string());
    }
}

TEST(CommandLineTest, HelpNamesTheWritableFolderAndTheSettingsFile) {
    EXPECT_TRUE(parseCommandLine({"--help"}).options.help);
    std::string text = desktop::usage();
    EXPECT_NE(text.find("~/.local/share/quintaro/"), std::string::npos);
    EXPECT_NE(text.find("settings.json"), std::string::npos);
}

TEST(CommandLineTest, ThemeIsANumberFromOneToNine) {
    EXPECT_FALSE(parseCommandLine({}).options.theme);
    // Both ends of the range and one value between them; 0 and 10 below are the nearest refused
    // numbers.
    for (int theme : {1, 5, 9}) {
        auto r = parseCommandLine({"--theme", std::to_string(theme)});
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.options.theme, theme);
    }
    // The last entry, 3x, checks that the whole text must be a number, not just its leading
    // digits.
    for (const char* bad : {"0", "10", "-1", "farm", "3x"})
        EXPECT_NE(parseCommandLine({"--theme", bad}).error, "") << bad;
    EXPECT_NE(parseCommandLine({"--theme"}).error, "");
}

TEST(CommandLineTest, AutoplayTakesItsThemesInOrderAndAFolder) {
    auto r = parseCommandLine(
        {"--autoplay", "--autoplay-themes", "5,1,5", "--screenshots", "shots", "--headless"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    // A theme played again comes again, as a player's second visit.
    EXPECT_EQ(r.options.autoplayThemes, (std::vector<int>{5, 1, 5}));
    EXPECT_EQ(r.options.autoplayScreenshots, "shots");
    // Without --autoplay-themes the list stays empty and is not filled with all nine themes.
    EXPECT_TRUE(parseCommandLine({"--autoplay"}).options.autoplayThemes.empty());
    EXPECT_EQ(
        parseCommandLine({"--autoplay", "--autoplay-until", "1-balloons"}).options.autoplayUntil,
        "1-balloons");
    EXPECT_NE(parseCommandLine({"--autoplay", "--autoplay-until"}).error, "");

    // Empty text, numbers out of range, a missing item in the middle, at the end and at the start,
    // a wrong separator and a word. Each comes with --autoplay, so the list alone causes the
    // refusal.
    for (const std::string themes : {"", "0", "10", "1,,2", "1,", ",1", "1;2", "x"}) {
        SCOPED_TRACE(themes);
        EXPECT_NE(parseCommandLine({"--autoplay", "--autoplay-themes", themes}).error, "");
    }
    // Without the autoplay they would do nothing: refused rather than ignored.
    EXPECT_NE(parseCommandLine({"--autoplay-themes", "1"}).error, "");
    EXPECT_NE(parseCommandLine({"--screenshots", "shots"}).error, "");
    EXPECT_NE(parseCommandLine({"--autoplay-until", "1-puzzle"}).error, "");
}

}  // namespace
