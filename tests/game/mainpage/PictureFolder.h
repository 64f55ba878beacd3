// A temporary folder of made-up pictures put in front of the game's assets for one test, so a
// test chooses each picture's pixel size; the search path is given back when it goes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/TempFolder.h"

namespace tests {

class PictureFolder {
  public:
    // `alone`: the folder is the whole search path, so the game's own assets are not found.
    explicit PictureFolder(bool alone = false) : saved_(files().getSearchPaths()) {
        if (alone)
            files().setSearchPaths({folder_.path()});
        else
            files().prependSearchPath(folder_.path());
    }
    ~PictureFolder() { files().setSearchPaths(saved_); }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // A picture of one colour; the name's extension chooses PNG or JPEG.
    void picture(const std::string& name, int width, int height,
                 engine::core::Color4B colour = {200, 60, 40, 255}) const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = colour.r;
            rgba[i + 1] = colour.g;
            rgba[i + 2] = colour.b;
            rgba[i + 3] = colour.a;
        }
        engine::render::Image image;
        image.initWithRawData(rgba.data(), width, height);
        const bool jpeg = name.ends_with(".jpg");
        image.saveToFile(folder_.file(name), jpeg ? engine::render::Image::Format::Jpeg
                                                  : engine::render::Image::Format::Png);
    }
    void text(const std::string& name, const std::string& contents) const {
        folder_.write(name, contents);
    }

  private:
    static engine::storage::FileUtils& files() { return engine::storage::FileUtils::getInstance(); }

    TempFolder folder_;
    std::vector<std::string> saved_;
};

}  // namespace tests
