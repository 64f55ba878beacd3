// Loading the skeleton and seating it in the node's space.
#include "KOVAS/KOVAS_SkeletonNode.h"

#include "engine/skeleton/SkeletonAnimation.h"

namespace kovas {

// Wraps one skeleton animation, loaded from a JSON file and its atlas, in a scene node: both
// factories end in initWithJson, which loads it, seats it through setup and adds it as a child,
// and a failed load makes the creation fail.
KOVAS_SkeletonNode* KOVAS_SkeletonNode::create(const std::string& skeletonFile,
                                               const std::string& atlasFile) {
    return create(skeletonFile, atlasFile, false);
}

KOVAS_SkeletonNode* KOVAS_SkeletonNode::create(const std::string& skeletonFile,
                                               const std::string& atlasFile, bool noTouchListener) {
    auto* node = new KOVAS_SkeletonNode();
    return engine::core::autoreleasedOrNull(
        node, node->initWithJson(skeletonFile, atlasFile, noTouchListener));
}

bool KOVAS_SkeletonNode::initWithJson(const std::string& skeletonFile, const std::string& atlasFile,
                                      bool noTouch) {
    noTouchListener = noTouch;
    Skeleton =
        engine::skeleton::SkeletonAnimation::createWithJsonFile(skeletonFile, atlasFile, 1.f);
    if (!Skeleton) return false;
    setCascadeOpacityEnabled(true);
    setup();
    addChild(Skeleton);
    return true;
}

// Writes absolute values, so it can be called again after the skeleton was moved or scaled; it
// does not touch the animation being played.
bool KOVAS_SkeletonNode::setup() {
    if (!Skeleton) return false;
    Skeleton->setAnchorPoint({0.f, 0.f});
    Skeleton->setPosition(0.f, 0.f);
    Skeleton->setScale(1.f);
    return true;
}

}  // namespace kovas
