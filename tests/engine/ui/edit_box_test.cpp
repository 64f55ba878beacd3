// The e-mail field: what typing keeps, the done key, the placeholder, and the platform's
// text entry being started and stopped through its interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/TextInput.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::ui::EditBox;
using engine::ui::TextInput;

// Types into, taps and draws an e-mail edit box, with a recorder standing in for the platform's
// text entry. The fixture is also the box's delegate, so the box's callbacks are logged in
// `events_` while starts and stops of the text entry go to `input_.events`. Order can be checked
// within each log but not between the two. A test must open the keyboard before typing, because a
// box that is not editing drops what is inserted; `setText` works either way.
class RecordingInput : public TextInput {
  public:
    void start(const engine::core::Rect& area) override {
        events.push_back("start");
        // For the fixture's 200x40 box centred at (160, 120) this is (160 - 100, 120 - 20, 200,
        // 40), that is (60, 100, 200, 40).
        lastArea = area;
    }
    void stop() override { events.push_back("stop"); }
    std::vector<std::string> events;
    engine::core::Rect lastArea;
};

class EditBoxTest : public tests::UiFixture, public engine::ui::EditBoxDelegate {
  protected:
    // A 200x40 field centred at (160, 120) on a white 30x30 picture.
    void SetUp() override {
        UiFixture::SetUp();
        // Installed before any keyboard opens, so that every start and stop of a test lands in the
        // recorder.
        TextInput::setBackend(&input_);
        std::string path = harness_.writableFolder() + "/field.png";
        // Four bytes a pixel, all 255: opaque white.
        std::vector<std::uint8_t> white(30 * 30 * 4, 255);
        engine::render::Image image;
        image.initWithRawData(white.data(), 30, 30);
        // Asserted because the box's background is loaded from this file, and a later test loads
        // it again for a second box.
        ASSERT_TRUE(image.saveToFile(path, engine::render::Image::Format::Png));
        box_ = EditBox::create({200, 40}, engine::scene::NineSliceSprite::create(path));
        ASSERT_TRUE(box_);
        box_->setPosition(160, 120);
        box_->setInputMode(EditBox::InputMode::Email);
        box_->setMaxLength(12);
        box_->setPlaceholder("email");
        box_->setDelegate(this);
        scene_->addChild(box_);
        harness_.step();
    }

    // The fixture is the box's delegate and dies before the harness ends the scene.
    void TearDown() override {
        box_->setDelegate(nullptr);
        // The recorder is a member of this fixture, so the backend must stop pointing at it before
        // the fixture is destroyed.
        TextInput::setBackend(engine::ui::platformTextInput());
    }

