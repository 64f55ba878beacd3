// libjpeg reports errors by calling back and never returning, so the callbacks jump back to
// the call's start. The functions that set the jump point hold nothing with a destructor
// that a jump would skip; the pixel vector belongs to the caller.
#include "engine/render/pngjpeg/JpegCodec.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>

#include <jpeglib.h>

namespace engine::render::pngjpeg {

namespace {

constexpr int kQuality = 90;

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// Level -1 is a warning about damaged data; the others are traces, which stay quiet.
void onMessage(j_common_ptr info, int level) {
    if (level < 0) fail(info);
}

void trapErrors(jpeg_error_mgr* manager) {
    jpeg_std_error(manager);
    manager->error_exit = fail;
    manager->emit_message = onMessage;
}

}  // namespace

codec::DecodeResult decodeJpeg(const std::uint8_t* bytes, std::size_t length,
                               std::vector<std::uint8_t>& rgba, int& width, int& height,
                               const codec::PictureBounds& bounds) {
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    trapErrors(&trap.manager);
    info.err = &trap.manager;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return codec::DecodeResult::Damaged;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (!bounds.allow(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return codec::DecodeResult::TooLarge;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    rgba.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return codec::DecodeResult::Ok;
}

namespace {

// Writes into a buffer libjpeg allocates; the caller frees it, jump or not.
bool compress(const std::uint8_t* rgba, int width, int height, unsigned char** buffer,
              unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    trapErrors(&trap.manager);
    info.err = &trap.manager;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but it only reads input rows.
        JSAMPROW row = const_cast<std::uint8_t*>(rgba) + stride * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::string encodeJpeg(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = compress(rgba, width, height, &buffer, &size);
    std::string out = ok && buffer ? std::string(reinterpret_cast<char*>(buffer), size) : "";
    std::free(buffer);
    return out;
}

}  // namespace engine::render::pngjpeg
