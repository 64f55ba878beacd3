// The window's own size bounds the work: a 4000 x 3000 photo is shrunk to the window first,
// and everything after that is done on the shrunk picture.
#include "game/personal/PersonalPicture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "KOVAS/language/KOVAS_LocalizedString.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileUtils.h"
#include "game/personal/PersonalBackdrop.h"
#include "game/personal/PictureFit.h"

namespace game {
namespace {

constexpr std::string_view kLogTag = "PersonalPicture";
// The backdrop is drawn at this share of the window's size and stretched to it: it is soft
// enough to lose nothing.
constexpr double kBackdropShare = 0.5;
// Caps the backdrop's longer side on big windows: at 2560 x 1440 the scale is min(0.5, 1024 /
// 2560) = 0.4, giving 1024 x 576, while at 1280 x 720 the half share wins and gives 640 x 360.
constexpr double kLargestBackdropSide = 1024.0;

using engine::core::LogCode;
using engine::render::codec::DecodeResult;

// Hands `fault` straight back, so each check can log and leave in one return statement.
PersonalPicture::Fault refuse(PersonalPicture::Fault fault, LogCode code, const std::string& path,
                              const std::string& why) {
    engine::core::logWarning(code, kLogTag, "picture refused, " + why + ": " + path);
    return fault;
}

// Fills `image` only when Fault::None is returned; on every refusal it is left as it came. The
// checks run from file to pixels: existence, size and readability, format, then shape, which is
// known only once the picture is decoded.
PersonalPicture::Fault decode(const std::string& path, engine::render::Image& image) {
    using Fault = PersonalPicture::Fault;
    using engine::storage::FileRead;
    // The overloads taking an error_code report trouble through it instead of throwing, so a path
    // that cannot be examined ends as a refusal. A directory is not a regular file and is refused
    // as Missing too.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return refuse(Fault::Missing, LogCode::AssetMissing, path, "no such file");
    // Read to the file's real end, since some report a size of 0, and never past the limit.
    const FileRead read = engine::storage::FileUtils::getInstance().readWhole(
        std::filesystem::absolute(path, error).string(), PersonalPicture::kLargestFile);
    switch (read.fault) {
        case FileRead::Fault::None:
            break;
        case FileRead::Fault::TooLarge:
            return refuse(Fault::TooLarge, LogCode::PictureTooLarge, path, "file too large");
        case FileRead::Fault::Missing:
            return refuse(Fault::Missing, LogCode::AssetMissing, path, "no such file");
        // The player gets the same words as for a missing file; only the log code and text tell
        // the two apart.
        case FileRead::Fault::Unreadable:
            return refuse(Fault::Missing, LogCode::FileReadFailed, path, "unreadable");
    }
    // A view into `read.bytes`, not a copy, so `read` has to outlive the decoding.
    const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    switch (engine::render::codec::decode(data, read.bytes.size(), rgba, width, height)) {
        case DecodeResult::Ok:
            // Multiplying keeps the test in whole numbers: 1024 x 256 passes, since 1024 is not
            // more than 4 * 256, and 1025 x 256 is refused.
            if (std::max(width, height) > PersonalPicture::kLongestShape * std::min(width, height))
                return refuse(
                    Fault::TooThin, LogCode::PictureShapeRefused, path,
                    std::to_string(width) + " x " + std::to_string(height) +
                        " is thinner than 1:" + std::to_string(PersonalPicture::kLongestShape));
            image.initWithRawData(std::move(rgba), width, height);
            return Fault::None;
        case DecodeResult::NotPngOrJpeg:
            return refuse(Fault::NotPngOrJpeg, LogCode::AssetDecodeFailed, path,
                          "not a PNG or JPEG");
        // Here the pixel sides are too large, not the file; both end in the same fault, and the
        // log text tells which it was.
        case DecodeResult::TooLarge:
            return refuse(Fault::TooLarge, LogCode::PictureTooLarge, path,
                          "more than 4096 pixels a side");
        // Leaves the switch for the shared refusal at the end, where any result not handled above
        // would land as well.
        case DecodeResult::Damaged:
            break;
    }
    return refuse(Fault::Damaged, LogCode::AssetDecodeFailed, path, "damaged");
}

}  // namespace

// Order matters: the picture gets its final size first, then the jigsaw, outline and backdrop are
// all made from that one picture. On a refusal only `fault` is set, and `milliseconds` stays 0.
PersonalPicture PersonalPicture::make(const std::string& path, const engine::core::Size& window,
                                      std::uint32_t seed) {
    const auto start = std::chrono::steady_clock::now();
    PersonalPicture result;
    engine::render::Image photo;
    result.fault = decode(path, photo);
    if (result.fault != Fault::None) return result;
    // Every step stays within what the game reads back as its board, whatever the window.
    auto readable = [](double side) {
        // Rounds to the nearest whole pixel, then caps the side.
        return std::min(static_cast<int>(side + 0.5), engine::render::codec::kMaxPictureSide);
    };
    result.picture = PictureFit::fitInside(photo, readable(window.width), readable(window.height));
    // The full-size photo is no longer needed, so its pixels need not be held through the steps
    // below.
    photo = engine::render::Image();
    // A small picture is enlarged to a playable size; with the shape bounded this stays
    // within kLongestShape x kSmallestSide a side.
    const int shortSide = std::min(result.picture.getWidth(), result.picture.getHeight());
    // An 800 x 200 strip gets grow = 240 / 200 = 1.2 and becomes 960 x 240, so the picture may end
    // up larger than the window.
    if (shortSide < kSmallestSide) {
        const double grow = static_cast<double>(kSmallestSide) / shortSide;
        result.picture =
            PictureFit::fitInside(result.picture, readable(result.picture.getWidth() * grow),
                                  readable(result.picture.getHeight() * grow));
    }
    result.jigsaw = PictureJigsaw::cut(
        result.picture,
        jigsaw::GridChoice::closestToSquare(result.picture.getWidth(), result.picture.getHeight(),
                                            kFewestPieces, kMostPieces),
        seed);
    result.outline = PersonalOutline::make(result.picture);
    // Half the window's size, and never more than a screen's worth on its longer side.
    const double backdropScale = std::min(
        kBackdropShare, kLargestBackdropSide / std::max({window.width, window.height, 1.f}));
    // The floor of 16 keeps both sides drawable in a tiny or empty window, just as the 1.f above
    // keeps the scale from dividing by zero.
    result.backdrop = PersonalBackdrop::draw(
        result.picture, std::max(16, static_cast<int>(window.width * backdropScale)),
        std::max(16, static_cast<int>(window.height * backdropScale)));
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Not a fault: the puzzle can still be played, so callers must ask outline.usable() before
    // offering the colouring page.
    if (!result.outline.usable())
        engine::core::logInfo(kLogTag, "the picture gives no outline to colour: " + path);
    return result;
}

std::string PersonalPicture::faultText(Fault fault) {
    // The starting value serves Damaged, whose case only breaks, and any value the switch does not
    // name.
    const char* key = "picture_damaged";
    switch (fault) {
        case Fault::None:
            return {};
        case Fault::Missing:
            key = "picture_missing";
            break;
        case Fault::NotPngOrJpeg:
            key = "picture_not_png_jpeg";
            break;
        case Fault::TooLarge:
            key = "picture_too_large";
            break;
        case Fault::TooThin:
            key = "picture_too_thin";
            break;
        case Fault::Damaged:
            break;
    }
    return kovas::KOVAS_LocalizedString(key, "");
}

std::string PersonalPicture::boardName() {
    return std::to_string(kThemeIndex) + ".png";
}

std::string PersonalPicture::outlineName() {
    return std::to_string(kThemeIndex) + "_dc.png";
}

std::string PersonalPicture::pieceName(std::size_t k) {
    return std::to_string(kThemeIndex) + "_" + std::to_string(k) + ".png";
}

std::string PersonalPicture::noOutlineText() {
    return kovas::KOVAS_LocalizedString("picture_no_outline", "");
}

// Must name the same files as writeTo: three fixed ones, then one for each piece, so 12 pieces
// give 15 names.
std::vector<std::string> PersonalPicture::fileNames() const {
    std::vector<std::string> names = {boardName(), outlineName(), kBackgroundName};
    for (std::size_t k = 1; k <= jigsaw.pieces.size(); ++k)
        names.push_back(pieceName(k));
    return names;
}

// Stops at the first file that fails, and those already written stay in the folder. Names are
// simply appended to `folder`, hence its closing "/".
bool PersonalPicture::writeTo(const std::string& folder) const {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    constexpr auto kPng = engine::render::Image::Format::Png;
    bool ok = jigsaw.board.saveToFile(folder + boardName(), kPng) &&
              outline.lines.saveToFile(folder + outlineName(), kPng) &&
              backdrop.saveToFile(folder + kBackgroundName, kPng);
    // Pieces are stored from 0 but named from 1, so pieces[0] goes to "10_1.png".
    for (std::size_t k = 0; ok && k < jigsaw.pieces.size(); ++k)
        ok = jigsaw.pieces[k].saveToFile(folder + pieceName(k + 1), kPng);
    if (!ok)
        engine::core::logWarning(LogCode::FileWriteFailed, kLogTag,
                                 "the picture's puzzle could not be written to " + folder);
    return ok;
}

}  // namespace game
