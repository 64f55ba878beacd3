// The check box: its two pictures and the toggle on press.
#include "KOVAS/KOVAS_CheckBox.h"

#include "KOVAS/KOVAS_AudioEngine.h"
#include "KOVAS/KOVAS_Button.h"
#include "engine/render/SpriteFrameCache.h"

namespace kovas {

// Builds a toggle out of two pictures: the box itself and a mark laid over it as a child. Each
// factory sets up the box picture first and then hands the mark to adoptCheck, which centres it
// and applies the starting state. A press flips Checked and shows or hides the mark to match, so
// the two must be changed together.
KOVAS_CheckBox* KOVAS_CheckBox::create(const std::string& file, const std::string& checkFile,
                                       bool checked) {
    auto* box = new KOVAS_CheckBox();
    // The && stops at the first failure, so no mark is created for a box whose own picture did not
    // load.
    const bool ok = box->initWithFile(file) &&
                    box->adoptCheck(engine::scene::Sprite::create(checkFile), checked);
    return engine::core::autoreleasedOrNull(box, ok);
}

KOVAS_CheckBox* KOVAS_CheckBox::createWithSpriteFrameName(const std::string& frame,
                                                          const std::string& checkFrame,
                                                          bool checked) {
    auto& frames = engine::render::SpriteFrameCache::getInstance();
    return createWithSpriteFrame(frames.getSpriteFrameByName(frame),
                                 frames.getSpriteFrameByName(checkFrame), checked);
}

KOVAS_CheckBox* KOVAS_CheckBox::createWithSpriteFrame(engine::render::SpriteFrame* frame,
                                                      engine::render::SpriteFrame* checkFrame,
                                                      bool checked) {
    auto* box = new KOVAS_CheckBox();
    const bool ok =
        box->initWithSpriteFrameAndFlag(frame) &&
        box->adoptCheck(engine::scene::Sprite::createWithSpriteFrame(checkFrame), checked);
    return engine::core::autoreleasedOrNull(box, ok);
}

// Needs the box's picture in place already, since the mark is centred from getContentSize(). A
// null mark makes the whole creation fail.
bool KOVAS_CheckBox::adoptCheck(engine::scene::Sprite* check, bool checked) {
    if (!check) return false;
    ImageCheck = check;
    // The mark sits in the middle of the box, above its picture.
    const engine::core::Size& size = getContentSize();
    ImageCheck->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(ImageCheck, 1);
    Checked = checked;
    ImageCheck->setVisible(checked);
    return true;
}

void KOVAS_CheckBox::eventPressedInternal(Touch*) {
    KOVAS_AudioEngine::sharedInstance()->playEffect(KOVAS_Button::kPressSound);
    Checked = !Checked;
    if (ImageCheck) ImageCheck->setVisible(Checked);
}

}  // namespace kovas
