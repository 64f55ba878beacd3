// JPEG input and output with libjpeg, errors turned into exceptions.
#include "tools/common/JpegFile.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tools/common/AtomicFile.h"

namespace tools::common {

namespace {

// libjpeg reports fatal errors through a callback that must not return; it jumps back here.
struct ErrorManager {
    // Must stay the first member: onFatalError casts the address of this base back to the whole
    // ErrorManager, which works only while the two addresses are equal.
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

// Formats the message into ErrorManager before jumping, so the text is still there once the setjmp
// branch has destroyed the libjpeg object.
void onFatalError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Owns the buffer libjpeg allocates for the compressed bytes, on success and on error alike.
struct MemoryOutput {
    ~MemoryOutput() { std::free(buffer); }
    // Null and zero tell jpeg_mem_dest to allocate the buffer itself with malloc, hence the
    // std::free above.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Blends in int and rounds to nearest by adding 127 before the division. Colour 1 at alpha 128
// gives (128 + 32385 + 127) / 255 = 128, where truncation would give 127. Alpha 255 returns the
// colour unchanged and alpha 0 returns 255.
std::uint8_t flattenOnWhite(std::uint8_t colour, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace

Image readJpeg(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw std::runtime_error("cannot open JPEG " + path);
    }
    jpeg_decompress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    // Everything with a destructor exists before setjmp, so the jump back skips none.
    Image image;
    // The direct call returns 0 and decoding goes on; a fatal error in a later libjpeg call comes
    // back here with 1.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error("cannot decode JPEG " + path + ": " + errors.message);
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
    jpeg_read_header(&info, TRUE);
    // Goes between the two calls: jpeg_read_header sets a default colour space that would
    // overwrite it, and jpeg_start_decompress fixes the output format.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The output size is computed by jpeg_start_decompress, so the image cannot be allocated
    // earlier.
    image = Image(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        // Each read advances output_scanline, so the pointer is taken anew and the row is decoded
        // straight into the image's own memory.
        JSAMPROW row = image.pixel(0, static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

void writeJpeg(const std::string& path, const Image& image, int quality) {
    // One row of packed RGB, reused for every line. Like output, it is built before setjmp so that
    // the error jump skips no destructor.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width()) * 3);
    jpeg_compress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    MemoryOutput output;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        throw std::runtime_error("cannot encode JPEG " + path + ": " + errors.message);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output.buffer, &output.size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the coding parameters, so quality and
    // optimize_coding have to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                rgb[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)] =
                    flattenOnWhite(p[c], p[3]);
            }
        }
        JSAMPROW row = rgb.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last compressed bytes and settles output.buffer and output.size, which are read
    // only after this. The file is written last, so a picture that fails to encode leaves the path
    // untouched.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    writeFileAtomically(path, std::span<const std::uint8_t>(output.buffer, output.size));
}

}  // namespace tools::common
