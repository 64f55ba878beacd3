// The first page: on a white screen the maker's logo plays with its jingle, then the splash
// picture for the window's shape fades in as the main theme starts, and a few seconds later
// the main page takes over, through white on current Android versions. A plain layer: it takes
// no touch and no key. Main thread only.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine::scene {
class Scene;
class Sprite;
}  // namespace engine::scene

namespace kovas {

class KOVAS_SkeletonNode;

class KOVAS_Splash : public engine::scene::Layer {
  public:
    static constexpr float kFirstWait = 0.5f;
    static constexpr float kWaitAfterLogo = 1.f;
    static constexpr float kPictureFadeSeconds = 0.3f;
    static constexpr float kPictureSeconds = 3.f;
    static constexpr float kWhiteFadeSeconds = 0.5f;
    // The white fade into the main page needs a newer Android than this.
    static constexpr int kLastApiLevelWithoutFade = 22;
    static constexpr const char* kLogoAnimation = "animation";

    // A new scene holding a new splash layer; null when the layer cannot be made.
    static engine::scene::Scene* scene();
    static KOVAS_Splash* create();

    // "splash_4_3.jpg", "splash_16_10.jpg", "splash_16_9.jpg" or "splash_18_9.jpg".
    static std::string splashPictureFor(const engine::core::Size& window);
    // The logo is 0.4 of (window height / 532) tall-scaled, 0.3 on 4:3 windows.
    static float logoScaleFor(const engine::core::Size& window);

    ~KOVAS_Splash() override;

    // The logo and its jingle; the rest of the page follows the logo's end.
    void runSplash();
    // The main theme, unless the player switched music off.
    void startBackgroundMusic();
    virtual void onEnterForeground(engine::core::Ref* sender);
    // The main page replaces the splash.
    virtual void startGame();

    engine::scene::Sprite* getWhiteBackground() const { return whiteBackground; }
    KOVAS_SkeletonNode* getLogoSkeleton() const { return logoSkeleton; }
    engine::scene::Sprite* getSplashSprite() const { return splashSprite; }

  protected:
    KOVAS_Splash() = default;
    bool init() override;

  private:
    void afterLogo();
    // The big picture, hidden for seconds, is decoded in the second frame so that it does not
    // hold back the first one.
    void addSplashPicture();

    engine::core::Size winSize;
    engine::scene::Sprite* whiteBackground = nullptr;  // children of the layer
    KOVAS_SkeletonNode* logoSkeleton = nullptr;
    engine::scene::Sprite* splashSprite = nullptr;
    std::string splashPictureName;
};

}  // namespace kovas
