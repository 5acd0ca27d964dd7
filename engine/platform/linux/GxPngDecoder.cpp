#include "engine/platform/linux/GxPngDecoder.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/files/ZipUtils.h"

namespace gx {

namespace {

constexpr size_t kSignatureLength = 8;
// No chunk but the pixel data may be larger: the chunks the engine reads (header, palette,
// transparency) are a few hundred bytes, and libpng would otherwise allocate, and inflate, whatever size a
// header claims.
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024u * 1024u;

struct MemoryReader {
    const unsigned char* bytes;
    size_t length;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->length - reader->offset) {
        png_error(png, "truncated");
    }
    std::memcpy(out, reader->bytes + reader->offset, count);
    reader->offset += count;
}

// A broken file is an expected input, not something to print: the caller only learns that it failed.
[[noreturn]] void failQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Owns libpng's read and info structs, so every way out of a decode frees them.
class PngReadStructs {
public:
    PngReadStructs() {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
        if (m_png) {
            m_info = png_create_info_struct(m_png);
        }
    }
    ~PngReadStructs() {
        if (m_png) {
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
        }
    }
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;

    bool valid() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

void premultiply(GxRgbaBitmap& bitmap) {
    const size_t count = static_cast<size_t>(bitmap.width) * bitmap.height;
    unsigned char* pixel = bitmap.pixels.get();
    for (size_t i = 0; i < count; ++i, pixel += 4) {
        const unsigned alpha = pixel[3];
        for (int c = 0; c < 3; ++c) {
            pixel[c] = static_cast<unsigned char>((pixel[c] * alpha + 127) / 255);
        }
    }
}

// libpng leaves by longjmp on any error, back into this frame. Nothing here has a destructor: the
// bitmap and the row table belong to the caller, so the jump skips no cleanup.
bool readImage(png_structp png, png_infop info, MemoryReader* reader, GxRgbaBitmap* bitmap,
               std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, reader, readFromMemory);
    png_set_user_limits(png, kGxMaxBitmapSide, kGxMaxBitmapSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    // Texts, profiles, suggested palettes and the rest are skipped unread: a negative count covers every
    // chunk but IHDR, PLTE, tRNS, IDAT and IEND.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The pixel data is one deflate stream inside the file: a header claiming more pixels than the file
    // could inflate to is refused before the bitmap is made for it.
    const uint64_t pixelBits =
        static_cast<uint64_t>(width) * height * png_get_channels(png, info) * png_get_bit_depth(png, info);
    if (!ZipUtils::mayInflateTo(reader->length, pixelBits / 8)) {
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    const bool hasAlpha =
        (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    // Palette, low-depth grey and transparency chunks expand to 8-bit channels; everything ends as RGBA.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!hasAlpha) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 || !bitmap->allocate(width, height)) {
        return false;
    }
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        (*rows)[y] = bitmap->pixels.get() + static_cast<size_t>(y) * bitmap->rowBytes();
    }
    png_read_image(png, rows->data());
    bitmap->hasAlpha = hasAlpha;
    return true;
}

}  // namespace

bool GxPngDecoder::isPng(const unsigned char* bytes, size_t length) {
    return bytes && length >= kSignatureLength && png_sig_cmp(bytes, 0, kSignatureLength) == 0;
}

bool GxPngDecoder::decode(const unsigned char* bytes, size_t length, GxRgbaBitmap& out) {
    if (!isPng(bytes, length)) {
        return false;
    }
    PngReadStructs structs;
    if (!structs.valid()) {
        return false;
    }
    MemoryReader reader{bytes, length, 0};
    GxRgbaBitmap bitmap;
    std::vector<png_bytep> rows;
    if (!readImage(structs.png(), structs.info(), &reader, &bitmap, &rows)) {
        return false;
    }
    if (bitmap.hasAlpha) {
        premultiply(bitmap);
    }
    out = std::move(bitmap);
    return true;
}

}  // namespace gx
