#include "engine/platform/linux/GxJpegDecoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

namespace gx {

namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// A broken file is an expected input, not something to print: the caller only learns that it failed.
[[noreturn]] void failQuietly(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// libjpeg pads a file that ends early with grey and calls it a warning; a cut-off image is a failure here.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        failQuietly(info);
    }
}

// Owns the decompressor, so every way out of a decode frees what libjpeg allocated.
class JpegDecompressor {
public:
    JpegDecompressor() {
        std::memset(&m_info, 0, sizeof(m_info));
        m_info.err = jpeg_std_error(&m_errors.base);
        m_errors.base.error_exit = failQuietly;
        m_errors.base.emit_message = onMessage;
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&m_info); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    j_decompress_ptr info() { return &m_info; }
    std::jmp_buf& jump() { return m_errors.jump; }

private:
    jpeg_decompress_struct m_info;
    JpegErrorManager m_errors;
};

// libjpeg leaves by longjmp on any error, back into this frame. Nothing here has a destructor: the
// bitmap belongs to the caller, so the jump skips no cleanup.
bool readImage(j_decompress_ptr info, std::jmp_buf& jump, const unsigned char* bytes, size_t length,
               GxRgbaBitmap* bitmap) {
    if (setjmp(jump)) {
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(length));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    if (!gxBitmapSizeAllowed(info->image_width, info->image_height) || info->jpeg_color_space == JCS_CMYK ||
        info->jpeg_color_space == JCS_YCCK) {
        return false;
    }
    info->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    if (info->output_components != 4 || !bitmap->allocate(info->output_width, info->output_height)) {
        return false;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = bitmap->pixels.get() + static_cast<size_t>(info->output_scanline) * bitmap->rowBytes();
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    bitmap->hasAlpha = false;
    return true;
}

}  // namespace

bool GxJpegDecoder::isJpeg(const unsigned char* bytes, size_t length) {
    return bytes && length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool GxJpegDecoder::decode(const unsigned char* bytes, size_t length, GxRgbaBitmap& out) {
    if (!isJpeg(bytes, length)) {
        return false;
    }
    JpegDecompressor decompressor;
    GxRgbaBitmap bitmap;
    if (!readImage(decompressor.info(), decompressor.jump(), bytes, length, &bitmap)) {
        return false;
    }
    out = std::move(bitmap);
    return true;
}

}  // namespace gx
