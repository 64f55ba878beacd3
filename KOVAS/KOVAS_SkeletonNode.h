// One skeletal animation on the scene graph: a node holding the engine's skeleton animation as
// its only child, in the node's own space, so the node's position, scale and opacity move and
// fade the whole skeleton. Callers drive the animation on getSkeleton(). Main thread only.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine::skeleton {
class SkeletonAnimation;
}

namespace kovas {

class KOVAS_SkeletonNode : public engine::scene::Node {
  public:
    // Null when the skeleton or its atlas cannot be loaded. `noTouchListener` marks a node
    // that only plays (the splash logo) and never takes touches.
    static KOVAS_SkeletonNode* create(const std::string& skeletonFile,
                                      const std::string& atlasFile);
    static KOVAS_SkeletonNode* create(const std::string& skeletonFile, const std::string& atlasFile,
                                      bool noTouchListener);

    virtual bool initWithJson(const std::string& skeletonFile, const std::string& atlasFile,
                              bool noTouchListener);
    // Puts the skeleton back at the node's origin at scale 1; false when there is none.
    bool setup();

    engine::skeleton::SkeletonAnimation* getSkeleton() const { return Skeleton; }
    bool getNoTouchListener() const { return noTouchListener; }

  protected:
    KOVAS_SkeletonNode() = default;

  private:
    bool noTouchListener = false;
    engine::skeleton::SkeletonAnimation* Skeleton = nullptr;  // the node's child
};

}  // namespace kovas
