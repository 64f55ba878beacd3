// The splash page's timeline: 0.5 s of white, the logo animation with its jingle, 1 s, the
// main theme and the splash picture fading in, 3 s, then the main page.
#include "KOVAS/pages/KOVAS_Splash.h"

#include "KOVAS/pages/KOVAS_GameManager.h"
#include "KOVAS/pages/KOVAS_ScreenShape.h"
#include "KOVAS/platform/KOVAS_Notifications.h"
#include "KOVAS/sound/KOVAS_AudioEngine.h"
#include "KOVAS/touch/KOVAS_SkeletonNode.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/platform/Device.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/SettingsStore.h"

namespace kovas {

namespace {

using engine::actions::CallFunc;
using engine::actions::DelayTime;
using engine::actions::Sequence;

constexpr std::string_view kLogTag = "KOVAS_Splash";
constexpr float kMusicVolume = 0.3f;
// The logo was drawn for a screen 532 points tall.
constexpr float kLogoDesignHeight = 532.f;

// Width and height are scaled apart, so the sprite fills the window exactly and its proportions
// may change: a 1000 by 500 picture over a 2000 by 1500 window is scaled by 2 and 3. The position
// is the window's middle, so the sprite's anchor must be its own middle.
void stretchOver(engine::scene::Sprite* sprite, const engine::core::Size& window) {
    const engine::core::Size& size = sprite->getContentSize();
    sprite->setScale(window.width / size.width, window.height / size.height);
    sprite->setPosition(window.width * 0.5f, window.height * 0.5f);
}

}  // namespace

engine::scene::Scene* KOVAS_Splash::scene() {
    KOVAS_Splash* layer = create();
    if (!layer) return nullptr;
    auto* scene = engine::scene::Scene::create();
    scene->addChild(layer);
    return scene;
}

// Creation has two steps: the constructor sets nothing up, and the result of init decides whether
// the caller gets the layer or null.
KOVAS_Splash* KOVAS_Splash::create() {
    auto* layer = new KOVAS_Splash();
    return engine::core::autoreleasedOrNull(layer, layer->init());
}

std::string KOVAS_Splash::splashPictureFor(const engine::core::Size& window) {
    // Indexed by the Band value, so the order must follow that enum. A 1920 by 1080 window has the
    // ratio 1.78, band 2, and gets "splash_16_9.jpg".
    static constexpr const char* kSuffixes[] = {"_4_3", "_16_10", "_16_9", "_18_9"};
    return std::string("splash") + kSuffixes[KOVAS_ScreenShape::band(window)] + ".jpg";
}

float KOVAS_Splash::logoScaleFor(const engine::core::Size& window) {
    // A 1024 by 768 window is 4:3 and gives 768 / 532 * 0.3, about 0.43; a 1920 by 1080 one gives
    // 1080 / 532 * 0.4, about 0.81.
    const bool tablet = KOVAS_ScreenShape::band(window) == KOVAS_ScreenShape::SHAPE_4_3;
    return window.height / kLogoDesignHeight * (tablet ? 0.3f : 0.4f);
}

// Fails only when the base layer does. A missing picture or logo leaves its pointer null, and the
// later steps check for that.
bool KOVAS_Splash::init() {
    if (!Layer::init()) return false;
    // The callback holds a bare pointer to this layer, so the destructor has to remove the
    // observer under the same name, or a later notification would reach a destroyed page.
    engine::core::NotificationCenter::getInstance().addObserver(
        this, [this](engine::core::Ref*) { onEnterForeground(nullptr); }, kNotifyEnterForeground);
    winSize = engine::scene::Director::getInstance().getWinSize();

    whiteBackground = engine::scene::Sprite::create("bg_white.png");
    if (whiteBackground) {
        stretchOver(whiteBackground, winSize);
        addChild(whiteBackground, 0);
    }

    logoSkeleton = KOVAS_SkeletonNode::create("LogoSpine.json", "LogoSpine.atlas", true);
    if (logoSkeleton) {
        logoSkeleton->setScale(logoScaleFor(winSize));
        logoSkeleton->setPosition(winSize.width * 0.5f, winSize.height * 0.4f);
        // Hidden until runSplash shows it, so the first wait is plain white.
        logoSkeleton->setVisible(false);
        addChild(logoSkeleton, 1);
    }

    splashPictureName = splashPictureFor(winSize);
    // afterLogo chooses where to run its actions by whether splashSprite is set, so this must have
    // run before the logo ends.
    scheduleOnce([this](float) { addSplashPicture(); }, 0.f, "splashPicture");

    runAction(Sequence::create(
        {DelayTime::create(kFirstWait), CallFunc::create([this] { runSplash(); })}));
    return true;
}

KOVAS_Splash::~KOVAS_Splash() {
    engine::core::NotificationCenter::getInstance().removeObserver(this, kNotifyEnterForeground);
    // The cache is asked by the same name the sprite was created with; when no sprite was made
    // there is nothing to drop.
    if (splashSprite)
        engine::render::TextureCache::getInstance().removeTextureForKey(splashPictureName);
}

void KOVAS_Splash::addSplashPicture() {
    splashSprite = engine::scene::Sprite::create(splashPictureName);
    if (!splashSprite) return;
    stretchOver(splashSprite, winSize);
    splashSprite->setAnchorPoint({0.5f, 0.5f});
    // Starts fully transparent, above the white and the logo, until the fade in afterLogo raises
    // it to 255.
    splashSprite->setOpacity(0);
    addChild(splashSprite, 2);
}

void KOVAS_Splash::runSplash() {
    // The jingle is part of the maker's logo: it plays even with music switched off.
    KOVAS_AudioEngine* audio = KOVAS_AudioEngine::sharedInstance();
    audio->playBackgroundMusic("logoSoundTrack.mp3", false);
    audio->setBackgroundMusicVolume(kMusicVolume);

    // Stays null when there is no skeleton node or when setAnimation returns no track; both cases
    // take the same way on below.
    engine::skeleton::TrackEntry* logo = nullptr;
    if (logoSkeleton) {
        logoSkeleton->setVisible(true);
        // Played once, not looped: afterLogo hangs on the track's completion, and a looping track
        // would complete again on each round and start the sequence anew.
        logo = logoSkeleton->getSkeleton()->setAnimation(0, kLogoAnimation, false);
    }
    if (!logo) {
        // Without a logo to wait for, the page would stay white for ever: go straight on.
        engine::core::logWarning(engine::core::LogCode::SkeletonInvalid, kLogTag,
                                 "no logo animation to wait for; the splash goes on without it");
        afterLogo();
        return;
    }
    logo->setCompleteListener([this](engine::skeleton::TrackEntry*) { afterLogo(); });
}

void KOVAS_Splash::afterLogo() {
    engine::actions::FiniteTimeAction* fade =
        splashSprite ? engine::actions::FadeTo::create(kPictureFadeSeconds, 255) : nullptr;
    // A fade changes the node it runs on, so the whole sequence runs on the picture when there is
    // one. The main page is then due 1 + 0.3 + 3 = 4.3 seconds after the logo ends.
    Node* target = splashSprite ? static_cast<Node*>(splashSprite) : this;
    target->runAction(Sequence::create(
        {DelayTime::create(kWaitAfterLogo), CallFunc::create([this] { startBackgroundMusic(); }),
         fade, DelayTime::create(kPictureSeconds), CallFunc::create([this] { startGame(); })}));
}

void KOVAS_Splash::startBackgroundMusic() {
    KOVAS_AudioEngine* audio = KOVAS_AudioEngine::sharedInstance();
    // With music switched off the jingle still plays during the logo, and whatever is left of it
    // is stopped here.
    if (engine::storage::SettingsStore::getInstance().getBool("MUSIC_DISABLED", false)) {
        audio->stopBackgroundMusic();
        return;
    }
    audio->playBackgroundMusic("maintheme.mp3", true);
    audio->setBackgroundMusicVolume(kMusicVolume);
}

// Does nothing at this level; a subclass may override it. The observer passes null, so an override
// cannot rely on the sender.
void KOVAS_Splash::onEnterForeground(engine::core::Ref* /*sender*/) {}

void KOVAS_Splash::startGame() {
    KOVAS_GameManager* manager = KOVAS_GameManager::installed();
    engine::scene::Scene* next =
        manager ? manager->getScene(manager->getSceneAfterSplash(), false) : nullptr;
    if (!next) {
        engine::core::logError(engine::core::LogCode::AssetMissing, kLogTag,
                               "the main page could not be built; the splash stays");
        return;
    }
    // Level 23 is the first to fade. The transition is itself a scene that wraps the next one, so
    // it takes its place in the call to replaceScene.
    if (engine::platform::Device::getAndroidApiLevel() > kLastApiLevelWithoutFade)
        next = engine::scene::transitions::TransitionFade::create(kWhiteFadeSeconds, next,
                                                                  engine::core::Color3B::white());
    engine::scene::Director::getInstance().replaceScene(next);
}

}  // namespace kovas
