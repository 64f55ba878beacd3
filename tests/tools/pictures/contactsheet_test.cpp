// contactsheet: a page with a thumbnail of every picture given, PNG or JPEG, over a
// checkerboard; an unreadable input stops it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/pictures/PictureFile.h"

namespace tests::tools::pictures {
namespace {

// Gives the contact sheet tool an opaque magenta PNG, a fully transparent PNG and a JPEG made by
// the SVG renderer, then searches the page for colours they should leave. contains() looks for one
// exact opaque colour anywhere, so the test does not depend on where a thumbnail lands. The
// renderer has to succeed first, because its JPEG is an input of the sheet. A second run names a
// file that was never written and expects an error that mentions it.
bool contains(const Rgba& page, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (std::size_t i = 0; i < page.bytes.size(); i += 4) {
        if (page.bytes[i] == r && page.bytes[i + 1] == g && page.bytes[i + 2] == b &&
            page.bytes[i + 3] == 255) {
            return true;
        }
    }
    return false;
}

TEST(Contactsheet, ShowsEveryPictureOnOnePage) {
    ::tests::TempFolder dir;
    dir.write("green.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">
                   <rect width="4" height="4" fill="#10e010"/></svg>)");
    ASSERT_EQ(::tests::ToolRun::run(
                  SVGRENDER, {dir.file("green.svg"), dir.file("green.jpg"), "--size", "90x60"})
                  .exitCode,
              0);
    Rgba magenta{30, 50, std::vector<std::uint8_t>(30 * 50 * 4)};
    // The vector starts zeroed, so green stays 0 and each pixel becomes (250, 0, 250, 255).
    for (std::size_t i = 0; i < magenta.bytes.size(); i += 4) {
        magenta.bytes[i] = 250;
        magenta.bytes[i + 2] = 250;
        magenta.bytes[i + 3] = 255;
    }
    savePng(magenta, dir.file("magenta.png"));
    savePng(Rgba{8, 8, std::vector<std::uint8_t>(8 * 8 * 4)}, dir.file("clear.png"));

    const std::string page = dir.file("contact-sheet.png");
    const ::tests::ToolRun result = ::tests::ToolRun::run(
        CONTACTSHEET,
        {page, dir.file("magenta.png"), dir.file("clear.png"), dir.file("green.jpg")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Rgba sheet = load(page);
    EXPECT_GT(sheet.width, 3 * 100);
    EXPECT_GT(sheet.height, 100);
    // Magenta came from a lossless PNG, so an exact match can be asked for; the JPEG's green is
    // not looked for.
    EXPECT_TRUE(contains(sheet, 250, 0, 250));
    // The transparent picture leaves its checkerboard showing.
    EXPECT_TRUE(contains(sheet, 204, 204, 204));
    EXPECT_TRUE(contains(sheet, 255, 255, 255));

    const ::tests::ToolRun broken =
        ::tests::ToolRun::run(CONTACTSHEET, {page, dir.file("magenta.png"), dir.file("no.png")});
    // The first run already wrote this page, so its existence would prove nothing; the exit code
    // and message are checked instead.
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_NE(broken.output.find("no.png"), std::string::npos) << broken.output;
}

}  // namespace
}  // namespace tests::tools::pictures
