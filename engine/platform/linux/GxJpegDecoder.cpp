#include "engine/platform/linux/GxJpegDecoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

namespace gx {

namespace {

// Encoders write about ten scans; each scan costs a pass over the whole frame, so a file of hundreds of
// them makes a few bytes cost seconds.
constexpr int kMaxScans = 64;
// libjpeg's own memory, and above all the coefficient buffers of a progressive image, comes on top of
// the bitmap: the two together stay within the bitmap bound, with at least this much for libjpeg's rows.
constexpr uint64_t kMaxDecodeBytes = kGxMaxBitmapPixels * 4;
constexpr uint64_t kMinWorkingBytes = 16u * 1024u * 1024u;
// Huffman coding spends at least one bit on every 8 x 8 block of a component's first scan, so a whole
// image holds at least a byte per 512 pixels of its frame.
constexpr uint64_t kMaxPixelsPerByte = 512;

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

// Called as the input is absorbed, row by row.
void limitScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        failQuietly(info);
    }
}

// Owns the decompressor, so every way out of a decode frees what libjpeg allocated.
class JpegDecompressor {
public:
    JpegDecompressor() {
        std::memset(&m_info, 0, sizeof(m_info));
        std::memset(&m_progress, 0, sizeof(m_progress));
        m_info.err = jpeg_std_error(&m_errors.base);
        m_errors.base.error_exit = failQuietly;
        m_errors.base.emit_message = onMessage;
        m_progress.progress_monitor = limitScans;
    }
    ~JpegDecompressor() { jpeg_destroy_decompress(&m_info); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    j_decompress_ptr info() { return &m_info; }
    jpeg_progress_mgr* progress() { return &m_progress; }
    std::jmp_buf& jump() { return m_errors.jump; }

private:
    jpeg_decompress_struct m_info;
    JpegErrorManager m_errors;
    jpeg_progress_mgr m_progress;
};

// libjpeg leaves by longjmp on any error, back into this frame. Nothing here has a destructor: the
// bitmap belongs to the caller, so the jump skips no cleanup.
bool readImage(j_decompress_ptr info, jpeg_progress_mgr* progress, std::jmp_buf& jump,
               const unsigned char* bytes, size_t length, GxRgbaBitmap* bitmap) {
    if (setjmp(jump)) {
        return false;
    }
    jpeg_create_decompress(info);
    // Set after the create call, which clears the struct.
    info->progress = progress;
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(length));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    if (!gxBitmapSizeAllowed(info->image_width, info->image_height) || info->jpeg_color_space == JCS_CMYK ||
        info->jpeg_color_space == JCS_YCCK) {
        return false;
    }
    // Arithmetic coding, which the phones' own decoders do not read either, has no floor of bytes per
    // block: a few bytes could ask for the largest buffers.
    if (info->arith_code) {
        return false;
    }
    // A frame far larger than the file is refused before its bitmap is allocated: libjpeg would fill a
    // file that breaks off into bad codes with grey and call it a warning.
    const uint64_t pixels = static_cast<uint64_t>(info->image_width) * info->image_height;
    if (pixels > static_cast<uint64_t>(length) * kMaxPixelsPerByte) {
        return false;
    }
    info->out_color_space = JCS_EXT_RGBA;
    // Without a backing store, libjpeg fails where its buffers would pass this; the buffers of a
    // multi-scan image are sized in jpeg_start_decompress, before the bitmap.
    const uint64_t bitmapBytes = pixels * 4;
    info->mem->max_memory_to_use =
        static_cast<long>(std::max(kMinWorkingBytes, kMaxDecodeBytes - bitmapBytes));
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
    if (!readImage(decompressor.info(), decompressor.progress(), decompressor.jump(), bytes, length,
                   &bitmap)) {
        return false;
    }
    out = std::move(bitmap);
    return true;
}

}  // namespace gx
