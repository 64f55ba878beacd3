// Files of one drawing, beside the others of its theme: "<id>.png" (the layer, top row first,
// its colour premultiplied as the surface holds it), "<id>-small.png" (the page as it looked)
// and "<id>.txt" (theme, time and size, one "key value" a line).
#include "game/pages/KeptDrawings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/AtomicWrite.h"
#include "engine/storage/FileUtils.h"
#include "game/personal/PersonalPicture.h"
#include "game/personal/PersonalTheme.h"

namespace game {
namespace {

using engine::core::LogCode;
namespace fs = std::filesystem;

// Turns the kept drawings of one theme into files and back, with no index beside the folder
// itself. keep() flips the layer, encodes it, averages the page down to a small picture and writes
// the text record. list() starts from the records and checks that both pictures stand beside each
// one, and readLayer() brings a layer back, moved and scaled when the picture's place has changed.
// What list() or readLayer() cannot use goes through setAside(), which gets it out of the next
// listing. The object holds no more than the folder and the theme, so the disk is the shared
// state.
constexpr std::string_view kLogTag = "KeptDrawings";
constexpr const char* kLayer = ".png";
constexpr const char* kSmall = "-small.png";
constexpr const char* kRecord = ".txt";

std::int64_t systemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The clock lives in a local static handed out by reference: it is made at the first call, and
// setWallClock() replaces it for every KeptDrawings at once.
KeptDrawings::WallClock& wallClock() {
    static KeptDrawings::WallClock clock = systemMilliseconds;
    return clock;
}

// Rows bottom first to top first, or back: the same swap.
std::vector<std::uint8_t> flipRows(const std::uint8_t* rgba, int width, int height) {
    // Four bytes a pixel. With three rows, row 0 lands in row 2 and row 1 stays where it is.
    // `rgba` must hold width x height x 4 bytes.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + row * static_cast<std::size_t>(height - 1 - y),
                    rgba + row * static_cast<std::size_t>(y), row);
    return out;
}

// The average of each box of source pixels: a small picture without the sparkle of skipped
// pixels.
engine::render::Image shrink(const engine::render::Image& picture, int width) {
    const int sw = picture.getWidth(), sh = picture.getHeight();
    // Whole-number division keeps the shape: 1920 x 1080 at width 160 gives 1080 * 160 / 1920 = 90
    // rows. A very flat picture would come to 0, so at least one row is kept.
    const int height = std::max(1, sh * width / std::max(1, sw));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // From 1080 rows to 90, row 1 averages source rows 12 to 23. One box ends where the next
        // begins, so no source row is skipped in shrinking. A source smaller than the result would
        // give empty boxes; the max() keeps one row in each.
        const int y0 = y * sh / height, y1 = std::max(y0 + 1, (y + 1) * sh / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * sw / width, x1 = std::max(x0 + 1, (x + 1) * sw / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] +=
                            picture.getData()[(static_cast<std::size_t>(sy) * sw + sx) * 4 + c];
            // At least 1, thanks to the max() on both box ends, so the division below is defined.
            // A box of 12 x 12 gives 144.
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    engine::render::Image small;
    small.initWithRawData(std::move(out), width, height);
    return small;
}

}  // namespace

// An empty function puts the system's clock back, so keep() can call the clock without testing it.
void KeptDrawings::setWallClock(WallClock clock) {
    wallClock() = clock ? std::move(clock) : WallClock(systemMilliseconds);
}

// Theme 3 is kept in "drawings/3/" under the writable folder. The child's own picture has a folder
// of its own, asked from PersonalTheme.
KeptDrawings KeptDrawings::forTheme(int theme) {
    if (theme == PersonalPicture::kThemeIndex)
        return KeptDrawings(PersonalTheme::shared().drawingsFolder(), theme);
    return KeptDrawings(engine::storage::FileUtils::getInstance().getWritablePath() + "drawings/" +
                            std::to_string(theme) + "/",
                        theme);
}

KeptDrawings::KeptDrawings(std::string folder, int theme)
    : folder_(std::move(folder)), theme_(theme) {
    // path() simply joins strings, so the slash must be there. An empty folder stays empty rather
    // than becoming "/", and list() then finds nothing.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

std::string KeptDrawings::path(const std::string& id, const char* suffix) const {
    return folder_ + id + suffix;
}

std::string KeptDrawings::thumbnailPath(const std::string& id) const {
    return path(id, kSmall);
}

// Reads word by word, so the order of the keys is free. A value that is not a number fails the
// stream and ends the loop, yet what was read before it counts: a damaged "picture" line, which
// keep() writes last, still leaves theme, time and size valid.
std::optional<KeptDrawings::Drawing> KeptDrawings::readRecord(const std::string& id) const {
    std::optional<std::string> text =
        engine::storage::FileUtils::getInstance().readFile(path(id, kRecord));
    if (!text) return std::nullopt;
    Drawing drawing;
    drawing.id = id;
    std::istringstream lines(*text);
    std::string key;
    bool theme = false, time = false, size = false, picture = false;
    while (lines >> key) {
        if (key == "theme")
            theme = static_cast<bool>(lines >> drawing.theme);
        else if (key == "time")
            time = static_cast<bool>(lines >> drawing.time);
        else if (key == "size")
            size = static_cast<bool>(lines >> drawing.width >> drawing.height);
        else if (key == "picture")
            picture =
                static_cast<bool>(lines >> drawing.picture.origin.x >> drawing.picture.origin.y >>
                                  drawing.picture.size.width >> drawing.picture.size.height);
        else
            lines.ignore(1 << 20, '\n');  // a later game's key
    }
    // A record without theme, time or size, or with a side of 0 or beyond the codec's limit, gives
    // nothing, and list() then sets the drawing aside.
    if (!theme || !time || !size || drawing.width <= 0 || drawing.height <= 0 ||
        drawing.width > engine::render::codec::kMaxPictureSide ||
        drawing.height > engine::render::codec::kMaxPictureSide)
        return std::nullopt;
    // readLayer() scales by this rectangle's size. With a width of 0 every column would be taken
    // from the same place, so the whole layer stands in for it.
    if (!picture || drawing.picture.size.width <= 0.f || drawing.picture.size.height <= 0.f)
        drawing.picture = {0.f, 0.f, static_cast<float>(drawing.width),
                           static_cast<float>(drawing.height)};
    return drawing;
}

std::vector<KeptDrawings::Drawing> KeptDrawings::list() const {
    std::vector<Drawing> out;
    std::error_code error;
    // The error code keeps a missing folder from throwing: a theme never painted simply has an
    // empty list.
    if (folder_.empty() || !fs::is_directory(folder_, error)) return out;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        // Going by records means one entry a drawing: "1000.png" and "1000-small.png" are passed
        // over here, and so is the set-aside folder, which has no extension.
        if (entry.path().extension() != kRecord || !entry.is_regular_file(error)) continue;
        const std::string id = name.substr(0, name.size() - std::strlen(kRecord));
        std::optional<Drawing> drawing = readRecord(id);
        if (!drawing) {
            setAside(id, "its record cannot be read");
            continue;
        }
        // Both pictures must be there before a drawing is offered, but neither is decoded here. A
        // layer that is present and damaged comes to light in readLayer().
        if (!fs::is_regular_file(path(id, kLayer), error) ||
            !fs::is_regular_file(path(id, kSmall), error)) {
            setAside(id, "one of its pictures is missing");
            continue;
        }
        out.push_back(*drawing);
    }
    // Equal times fall back to the id, so the order does not depend on how the folder is read:
    // "1000-2" comes before "1000".
    std::sort(out.begin(), out.end(), [](const Drawing& a, const Drawing& b) {
        return a.time != b.time ? a.time > b.time : a.id > b.id;
    });
    return out;
}

// Keeping under an existing id replaces that drawing's files and gives it the present time, so it
// moves to the front of list(). `layer` must hold width x height x 4 bytes.
std::optional<std::string> KeptDrawings::keep(const std::string& given,
                                              const std::vector<std::uint8_t>& layer, int width,
                                              int height, const engine::core::Rect& pictureRect,
                                              const engine::render::Image& picture) {
    std::error_code error;
    fs::create_directories(folder_, error);
    // Read once, so a new id and the time in its record are the same number.
    const std::int64_t now = wallClock()();
    std::string id = given;
    // With the clock at 1000 the first drawing is "1000", the next "1000-2", then "1000-3". A name
    // counts as taken when its record exists.
    if (id.empty()) {
        id = std::to_string(now);
        // Two drawings kept in one millisecond (a test's clock) get ids of their own.
        for (int n = 2; fs::exists(path(id, kRecord), error); ++n)
            id = std::to_string(now) + "-" + std::to_string(n);
    }
    std::vector<std::uint8_t> rows = flipRows(layer.data(), width, height);
    const std::string layerFile = engine::render::codec::encodePng(rows.data(), width, height);
    engine::render::Image small;
    // An empty page picture leaves `small` empty, and the chain below then stops before the first
    // file is written.
    if (!picture.isEmpty()) small = shrink(picture, kThumbnailWidth);
    std::ostringstream record;
    // Enough digits that the picture's place reads back as the very same numbers.
    record << std::setprecision(std::numeric_limits<float>::max_digits10);
    record << "theme " << theme_ << "\ntime " << now << "\nsize " << width << " " << height
           << "\npicture " << pictureRect.origin.x << " " << pictureRect.origin.y << " "
           << pictureRect.size.width << " " << pictureRect.size.height << "\n";
    // The record last: until it is written the drawing's earlier version, if any, is whole.
    const bool written = !layerFile.empty() && !small.isEmpty() &&
                         engine::storage::atomicWrite(path(id, kLayer), layerFile) &&
                         small.saveToFile(path(id, kSmall), engine::render::Image::Format::Png) &&
                         engine::storage::atomicWrite(path(id, kRecord), record.str());
    if (!written) {
        engine::core::logError(LogCode::FileWriteFailed, kLogTag,
                               "the drawing " + id + " could not be kept in " + folder_);
        return std::nullopt;
    }
    return id;
}

std::vector<std::uint8_t> KeptDrawings::readLayer(const Drawing& drawing, int width, int height,
                                                  const engine::core::Rect& pictureRect) const {
    engine::render::Image image;
    // The decoded size must be the one in the record, because the picture's place was measured on
    // a layer of that size.
    if (!image.initWithFile(path(drawing.id, kLayer)) || image.getWidth() != drawing.width ||
        image.getHeight() != drawing.height) {
        setAside(drawing.id, "its drawing cannot be read");
        return {};
    }
    const int sw = image.getWidth(), sh = image.getHeight();
    std::vector<std::uint8_t> rows = flipRows(image.getData(), sw, sh);
    const engine::core::Rect& was = drawing.picture;
    // Exact comparison of floats works here because the record holds enough digits to give back
    // the same values. The usual case, an unchanged window, then returns without resampling.
    if (sw == width && sh == height && was == pictureRect) return rows;
    // Nearest pixels through the two places of the picture, so the colour stays on the
    // shapes it was given to; what falls outside the kept layer is empty.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0);
    // Kept pixels for each wanted pixel. With the picture kept 800 wide at x 100 and now 400 wide
    // at x 50, kx is 2, and column 50 reads from 100 + 0.5 * 2 = 101. `pictureRect` must have a
    // size above 0.
    const float kx = was.size.width / pictureRect.size.width;
    const float ky = was.size.height / pictureRect.size.height;
    for (int y = 0; y < height; ++y) {
        // Measured from the pixel's centre, hence the half. floor() matters left of and below the
        // kept layer: a plain cast would turn -0.3 into 0 and smear the edge row, while floor()
        // gives -1, which is skipped.
        const int from = static_cast<int>(
            std::floor(was.origin.y + (static_cast<float>(y) + 0.5f - pictureRect.origin.y) * ky));
        if (from < 0 || from >= sh) continue;
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(std::floor(
                was.origin.x + (static_cast<float>(x) + 0.5f - pictureRect.origin.x) * kx));
            if (sx < 0 || sx >= sw) continue;
            // Whole pixels are copied without blending, so each premultiplied colour keeps the
            // alpha it belongs to.
            std::memcpy(&out[(static_cast<std::size_t>(y) * width + x) * 4],
                        &rows[(static_cast<std::size_t>(from) * sw + sx) * 4], 4);
        }
    }
    return out;
}

