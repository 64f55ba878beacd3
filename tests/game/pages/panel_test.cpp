#include <gtest/gtest.h>

#include "KOVAS/platform/KOVAS_Notifications.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "tests/game/pages/PageFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::core::Vec2;
using tests::TestPage;
using tests::TestPanel;

class PanelTest : public tests::PageFixture {
  protected:
    void SetUp() override {
        // The base comes first because start() needs its page factories. The settings go to a
        // temporary folder, so the switches written by the volume test stay out of other runs.
        PageFixture::SetUp();
        engine::storage::SettingsStore::getInstance().open(folder_.file("settings.json"));
        page_ = start(0);
    }

    TestPanel* show(bool turnDownVolume = false) {
        auto* panel = TestPanel::create();
        // The volume flag and the selector are set before addChild, since the page is already
        // running and the panel's entry takes effect before show() returns. The panel is its own
        // target, so closed() records the close on the panel itself.
        panel->setTurnDownVolume(turnDownVolume);
        panel->setClosePanelSelector(panel, kovas::KOVAS_selector(&TestPanel::closed));
        page_->addChild(panel, 93);
        return panel;
    }

    tests::TempFolder folder_;
    TestPage* page_ = nullptr;
};

TEST_F(PanelTest, DropsInElasticallyTakesTheBackKeyAndCutsPresses) {
    int cuts = 0;
    // The address of the counter serves as the observer's key. The callback refers to this local,
    // so it is removed under the same key before the test ends.
    engine::core::NotificationCenter::getInstance().addObserver(
        &cuts, [&](engine::core::Ref*) { ++cuts; }, kovas::kNotifyDisablePropagateEvent);
    TestPanel* panel = show();
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(panel->getPanelNode()->getPosition(), Vec2(512.f, -768.f));
    EXPECT_EQ(sounds, std::vector<std::string>{"boing.mp3"});
    EXPECT_TRUE(panel->isKeyBackButtonEnabled());
    EXPECT_FALSE(page_->isKeyBackButtonEnabled());

    // The backdrop fades in over 0.25 s; the elastic drop overshoots its place before resting.
    harness_.runFor(0.3f);
    ASSERT_NE(panel->getBckGraySprite(), nullptr);
    EXPECT_EQ(panel->getBckGraySprite()->getOpacity(), 255);
    // The overshoot lasts only a few frames, so the highest point is tracked over 45 of them, from
    // about 0.3 s to 1.05 s; looking at the resting place alone would miss it.
    float highest = -1e9f;
    for (int i = 0; i < 45; ++i) {
        harness_.step();
        highest = std::max(highest, panel->getPanelNode()->getPositionY());
    }
    EXPECT_GT(highest, 384.f);
    harness_.step(2);
    EXPECT_EQ(panel->getPanelNode()->getPosition(), Vec2(512.f, 384.f));
    // Every touch stops at the panel.
    harness_.tap({10.f, 10.f});
    EXPECT_EQ(page_->touches, 0);
    engine::core::NotificationCenter::getInstance().removeAllObservers(&cuts);
}

TEST_F(PanelTest, BackClosesThePanelNotThePageAndHandsTheKeyBack) {
    TestPanel* panel = show();
    // Closing takes the panel off the page, so this reference keeps it alive for the checks on its
    // parent, backdrop and recorded senders.
    panel->retain();
    harness_.runFor(1.1f);
    // Drops the sound of the entry, so that what is recorded next belongs to the closing.
    sounds.clear();
    harness_.pressBack();
    EXPECT_EQ(sounds, std::vector<std::string>{"boing.mp3"});
    // A second Back while it drops out is not taken.
    harness_.pressBack();
    EXPECT_EQ(sounds.size(), 1u);
    harness_.runFor(0.35f);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(panel->getBckGraySprite()->getOpacity(), 0);
    EXPECT_EQ(panel->closedBy, std::vector<engine::core::Ref*>{panel});
    EXPECT_TRUE(page_->isKeyBackButtonEnabled());
    EXPECT_EQ(page(), page_);  // the page did not change
    EXPECT_TRUE(inputOn());
    panel->release();
}

