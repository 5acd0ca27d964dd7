/*
 * Describes the pixel formats by size and converts 8-bit RGBA pixels into the smaller uncompressed
 * ones. A caller first asks gxConvertedBytesPerPixel for the output size, allocates, and then runs
 * gxConvertRGBA8888Pixels, so the two switches must list the same targets. The functions keep no
 * state and allocate nothing.
 */
#include "engine/textures/GxTexture2DPixelFormat.h"

#include <cstring>

namespace gx {

namespace {

// Whole images go through here, so each target gets a loop of its own with the packing inlined: no call
// or branch per pixel beyond the loop itself.
template <class Pack>
void packWords(const unsigned char* in, size_t count, unsigned char* out, Pack pack) {
    for (size_t i = 0; i < count; ++i, in += 4, out += 2) {
        const uint16_t word = pack(in[0], in[1], in[2], in[3]);
        // Through memcpy, as the buffer is bytes; it compiles to a single store.
        std::memcpy(out, &word, sizeof(word));
    }
}

// Rounds to the nearest step by adding 128, half of 256, before the shift. Pure red gives (77 x
// 255 + 128) >> 8 = 77. The result never exceeds 255, so the callers' casts to a byte lose
// nothing.
inline unsigned luminance(unsigned r, unsigned g, unsigned b) {
    // 0.299, 0.587 and 0.114 in 1/256ths; the weights add up to 256, so white stays 255.
    return (77u * r + 150u * g + 29u * b + 128u) >> 8;
}

}  // namespace

// Not a measure for upload buffers: RGB888 is 3 bytes a pixel there, as gxConvertedBytesPerPixel
// says.
int gxTexture2DBitsPerPixel(GxTexture2DPixelFormat format) {
    switch (format) {
        case kGxTexture2DPixelFormatRGBA8888:
        case kGxTexture2DPixelFormatRGB888:
            return 32;
        case kGxTexture2DPixelFormatRGB565:
        case kGxTexture2DPixelFormatAI88:
        case kGxTexture2DPixelFormatRGBA4444:
        case kGxTexture2DPixelFormatRGB5A1:
            return 16;
        case kGxTexture2DPixelFormatA8:
        case kGxTexture2DPixelFormatI8:
            return 8;
        case kGxTexture2DPixelFormatPVRTC4:
            return 4;
        case kGxTexture2DPixelFormatPVRTC2:
            return 2;
        case kGxTexture2DPixelFormatETC:
            return 24;
    }
    return -1;
}

// Relies on the enum's order: a new format that uploads from memory has to lie between these two,
// and a compressed one outside them.
bool gxTexture2DFormatIsUploadable(GxTexture2DPixelFormat format) {
    return format >= kGxTexture2DPixelFormatRGBA8888 && format <= kGxTexture2DPixelFormatRGB5A1;
}

// A size too small here would let the conversion write past the caller's buffer.
size_t gxConvertedBytesPerPixel(GxTexture2DPixelFormat target) {
    switch (target) {
        case kGxTexture2DPixelFormatRGB888:
            return 3;
        case kGxTexture2DPixelFormatRGB565:
        case kGxTexture2DPixelFormatRGBA4444:
        case kGxTexture2DPixelFormatRGB5A1:
        case kGxTexture2DPixelFormatAI88:
            return 2;
        case kGxTexture2DPixelFormatA8:
        case kGxTexture2DPixelFormatI8:
            return 1;
        default:
            return 0;
    }
}

bool gxConvertRGBA8888Pixels(const unsigned char* rgba, size_t pixelCount, GxTexture2DPixelFormat target,
                             unsigned char* out) {
    const unsigned char* in = rgba;
    switch (target) {
        case kGxTexture2DPixelFormatRGB565:
            packWords(in, pixelCount, out, [](unsigned r, unsigned g, unsigned b, unsigned) {
                // The 5, 6 and 5 top bits, red highest: 255, 128, 8 becomes 0xF800 + 0x0400 +
                // 0x0001 = 0xFC01.
                return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            });
            return true;
        case kGxTexture2DPixelFormatRGBA4444:
            packWords(in, pixelCount, out, [](unsigned r, unsigned g, unsigned b, unsigned a) {
                // One hex digit a channel: 255, 128, 64, 32 becomes 0xF842.
                return static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
            });
            return true;
        case kGxTexture2DPixelFormatRGB5A1:
            packWords(in, pixelCount, out, [](unsigned r, unsigned g, unsigned b, unsigned a) {
                // Alpha takes the lowest bit: 255, 0, 8, 128 becomes 0xF800 + 0x0002 + 0x0001 =
                // 0xF803.
                return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
            });
            return true;
        case kGxTexture2DPixelFormatRGB888:
            for (size_t i = 0; i < pixelCount; ++i, in += 4, out += 3) {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
            return true;
        case kGxTexture2DPixelFormatA8:
            // Here out is indexed and not advanced, as one byte is written for each pixel.
            for (size_t i = 0; i < pixelCount; ++i, in += 4) {
                out[i] = in[3];
            }
            return true;
        case kGxTexture2DPixelFormatI8:
            for (size_t i = 0; i < pixelCount; ++i, in += 4) {
                out[i] = static_cast<unsigned char>(luminance(in[0], in[1], in[2]));
            }
            return true;
        case kGxTexture2DPixelFormatAI88:
            for (size_t i = 0; i < pixelCount; ++i, in += 4, out += 2) {
                // Written as two separate bytes, luminance first, because GL_LUMINANCE_ALPHA is
                // uploaded as bytes and not as a packed word; the order is the same on any
                // machine.
                out[0] = static_cast<unsigned char>(luminance(in[0], in[1], in[2]));
                out[1] = in[3];
            }
            return true;
        default:
            return false;
    }
}

}  // namespace gx
