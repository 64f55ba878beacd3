// A textured rectangle: a picture file, a texture (or a rectangle of one) or a sprite frame.
// Its content size is the picture's (or the frame's untrimmed) size in pixels, since points
// and pixels are 1:1. Colour and opacity tint it following the premultiplied-alpha rules; the
// blend follows the texture until set, and changing to another texture resets it.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine::scene {

class Sprite : public Node {
  public:
    // An empty sprite, drawing nothing until it gets a texture or frame.
    static Sprite* create();
    // Null (AssetMissing or AssetDecodeFailed logged) for a missing or undecodable picture.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const core::Rect& rect);
    static Sprite* createWithTexture(render::Texture2D* texture);
    static Sprite* createWithTexture(render::Texture2D* texture, const core::Rect& rect);
    static Sprite* createWithSpriteFrame(render::SpriteFrame* frame);
    // Null for a frame name the cache does not know.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    // The whole texture becomes the rectangle.
    void setTexture(render::Texture2D* texture);
    // False (and the sprite unchanged) when the picture cannot be loaded.
    bool setTexture(const std::string& file);
    render::Texture2D* getTexture() const { return texture_.get(); }

    // In texture pixels from the picture's top-left; fractions are allowed. The content
    // size becomes the rectangle's size.
    void setTextureRect(const core::Rect& rect);
    const core::Rect& getTextureRect() const { return rect_; }

    // Takes the frame's texture, rectangle and untrimmed size.
    void setSpriteFrame(render::SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // The frame shown: the one set, or one made of the current texture and rectangle.
    render::SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const render::SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Whether the picture shown is not fully transparent at `local`, a point in the sprite's
    // own space (outside the picture: false); unknown when its texture keeps no alpha mask.
    std::optional<bool> isOpaqueAt(core::Vec2 local) const;

    void setBlendFunc(render::BlendFunc blend);
    render::BlendFunc getBlendFunc() const { return blend_; }
    // Null: the engine's quad program. A custom one receives the quad in the target's points
    // and u_MVP as the projection.
    void setProgram(render::ShaderProgram* program);
    render::ShaderProgram* getProgram() const { return program_.get(); }

    void draw(render::Renderer& renderer, const core::Mat4& transform,
              std::uint32_t flags) override;

  protected:
    Sprite();
    bool initWithTexture(render::Texture2D* texture, const core::Rect& rect);
    bool initWithSpriteFrame(render::SpriteFrame* frame);

  private:
    void adoptTexture(render::Texture2D* texture);
    void setFrameGeometry(const core::Rect& rect, const core::Vec2& offset,
                          const core::Size& untrimmed);
    // Where the picture lies in the sprite's own space.
    core::Rect pictureArea() const;
    void updateQuad();

    core::RefPtr<render::Texture2D> texture_;
    mutable core::RefPtr<render::SpriteFrame> frame_;
    core::Rect rect_;
    core::Vec2 offset_;
    bool flippedX_ = false, flippedY_ = false;
    render::BlendFunc blend_ = render::BlendFunc::premultiplied();
    core::RefPtr<render::ShaderProgram> program_;
    render::LocalQuad quad_{};
};

}  // namespace engine::scene
