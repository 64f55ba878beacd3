// A picture in memory: 8-bit RGBA, straight (not premultiplied) alpha, top row first. Decoding
// and saving touch no GL and are safe on worker threads; a failed decode leaves width and
// height 0, which callers read as "no picture".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"

namespace engine::render {

class Image {
  public:
    enum class Format { Png, Jpeg };

    Image() = default;

    // PNG or JPEG from a file (read through FileUtils' streams, at most kLargestPictureFile
    // bytes) or from bytes in memory (up to 4096 pixels a side; see ImageCodec.h). Logs
    // AssetMissing, AssetDecodeFailed (another format, a damaged or cut file), AssetDamaged
    // (a read that failed) or PictureTooLarge, and stays empty on failure; never throws.
    bool initWithFile(const std::string& path);
    // `bounds` tighter than the game's own for pictures from outside it.
    bool initWithData(const std::uint8_t* bytes, std::size_t length,
                      const codec::PictureBounds& bounds = {});
    // Raw straight RGBA bytes, `width * height * 4` of them, top row first. Such an image is
    // uploaded without premultiplying (the colouring masks).
    bool initWithRawData(const std::uint8_t* rgba, int width, int height);
    // The same, taking the bytes over instead of copying them.
    bool initWithRawData(std::vector<std::uint8_t>&& rgba, int width, int height);

    // Writes through the atomic-write helper; `keepAlpha` false stores every pixel opaque.
    // JPEG has no alpha channel and always comes out opaque.
    bool saveToFile(const std::string& path, Format format, bool keepAlpha = true) const;
    // The encoded file in memory; empty on failure.
    std::string encode(Format format, bool keepAlpha = true) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    const std::uint8_t* getData() const { return data_.data(); }
    std::uint8_t* getData() { return data_.data(); }
    std::size_t getDataLength() const { return data_.size(); }

    // True for decoded pictures (and read-backs), false for raw bytes: see PremultipliedAlpha.h.
    bool isPremultipliedOnUpload() const { return premultiplyOnUpload_; }
    // Read-backs come in straight and count as pictures.
    void setPremultipliedOnUpload(bool premultiply) { premultiplyOnUpload_ = premultiply; }

  private:
    // `name` says in the log which picture failed.
    bool decode(const std::uint8_t* bytes, std::size_t length, const std::string& name,
                const codec::PictureBounds& bounds);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> data_;
    bool premultiplyOnUpload_ = true;
};

}  // namespace engine::render
