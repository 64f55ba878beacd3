// The search for modal layers among a layer's children.
#include "KOVAS/pages/KOVAS_ModalLayers.h"

#include "KOVAS/pages/KOVAS_Layer.h"

namespace kovas {

bool otherModalShownOn(const engine::scene::Node* parent, const engine::scene::Node* leaving) {
    if (!parent) return false;
    for (engine::scene::Node* child : parent->getChildren()) {
        if (child == leaving || !child->isRunning()) continue;
        if (auto* layer = dynamic_cast<KOVAS_Layer*>(child); layer && layer->isModal()) return true;
    }
    return false;
}

}  // namespace kovas
