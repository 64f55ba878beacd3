// Base of pages, panels and boxes: window-sized and placed as if anchored at its bottom-left,
// whatever anchor it is given.
#pragma once

#include "engine/scene/Node.h"

namespace engine::scene {

class Layer : public Node {
  public:
    static Layer* create();

  protected:
    Layer();
    bool init() override;
};

}  // namespace engine::scene
