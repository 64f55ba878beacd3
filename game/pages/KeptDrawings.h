// The drawings a child made on one theme's paint page, kept in the writable folder so the
// child can go back to any of them: each is the drawing's own layer exactly as the paint
// surface holds it, a small picture of the page for the strip that offers them, and a record
// of its theme, its time and its size. Every file is written through the engine's safe writer;
// the record goes last, so a drawing whose record is there is whole. A drawing found damaged
// is moved into "set-aside/" beside the others, never deleted. Main thread only, except
// where a function says otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"

namespace game {

class KeptDrawings {
  public:
    // Width of the small pictures, in pixels: the strip shows them a little larger, and a
    // hundred of them hold about 6 MB.
    static constexpr int kThumbnailWidth = 160;
    static constexpr const char* kSetAsideFolder = "set-aside";

    struct Drawing {
        std::string id;
        int theme = 0;
        std::int64_t time = 0;  // milliseconds since the Unix epoch
        int width = 0, height = 0;
        // Where the theme's outline picture was on the layer, in its pixels from the bottom
        // left; the whole layer when the record does not say.
        engine::core::Rect picture;
    };

    // Milliseconds since the Unix epoch; tests pass their own.
    using WallClock = std::function<std::int64_t()>;
    static void setWallClock(WallClock clock);

    // The kept drawings of `theme`: its folder under "drawings/" in the writable folder, or
    // for the child's own picture the folder that picture keeps.
    static KeptDrawings forTheme(int theme);
    explicit KeptDrawings(std::string folder, int theme);

    // Newest first. Records that cannot be read, and drawings missing a file, are set aside
    // with a log line.
    std::vector<Drawing> list() const;
    // Keeps `layer` (the surface's pixels, its rows bottom first as GL holds them, with the
    // outline picture at `pictureRect`) with the page's `picture` (top row first, any size)
    // under `id`, or under a new id when empty.
    // The drawing's id, or nothing when a file could not be written (logged); an earlier
    // version under the same id then stays as it was.
    std::optional<std::string> keep(const std::string& id, const std::vector<std::uint8_t>& layer,
                                    int width, int height, const engine::core::Rect& pictureRect,
                                    const engine::render::Image& picture);
    // The layer as keep() had it, rows bottom first, for a layer of `width` x `height` with
    // the outline picture at `pictureRect`: kept on a window of another shape, its colour is
    // moved and scaled with the picture. Empty (logged, and the drawing set aside) when its
    // file is damaged.
    std::vector<std::uint8_t> readLayer(const Drawing& drawing, int width, int height,
                                        const engine::core::Rect& pictureRect) const;
    // Removes the drawing's files; false when they could not all go.
    bool remove(const std::string& id) const;
    // Moves the drawing's files into the set-aside folder.
    void setAside(const std::string& id, const std::string& why) const;

    std::string thumbnailPath(const std::string& id) const;
    const std::string& folder() const { return folder_; }

  private:
    std::string path(const std::string& id, const char* suffix) const;
    std::optional<Drawing> readRecord(const std::string& id) const;

    std::string folder_;  // ends in "/"
    int theme_;
};

}  // namespace game
