// sheetpack as the build runs it: the plist lists every frame in order in the layout the
// sprite-frame cache reads, each frame's rectangle in the atlas holds exactly its source
// pixels, padding rings repeat the frame's edge, and no two frames overlap.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/pictures/PictureFile.h"

namespace tests::tools::pictures {
namespace {

// Packs random pictures into an atlas with the sheetpack tool and compares the result byte by byte
// with what went in. Each parameter set gives frame sizes and a padding; the test writes one PNG
// per size, runs the tool, and reads the plist into parallel lists of names and rectangles. Entry
// i is then held against source frame i, so a changed order fails just as a changed pixel does. A
// separate test passes bad arguments and expects an error and no plist.
struct Frame {
    std::string name;
    Rgba pixels;
};

// A frame's own pixels within the atlas, measured from the top-left; the padding ring lies outside
// it.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Every channel random, alpha included, so any reordering or colour change shows.
Rgba noise(int width, int height, unsigned seed) {
    // The standard fixes the sequence mt19937 yields for a seed, so a failing picture comes out
    // the same on the next run.
    std::mt19937 random(seed);
    Rgba picture{width, height, std::vector<std::uint8_t>(width * height * 4)};
    for (std::uint8_t& byte : picture.bytes) {
        byte = static_cast<std::uint8_t>(random() & 0xff);
    }
    return picture;
}

// A plist dict stores keys and values as alternating siblings, so the value is the node right
// after the matching key. An absent key gives a null node, whose name and text pugixml reads as
// empty strings, so the caller's comparison fails instead of crashing.
pugi::xml_node valueAfterKey(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (std::string(node.name()) == "key" && std::string(node.text().get()) == key) {
            return node.next_sibling();
        }
    }
    return {};
}

struct PackCase {
    const char* label;
    std::vector<std::pair<int, int>> sizes;
    // Width in pixels of the ring on each side of a frame; 0 means no ring.
    int padding;
};

class Sheetpack : public testing::TestWithParam<PackCase> {};

TEST_P(Sheetpack, PacksEveryFrameUnchangedAndApart) {
    const PackCase c = GetParam();
    ::tests::TempFolder dir;
    std::vector<Frame> frames;
    std::vector<std::string> args = {dir.file("sheet.plist"), dir.file("sheet.png"), "--padding",
                                     std::to_string(c.padding)};
    // The suffixes run 1, 10, 19, 28 and so on. The twelfth frame gets 100, which sorts as text
    // before 19, so the 22-frame case is where text order and argument order part.
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        // Names sort differently from their order (anim1_10 before anim1_2), which must not matter.
        Frame frame{"anim1_" + std::to_string(i * 9 + 1),
                    noise(c.sizes[i].first, c.sizes[i].second, static_cast<unsigned>(i) + 1)};
        const std::string file = dir.file(frame.name + ".png");
        savePng(frame.pixels, file);
        args.push_back("--frame");
        args.push_back(frame.name + "=" + file);
        // The frame is moved from here, so its name and pixels have to be used before this line.
        frames.push_back(std::move(frame));
    }
    const ::tests::ToolRun result = ::tests::ToolRun::run(SHEETPACK, args);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const Rgba atlas = load(dir.file("sheet.png"));
    pugi::xml_document plist;
    ASSERT_TRUE(plist.load_file(dir.file("sheet.plist").c_str()));
    const pugi::xml_node top = plist.child("plist").child("dict");
    const pugi::xml_node metadata = valueAfterKey(top, "metadata");
    EXPECT_STREQ(valueAfterKey(metadata, "format").text().get(), "2");
    // The texture is named by file name alone, without the folder it was written to.
    EXPECT_STREQ(valueAfterKey(metadata, "textureFileName").text().get(), "sheet.png");
    EXPECT_EQ(std::string(valueAfterKey(metadata, "size").text().get()),
              "{" + std::to_string(atlas.width) + "," + std::to_string(atlas.height) + "}");