TEST_F(PanelTest, AClosedPanelsPicturesLeaveTheCacheAndThePagesStay) {
    auto& textures = engine::render::TextureCache::getInstance();
    const std::string pagePicture = "Eraser-icon.png";
    page_->addChild(engine::scene::Sprite::create(pagePicture));
    TestPanel* panel = show();
    ASSERT_NE(panel->getBckGraySprite(), nullptr);
    const std::string panelPicture = "ui_bckgrayalpha.png";
    harness_.runFor(1.1f);
    // Seeing the picture in the cache first gives the null after closing its meaning: it was
    // loaded and then dropped.
    ASSERT_NE(textures.getTextureForKey(panelPicture), nullptr);
    panel->runCloseAnimationAndRemove();
    harness_.runFor(0.4f);
    EXPECT_EQ(textures.getTextureForKey(panelPicture), nullptr);
    EXPECT_NE(textures.getTextureForKey(pagePicture), nullptr);
}

TEST_F(PanelTest, VolumeTurnDownSkipsWhatTheUserSwitchedOff) {
    struct Case {
        bool musicOff, effectsOff;
        std::vector<std::string> expected;
    };
    // Each list holds the lowering on entry followed by the restoring on close: music goes to 0.10
    // and back to 0.30, effects to 0.10 and back to 1.00. A kind that is switched off gets neither
    // call.
    const Case cases[] = {
        {false, false, {"music 0.10", "effects 0.10", "music 0.30", "effects 1.00"}},
        {true, false, {"effects 0.10", "effects 1.00"}},
        {false, true, {"music 0.10", "music 0.30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.size());
        auto& settings = engine::storage::SettingsStore::getInstance();
        // Both switches are written in every round, because the settings keep the values of the
        // round before.
        settings.setBool("MUSIC_DISABLED", c.musicOff);
        settings.setBool("SFX_DISABLED", c.effectsOff);
        volumes.clear();
        TestPanel* panel = show(true);
        harness_.step();
        // Closed after a single frame, while the panel is still dropping in, so the volumes must
        // come back even when the entry is cut short.
        panel->runCloseAnimationAndRemove();
        harness_.runFor(0.4f);
        EXPECT_EQ(volumes, c.expected);
    }
}

TEST_F(PanelTest, MessageBoxesReplaceEachOtherAndMayCloseTheirLayer) {
    std::vector<kovas::KOVAS_MessageBoxRequest> asked;
    // Keeps a copy of each request and returns a plain panel, so the test sees what the holder
    // asks for and how it manages the box, without a real message box.
    kovas::KOVAS_Services::get().createMessageBox = [&](const kovas::KOVAS_MessageBoxRequest& r) {
        asked.push_back(r);
        return TestPanel::create();
    };
    TestPanel* holder = show();
    holder->retain();  // it leaves its parent below, and is looked at afterwards
    holder->showMessageBox("first", 0, "", false, false, 8416);
    auto* first = holder->getmbox();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), holder);
    EXPECT_EQ(first->getLocalZOrder(), 103);
    EXPECT_EQ(first->getTag(), 8416);

    holder->showMessageBox("second", 3, "closing in", true, true, 8416);
    // Both boxes are given tag 8416, so finding the current one under it shows that the tag now
    // leads to the replacement.
    EXPECT_EQ(holder->getChildByTag(8416), holder->getmbox());
    EXPECT_NE(holder->getmbox(), first);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, "second");
    EXPECT_EQ(asked[1].autoCloseSeconds, 3);
    EXPECT_EQ(asked[1].autoCloseLabel, "closing in");
    EXPECT_TRUE(asked[1].closePanelNeeded);
    EXPECT_EQ(asked[1].owner, holder);

    // The box closed and asked for its panel to go too.
    holder->eventCloseMessageBox(holder->getmbox());
    EXPECT_EQ(holder->getmbox(), nullptr);
    EXPECT_EQ(holder->getParent(), nullptr);
    holder->release();
}

}  // namespace
