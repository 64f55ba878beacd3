// One picture of a sheet: its texture and the rectangle in it (pixels, from the texture's
// top-left), the offset of the trimmed rectangle's centre from the untrimmed picture's
// centre, and the untrimmed size, which becomes a sprite's content size. Frames are shared by
// reference, so sprites and animations keep theirs after the frame cache lets go.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine::render {

class SpriteFrame : public core::Ref {
  public:
    // The whole texture when `rect` is empty. Null for a null texture.
    static SpriteFrame* create(Texture2D* texture, const core::Rect& rect = {},
                               const core::Vec2& offset = {}, const core::Size& originalSize = {});

    Texture2D* getTexture() const { return texture_.get(); }
    const core::Rect& getRect() const { return rect_; }
    // Sheets from our packer never rotate frames.
    bool isRotated() const { return false; }
    const core::Vec2& getOffset() const { return offset_; }
    const core::Size& getOriginalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const core::Rect& rect, const core::Vec2& offset,
              const core::Size& originalSize);

    core::RefPtr<Texture2D> texture_;
    core::Rect rect_;
    core::Vec2 offset_;
    core::Size originalSize_;
};

}  // namespace engine::render
