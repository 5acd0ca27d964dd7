#pragma once

#include <cstddef>
#include <cstdint>

namespace gx {

// The pixel formats a texture can hold. 0 to 7 upload from memory; 8 to 10 come only from PVR and ETC
// files, already compressed.
enum GxTexture2DPixelFormat : int32_t {
    kGxTexture2DPixelFormatRGBA8888 = 0,
    kGxTexture2DPixelFormatRGB888 = 1,
    kGxTexture2DPixelFormatRGB565 = 2,
    kGxTexture2DPixelFormatA8 = 3,
    kGxTexture2DPixelFormatI8 = 4,
    kGxTexture2DPixelFormatAI88 = 5,
    kGxTexture2DPixelFormatRGBA4444 = 6,
    kGxTexture2DPixelFormatRGB5A1 = 7,
    kGxTexture2DPixelFormatPVRTC4 = 8,
    kGxTexture2DPixelFormatPVRTC2 = 9,
    kGxTexture2DPixelFormatETC = 10,
};

// Bits per pixel as the format stores them (RGB888 counts 32, as it always has); -1 for an unknown value.
int gxTexture2DBitsPerPixel(GxTexture2DPixelFormat format);

// Whether the format is one of 0 to 7, the ones glTexImage2D takes from memory.
bool gxTexture2DFormatIsUploadable(GxTexture2DPixelFormat format);

// The bytes per pixel gxConvertRGBA8888Pixels writes for target, or 0 when it has no conversion to
// target (RGBA8888 itself and the compressed formats).
size_t gxConvertedBytesPerPixel(GxTexture2DPixelFormat target);

// Converts pixelCount pixels of 8-bit r, g, b, a into target, each channel keeping its top bits: RGB888
// drops alpha; RGB565, RGBA4444 and RGB5A1 are native-endian 16-bit words laid out as GL's packed types
// read them (RGB5A1 keeps only alpha's top bit, so 127 becomes 0 and 128 becomes 1); A8 keeps alpha; I8
// is the luminance 0.299 r + 0.587 g + 0.114 b; AI88 is that luminance followed by alpha. out holds
// pixelCount x gxConvertedBytesPerPixel(target) bytes. False, and nothing written, when there is no
// conversion to target.
bool gxConvertRGBA8888Pixels(const unsigned char* rgba, size_t pixelCount, GxTexture2DPixelFormat target,
                             unsigned char* out);

}  // namespace gx
