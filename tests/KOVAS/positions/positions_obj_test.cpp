// The puzzle layout file as the pages read it: small made-up files that each show one way a
// file can be shaped or damaged, the window shape choosing the scale, and every theme's real
// layout file against its own pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KOVAS/pages/KOVAS_PositionsObj.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "tests/game/mainpage/PictureFolder.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::core::LogCode;
using engine::core::Size;
using engine::core::Vec2;
using kovas::KOVAS_PositionsObj;

// A layout file of the shipped shape around the given parts.
std::string layout(const std::string& pictureIntegers, const std::string& pieceGroups,
                   const std::string& puzzle, const std::string& paint,
                   const std::string& plistAttributes = R"( version="1.0")") {
    // The integers directly in the inner dict are the picture's corner, and the piece groups
    // follow them. The attribute text is glued to the tag name, so it must start with a space; an
    // empty one leaves the version out.
    return "<?xml version=\"1.0\"?><plist" + plistAttributes + "><dict><dict>" + pictureIntegers +
           pieceGroups + "</dict><puzzle>" + puzzle + "</puzzle><paint>" + paint +
           "</paint></dict></plist>";
}
// The values are strings so that a case can also put a fraction or plain words where a number
// belongs.
std::string ints(std::initializer_list<const char*> values) {
    std::string out;
    for (const char* v : values)
        out += std::string("<integer>") + v + "</integer>";
    return out;
}
// One piece is a dict holding its x and y. It must be wrapped by group, which adds the level of
// dict that the pieces are read from.
std::string piece(std::initializer_list<const char*> values) {
    return "<dict>" + ints(values) + "</dict>";
}
std::string group(const std::string& pieces) {
    return "<dict>" + pieces + "</dict>";
}

// The three scales differ, as do those of the paint part, so the value read tells which element
// was used.
const std::string kPuzzle =
    "<scala_4_3>0.7</scala_4_3><scala_16_10>0.8</scala_16_10><scala_16_9>0.9</scala_16_9>"
    "<offsetY>-3</offsetY><bg>4</bg>";
// The offset 2.6 is read as 2, since offsets are whole numbers cut toward zero.
const std::string kPaint =
    "<scala_4_3>0.6</scala_4_3><scala_16_10>0.65</scala_16_10><scala_16_9>0.75</scala_16_9>"
    "<offsetY>2.6</offsetY>";

// One layout file and everything the record must give for it. The window is 4:3 throughout, so
// only scala_4_3 matters and several cases leave the other two scales out.
struct FileCase {
    const char* name;
    std::string text;  // empty: no file at all
    std::vector<Vec2> pieces;
    Vec2 picture;
    float puzzleScale, paintScale;  // at 1024 x 768
    int puzzleOffset, paintOffset, background;
    LogCode logged;  // None: nothing to say
};

