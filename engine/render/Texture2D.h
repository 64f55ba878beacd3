// A picture on the GPU. Its size in pixels is its content size in points (1:1). Whether its
// colour is premultiplied decides its default blend (PremultipliedAlpha.h). To survive a lost
// context it keeps what it was made from: the file path, or a copy of the image's pixels;
// a render target's texture comes back empty. A picture from a file takes the smallest format
// that shows it without visible loss (TextureFormat.h); everything else is RGBA8888.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Device.h"
#include "engine/render/GpuResource.h"
#include "engine/render/TextureFormat.h"

namespace engine::render {

class Image;

class Texture2D : public core::Ref, public GpuResource {
  public:
    // Null when there is no device or the image is empty. A picture image is premultiplied
    // on upload; a raw-bytes image stays straight. `sourcePath`, when given, is where the
    // pixels can be read again after a lost context instead of keeping a copy.
    static Texture2D* createWithImage(const Image& image, const std::string& sourcePath = {});
    // A picture just decoded from `sourcePath`, premultiplied where it lies instead of in a
    // copy (a full window's picture would otherwise be held twice while it uploads); the
    // image is used up.
    static Texture2D* createFromDecodedFile(Image&& image, const std::string& sourcePath);
    // Keeps `image` itself for a lost context instead of a copy of it (big pictures made in
    // memory, such as the colouring masks).
    static Texture2D* createWithImage(Image&& image);
    // Undefined texels, premultiplied: the colour buffer of a render target.
    static Texture2D* createEmpty(int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    core::Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    TextureFormat getFormat() const { return format_; }
    BlendFunc getDefaultBlendFunc() const;
    // Render targets fill their texture bottom row first; pictures are top row first.
    bool isBottomRowFirst() const { return bottomRowFirst_; }

    // Texture coordinates of a rectangle in pixels measured from the picture's top-left (the
    // way sheets and texture rects are given), whichever way the rows are stored.
    struct TexCoords {
        float uLeft, vBottom, uRight, vTop;
    };
    TexCoords texCoordsFor(const core::Rect& pixels) const;

    // Replaces a rectangle of texels at once, in the texture's own row order, with RGBA
    // pixels as the texture keeps them (premultiplied for a render target).
    void updateRegion(int x, int y, int width, int height, const std::uint8_t* rgba);

    // Changes whenever the texels may show something else (made, replaced in place, drawn into
    // as a render target, rebuilt), and is never the same for two textures: the window's redraw
    // tells a quad that looks as it did from one that does not.
    std::uint64_t getContentSerial() const { return contentSerial_; }
    void markContentChanged();

    // Which texels are not fully transparent, kept from the pixels the texture was made of;
    // null for a render target's texture.
    const AlphaMask* getAlphaMask() const { return alphaMask_.get(); }

    // Whether the picture can be read again from its file (a texture the cache may drop).
    bool hasSourceFile() const { return !sourcePath_.empty(); }
    // What every live texture holds on the GPU, at its format's bytes a texel.
    static std::size_t getLiveBytes();

    // For the renderer and the backend only.
    GpuId gpuId() const { return id_; }

    void forgetGpuObjects() override { id_ = 0; }
    void recreateGpuObjects() override;

  private:
    Texture2D() { markContentChanged(); }
    bool initWithImage(const Image& image, const std::string& sourcePath);
    bool initWithKeptImage(std::shared_ptr<const Image> image);
    bool initEmpty(int width, int height);
    bool upload(const Image& image);
    // Uploads RGBA pixels that are already as the texture keeps them (premultiplied or not),
    // converted to the texture's format.
    bool uploadPixels(const std::uint8_t* pixels);

    void countBytes();

    GpuId id_ = 0;
    std::uint64_t contentSerial_ = 0;
    std::size_t bytes_ = 0;  // counted in getLiveBytes() while this texture lives
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = true;
    bool bottomRowFirst_ = false;
    TextureFormat format_ = TextureFormat::Rgba8888;
    std::string sourcePath_;
    std::shared_ptr<const Image> keptPixels_;
    std::unique_ptr<const AlphaMask> alphaMask_;
};

}  // namespace engine::render
