// The search for modal layers among a layer's children.
#include "KOVAS/pages/KOVAS_ModalLayers.h"

#include "KOVAS/pages/KOVAS_PanelLayer.h"
#include "KOVAS/widgets/KOVAS_MessageBox.h"

namespace kovas {

bool otherModalShownOn(const engine::scene::Node* parent, const engine::scene::Node* leaving) {
    if (!parent) return false;
    for (engine::scene::Node* child : parent->getChildren()) {
        if (child == leaving || !child->isRunning()) continue;
        if (dynamic_cast<KOVAS_PanelLayer*>(child) || dynamic_cast<KOVAS_MessageBox*>(child))
            return true;
    }
    return false;
}

}  // namespace kovas