std::vector<FileCase> fileCases() {
    // Shared by the cases that are about something other than the pieces. It reads as (0, 0) and
    // (300, 12).
    const std::string twoPieces = group(piece({"0", "0"}) + piece({"300", "12"}));
    // Integers are taken in pairs and one left over is dropped: 5 6 7 8 9 gives (5, 6) and (7, 8),
    // and the last pair becomes the picture's corner. A piece with 3 4 5 is at (3, 4). Missing
    // sizes and text that is no number read as 0 without a log line, while a wrong or absent
    // version, or an offset that is out of range or not finite, is logged once as damage.
    return {
        {"WellFormed",
         layout(ints({"0", "0"}), twoPieces, kPuzzle, kPaint),
         {{0, 0}, {300, 12}},
         {0, 0},
         0.7f,
         0.6f,
         -3,
         2,
         4,
         LogCode::None},
        {"FractionsStayAndOffsetsTruncateTowardZero",
         layout(ints({"1.5", "2"}), group(piece({"10.25", "-4.5"})),
                "<scala_4_3>0.5</scala_4_3><offsetY>-7.9</offsetY><bg>2</bg>",
                "<scala_4_3>0.4</scala_4_3><offsetY>7.9</offsetY>"),
         {{10.25f, -4.5f}},
         {1.5f, 2},
         0.5f,
         0.4f,
         -7,
         7,
         2,
         LogCode::None},
        {"LastPicturePairWinsAndOddValuesDrop",
         layout(ints({"5", "6", "7", "8", "9"}), group(piece({"1", "2"}) + piece({"3", "4", "5"})),
                kPuzzle, kPaint),
         {{1, 2}, {3, 4}},
         {7, 8},
         0.7f,
         0.6f,
         -3,
         2,
         4,
         LogCode::None},
        {"PiecesOverSeveralGroupsInDocumentOrder",
         layout(ints({"0", "0"}),
                group(piece({"1", "1"})) + group(piece({"2", "2"}) + piece({"3", "3"})), kPuzzle,
                kPaint),
         {{1, 1}, {2, 2}, {3, 3}},
         {0, 0},
         0.7f,
         0.6f,
         -3,
         2,
         4,
         LogCode::None},
        // The pieces and the picture's corner need version 1.0; the sizes do not.
        {"WrongVersionKeepsSizesOnly",
         layout(ints({"4", "4"}), twoPieces, kPuzzle, kPaint, R"( version="2.0")"),
         {},
         {0, 0},
         0.7f,
         0.6f,
         -3,
         2,
         4,
         LogCode::AssetDamaged},
        {"MissingVersionAttribute",
         layout(ints({"4", "4"}), twoPieces, kPuzzle, kPaint, ""),
         {},
         {0, 0},
         0.7f,
         0.6f,
         -3,
         2,
         4,
         LogCode::AssetDamaged},
        {"MissingSizeElementsReadZero",
         layout(ints({"0", "0"}), twoPieces, "", ""),
         {{0, 0}, {300, 12}},
         {0, 0},
         0.f,
         0.f,
         0,
         0,
         0,
         LogCode::None},
        {"TextThatIsNoNumberReadsZero",
         layout(ints({"x", "0"}), group(piece({"left", "7"})),
                "<scala_4_3>big</scala_4_3><offsetY>up</offsetY><bg>?</bg>",
                "<scala_4_3></scala_4_3>"),
         {{0, 7}},
         {0, 0},
         0.f,
         0.f,
         0,
         0,
         0,
         LogCode::None},
        // A value no window needs (the first found by a fuzzer) or no number at all: the
        // offset reads 0 with a log line, and the rest of the file stands.
        {"AnOffsetBeyondAnyWindowReadsZero",
         layout(ints({"0", "0"}), twoPieces,
                "<scala_4_3>0.7</scala_4_3><offsetY>1e30</offsetY><bg>4</bg>", kPaint),
         {{0, 0}, {300, 12}},
         {0, 0},
         0.7f,
         0.6f,
         0,
         2,
         4,
         LogCode::AssetDamaged},
        {"AnOffsetThatIsNotFiniteReadsZero",
         layout(ints({"0", "0"}), twoPieces, kPuzzle,
                "<scala_4_3>0.6</scala_4_3><offsetY>-inf</offsetY>"),
         {{0, 0}, {300, 12}},
         {0, 0},
         0.7f,
         0.6f,
         -3,
         0,
         4,
         LogCode::AssetDamaged},
        {"NotXml",
         "<plist version=\"1.0\"><dict><dict>",
         {},
         {0, 0},
         0.f,
         0.f,
         0,
         0,
         0,
         LogCode::XmlParseFailed},
        {"EmptyFile", " ", {}, {0, 0}, 0.f, 0.f, 0, 0, 0, LogCode::XmlParseFailed},
        {"NoFile", "", {}, {0, 0}, 0.f, 0.f, 0, 0, 0, LogCode::AssetMissing},
    };
}

class LayoutFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LayoutFile, ReadsWhatThePagesUse) {
    const FileCase& c = GetParam();
    tests::PictureFolder folder(true);
    // An empty text means that no file is written, which is why the EmptyFile case holds a single
    // space instead.
    if (!c.text.empty()) folder.text("7-ipad-normal.xml", c.text);
    // The capture must stand before the record is built, so that what is logged while the file is
    // read gets counted.
    tests::LogCapture log;
    KOVAS_PositionsObj record(7, Size{1024, 768});