    std::vector<std::string> names;
    std::vector<Rect> rects;
    const pugi::xml_node frameDict = valueAfterKey(top, "frames");
    // Keys and dicts alternate, so stepping to the next key passes over the dict that belongs to
    // this one.
    for (pugi::xml_node key = frameDict.child("key"); key; key = key.next_sibling("key")) {
        names.push_back(key.text().get());
        const pugi::xml_node entry = key.next_sibling("dict");
        Rect r;
        // All four numbers must parse: a 17x9 frame at (2, 2) reads {{2,2},{17,9}}.
        ASSERT_EQ(std::sscanf(valueAfterKey(entry, "frame").text().get(), "{{%d,%d},{%d,%d}}", &r.x,
                              &r.y, &r.width, &r.height),
                  4);
        EXPECT_STREQ(valueAfterKey(entry, "offset").text().get(), "{0,0}");
        // A plist boolean is an element named true or false, so the name is compared, not the
        // text.
        EXPECT_STREQ(valueAfterKey(entry, "rotated").name(), "false");
        // Together with the zero offset, equal sizes say that no transparent border was trimmed
        // off.
        EXPECT_EQ(std::string(valueAfterKey(entry, "sourceSize").text().get()),
                  "{" + std::to_string(r.width) + "," + std::to_string(r.height) + "}");
        rects.push_back(r);
    }
    // The loop below indexes names and rects by frame number, so the counts have to agree first.
    ASSERT_EQ(names.size(), frames.size());

    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        const Rect r = rects[i];
        EXPECT_EQ(names[i], frame.name);
        ASSERT_EQ(r.width, frame.pixels.width);
        ASSERT_EQ(r.height, frame.pixels.height);
        // The whole ring must lie inside the atlas, because the pixel loop reads it through at(),
        // which checks no bounds.
        ASSERT_GE(r.x - c.padding, 0);
        ASSERT_GE(r.y - c.padding, 0);
        ASSERT_LE(r.x + r.width + c.padding, atlas.width);
        ASSERT_LE(r.y + r.height + c.padding, atlas.height);
        // Inside the rectangle: the frame itself. In the padding ring: its nearest edge pixel.
        for (int dy = -c.padding; dy < r.height + c.padding; ++dy) {
            // For width 17 and padding 2, dx runs from -2 to 18; clamping turns -2 and -1 into 0,
            // and 17 and 18 into 16. Ring corners thus expect the frame's corner pixel.
            for (int dx = -c.padding; dx < r.width + c.padding; ++dx) {
                const std::uint8_t* got = atlas.at(r.x + dx, r.y + dy);
                const std::uint8_t* want = frame.pixels.at(std::clamp(dx, 0, r.width - 1),
                                                           std::clamp(dy, 0, r.height - 1));
                ASSERT_TRUE(std::equal(got, got + 4, want))
                    << frame.name << " at " << dx << "," << dy;
            }
        }
        // Checking only earlier frames covers each pair once. Both rectangles grow by the padding,
        // so rings may touch but not share pixels: with padding 2, a 30 wide frame at x 2 has a
        // ring ending at 34, and a neighbour on its right starts at x 36 or later.
        for (std::size_t j = 0; j < i; ++j) {
            const Rect o = rects[j];
            const bool apart = r.x + r.width + c.padding <= o.x - c.padding ||
                               o.x + o.width + c.padding <= r.x - c.padding ||
                               r.y + r.height + c.padding <= o.y - c.padding ||
                               o.y + o.height + c.padding <= r.y - c.padding;
            EXPECT_TRUE(apart) << frame.name << " overlaps " << frames[j].name;
        }
    }
}

// The cases include a 1x1 frame, whose ring repeats a single pixel, and a run without any ring.
// Labels become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Sheetpack,
    testing::Values(PackCase{"one", {{17, 9}}, 2},
                    PackCase{"sameSize", {{30, 20}, {30, 20}, {30, 20}, {30, 20}, {30, 20}}, 2},
                    PackCase{"mixed", {{40, 10}, {8, 33}, {21, 21}, {1, 1}, {50, 4}, {9, 9}}, 3},
                    PackCase{"noPadding", {{12, 7}, {12, 7}, {5, 19}}, 0},
                    PackCase{"many", std::vector<std::pair<int, int>>(22, {23, 31}), 2}),
    [](const testing::TestParamInfo<PackCase>& info) { return info.param.label; });

TEST(SheetpackErrors, RefusesMissingFramesAndRepeatedNames) {
    ::tests::TempFolder dir;
    savePng(noise(4, 4, 7), dir.file("a.png"));
    const std::string plist = dir.file("s.plist");
    const std::string png = dir.file("s.png");
    // In order: no frames at all, a picture that does not exist, one name used twice, a frame
    // without its name= part, and a negative padding.
    const std::vector<std::vector<std::string>> cases = {
        {plist, png},
        {plist, png, "--frame", "anim1_1=" + dir.file("missing.png")},
        {plist, png, "--frame", "anim1_1=" + dir.file("a.png"), "--frame",
         "anim1_1=" + dir.file("a.png")},
        {plist, png, "--frame", dir.file("a.png")},
        {plist, png, "--frame", "anim1_1=" + dir.file("a.png"), "--padding", "-1"},
    };
    for (const auto& args : cases) {
        const ::tests::ToolRun result = ::tests::ToolRun::run(SHEETPACK, args);
        EXPECT_NE(result.exitCode, 0) << args.back();
        EXPECT_NE(result.output.find("sheetpack: error:"), std::string::npos) << result.output;
        // The cases share one folder, so a plist left by one of them would fail the later ones
        // too.
        EXPECT_FALSE(std::filesystem::exists(plist)) << args.back();
    }
}

}  // namespace
}  // namespace tests::tools::pictures
