// A parent for many sprites of one picture. The renderer already merges consecutive quads of
// one texture into a draw call, so the batch node's job is to hold the texture and keep its
// sprites next to each other in drawing order; it draws nothing itself.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine::scene {

class SpriteBatchNode : public Node {
  public:
    static constexpr std::size_t kDefaultCapacity = 29;

    // Null when the picture cannot be loaded. `capacity` is the expected number of sprites.
    static SpriteBatchNode* create(const std::string& file,
                                   std::size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(render::Texture2D* texture,
                                              std::size_t capacity = kDefaultCapacity);

    render::Texture2D* getTexture() const { return texture_.get(); }
    std::size_t getCapacity() const { return capacity_; }

  protected:
    SpriteBatchNode() = default;
    bool initWithTexture(render::Texture2D* texture, std::size_t capacity);

  private:
    core::RefPtr<render::Texture2D> texture_;
    std::size_t capacity_ = kDefaultCapacity;
};

}  // namespace engine::scene
