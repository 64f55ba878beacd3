// The drawing order of a scene, for touch priorities.
#include "engine/input/DrawOrder.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine::input {

namespace {

void appendInDrawOrder(scene::Node* node, std::vector<scene::Node*>& out) {
    // The two loops below split the children at the first z of 0 or more, which needs them sorted.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        appendInDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        appendInDrawOrder(children[i], out);
}

}  // namespace

// With children A at z -1 and B at z 2, the walk gives A, root, B, and the result is B, root, A. A
// null root gives an empty list.
std::vector<scene::Node*> nodesTopmostFirst(scene::Node* root) {
    std::vector<scene::Node*> out;
    if (root) appendInDrawOrder(root, out);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace engine::input
