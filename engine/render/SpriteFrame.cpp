// SpriteFrame: a texture rectangle with its trim information.
#include "engine/render/SpriteFrame.h"

namespace engine::render {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const core::Rect& rect,
                                 const core::Vec2& offset, const core::Size& originalSize) {
    auto* frame = new SpriteFrame();
    return core::autoreleasedOrNull(frame, frame->init(texture, rect, offset, originalSize));
}

bool SpriteFrame::init(Texture2D* texture, const core::Rect& rect, const core::Vec2& offset,
                       const core::Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    // An empty size selects the whole texture and ignores the position passed in `rect`.
    rect_ = rect.size == core::Size() ? core::Rect({}, texture->getContentSize()) : rect;
    offset_ = offset;
    // Reads rect_, not `rect`, so it must follow the line that settles rect_. With default
    // arguments on a 64x32 texture, both rect_ and originalSize_ end up 64x32.
    originalSize_ = originalSize == core::Size() ? rect_.size : originalSize;
    return true;
}

}  // namespace engine::render
