// Image: decode through the codec backend, raw bytes, save through the atomic-write helper.
#include "engine/render/Image.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/AtomicWrite.h"

namespace engine::render {

namespace {
constexpr const char* kTag = "image";
}

bool Image::initWithFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        core::logWarning(core::LogCode::AssetMissing, kTag, "no picture at " + path);
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!initWithData(bytes.data(), bytes.size())) {
        core::logWarning(core::LogCode::AssetDecodeFailed, kTag, "cannot decode " + path);
        return false;
    }
    return true;
}

bool Image::initWithData(const std::uint8_t* bytes, std::size_t length) {
    width_ = height_ = 0;
    data_.clear();
    premultiplyOnUpload_ = true;
    int w = 0, h = 0;
    if (!bytes || length == 0 || !codec::decode(bytes, length, data_, w, h)) {
        data_.clear();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height) {
    width_ = height_ = 0;
    data_.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    data_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    width_ = width;
    height_ = height;
    premultiplyOnUpload_ = false;
    return true;
}

std::string Image::encode(Format format, bool keepAlpha) const {
    if (isEmpty()) return {};
    const std::uint8_t* pixels = data_.data();
    std::vector<std::uint8_t> opaque;
    if (!keepAlpha) {
        opaque = data_;
        for (std::size_t i = 3; i < opaque.size(); i += 4)
            opaque[i] = 255;
        pixels = opaque.data();
    }
    return format == Format::Png ? codec::encodePng(pixels, width_, height_)
                                 : codec::encodeJpeg(pixels, width_, height_);
}

bool Image::saveToFile(const std::string& path, Format format, bool keepAlpha) const {
    std::string bytes = encode(format, keepAlpha);
    if (bytes.empty()) {
        core::logWarning(core::LogCode::FileWriteFailed, kTag, "cannot encode " + path);
        return false;
    }
    return storage::atomicWrite(path, bytes);
}

}  // namespace engine::render
