// Labels by device language: font file or system font, the vertical offset, the shadow, the
// ASCII-only case mapping and the missing font.
#include <gtest/gtest.h>

#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "engine/platform/Device.h"
#include "tests/KOVAS/widgets/WidgetFixture.h"
#include "tests/support/LogCapture.h"

namespace widgets_test {
namespace {

using engine::platform::Device;
using kovas::_csFont;
using kovas::KOVAS_LabelTTF;

// Tests set the device language first and then create their labels, because the choice between
// font file and system font is made at creation. They compare the finished label's font path,
// offset, text and layout. The language override belongs to the device and not to the fixture, so
// it has to be cleared after each test.
class LabelTest : public WidgetTest {
  protected:
    void TearDown() override {
        Device::clearLanguageOverride();
        WidgetTest::TearDown();
    }
};

TEST_F(LabelTest, FontAndOffsetFollowTheLanguage) {
    struct Case {
        const char* language;
        bool arabicFlag;
        bool systemFont;
    };
    // Arabic comes twice: on its own it uses the font file, and with the label's flag set it goes
    // to the system font.
    for (const Case& c :
         {Case{"it", false, false}, Case{"en", false, false}, Case{"ja", false, true},
          Case{"zh", false, true}, Case{"ru", false, true}, Case{"ko", false, true},
          Case{"ar", false, false}, Case{"ar", true, true}}) {
        SCOPED_TRACE(std::string(c.language) + (c.arabicFlag ? " arabic flag" : ""));
        ASSERT_TRUE(Device::setLanguageOverride(c.language));
        KOVAS_LabelTTF* label = KOVAS_LabelTTF::create("Ciao", _csFont::title(), 36.f, true, {},
                                                       KOVAS_LabelTTF::HAlign::Center,
                                                       KOVAS_LabelTTF::VAlign::Top, c.arabicFlag);
        ASSERT_NE(label, nullptr);
        // Only the end of the path is compared, since the folder in front of it is of no interest
        // here.
        const bool fromFontFile = label->getFontPath().ends_with("LuckiestGuy.ttf");
        EXPECT_EQ(fromFontFile, !c.systemFont) << label->getFontPath();
        // The title font is shifted by a tenth of its size, so 36 gives -3.6; a system font is not
        // shifted.
        EXPECT_FLOAT_EQ(label->getVerticalOffset(), c.systemFont ? 0.f : -3.6f);
        EXPECT_FLOAT_EQ(label->getFontSize(), 36.f);
        EXPECT_TRUE(label->isShadowEnabled()) << "the shadow is the same on both paths";
        // This lookup gets the font but not the label's Arabic flag, so the expected name follows
        // the language and not the systemFont column.
        EXPECT_EQ(KOVAS_LabelTTF::customFont(_csFont::title()),
                  KOVAS_LabelTTF::isOriental(Device::getCurrentLanguage()) ? "Trebuchet MS Bold.ttf"
                                                                           : "LuckiestGuy.ttf");
    }
}

TEST_F(LabelTest, MissingFontFileGivesNullButTheSystemFontNever) {
    tests::LogCapture logs;
    // Neither of the two names exists, so the language decides: Italian needs the file and gets
    // null, Japanese still gets a label.
    const _csFont missing{"NoSuchFont.ttf", 0.f, "NoSuchFont.ttf", 0.f};
    ASSERT_TRUE(Device::setLanguageOverride("it"));
    EXPECT_EQ(KOVAS_LabelTTF::create("x", missing, 20.f, false), nullptr);
    ASSERT_TRUE(Device::setLanguageOverride("ja"));
    EXPECT_NE(KOVAS_LabelTTF::create("x", missing, 20.f, false), nullptr);
}

TEST_F(LabelTest, CaseMappingTouchesAsciiLettersOnly) {
    ASSERT_TRUE(Device::setLanguageOverride("it"));
    // The accented letter takes two bytes in UTF-8, C3 A0. Both must come through unchanged, or
    // the text would no longer be valid.
    KOVAS_LabelTTF* label = KOVAS_LabelTTF::create("Città blu", _csFont::title(), 30.f, false);
    ASSERT_NE(label, nullptr);
    label->toUpper();
    EXPECT_EQ(label->getString(), "CITT\xC3\xA0 BLU");
    label->toLower();
    EXPECT_EQ(label->getString(), "citt\xC3\xA0 blu");

    ASSERT_TRUE(Device::setLanguageOverride("ru"));
    // Plain ASCII letters, so if they stay as they are, the language is the reason and not the
    // characters.
    KOVAS_LabelTTF* russian = KOVAS_LabelTTF::create("Da", _csFont::title(), 30.f, false);
    russian->toUpper();
    EXPECT_EQ(russian->getString(), "Da") << "system-font languages keep their text";
}

TEST_F(LabelTest, KeepsTheAlignmentAndDimensionsItWasAskedFor) {
    ASSERT_TRUE(Device::setLanguageOverride("en"));
    // A width of 120 with a height of 0 fixes the line length and leaves the number of lines open,
    // so the caption wraps.
    KOVAS_LabelTTF* label = KOVAS_LabelTTF::create(
        "a long caption that wraps", _csFont::text(), 24.f, false, {120.f, 0.f},
        KOVAS_LabelTTF::HAlign::Right, KOVAS_LabelTTF::VAlign::Center, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), KOVAS_LabelTTF::HAlign::Right);
    EXPECT_EQ(label->getVerticalAlignment(), KOVAS_LabelTTF::VAlign::Center);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 120.f);
    EXPECT_GT(label->getLineCount(), 1u);
    // The text font is shifted the other way from the title font, by 5 percent of its size: 24
    // gives 1.2.
    EXPECT_FLOAT_EQ(label->getVerticalOffset(), 24.f * 0.05f);
}

}  // namespace
}  // namespace widgets_test
