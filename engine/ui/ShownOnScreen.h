// Whether a node and every ancestor are visible: a hidden holder hides its subtree, so the
// interactive nodes in it must not take touches either.
#pragma once

#include "engine/scene/Node.h"

namespace engine::ui {

inline bool isShownOnScreen(const scene::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace engine::ui
