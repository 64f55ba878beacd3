// PNG input and output through libpng's simplified API.
#include "tools/common/PngFile.h"

#include <png.h>

#include <stdexcept>
#include <vector>

#include "tools/common/AtomicFile.h"

namespace tools::common {

namespace {

// Converts between PNG files and Image through a png_image control structure, which starts zeroed
// with its version set, as libpng requires before its first call. Reading goes in two steps,
// header and then pixels, with the Image allocated in between. Writing encodes into memory and
// hands the finished bytes to writeFileAtomically, so a failed encode leaves the file alone.
png_image blankPngImage() {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    return info;
}

}  // namespace

Image readPng(const std::string& path) {
    png_image info = blankPngImage();
    if (png_image_begin_read_from_file(&info, path.c_str()) == 0) {
        throw std::runtime_error("cannot read PNG " + path + ": " + info.message);
    }
    // Set after the header is read, which fills in the file's own format, and before the pixels
    // are, so that libpng converts them to four bytes each. The stride of 0 below means tightly
    // packed rows.
    info.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(info.width), static_cast<int>(info.height));
    if (png_image_finish_read(&info, nullptr, image.data(), 0, nullptr) == 0) {
        const std::string message = info.message;
        png_image_free(&info);
        throw std::runtime_error("cannot decode PNG " + path + ": " + message);
    }
    return image;
}

void writePng(const std::string& path, const Image& image) {
    png_image info = blankPngImage();
    info.width = static_cast<png_uint_32>(image.width());
    info.height = static_cast<png_uint_32>(image.height());
    info.format = PNG_FORMAT_RGBA;
    // First pass asks for the size, second fills the buffer.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&info, nullptr, &size, 0, image.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot encode PNG " + path + ": " + info.message);
    }
    std::vector<std::uint8_t> bytes(size);
    if (png_image_write_to_memory(&info, bytes.data(), &size, 0, image.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot encode PNG " + path + ": " + info.message);
    }
    // The second call stores the number of bytes really written in size.
    bytes.resize(size);
    writeFileAtomically(path, bytes);
}

}  // namespace tools::common
