// A page on the framework's page base for the widget tests: no curtain, input on as soon as it
// is on stage, a coloured ground so screenshots show what lies under a box, and a count of the
// Back presses it receives instead of changing page.
#pragma once

#include "KOVAS/pages/KOVAS_PageLayer.h"
#include "engine/scene/LayerColor.h"

namespace widgets_test {

class TestPage : public kovas::KOVAS_PageLayer {
  public:
    static TestPage* create() {
        auto* page = new TestPage();
        return engine::core::autoreleasedOrNull(page, page->init());
    }

    void onBtnBackClick(engine::core::Ref*) override { ++backPresses; }

    int backPresses = 0;

  protected:
    bool init() override {
        if (!KOVAS_PageLayer::init()) return false;
        setEnablePageLayerAnimationOnEnter(false);
        addChild(engine::scene::LayerColor::create({250, 226, 150, 255}), -10);
        return true;
    }
};

}  // namespace widgets_test
