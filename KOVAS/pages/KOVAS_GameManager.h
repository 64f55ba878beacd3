// What the framework's pages know of the app's game manager: it builds the scene of a page
// type and names the main page. The app installs its manager on first use; the framework
// never includes the app. No state of its own.
#pragma once

namespace engine::scene {
class Scene;
}

namespace kovas {

class KOVAS_GameManager {
  public:
    // The installed manager, or null before the app made one.
    static KOVAS_GameManager* installed();

    virtual ~KOVAS_GameManager() = default;

    // An autoreleased scene holding a new page of `type`, or null when there is no such page
    // or it could not be built: such a scene must not be run.
    virtual engine::scene::Scene* getScene(int type, bool animateOnEnter) = 0;
    // Whether pages of `type` exist at all (building one may still fail).
    virtual bool hasPage(int type) const = 0;
    virtual int getMainScene() const = 0;
    // The page the splash leads to: the main page unless the app starts somewhere else.
    virtual int getSceneAfterSplash() const { return getMainScene(); }

  protected:
    KOVAS_GameManager() = default;
    // The app's manager puts itself in place when it is made.
    static void install(KOVAS_GameManager* manager);
};

}  // namespace kovas
