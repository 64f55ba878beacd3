// The order in which a scene's nodes are drawn, walked the way the drawing walks them (children
// below z 0, the node, the other children, by z then arrival). Scene-graph touch listeners are
// offered touches in the reverse of it, topmost first.
#pragma once

#include <vector>

namespace engine::scene {
class Node;
}

namespace engine::input {

// Every node under `root`, the root included, last drawn first. Hidden nodes are included:
// whether an invisible widget takes a touch is its own hit test's business.
std::vector<scene::Node*> nodesTopmostFirst(scene::Node* root);

}  // namespace engine::input
