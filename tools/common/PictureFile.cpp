// Dispatch from a picture's file name to its format's reader and writer.
#include "tools/common/PictureFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "tools/common/JpegFile.h"
#include "tools/common/PngFile.h"

namespace tools::common {

namespace {

// Picks the PNG or JPEG code for a picture by its file name alone, without looking at the
// contents. Reading and writing both go through formatOf, so they accept the same extensions, and
// a name it rejects throws before any file is opened.
enum class Format { Png, Jpeg };

Format formatOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Lowercased so that "A.JPG" counts as ".jpg"; the unsigned char parameter keeps bytes above
    // 127 from reaching std::tolower as negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") {
        return Format::Png;
    }
    if (extension == ".jpg" || extension == ".jpeg") {
        return Format::Jpeg;
    }
    throw std::runtime_error("not a .png, .jpg or .jpeg file name: " + path);
}

}  // namespace

Image readPicture(const std::string& path) {
    return formatOf(path) == Format::Png ? readPng(path) : readJpeg(path);
}

void writePicture(const std::string& path, const Image& image, int jpegQuality) {
    if (formatOf(path) == Format::Png) {
        writePng(path, image);
    } else {
        writeJpeg(path, image, jpegQuality);
    }
}

}  // namespace tools::common
