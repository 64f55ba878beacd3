// Texture2D: upload (premultiplying pictures), deletion, and rebuilding after a lost context.
#include "engine/render/Texture2D.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RedrawRequest.h"
#include "engine/render/Image.h"
#include "engine/render/PremultipliedAlpha.h"

namespace engine::render {

namespace {
// Makes GPU textures from pictures or empty, and keeps a running total of their bytes. Each
// creation path sets the size, the alpha mode and the format first, because the upload and the
// byte count read them. It also settles what a rebuild after a lost context can use: pixels kept
// in memory, a source file to decode again, or nothing but the size.
std::size_t g_liveBytes = 0;
}

std::size_t Texture2D::getLiveBytes() {
    return g_liveBytes;
}

void Texture2D::countBytes() {
    // A non-zero bytes_ means this texture is already in the total, so an upload repeated after a
    // lost context adds nothing. A 1024x1024 Rgba8888 texture counts 4,194,304 bytes.
    if (bytes_ || !id_) return;
    bytes_ = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
             bytesPerTexel(format_);
    g_liveBytes += bytes_;
}

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& sourcePath) {
    auto* texture = new Texture2D();
    return core::autoreleasedOrNull(texture, texture->initWithImage(image, sourcePath));
}

// Takes over the decoded pixels and premultiplies them in place, sparing the copy that upload()
// makes. They are not kept afterwards, so a source path is required for rebuilding. The format has
// to be chosen first, as it decides whether premultiplying is needed.
Texture2D* Texture2D::createFromDecodedFile(Image&& image, const std::string& sourcePath) {
    if (image.isEmpty() || sourcePath.empty() || !Device::current()) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = image.getWidth();
    texture->height_ = image.getHeight();
    texture->premultiplied_ = image.isPremultipliedOnUpload();
    texture->sourcePath_ = sourcePath;
    if (texture->premultiplied_)
        texture->format_ = formatForPicture(image.getData(), image.getWidth(), image.getHeight());
    // Opaque pixels are premultiplied as they are.
    if (texture->premultiplied_ && texture->format_ == TextureFormat::Rgba8888)
        premultiplyPixels(image.getData(), image.getDataLength() / 4);
    const bool uploaded = texture->uploadPixels(image.getData());
    // Frees the decoded pixels now rather than when the caller's image goes out of scope, whether
    // or not the upload worked.
    image = Image();
    return core::autoreleasedOrNull(texture, uploaded);
}

Texture2D* Texture2D::createWithImage(Image&& image) {
    auto* texture = new Texture2D();
    return core::autoreleasedOrNull(
        texture, texture->initWithKeptImage(std::make_shared<const Image>(std::move(image))));
}

Texture2D* Texture2D::createEmpty(int width, int height) {
    auto* texture = new Texture2D();
    return core::autoreleasedOrNull(texture, texture->initEmpty(width, height));
}

Texture2D::~Texture2D() {
    g_liveBytes -= bytes_;
    // The texture may outlive the device, in which case only the byte total is left to settle.
    if (id_ && Device::current()) Device::current()->deleteTexture(id_);
}

void Texture2D::updateRegion(int x, int y, int width, int height, const std::uint8_t* rgba) {
    if (!id_ || !rgba || !Device::current()) return;
    Device::current()->updateTexture(id_, x, y, width, height, rgba);
    markContentChanged();
    core::RedrawRequest::request();
}

void Texture2D::markContentChanged() {
    // One counter serves all textures, so no two changes share a serial, even in different
    // textures; the first change gets 1.
    static std::uint64_t lastSerial = 0;
    contentSerial_ = ++lastSerial;
}

BlendFunc Texture2D::getDefaultBlendFunc() const {
    return defaultBlendFor(premultiplied_);
}

Texture2D::TexCoords Texture2D::texCoordsFor(const core::Rect& r) const {
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // The rectangle's y runs downwards, so its largest y is the bottom edge. In a texture 128
    // high, a rectangle from y 0 to 32 gives vBottom 0.25 and vTop 0; with the bottom row stored
    // first these become 0.75 and 1.
    TexCoords t{r.getMinX() / w, r.getMaxY() / h, r.getMaxX() / w, r.getMinY() / h};
    if (bottomRowFirst_) {
        t.vBottom = 1.f - t.vBottom;
        t.vTop = 1.f - t.vTop;
    }
    return t;
}

bool Texture2D::initWithImage(const Image& image, const std::string& sourcePath) {
    if (image.isEmpty() || !Device::current()) return false;
    // Without a path there is no file to decode again, so a copy of the picture is kept instead.
    if (sourcePath.empty()) return initWithKeptImage(std::make_shared<const Image>(image));
    width_ = image.getWidth();
    height_ = image.getHeight();
    premultiplied_ = image.isPremultipliedOnUpload();
    sourcePath_ = sourcePath;
    return upload(image);
}

bool Texture2D::initWithKeptImage(std::shared_ptr<const Image> image) {
    if (image->isEmpty() || !Device::current()) return false;
    width_ = image->getWidth();
    height_ = image->getHeight();
    premultiplied_ = image->isPremultipliedOnUpload();
    keptPixels_ = std::move(image);
    return upload(*keptPixels_);
}

bool Texture2D::initEmpty(int width, int height) {
    if (width <= 0 || height <= 0 || !Device::current()) return false;
    width_ = width;
    height_ = height;
    premultiplied_ = true;
    bottomRowFirst_ = true;
    id_ = Device::current()->createTexture(width, height, nullptr, format_);
    countBytes();
    return id_ != 0;
}

bool Texture2D::upload(const Image& image) {
    const std::uint8_t* pixels = image.getData();
    Image premultiplied;
    if (premultiplied_) {
        // Works on a copy because the source may be keptPixels_, which must stay unpremultiplied:
        // a rebuild passes it through here again, and would otherwise darken translucent pixels
        // twice.
        premultiplied = image;
        premultiplyPixels(premultiplied.getData(), premultiplied.getDataLength() / 4);
        pixels = premultiplied.getData();
    }
    return uploadPixels(pixels);
}

bool Texture2D::uploadPixels(const std::uint8_t* pixels) {
    // The one moment the decoded pixels are at hand: touches ask the mask from now on.
    if (!alphaMask_ && pixels)
        alphaMask_ = std::make_unique<const AlphaMask>(pixels, width_, height_);
    // The incoming pixels are four bytes each whatever the format, so the 16-bit one needs
    // converting first. The alpha mask has already been taken from the full pixels.
    if (format_ == TextureFormat::Rgb565 && pixels) {
        const std::vector<std::uint16_t> words =
            toRgb565(pixels, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        id_ = Device::current()->createTexture(width_, height_, words.data(), format_);
    } else {
        id_ = Device::current()->createTexture(width_, height_, pixels, format_);
    }
    countBytes();
    return id_ != 0;
}

void Texture2D::recreateGpuObjects() {
    if (!Device::current()) return;
    markContentChanged();
    if (keptPixels_) {
        upload(*keptPixels_);
        return;
    }
    Image image;
    // The file is used only if its size is unchanged, since texture coordinates are worked out
    // from width_ and height_.
    if (!sourcePath_.empty() && image.initWithFile(sourcePath_) && image.getWidth() == width_ &&
        image.getHeight() == height_) {
        upload(image);
        return;
    }
    // With no pixels to restore, as for textures from createEmpty, storage of the same size and
    // format is made. The byte total needs no change because bytes_ still holds this texture's
    // share.
    id_ = Device::current()->createTexture(width_, height_, nullptr, format_);
}

}  // namespace engine::render
