// The main page's positions file: which entries a document gives, in which order, and what
// broken, empty or foreign documents give (nothing, and no crash).
#include <gtest/gtest.h>

#include <string>

#include "game/pages/MenuButtonPosObj.h"
#include "tests/support/LogCapture.h"

namespace {

using game::MenuButtonPosObj;

// Plain copy of one parsed position, so expected values can be written as brace lists. The field
// order is what those lists rely on: {3, 512, 240, 1.1f} means key 3 at (512, 240) with scale 1.1.
struct Entry {
    int key;
    float x, y, scale;
};

// Parses into a fresh list and copies the values out in list order, so nothing carries over
// between cases. A document that yields no entries comes back as an empty vector.
std::vector<Entry> read(const std::string& xml) {
    MenuButtonPosObj::List list;
    MenuButtonPosObj::appendFromXml(xml, "test.xml", list);
    std::vector<Entry> out;
    for (const auto& e : list)
        out.push_back({e->getKey(), e->getPosition().x, e->getPosition().y, e->getScalatura()});
    return out;
}

// Pastes both arguments in unescaped, so a case can pass odd attributes or leave out child
// elements. Empty attrs give "<key >", which is still well-formed XML.
std::string key(const std::string& attrs, const std::string& body) {
    return "<key " + attrs + ">" + body + "</key>";
}

struct Case {
    // Becomes the last part of the test's name, so it has to be unique in the list and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string xml;
    std::vector<Entry> expected;
};

class PositionsFile : public ::testing::TestWithParam<Case> {};

TEST_P(PositionsFile, GivesTheEntriesInDocumentOrder) {
    const Case& c = GetParam();
    const std::vector<Entry> got = read(c.xml);
    // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
    // length of got.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].key, c.expected[i].key);
        EXPECT_FLOAT_EQ(got[i].x, c.expected[i].x);
        EXPECT_FLOAT_EQ(got[i].y, c.expected[i].y);
        EXPECT_FLOAT_EQ(got[i].scale, c.expected[i].scale);
    }
}

const std::string kThree =
    key("id=\"3\"", "<xValue>512</xValue><yValue>240</yValue><scale>1.1</scale>");
const std::string kOne =
    key("id=\"1\"", "<xValue>10</xValue><yValue>20</yValue><scale>1.0</scale>");

// Positions are cut towards zero, not rounded down: 250.9 gives 250 and -3.5 gives -3, while the
// scale keeps its 0.75. Only a key directly below the root counts, so the one inside <group> adds
// nothing. In the two truncated documents the first key is complete, yet the expected list is
// empty: a parse error discards the whole document, not just its damaged end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionsFile,
    ::testing::Values(
        Case{"FileOrderNotThemeOrder",
             "<?xml version=\"1.0\"?><menuButtonsPos>" + kThree + kOne +
                 key("id=\"2\"", "<xValue>0</xValue><yValue>0</yValue><scale>2</scale>") +
                 "</menuButtonsPos>",
             {{3, 512, 240, 1.1f}, {1, 10, 20, 1.f}, {2, 0, 0, 2.f}}},
        Case{"FractionsOfIntegersAreDropped",
             "<menuButtonsPos>" +
                 key("id=\"4.7\"",
                     "<xValue>250.9</xValue><yValue>-3.5</yValue><scale>0.75</scale>") +
                 "</menuButtonsPos>",
             {{4, 250, -3, 0.75f}}},
        Case{"AbsentOrNonNumericValuesReadAsZero",
             "<menuButtonsPos>" + key("", "<xValue>abc</xValue><yValue></yValue>") +
                 key("id=\"x\"", "<scale>big</scale>") + "</menuButtonsPos>",
             {{0, 0, 0, 0.f}, {0, 0, 0, 0.f}}},
        Case{"SameThemeTwiceGivesTwoEntries",
             "<menuButtonsPos>" + kOne + kOne + "</menuButtonsPos>",
             {{1, 10, 20, 1.f}, {1, 10, 20, 1.f}}},
        Case{"OtherElementsAndAttributesAreIgnored",
             "<menuButtonsPos version=\"2\"><title>menu</title>" +
                 key("id=\"5\" colour=\"red\"",
                     "<note>x</note><xValue>7</xValue><yValue>8</yValue><scale>1</scale>") +
                 "<group>" + kOne + "</group></menuButtonsPos>",
             {{5, 7, 8, 1.f}}},
        Case{"CommentsAndWhitespaceAroundNumbers",
             "<!-- layout --><menuButtonsPos>\n  " +
                 key("id=\" 6 \"",
                     "<xValue> 100 </xValue><yValue>\n200\n</yValue><scale> 1.5 </scale>") +
                 "\n</menuButtonsPos>",
             {{6, 100, 200, 1.5f}}},
        Case{"ForeignRoot", "<menuButtons>" + kOne + "</menuButtons>", {}},
        Case{"RootNameIsCaseSensitive", "<MenuButtonsPos>" + kOne + "</MenuButtonsPos>", {}},
        Case{"KeysBelowAForeignRootDoNotCount",
             "<root><menuButtonsPos>" + kOne + "</menuButtonsPos></root>",
             {}},
        Case{"RootWithoutKeys", "<menuButtonsPos/>", {}}, Case{"EmptyFile", "", {}},
        Case{"NotXmlAtAll", "\x89PNG\r\n\x1a\n binary", {}},
        Case{"CutOffHalfway", "<menuButtonsPos>" + kOne + "<key id=\"2\"><xValue>1", {}},
        Case{"UnclosedRoot", "<menuButtonsPos>" + kOne, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionsFileEncoding, Utf16WithByteOrderMarkIsDetected) {
    const std::string text = "<menuButtonsPos>" + kThree + "</menuButtonsPos>";
    // The little-endian byte order mark; each ASCII character then becomes its own byte followed
    // by a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : text) {
        utf16 += c;
        // Appended as a char, since the literal "\0" would count as an empty string and add
        // nothing.
        utf16 += '\0';
    }
    const std::vector<Entry> got = read(utf16);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].key, 3);
    EXPECT_FLOAT_EQ(got[0].x, 512);
}

// The broken document in the middle must neither clear the list nor block the next read: 2 + 0 + 2
// entries make 4, and indices 2 and 3 come from the last read.
TEST(PositionsFileAppending, EachReadAppendsToTheList) {
    MenuButtonPosObj::List list;
    const std::string xml = "<menuButtonsPos>" + kThree + kOne + "</menuButtonsPos>";
    MenuButtonPosObj::appendFromXml(xml, "a.xml", list);
    MenuButtonPosObj::appendFromXml("<broken", "b.xml", list);
    MenuButtonPosObj::appendFromXml(xml, "c.xml", list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2]->getKey(), 3);
    EXPECT_EQ(list[3]->getKey(), 1);
}

// Malformed XML and a well-formed document with a foreign root are logged under different codes.
// The exact counts also require that the empty but valid root adds to neither.
TEST(PositionsFileFailures, AreLoggedWithTheirCode) {
    tests::LogCapture log;
    MenuButtonPosObj::List list;
    MenuButtonPosObj::appendFromXml("<menuButtonsPos><key>", "cut.xml", list);
    MenuButtonPosObj::appendFromXml("<other/>", "foreign.xml", list);
    MenuButtonPosObj::appendFromXml("<menuButtonsPos/>", "empty-root.xml", list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.count(engine::core::LogCode::XmlParseFailed), 1u);
    EXPECT_EQ(log.count(engine::core::LogCode::AssetDamaged), 1u);
}

}  // namespace