bool KeptDrawings::remove(const std::string& id) const {
    bool ok = true;
    // The record first: without it what is left is never offered again.
    for (const char* suffix : {kRecord, kLayer, kSmall}) {
        std::error_code error;
        // A file that was not there is no failure: remove() then returns false with no error set.
        // One that cannot go does not stop the others from being tried.
        if (!fs::remove(path(id, suffix), error) && error) ok = false;
    }
    if (!ok)
        engine::core::logError(LogCode::FileWriteFailed, kLogTag,
                               "the drawing " + id + " could not be removed from " + folder_);
    return ok;
}

void KeptDrawings::setAside(const std::string& id, const std::string& why) const {
    const std::string aside = folder_ + kSetAsideFolder + "/";
    std::error_code error;
    fs::create_directories(aside, error);
    for (const char* suffix : {kRecord, kLayer, kSmall}) {
        // Files that are missing are passed over, since a missing picture is one of the reasons to
        // come here. symlink_status() looks at a link itself, so one that points nowhere is moved
        // too.
        if (!fs::exists(fs::symlink_status(path(id, suffix), error))) continue;
        fs::rename(path(id, suffix), aside + id + suffix, error);
    }
    engine::core::logWarning(LogCode::AssetDamaged, kLogTag,
                             "the kept drawing " + folder_ + id + " is set aside: " + why);
}

}  // namespace game
