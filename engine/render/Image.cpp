// Image: decode through the codec backend, raw bytes, save through the atomic-write helper.
#include "engine/render/Image.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/AtomicWrite.h"
#include "engine/storage/FileUtils.h"

namespace engine::render {

namespace {
constexpr const char* kTag = "image";
}

bool Image::initWithFile(const std::string& path) {
    // Emptied before the read, because the faults below return without reaching decode() and must
    // not leave the previous picture in place.
    width_ = height_ = 0;
    data_.clear();
    const storage::FileRead read =
        storage::FileUtils::getInstance().readWhole(path, codec::kLargestPictureFile);
    switch (read.fault) {
        case storage::FileRead::Fault::None:
            return decode(reinterpret_cast<const std::uint8_t*>(read.bytes.data()),
                          read.bytes.size(), path, {});
        case storage::FileRead::Fault::Missing:
            core::logWarning(core::LogCode::AssetMissing, kTag, "no picture at " + path);
            return false;
        case storage::FileRead::Fault::TooLarge:
            core::logWarning(core::LogCode::PictureTooLarge, kTag,
                             "refused " + path + ": the file is too large for a picture");
            return false;
        case storage::FileRead::Fault::Unreadable:
            // Leaves the switch for the general warning below, which a fault without a case here
            // would reach too.
            break;
    }
    core::logWarning(core::LogCode::AssetDamaged, kTag, "cannot read the picture " + path);
    return false;
}

bool Image::initWithData(const std::uint8_t* bytes, std::size_t length,
                         const codec::PictureBounds& bounds) {
    return decode(bytes, length, "a picture in memory", bounds);
}

bool Image::decode(const std::uint8_t* bytes, std::size_t length, const std::string& name,
                   const codec::PictureBounds& bounds) {
    width_ = height_ = 0;
    data_.clear();
    // Undoes what an earlier initWithRawData() left, so one Image can be reused for both kinds of
    // picture.
    premultiplyOnUpload_ = true;
    // The codec reports the size into locals, so width_ and height_ stay 0 unless the result is
    // Ok.
    int w = 0, h = 0;
    const codec::DecodeResult result = codec::decode(bytes, length, data_, w, h, bounds);
    if (result == codec::DecodeResult::Ok) {
        width_ = w;
        height_ = h;
        return true;
    }
    // The codec writes straight into data_, so a failed decode may leave bytes there. clear()
    // alone keeps the capacity; shrink_to_fit() asks for it to be released.
    data_.clear();
    data_.shrink_to_fit();
    switch (result) {
        case codec::DecodeResult::NotPngOrJpeg:
            core::logWarning(core::LogCode::AssetDecodeFailed, kTag,
                             "cannot decode " + name + ": not a PNG or JPEG picture");
            break;
        case codec::DecodeResult::TooLarge:
            core::logWarning(core::LogCode::PictureTooLarge, kTag,
                             "refused " + name + ": larger than " + std::to_string(bounds.maxSide) +
                                 " pixels on a side or " + std::to_string(bounds.maxPixels) +
                                 " pixels in all");
            break;
        // Any other failure is logged as damage, including results that have no case of their own.
        default:
            core::logWarning(core::LogCode::AssetDecodeFailed, kTag,
                             "cannot decode " + name + ": damaged or cut short");
            break;
    }
    return false;
}

bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height) {
    width_ = height_ = 0;
    data_.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    // The cast makes the whole product std::size_t rather than int; 2 x 3 pixels copy 24 bytes.
    // The source must not be this image's own data_, already cleared above.
    data_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    width_ = width;
    height_ = height;
    premultiplyOnUpload_ = false;
    return true;
}

bool Image::initWithRawData(std::vector<std::uint8_t>&& rgba, int width, int height) {
    width_ = height_ = 0;
    data_.clear();
    // The size must match exactly: 2 x 3 pixels need 24 bytes, and 23 or 25 are refused. A refusal
    // comes before the move, so the caller's vector keeps its bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return false;
    data_ = std::move(rgba);
    width_ = width;
    height_ = height;
    premultiplyOnUpload_ = false;
    return true;
}

std::string Image::encode(Format format, bool keepAlpha) const {
    if (isEmpty()) return {};
    const std::uint8_t* pixels = data_.data();
    // Declared outside the branch because pixels may point into it until the encoder returns.
    std::vector<std::uint8_t> opaque;
    if (!keepAlpha) {
        opaque = data_;
        // Alpha is every fourth byte from index 3 (3, 7, 11). Colour bytes stay as they are, so a
        // fully transparent pixel comes out in its stored colour.
        for (std::size_t i = 3; i < opaque.size(); i += 4)
            opaque[i] = 255;
        pixels = opaque.data();
    }
    return format == Format::Png ? codec::encodePng(pixels, width_, height_)
                                 : codec::encodeJpeg(pixels, width_, height_);
}

bool Image::saveToFile(const std::string& path, Format format, bool keepAlpha) const {
    std::string bytes = encode(format, keepAlpha);
    // No bytes means an empty image or an encoder that produced nothing. Returning here keeps
    // atomicWrite() from putting an empty file at the path.
    if (bytes.empty()) {
        core::logWarning(core::LogCode::FileWriteFailed, kTag, "cannot encode " + path);
        return false;
    }
    return storage::atomicWrite(path, bytes);
}

}  // namespace engine::render
