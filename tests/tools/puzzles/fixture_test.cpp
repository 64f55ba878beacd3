// The test puzzle in data/ taken through the whole pipeline the way the build does for a
// theme: both SVGs rendered at the manifest's size, cut, outlined; the pieces rebuild the
// rendered picture and the outline has the drawing's nine closed areas.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/puzzles/GameDecoder.h"
#include "tests/tools/puzzles/ImageDiff.h"
#include "tests/tools/puzzles/PuzzleOutput.h"

namespace tools::puzzles::testing {
namespace {

using ::tests::ToolRun;

// The manifest's one data row, split at tabs, '#' lines skipped.
std::map<std::string, std::string> readManifest(const std::string& path) {
    // Names follow the order of the fields in the file, so a new column must be added here at the
    // same place.
    const std::vector<std::string> columns = {
        "index", "picture", "lines",         "width",        "height",        "rows",
        "cols",  "seed",    "puzzle_scales", "paint_scales", "puzzle_offset", "paint_offset"};
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::map<std::string, std::string> row;
        std::istringstream fields(line);
        std::string field;
        // Only tabs separate fields, so commas and spaces stay inside a value, and two tabs in a
        // row give an empty one.
        for (const std::string& column : columns) {
            std::getline(fields, field, '\t');
            row[column] = field;
        }
        return row;
    }
    // A file that cannot be opened, or holds only comments and blank lines, ends here; the test's
    // check for 12 entries then stops it.
    return {};
}

// Each tool reads files that an earlier one left in the same folder, so every exit code is
// asserted before the next step.
TEST(PuzzleFixtureTest, RenderedCutAndOutlinedLikeATheme) {
    std::string data = PUZZLE_FIXTURE_DIR;
    std::map<std::string, std::string> row = readManifest(data + "/puzzle.tsv");
    ASSERT_EQ(row.size(), 12u);
    ::tests::TempFolder dir;
    // Both drawings are rendered at this one size, which keeps the outline and the pieces on the
    // same pixel grid.
    std::string size = row["width"] + "x" + row["height"];
    ToolRun render = ToolRun::run(
        SVGRENDER_TOOL, {data + "/" + row["picture"], dir.file("picture.png"), "--size", size});
    ASSERT_EQ(render.exitCode, 0) << render.output;
    render = ToolRun::run(SVGRENDER_TOOL, {data + "/" + row["lines"], dir.file("lines.png"),
                                           "--size", size, "--aa", "gray"});
    ASSERT_EQ(render.exitCode, 0) << render.output;

    ToolRun cut = ToolRun::run(JIGSAW_TOOL, {"--picture",       dir.file("picture.png"),
                                             "--rows",          row["rows"],
                                             "--cols",          row["cols"],
                                             "--seed",          row["seed"],
                                             "--index",         row["index"],
                                             "--out",           dir.path(),
                                             "--puzzle-scales", row["puzzle_scales"],
                                             "--paint-scales",  row["paint_scales"],
                                             "--puzzle-offset", row["puzzle_offset"],
                                             "--paint-offset",  row["paint_offset"]});
    ASSERT_EQ(cut.exitCode, 0) << cut.output;
    // The expected picture goes through the same decoder as the pieces, so both sides of the
    // comparison are decoded alike.
    common::Image picture = decodeAsTheGameDoes(dir.file("picture.png"));
    PuzzleOutput puzzle = PuzzleOutput::read(dir.path(), std::stoi(row["index"]));
    EXPECT_EQ(puzzle.positions.size(),
              static_cast<size_t>(std::stoi(row["rows"]) * std::stoi(row["cols"])));
    std::string fault;
    common::Image rebuilt = puzzle.reassemble(picture.width(), picture.height(), fault);
    // Must hold before owners is used, because that call lets a later piece overwrite an earlier
    // one without a word.
    ASSERT_EQ(fault, "");
    EXPECT_EQ(firstDifferenceBesideTheRim(picture, rebuilt,
                                          puzzle.owners(picture.width(), picture.height())),
              "");

    ToolRun outline = ToolRun::run(OUTLINE_TOOL, {"--lines", dir.file("lines.png"), "--out",
                                                  dir.file(row["index"] + "_dc.png")});
    ASSERT_EQ(outline.exitCode, 0) << outline.output;
    // The colon and space before the 9 matter: without them "19 closed regions" would match as
    // well.
    EXPECT_NE(outline.output.find(": 9 closed regions"), std::string::npos) << outline.output;
    // An exit code of 0 is not enough here; the printed text must be free of warnings too.
    EXPECT_EQ(outline.output.find("warning"), std::string::npos) << outline.output;
}

}  // namespace
}  // namespace tools::puzzles::testing
