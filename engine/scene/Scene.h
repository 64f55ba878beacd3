// The root of what the director shows: covers the window, placed from its bottom-left.
#pragma once

#include "engine/scene/Node.h"

namespace engine::scene {

class Scene : public Node {
  public:
    static Scene* create();
    // Transition scenes answer true: they enter and exit the scenes they animate themselves.
    virtual bool isTransition() const { return false; }
    // The scene a transition brings in; it has entered already when the transition hands
    // over to it.
    virtual Scene* getIncomingScene() const { return nullptr; }

  protected:
    Scene();
    bool init() override;
};

}  // namespace engine::scene
