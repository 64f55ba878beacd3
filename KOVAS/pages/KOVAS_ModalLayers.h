// Which modal layers (panels, the gate, message boxes) a layer shows at once. The page's Back
// key is one switch, not a stack: a modal that leaves hands it back only when no other modal
// is still shown there, or the page would take Back from under the one that stays.
#pragma once

namespace engine::scene {
class Node;
}

namespace kovas {

// True when `parent` holds a panel or message box other than `leaving`.
bool otherModalShownOn(const engine::scene::Node* parent, const engine::scene::Node* leaving);

}  // namespace kovas
