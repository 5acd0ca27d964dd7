/*
 * Fills an image with RGBA pixels from a file, bytes in memory or a drawn text. A file is read
 * whole and passed on to initWithImageData, which copies raw pixels itself and sends the rest
 * through decode; decoded and drawn bitmaps both hand their pixels over in adopt. Each init clears
 * the image first, so a failed one leaves it without pixels rather than with the previous picture.
 */
#include "engine/platform/linux/GxImage.h"

#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxJpegDecoder.h"
#include "engine/platform/linux/GxPngDecoder.h"
#include "engine/platform/linux/GxRgbaBitmap.h"
#include "engine/platform/linux/GxTextRasterizer.h"

namespace gx {

namespace {

// The leading bytes choose the decoder, not the caller's format, so a PNG passed as JPG still
// loads. Bytes with neither signature are refused.
bool decode(const unsigned char* bytes, size_t length, GxRgbaBitmap& bitmap) {
    if (GxPngDecoder::isPng(bytes, length)) {
        return GxPngDecoder::decode(bytes, length, bitmap);
    }
    if (GxJpegDecoder::isJpeg(bytes, length)) {
        return GxJpegDecoder::decode(bytes, length, bitmap);
    }
    return false;
}

}  // namespace

GxImage::GxImage() = default;

GxImage::~GxImage() = default;

// m_decodedTexture is left alone: the image does not own it, and whoever set it has to reset it.
void GxImage::clear() {
    m_width = 0;
    m_height = 0;
    m_bitsPerComponent = 0;
    m_data.reset();
    m_hasAlpha = false;
    m_premultipliedAlpha = false;
    m_opaque = false;
}

bool GxImage::initWithImageFile(const char* path, GxImageFormat format) {
    clear();
    unsigned long size = 0;
    const std::unique_ptr<unsigned char[]> bytes(
        GxFileUtils::sharedFileUtils()->getFileData(path, "rb", &size));
    // The size travels on as a signed long, so a value above LONG_MAX has to be stopped before the
    // cast.
    if (!bytes || size == 0 || size > static_cast<unsigned long>(LONG_MAX)) {
        return false;
    }
    // Width and height are 0 here, which the raw data branch refuses: raw pixels cannot be loaded
    // from a file this way. The file's bytes are freed on return, after the pixels have been
    // decoded into memory of their own.
    return initWithImageData(bytes.get(), static_cast<long>(size), format, 0, 0, 8);
}

bool GxImage::initWithImageData(const void* data, long dataLen, GxImageFormat format, int width, int height,
                                int bitsPerComponent) {
    clear();
    if (!data || dataLen <= 0 || format == kGxImageFormatWEBP) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto length = static_cast<size_t>(dataLen);
    // The length test divides instead of multiplying, so it cannot overflow. For 100 x 50 pixels
    // 20000 bytes are needed: 19999 / 4 / 100 gives 49, less than 50, and is refused.
    if (format == kGxImageFormatRawData) {
        // Only the caller's length says how many bytes there are: fewer than the size needs is refused.
        if (width <= 0 || height <= 0 || width > static_cast<int>(kGxMaxBitmapSide) ||
            height > static_cast<int>(kGxMaxBitmapSide) ||
            length / 4 / static_cast<size_t>(width) < static_cast<size_t>(height)) {
            return false;
        }
        // The test above keeps this product within length, so the copy stays inside the caller's
        // data; bytes beyond it are ignored.
        const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        // Without nothrow, a large image that finds no memory would throw instead of returning
        // false.
        m_data.reset(new (std::nothrow) unsigned char[pixelBytes]);
        if (!m_data) {
            return false;
        }
        std::memcpy(m_data.get(), bytes, pixelBytes);
        m_width = static_cast<unsigned short>(width);
        m_height = static_cast<unsigned short>(height);
        // Stored as given and not checked; the copy assumes 4 bytes a pixel whatever it says.
        m_bitsPerComponent = bitsPerComponent;
        // The premultiplied and opaque flags stay false from clear, since nothing is known about
        // the caller's pixels.
        m_hasAlpha = true;
        return true;
    }
    GxRgbaBitmap bitmap;
    if (!decode(bytes, length, bitmap)) {
        return false;
    }
    // Set here because adopt leaves this flag alone; a drawn text therefore stays not opaque.
    m_opaque = !bitmap.hasAlpha;
    adopt(bitmap, bitmap.hasAlpha);
    return true;
}

bool GxImage::initWithString(const char* text, int width, int height, GxTextAlignCode alignCode,
                             const char* fontName, int fontSize, float fillR, float fillG, float fillB,
                             bool shadow, float shadowOffsetX, float shadowOffsetY, float shadowOpacity,
                             float shadowBlur, bool stroke, float strokeR, float strokeG, float strokeB,
                             float strokeSize) {
    clear();
    GxTextStyle style;
    // A std::string must not be built from null, so a missing font name becomes an empty one.
    style.fontName = fontName ? fontName : "";
    style.fontSize = fontSize;
    style.width = width;
    style.height = height;
    style.alignCode = alignCode;
    style.fillR = fillR;
    style.fillG = fillG;
    style.fillB = fillB;
    style.shadow = shadow;
    style.shadowOffsetX = shadowOffsetX;
    style.shadowOffsetY = shadowOffsetY;
    style.shadowOpacity = shadowOpacity;
    style.shadowBlur = shadowBlur;
    style.stroke = stroke;
    style.strokeR = strokeR;
    style.strokeG = strokeG;
    style.strokeB = strokeB;
    style.strokeSize = strokeSize;
    GxRgbaBitmap bitmap;
    if (!GxTextRasterizer::rasterize(text, style, bitmap)) {
        return false;
    }
    adopt(bitmap, true);
    return true;
}

// Decoded and drawn images are always reported with alpha: a source without it has 255 everywhere.
void GxImage::adopt(GxRgbaBitmap& bitmap, bool premultiplied) {
    m_width = bitmap.width;
    m_height = bitmap.height;
    m_bitsPerComponent = 8;
    // The pixels change owner without a copy, leaving the bitmap with its size but no data.
    m_data = std::move(bitmap.pixels);
    m_hasAlpha = true;
    m_premultipliedAlpha = premultiplied;
}

bool GxImage::_initWithWebpData(const void* data, long dataLen) {
    // The refusal still empties the image, as a failed init of the other kinds does.
    clear();
    return false;
}

}  // namespace gx
