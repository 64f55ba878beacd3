// ClippingNode: the stencil pass, then the children, through the renderer's clip commands.
#include "engine/scene/ClippingNode.h"

#include "engine/core/RedrawRequest.h"
#include "engine/render/Renderer.h"

namespace engine::scene {

ClippingNode* ClippingNode::create() {
    auto* clipper = new ClippingNode();
    return core::autoreleasedOrNull(clipper, clipper->init());
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* clipper = create();
    if (clipper) clipper->setStencil(stencil);
    return clipper;
}

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same node again must not make a running stencil exit and enter once more.
    if (stencil == stencil_.get()) return;
    // The old stencil exits before the assignment, while this node still holds it.
    if (stencil_ && isRunning()) stencil_->onExit();
    stencil_ = stencil;
    // A stencil set on a running clipper has missed the clipper's own enter calls, so it gets both
    // here. Otherwise onEnter passes them on later.
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
    core::RedrawRequest::request();
}

void ClippingNode::setAlphaThreshold(float threshold) {
    if (threshold == alphaThreshold_) return;
    alphaThreshold_ = threshold;
    // When the director redraws only on change, the old clip would stay on screen without this
    // request.
    core::RedrawRequest::request();
}

void ClippingNode::setInverted(bool inverted) {
    if (inverted == inverted_) return;
    inverted_ = inverted;
    core::RedrawRequest::request();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

// The exit hooks reverse the enter order: the stencil goes before the clipper.
void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(render::Renderer& renderer, const core::Mat4& parentTransform,
                         std::uint32_t flags) {
    if (!isVisible()) return;
    if (!renderer.isStencilSupported()) {
        Node::visit(renderer, parentTransform, flags);
        return;
    }
    // The stencil is not visited as a child, so it needs the clipper's transform included: a
    // clipper moved by 100 and a stencil moved by 20 put it at 120 under an identity parent.
    core::Mat4 transform = parentTransform * getNodeToParentTransform();
    renderer.beginClipMask(alphaThreshold_);
    // Without a stencil the mask stays empty, yet the steps still run, so inversion decides
    // between nothing and everything.
    if (stencil_) stencil_->visit(renderer, transform, flags);
    renderer.beginClipContent(inverted_);
    // This takes parentTransform, as the unclipped path does; passing the product would count the
    // clipper's own transform twice.
    Node::visit(renderer, parentTransform, flags);
    renderer.endClip();
}

}  // namespace engine::scene