    const std::vector<Vec2> pieces = record.getPositions();
    // A different count has to stop the test here, because the loop uses the same index for both
    // lists.
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_FLOAT_EQ(pieces[i].x, c.pieces[i].x) << i;
        EXPECT_FLOAT_EQ(pieces[i].y, c.pieces[i].y) << i;
    }
    EXPECT_FLOAT_EQ(record.getFinalPosition().x, c.picture.x);
    EXPECT_FLOAT_EQ(record.getFinalPosition().y, c.picture.y);
    // The initial x is 0 in every case, also where the file gives the picture another corner.
    EXPECT_FLOAT_EQ(record.getInitialPosition().x, 0.f);
    EXPECT_FLOAT_EQ(record.getPuzzleScale(), c.puzzleScale);
    EXPECT_FLOAT_EQ(record.getPaintScale(), c.paintScale);
    EXPECT_EQ(record.getPuzzleOffsetY(), c.puzzleOffset);
    EXPECT_EQ(record.getPaintOffsetY(), c.paintOffset);
    EXPECT_EQ(record.getPuzzleBackgroundID(), c.background);
    // A case with nothing to log allows no problem of any kind; the others need their own code
    // exactly once, so a repeated line fails too.
    if (c.logged == LogCode::None) {
        EXPECT_EQ(log.problems(), 0u);
    } else {
        EXPECT_EQ(log.count(c.logged), 1u);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, LayoutFile, ::testing::ValuesIn(fileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
    Size window;
    const char* element;
    float puzzleScale, paintScale;
};

TEST(LayoutShape, WindowShapeChoosesTheScale) {
    tests::PictureFolder folder(true);
    // The file has no pieces, as only the scales count here, and it serves all windows below.
    folder.text("2-ipad-normal.xml", layout(ints({"0", "0"}), "", kPuzzle, kPaint));
    // The longer side over the shorter decides, so 768x1024 is treated like 1024x768. The change
    // from 4:3 to 16:10 lies between 1.43 and 1.44: 1430x1000 still gets 0.7 and 1440x1000 gets
    // 0.8. At 1.689 the shape still counts as 16:10, and 1920x1080, about 1.78, is 16:9. Longer
    // windows such as 1080x2340 stay with 16:9.
    const ShapeCase cases[] = {
        {{1024, 768}, "scala_4_3", 0.7f, 0.6f},    {{768, 1024}, "scala_4_3", 0.7f, 0.6f},
        {{1430, 1000}, "scala_4_3", 0.7f, 0.6f},   {{1440, 1000}, "scala_16_10", 0.8f, 0.65f},
        {{1280, 800}, "scala_16_10", 0.8f, 0.65f}, {{1689, 1000}, "scala_16_10", 0.8f, 0.65f},
        {{1920, 1080}, "scala_16_9", 0.9f, 0.75f}, {{1080, 2340}, "scala_16_9", 0.9f, 0.75f},
        {{2160, 1080}, "scala_16_9", 0.9f, 0.75f},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        EXPECT_STREQ(KOVAS_PositionsObj::scaleElementFor(c.window), c.element);
        // The window goes in through the constructor, so each shape needs a new record. Its scales
        // show that the element named above is also the one read.
        KOVAS_PositionsObj record(2, c.window);
        EXPECT_FLOAT_EQ(record.getPuzzleScale(), c.puzzleScale);
        EXPECT_FLOAT_EQ(record.getPaintScale(), c.paintScale);
    }
}

// Every theme's shipped file: one position per piece picture, each piece inside the picture,
// the pieces together covering it, and a usable size on every window shape.
TEST(ShippedLayouts, EveryThemeMatchesItsPictures) {
    auto& files = engine::storage::FileUtils::getInstance();
    // The theme number is also the prefix of its file names: "3.png" is the whole picture and
    // "3_1.png" its first piece.
    for (int theme = 1; theme <= 9; ++theme) {
        SCOPED_TRACE(theme);
        const std::string prefix = std::to_string(theme);
        engine::render::Image board;
        ASSERT_TRUE(board.initWithFile(files.fullPathForFilename(prefix + ".png")));
        // A new capture for each theme keeps the problems of one from being counted against the
        // next.
        tests::LogCapture log;
        KOVAS_PositionsObj record(theme, Size{1280, 800});
        EXPECT_TRUE(record.isLoaded());
        EXPECT_EQ(log.problems(), 0u);
        const auto pieces = record.getPositions();
        // Without pieces the loop below would check nothing, so an empty list ends the test.
        ASSERT_FALSE(pieces.empty());
        // Piece pictures are numbered from 1. With 12 positions there must be no picture 13, which
        // catches a picture without a position; a position without a picture fails when the loop
        // loads it.
        EXPECT_FALSE(files.isFileExist(prefix + "_" + std::to_string(pieces.size() + 1) + ".png"));
        EXPECT_FLOAT_EQ(record.getFinalPosition().x, 0.f);
        EXPECT_FLOAT_EQ(record.getFinalPosition().y, 0.f);
        double area = 0.0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i + 1);
            engine::render::Image picture;
            ASSERT_TRUE(picture.initWithFile(
                files.fullPathForFilename(prefix + "_" + std::to_string(i + 1) + ".png")));
            EXPECT_GE(pieces[i].x, 0.f);
            EXPECT_GE(pieces[i].y, 0.f);
            // A position is the corner of the piece's box in the pixels of the whole picture, so
            // adding the piece's size must not pass the edge: a piece 300 wide at x 700 needs a
            // picture at least 1000 wide.
            EXPECT_LE(pieces[i].x + picture.getWidth(), board.getWidth());
            EXPECT_LE(pieces[i].y + picture.getHeight(), board.getHeight());
            // The first factor is made a double so that the product is not computed in int.
            area += double(picture.getWidth()) * picture.getHeight();
        }
        // Pieces overlap only by their tabs, so their boxes cover at least the whole picture.
        EXPECT_GE(area, double(board.getWidth()) * board.getHeight());
        // One window for each of the three scale elements, and a 2:1 window that shares the 16:9
        // one.
        for (Size window : {Size{1024, 768}, Size{1280, 800}, Size{1920, 1080}, Size{2160, 1080}}) {
            KOVAS_PositionsObj shaped(theme, window);
            // A scale that is missing from the file or is no number reads as 0, so this check
            // catches it for the window at hand.
            EXPECT_GT(shaped.getPuzzleScale(), 0.f);
            EXPECT_LE(shaped.getPuzzleScale(), 1.f);
            EXPECT_GT(shaped.getPaintScale(), 0.f);
            EXPECT_LE(shaped.getPaintScale(), 1.f);
            // The offset may go either way, from -19 to 19.
            EXPECT_LT(std::abs(shaped.getPuzzleOffsetY()), 20);
        }
    }
}

}  // namespace
