// The app's one place that knows which pages exist: it builds a ready-to-run scene for a page
// type and keeps the theme the child picked on the main page. Each page type registers its
// maker as its code joins the app. Created on first use and never destroyed; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "KOVAS/pages/KOVAS_GameManager.h"

namespace kovas {
class KOVAS_PageLayer;
}

namespace game {

class GameManager : public kovas::KOVAS_GameManager {
  public:
    // Plain integers; any other value builds nothing.
    enum SceneTypes { SCENE_MAIN_PAGE = 0, SCENE_PUZZLE_PAGE = 1, SCENE_PAINT_PAGE = 2 };

    // Makes a new, initialised page (autoreleased), or null when it cannot.
    using PageMaker = std::function<kovas::KOVAS_PageLayer*()>;

    static GameManager* sharedInstance();

    ~GameManager() override = default;
    virtual std::int32_t getKey() const { return key_; }
    virtual void setKey(std::int32_t key) { key_ = key; }

    engine::scene::Scene* getScene(int type, bool animateOnEnter) override;
    bool hasPage(int type) const override { return makers_.contains(type); }
    int getMainScene() const override { return SCENE_MAIN_PAGE; }
    int getSceneAfterSplash() const override { return sceneAfterSplash_; }
    // Where the game starts once the splash is over (the desktop's --paint).
    void setSceneAfterSplash(int type) { sceneAfterSplash_ = type; }

    // Replaces the maker of `type`; an empty maker removes it.
    void registerPage(int type, PageMaker maker);

  private:
    GameManager() = default;

    std::int32_t key_ = 0;
    int sceneAfterSplash_ = SCENE_MAIN_PAGE;
    std::map<int, PageMaker> makers_;
};

}  // namespace game