    void editBoxEditingDidBegin(EditBox*) override { events_.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { events_.push_back("ended"); }
    // The text is read during the callback, so the log shows what the box held at that moment.
    void editBoxReturn(EditBox* box) override { events_.push_back("return " + box->getText()); }

    RecordingInput input_;
    EditBox* box_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(EditBoxTest, TypingKeepsOnlyAddressCharactersUpToTheMaximumLength) {
    struct Case {
        std::string typed, kept;
    };
    const Case cases[] = {
        {"anna@mail.it", "anna@mail.it"},
        {"an na\t@ma\"il", "anna@mail"},
        {"jos\xC3\xA9@x.fr", "jos@x.fr"},  // no accented letters
        {"a.b-c_d+e@f.g.h.i", "a.b-c_d+e@f."},
    };
    box_->openKeyboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box_->setText("");
        // Byte by byte, the accented letter arrives as two pieces, neither a whole character. Both
        // must be dropped, giving the same result as the paste below.
        for (char ch : c.typed)
            box_->insertText(std::string_view(&ch, 1));
        EXPECT_EQ(box_->getText(), c.kept);
        box_->setText("");
        box_->insertText(c.typed);  // pasted at once
        EXPECT_EQ(box_->getText(), c.kept);
    }
}

TEST_F(EditBoxTest, AnyModeCountsCharactersNotBytes) {
    box_->setInputMode(EditBox::InputMode::Any);
    box_->setMaxLength(3);
    box_->openKeyboard();
    // Four characters in six bytes. A limit of 3 characters keeps the first three, which take five
    // bytes; a limit in bytes would have stopped after the "t".
    box_->insertText("\xC3\xA9t\xC3\xA9s");
    EXPECT_EQ(box_->getText(), "\xC3\xA9t\xC3\xA9");
    // One deletion must take both bytes of the last letter, or half a character would stay behind.
    box_->deleteBackward();
    EXPECT_EQ(box_->getText(), "\xC3\xA9t");
}

TEST_F(EditBoxTest, TypingFromTheWindowReachesTheBoxThatHasTheKeyboard) {
    using engine::input::InputEvent;
    // Queues one event and runs a frame, so that it has been delivered before the next check.
    // Kinds that carry no text use the empty default.
    auto type = [&](InputEvent::Type kind, const char* text = "") {
        InputEvent event;
        event.type = kind;
        event.text = text;
        engine::scene::Director::getInstance().getEventQueue().push(event);
        harness_.step();
    };
    type(InputEvent::Type::TextEntered, "ignored");
    EXPECT_EQ(box_->getText(), "") << "nobody has the keyboard";
    box_->openKeyboard();
    type(InputEvent::Type::TextEntered, "ann@");
    type(InputEvent::Type::TextEntered, "x.it");
    type(InputEvent::Type::TextDeleted);
    EXPECT_EQ(box_->getText(), "ann@x.i");
    type(InputEvent::Type::TextDone);
    EXPECT_EQ(events_.back(), "return ann@x.i");
    type(InputEvent::Type::TextEntered, "more");
    EXPECT_EQ(box_->getText(), "ann@x.i") << "done closed the keyboard";
}

TEST_F(EditBoxTest, TypingNeedsTheKeyboardOpen) {
    box_->insertText("abc");
    EXPECT_EQ(box_->getText(), "");
    box_->openKeyboard();
    // Disabling comes after opening on purpose: the box must refuse the text and also no longer
    // count as editing.
    box_->setEnabled(false);
    box_->insertText("abc");
    EXPECT_EQ(box_->getText(), "");
    EXPECT_FALSE(box_->isEditing());
}

TEST_F(EditBoxTest, DoneEndsEditingThenFiresReturn) {
    box_->openKeyboard();
    EXPECT_EQ(TextInput::focused(), box_);
    box_->insertText("kid@home.org.uk");
    box_->pressDone();
    // "ended" comes before "return", so a delegate handling the return finds editing already over.
    // The typed address has 15 characters and is cut to 12.
    EXPECT_EQ(events_, (std::vector<std::string>{"began", "ended", "return kid@home.org"}));
    EXPECT_EQ(input_.events, (std::vector<std::string>{"start", "stop"}));
    EXPECT_FALSE(box_->isEditing());
    EXPECT_EQ(TextInput::focused(), nullptr);
    // The field's place on screen goes to the keyboard.
    EXPECT_EQ(input_.lastArea, engine::core::Rect(60, 100, 200, 40));
    // The box is already closed, so a second done adds no callback and the count stays at three.
    box_->pressDone();
    EXPECT_EQ(events_.size(), 3u);
}

TEST_F(EditBoxTest, TapOpensTheKeyboard) {
    // Left of the centre but inside the field, which spans x 60..260 and y 100..140.
    harness_.tap({100, 120});
    EXPECT_TRUE(box_->isEditing());
    EXPECT_EQ(events_, (std::vector<std::string>{"began"}));
}

TEST_F(EditBoxTest, PlaceholderShowsWhileEmpty) {
    box_->setPlaceholderFontColor({100, 100, 100, 255});
    box_->setFontColor({0, 0, 0, 255});
    // One label serves both purposes: it shows the placeholder in its own colour while the text is
    // empty, and the text in the font colour otherwise.
    EXPECT_EQ(box_->getLabel()->getString(), "email");
    EXPECT_EQ(box_->getLabel()->getTextColor(), engine::core::Color4B(100, 100, 100, 255));
    box_->setText("a@b.c");
    EXPECT_EQ(box_->getLabel()->getString(), "a@b.c");
    EXPECT_EQ(box_->getLabel()->getTextColor(), engine::core::Color4B(0, 0, 0, 255));
    box_->openKeyboard();
    for (int i = 0; i < 5; ++i)
        box_->deleteBackward();
    EXPECT_EQ(box_->getLabel()->getString(), "email");
}

TEST_F(EditBoxTest, PlaceholderIsDrawnInTheField) {
    box_->setPlaceholderFontColor({255, 0, 0, 255});
    harness_.step();
    auto shot = harness_.screenshot();
    int red = 0;
    for (int i = 0; i < shot.getWidth() * shot.getHeight(); ++i) {
        const std::uint8_t* p = shot.getData() + i * 4;
        // Counts reddish pixels anywhere instead of probing one point, since where the strokes
        // fall depends on the font. Neither the white field (green and blue 255) nor the black
        // layer (red 0) passes.
        if (p[0] > 200 && p[1] < 120 && p[2] < 120) ++red;
    }
    EXPECT_GT(red, 10);
}

TEST_F(EditBoxTest, OpeningAnotherBoxTakesTheKeyboardOver) {
    box_->openKeyboard();
    auto* other = EditBox::create({100, 30}, engine::scene::NineSliceSprite::create(
                                                 harness_.writableFolder() + "/field.png"));
    scene_->addChild(other);
    other->openKeyboard();
    EXPECT_FALSE(box_->isEditing());
    EXPECT_EQ(TextInput::focused(), other);
    // Removing the box that has the keyboard must also clear the focus, or it would go on naming a
    // box that has left the scene.
    other->removeFromParent();
    EXPECT_EQ(TextInput::focused(), nullptr);
}

}  // namespace
