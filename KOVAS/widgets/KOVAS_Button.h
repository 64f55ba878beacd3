// The game's push button: a touch object with the feedback a child expects, a click on press
// and on release and a pressed look (a second picture, a quick shrink or a darkening), an
// optional caption, and a switch mode with radio groups. Its actions are the touch object's
// press and release callbacks. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "KOVAS/touch/KOVAS_TouchObject.h"
#include "KOVAS/widgets/KOVAS_LabelTTF.h"
#include "KOVAS/widgets/_csFont.h"
#include "engine/core/Color.h"
#include "engine/text/TextAlignment.h"

namespace kovas {

// The pressed look animated when a button has no pressed picture.
using enumPressEffect = int;
inline constexpr enumPressEffect kPressEffectDarken = 0;
inline constexpr enumPressEffect kPressEffectShrink = 1;
inline constexpr enumPressEffect kPressEffectElastic = 2;

class KOVAS_Button : public KOVAS_TouchObject {
  public:
    using HAlign = engine::text::TextHAlignment;

    static constexpr int kLabelTag = 967283;
    static constexpr int kPressAnimationTag = 12;
    static constexpr const char* kPressSound = "tap2_fase1.mp3";
    static constexpr const char* kReleaseSound = "tap2_fase2.mp3";

    // Null when the picture (or frame) cannot be loaded. An empty pressed picture or sound
    // means none.
    static KOVAS_Button* create(const std::string& file);
    static KOVAS_Button* create(const std::string& file, const std::string& pressedFile,
                                const std::string& sound);
    static KOVAS_Button* createWithSpriteFrameName(const std::string& frame);
    static KOVAS_Button* createWithSpriteFrameName(const std::string& frame,
                                                   const std::string& pressedFrame,
                                                   const std::string& sound);

    virtual bool init(const std::string& file, const std::string& pressedFile,
                      const std::string& sound);
    virtual bool initWithSpritesFrameName(const std::string& frame, const std::string& pressedFrame,
                                          const std::string& sound);
    virtual void animPressed();
    virtual void animReleased();
    virtual const std::string& getSoundTap() const { return SoundTap; }
    virtual void setSoundTap(const std::string& sound) { SoundTap = sound; }
    virtual int getFontDimension() const { return FontDimension; }
    virtual void setFontDimension(int dimension) { FontDimension = dimension; }
    virtual const engine::core::Color3B& getLabelColor() const { return LabelColor; }
    virtual enumPressEffect getEffect() const { return Effect; }
    virtual void setEffect(enumPressEffect effect) { Effect = effect; }
    virtual bool getNoSound() const { return NoSound; }
    virtual void setNoSound(bool noSound) { NoSound = noSound; }
    virtual float getPercScale() const { return PercScale; }
    virtual void setPercScale(float scale) { PercScale = scale; }
    virtual bool getSwitchModality() const { return SwitchModality; }
    virtual void setSwitchModality(bool switchMode) { SwitchModality = switchMode; }
    virtual const std::vector<KOVAS_Button*>& getRadioButtons() const { return RadioButtons; }
    // Plain references: the group keeps nobody alive.
    virtual void setRadioButtons(const std::vector<KOVAS_Button*>& group) { RadioButtons = group; }

    void eventPressedInternal(Touch* touch) override;
    void eventReleasedInternal(Touch* touch) override;
    void eventCancelledInternal(Touch* touch) override;
    // A press cut short by a box opening fires nothing, but the button does not stay pressed
    // behind the box: it goes back to its resting look, silently.
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onEnter() override;

    // Replaces the caption (tag 967283), upper-cased and shadowed, above both pictures.
    void setText(KOVAS_LabelTTF* label, HAlign alignment);
    void setText(KOVAS_LabelTTF* label);
    // A caption wrapped to 0.94 of the button's width, in LabelColor.
    void setText(const std::string& text, const _csFont& font, float size, HAlign alignment);
    void setText(const std::string& text, const _csFont& font, float size);
    void setLabelColor(const engine::core::Color3B& color);
    void setSwitchState(bool state);
    bool getSwitchState() const { return SwitchState; }

    const engine::core::Vec2& getRestingScale() const { return restingScale; }
    engine::scene::Sprite* getPressedSprite() const { return pressedSprite; }

  protected:
    KOVAS_Button() = default;
    using engine::scene::Sprite::init;

    template <typename T>
    static T* initialised(T* button, bool byFrame, const std::string& picture,
                          const std::string& pressed, const std::string& sound) {
        const bool ok = byFrame ? button->initWithSpritesFrameName(picture, pressed, sound)
                                : button->init(picture, pressed, sound);
        return engine::core::autoreleasedOrNull(button, ok);
    }

  private:
    bool isCutPress(Touch* touch) const;
    void showPressedLook();
    void showRestingLook();
    void choosePercScale();
    // The pressed or resting look's animation for Effect; null for unknown effects.
    engine::actions::Action* lookAction(bool pressed) const;
    void runLookAction(engine::actions::Action* action);
    void adoptPressedSprite(engine::scene::Sprite* sprite);

    engine::core::Vec2 restingScale;
    engine::scene::Sprite* pressedSprite = nullptr;  // a child: the button owns it
    bool SwitchState = false;
    std::string SoundTap;
    int FontDimension = -1;
    engine::core::Color3B LabelColor{0, 0, 0};
    enumPressEffect Effect = kPressEffectShrink;
    bool NoSound = false;
    float PercScale = 0.95f;
    bool SwitchModality = false;
    std::vector<KOVAS_Button*> RadioButtons;
};

}  // namespace kovas
