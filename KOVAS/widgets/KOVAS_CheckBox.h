// A two-state picture with a check mark laid over it: the sound and music switches of the
// information panel. Each accepted press toggles it with a click; a press callback reads the
// state before the toggle, a release callback the state after it.
#pragma once

#include <string>

#include "KOVAS/touch/KOVAS_TouchObject.h"

namespace kovas {

class KOVAS_CheckBox : public KOVAS_TouchObject {
  public:
    // Null when the box's picture (or frame) cannot be had. A missing check mark is logged and
    // the box made without one (getImageCheck() is then null).
    static KOVAS_CheckBox* create(const std::string& file, const std::string& checkFile,
                                  bool checked);
    static KOVAS_CheckBox* createWithSpriteFrameName(const std::string& frame,
                                                     const std::string& checkFrame, bool checked);
    static KOVAS_CheckBox* createWithSpriteFrame(engine::render::SpriteFrame* frame,
                                                 engine::render::SpriteFrame* checkFrame,
                                                 bool checked);

    virtual bool getChecked() const { return Checked; }
    // Only the flag: the check mark is not shown or hidden by it.
    virtual void setChecked(bool checked) { Checked = checked; }
    virtual engine::scene::Sprite* getImageCheck() const { return ImageCheck; }
    virtual void setImageCheck(engine::scene::Sprite* check) { ImageCheck = check; }

    void eventPressedInternal(Touch* touch) override;

  private:
    KOVAS_CheckBox() = default;
    static KOVAS_CheckBox* createWithFrames(engine::render::SpriteFrame* frame,
                                            engine::render::SpriteFrame* checkFrame,
                                            const std::string& checkName, bool checked);
    // `name` says in the log which mark is missing.
    void adoptCheck(engine::scene::Sprite* check, const std::string& name, bool checked);

    bool Checked = false;
    engine::scene::Sprite* ImageCheck = nullptr;  // a child: the box owns it
};

}  // namespace kovas
