// Label sizes as callers measure them right after creation or a new text: growth with the
// text, wrapping at the width, line spacing, fixed dimensions, and the missing-font path.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/FontFace.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"
#include "tests/engine/text/TextFixture.h"

using engine::core::LogCode;
using engine::core::Size;
using engine::text::Label;

namespace tests {
namespace {

// The float goes to the label factories and its integer cast to openFont; being a whole number, 24
// loses nothing on the way, so both ask for the same size.
constexpr float kSize = 24.f;
constexpr const char* kSentence = "The little lamb jumps over the green fence to find its mother";

class LabelLayoutTest : public TextFixture {};

// One label goes through several texts with no frame stepped in between, so a size recomputed only
// while drawing would fail here.
TEST_F(LabelLayoutTest, ContentSizeFollowsTheTextAtOnce) {
    Label* label = Label::createWithTTF("A", "Sans.ttf", kSize);
    ASSERT_NE(label, nullptr);
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 0.f);
    EXPECT_GT(one.height, kSize * 0.9f);

    label->setString("AAAA");
    Size four = label->getContentSize();
    // Four equal letters should take about four times the width of one; 3.5 leaves room for
    // rounding and side bearings.
    EXPECT_GT(four.width, one.width * 3.5f);
    EXPECT_EQ(four.height, one.height);
    EXPECT_EQ(label->getString(), "AAAA");

    label->setString("AAAA\nAAAA");
    EXPECT_EQ(label->getLineCount(), 2u);
    EXPECT_GT(label->getContentSize().height, one.height * 1.8f);

    label->setString("");
    // Empty text keeps no line height either: both sides drop to exactly zero.
    EXPECT_EQ(label->getContentSize(), Size(0.f, 0.f));
}

TEST_F(LabelLayoutTest, WrapsAtTheWidthAndGrowsDownwards) {
    // Created without dimensions, this label never wraps, so its width and height serve as the
    // one-line measure for the wrapped labels below.
    Label* oneLine = Label::createWithTTF(kSentence, "Sans.ttf", kSize);
    ASSERT_NE(oneLine, nullptr);
    ASSERT_EQ(oneLine->getLineCount(), 1u);

    for (float width : {120.f, 200.f, 400.f}) {
        // A height of 0 leaves that side to follow the text, while the width is fixed.
        Label* label = Label::createWithTTF(kSentence, "Sans.ttf", kSize, {width, 0});
        ASSERT_NE(label, nullptr);
        std::size_t lines = label->getLineCount();
        // Greedy breaking at spaces needs at least this many lines and never more than one
        // per word.
        EXPECT_GE(lines,
                  static_cast<std::size_t>(std::ceil(oneLine->getContentSize().width / width)))
            << width;
        EXPECT_LE(lines, 13u) << width;
        // The box keeps the requested width even when its longest line is narrower.
        EXPECT_EQ(label->getContentSize().width, width);
        // The tolerance grows with the line count, two points for each line, because small
        // per-line differences add up.
        EXPECT_NEAR(label->getContentSize().height, oneLine->getContentSize().height * lines,
                    lines * 2.f)
            << width;
    }
}

TEST_F(LabelLayoutTest, WordsWiderThanTheBoxAndTextWithoutSpacesAreCut) {
    auto face = engine::text::openFont(fonts_.file("Sans.ttf"), static_cast<int>(kSize));
    ASSERT_TRUE(face);
    // A long word, and accented letters of two bytes each that must never be split.
    for (const char* text :
         {"Supercalifragilistic",
          "\u00e0\u00e8\u00ec\u00f2\u00f9\u00e0\u00e8\u00ec\u00f2\u00f9\u00e0\u00e8"}) {
        // The layout is called directly because a label reports only its line count, and the
        // checks need the text and width of each line.
        auto layout = engine::text::TextLayout::make(*face, text, 60, 0.f);
        EXPECT_GT(layout.lines().size(), 2u) << text;
        std::string joined;
        for (const auto& line : layout.lines()) {
            EXPECT_LE(line.width, 60) << line.text;
            EXPECT_EQ(line.width, face->measure(line.text));
            joined += line.text;
        }
        // Joining the pieces must give back the input exactly, so a cut may neither drop, repeat
        // nor insert a byte, such as a hyphen.
        EXPECT_EQ(joined, text);
    }
}

TEST_F(LabelLayoutTest, LineSpacingMovesEveryFurtherLine) {
    Label* label = Label::createWithTTF("one\ntwo\nthree", "Sans.ttf", kSize);
    ASSERT_NE(label, nullptr);
    float plain = label->getContentSize().height;
    label->setLineSpacing(-0.3f * kSize);
    // Three lines have two gaps: -0.3 * 24 is -7.2 for each, so the label loses 14.4 in height.
    EXPECT_NEAR(label->getContentSize().height, plain - 2 * 0.3f * kSize, 1.f);
    label->setLineSpacing(10.f);
    // Measured from the plain height again, because a new spacing replaces the earlier one instead
    // of adding to it.
    EXPECT_NEAR(label->getContentSize().height, plain + 20.f, 1.f);
}

TEST_F(LabelLayoutTest, FixedDimensionsAreTheContentSize) {
    Label* label = Label::createWithTTF("Hi", "Sans.ttf", kSize, {150, 90});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(150, 90));
    label->setString("A much longer text than before");
    EXPECT_EQ(label->getContentSize(), Size(150, 90));
    // Zero on both sides gives up the fixed box, and the size follows the current text, which is
    // wider than the former 150.
    label->setDimensions(0, 0);
    EXPECT_GT(label->getContentSize().width, 150.f);
}

TEST_F(LabelLayoutTest, MissingFontFileGivesNullAndOneLogLine) {
    EXPECT_EQ(Label::createWithTTF("Ciao", "NoSuchFont.ttf", kSize), nullptr);
    EXPECT_EQ(log_.count(LogCode::FontMissing), 1u);

    // A file that is there but is no font fails the same way.
    fonts_.write("Broken.ttf", "not a font at all");
    EXPECT_EQ(Label::createWithTTF("Ciao", "Broken.ttf", kSize), nullptr);
    // The log count runs on through the test, so 2 means one further entry for the broken file.
    EXPECT_EQ(log_.count(LogCode::FontMissing), 2u);
}

TEST_F(LabelLayoutTest, SystemFontNeverFails) {
    for (const char* name : {"dummy", "Helvetica", "NoSuchFont.ttf", "Sans.ttf"}) {
        Label* label = Label::createWithSystemFont("Ciao", name, kSize);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_GT(label->getContentSize().width, 0.f) << name;
        EXPECT_FALSE(label->getFontPath().empty()) << name;
    }
    // Falling back to another font is not reported as a missing one, even for names that match no
    // file.
    EXPECT_EQ(log_.count(LogCode::FontMissing), 0u);
}

}  // namespace
}  // namespace tests
