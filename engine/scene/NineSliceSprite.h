// A picture cut into a 3x3 grid of equal thirds: corners keep their size, edges stretch along
// one axis and the centre along both, so a panel or field background takes any size. When
// the size is smaller than two corners, the corners shrink to fit. It may have children.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine::scene {

class NineSliceSprite : public Node {
  public:
    // Null (logged) when the picture cannot be loaded.
    static NineSliceSprite* create(const std::string& file);
    static NineSliceSprite* createWithSpriteFrame(render::SpriteFrame* frame);

    // The picture's own size, which is also the size it starts with.
    const core::Size& getOriginalSize() const { return rect_.size; }
    // The size it is stretched to; the same as setContentSize.
    void setPreferredSize(const core::Size& size) { setContentSize(size); }
    const core::Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const core::Size& size) override;

    render::Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(render::BlendFunc blend) { blend_ = blend; }
    render::BlendFunc getBlendFunc() const { return blend_; }

    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    NineSliceSprite();
    bool initWithTexture(render::Texture2D* texture, const core::Rect& rect);

  private:
    void updateQuads();

    core::RefPtr<render::Texture2D> texture_;
    core::Rect rect_;
    render::BlendFunc blend_ = render::BlendFunc::premultiplied();
    render::LocalQuad quads_[9]{};
    int quadCount_ = 0;
};

}  // namespace engine::scene
