// The check box: its two pictures and the toggle on press.
#include "KOVAS/widgets/KOVAS_CheckBox.h"

#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/widgets/KOVAS_Button.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace kovas {

// Builds a box from files or frames and flips it on each press. The creation routes all end in
// adoptCheck, which stores the starting state and lays the mark over the box as a child. It has to
// run after the box has its picture, because it centres the mark by the box's content size. From
// then on the press hook changes the flag and makes the mark follow it.
KOVAS_CheckBox* KOVAS_CheckBox::create(const std::string& file, const std::string& checkFile,
                                       bool checked) {
    auto* box = new KOVAS_CheckBox();
    const bool ok = box->initWithFile(file);
    if (ok) box->adoptCheck(engine::scene::Sprite::create(checkFile), checkFile, checked);
    return engine::core::autoreleasedOrNull(box, ok);
}

KOVAS_CheckBox* KOVAS_CheckBox::createWithSpriteFrameName(const std::string& frame,
                                                          const std::string& checkFrame,
                                                          bool checked) {
    auto& frames = engine::render::SpriteFrameCache::getInstance();
    return createWithFrames(frames.getSpriteFrameByName(frame),
                            frames.getSpriteFrameByName(checkFrame), checkFrame, checked);
}

KOVAS_CheckBox* KOVAS_CheckBox::createWithSpriteFrame(engine::render::SpriteFrame* frame,
                                                      engine::render::SpriteFrame* checkFrame,
                                                      bool checked) {
    // Bare frames come without a name to log, so a fixed phrase stands in for it.
    return createWithFrames(frame, checkFrame, "a check-mark frame", checked);
}

KOVAS_CheckBox* KOVAS_CheckBox::createWithFrames(engine::render::SpriteFrame* frame,
                                                 engine::render::SpriteFrame* checkFrame,
                                                 const std::string& checkName, bool checked) {
    auto* box = new KOVAS_CheckBox();
    const bool ok = box->initWithSpriteFrameAndFlag(frame);
    if (ok)
        box->adoptCheck(engine::scene::Sprite::createWithSpriteFrame(checkFrame), checkName,
                        checked);
    return engine::core::autoreleasedOrNull(box, ok);
}

void KOVAS_CheckBox::adoptCheck(engine::scene::Sprite* check, const std::string& name,
                                bool checked) {
    // Set before the check for a missing mark, so a box without one still starts in the state
    // asked for.
    Checked = checked;
    if (!check) {
        // The box still works as a switch; only its mark is not seen.
        engine::core::logWarning(engine::core::LogCode::AssetMissing, "checkbox",
                                 "no check mark " + name + "; the box shows none");
        return;
    }
    ImageCheck = check;
    // The mark sits in the middle of the box, above its picture.
    const engine::core::Size& size = getContentSize();
    ImageCheck->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(ImageCheck, 1);
    ImageCheck->setVisible(checked);
}

void KOVAS_CheckBox::eventPressedInternal(Touch*) {
    KOVAS_AudioEngine::sharedInstance()->playEffect(KOVAS_Button::kPressSound);
    // The toggle is done on the press, and no release or cancel hook is overridden here, so
    // sliding the finger off does not undo it.
    Checked = !Checked;
    // Visibility is set from the flag rather than flipped, so the two agree again even after
    // setChecked has changed the flag alone: with the flag set to true and the mark hidden, a
    // press gives false and the mark stays hidden.
    if (ImageCheck) ImageCheck->setVisible(Checked);
}

}  // namespace kovas
