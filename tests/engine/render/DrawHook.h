// A node whose visit runs a test's function around the normal visit, for queueing custom
// commands, scissors and the like at a known point of the draw order.
#pragma once

#include <functional>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace tests {

class DrawHook : public engine::scene::Node {
  public:
    using Hook = std::function<void(engine::render::Renderer&)>;

    static DrawHook* create(Hook before, Hook after = nullptr) {
        auto* node = new DrawHook(std::move(before), std::move(after));
        return engine::core::autoreleasedOrNull(node, node->init());
    }

    void visit(engine::render::Renderer& renderer, const engine::core::Mat4& parent,
               std::uint32_t flags) override {
        if (before_) before_(renderer);
        Node::visit(renderer, parent, flags);
        if (after_) after_(renderer);
    }

  private:
    DrawHook(Hook before, Hook after) : before_(std::move(before)), after_(std::move(after)) {}
    Hook before_, after_;
};

}  // namespace tests
