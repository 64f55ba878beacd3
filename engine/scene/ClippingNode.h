// Shows its children only where its stencil node draws (or only where it does not, when
// inverted). The stencil is any node, drawn with the clipper's transform as its parent and
// never shown; with an alpha threshold below 1, its fragments at or below the threshold do not
// count. A missing or empty stencil shows nothing, or everything when inverted. The clipper
// works outside the scene graph too: visited by hand inside a render texture (which then
// needs a depth-stencil buffer). Without stencil support it shows its children unclipped.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine::scene {

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    // 1 (the default) counts every fragment of the stencil.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted);
    bool isInverted() const { return inverted_; }

    // The stencil shares the clipper's life cycle, so its actions run while the clipper is on
    // stage.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void visit(render::Renderer& renderer, const core::Mat4& parentTransform,
               std::uint32_t flags) override;

  protected:
    ClippingNode() = default;

  private:
    core::RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;
};

}  // namespace engine::scene
