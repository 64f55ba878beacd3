// A touch object that can fade a dark copy of its picture in behind itself, down and to the
// right, while it is dragged (the puzzle pieces). Scene characters use the class unshadowed.
// The shadow is built from the picture file on the first showShadow and kept afterwards.
#pragma once

#include <string>

#include "KOVAS/touch/KOVAS_TouchObject.h"

namespace kovas {

class KOVAS_TouchObjectShadow : public KOVAS_TouchObject {
  public:
    // Null when the picture (or the frame) cannot be loaded.
    static KOVAS_TouchObjectShadow* create(const std::string& file);
    static KOVAS_TouchObjectShadow* createWithSpriteFrameName(const std::string& frameName);

    virtual engine::scene::Sprite* getShadow() const { return Shadow.get(); }
    virtual void setShadow(engine::scene::Sprite* shadow) { Shadow = shadow; }

    void showShadow();
    void hideShadow();

    bool isShadowShown() const { return shadowShown; }
    const Vec2& getShadowOffset() const { return shadowOffset; }

  private:
    KOVAS_TouchObjectShadow() = default;
    bool initWithFrameName(const std::string& frameName);

    Vec2 shadowOffset;
    bool shadowShown = false;
    engine::core::RefPtr<engine::scene::Sprite> Shadow;
};

}  // namespace kovas
