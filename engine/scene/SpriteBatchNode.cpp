// SpriteBatchNode: the shared texture of its sprites.
#include "engine/scene/SpriteBatchNode.h"

#include "engine/render/TextureCache.h"

namespace engine::scene {

// The texture is loaded before the node is allocated, so a failed load returns null with nothing
// to undo.
SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    render::Texture2D* texture = render::TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(render::Texture2D* texture,
                                                    std::size_t capacity) {
    auto* batch = new SpriteBatchNode();
    return core::autoreleasedOrNull(batch, batch->initWithTexture(texture, capacity));
}

// The counted reference keeps the texture alive as long as the node. The capacity is only stored
// for getCapacity: it reserves nothing and sets no limit on children.
bool SpriteBatchNode::initWithTexture(render::Texture2D* texture, std::size_t capacity) {
    if (!texture || !init()) return false;
    texture_ = texture;
    capacity_ = capacity;
    return true;
}

}  // namespace engine::scene
