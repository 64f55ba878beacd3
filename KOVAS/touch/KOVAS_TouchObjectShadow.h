// A touch object that can fade a dark copy of its picture in behind itself, down and to the
// right, while it is dragged (the puzzle pieces). A resting object may keep a fainter flat
// shadow too, which sets it off from the scene under it. Scene characters use the class
// unshadowed. The shadow is built from the picture file when first wanted and kept afterwards.
#pragma once

#include <cstdint>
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
    // Back to the resting shadow, or to none.
    void hideShadow();
    // While on, the object shows a faint shadow whenever it is not lifted; the shadow also
    // fades with the object's own opacity.
    void setRestingShadow(bool on);
    bool hasRestingShadow() const { return restingShadow; }

    bool isShadowShown() const { return shadowShown; }
    const Vec2& getShadowOffset() const { return shadowOffset; }

  private:
    KOVAS_TouchObjectShadow() = default;
    bool initWithFrameName(const std::string& frameName);
    // Builds the shadow, fading in to `opacity`; false when the picture cannot be loaded.
    bool buildShadow(std::uint8_t opacity);
    void fadeShadowTo(std::uint8_t opacity);

    Vec2 shadowOffset;
    bool shadowShown = false;
    bool restingShadow = false;
    engine::core::RefPtr<engine::scene::Sprite> Shadow;
};

}  // namespace kovas
