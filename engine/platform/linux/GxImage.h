#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/GxObject.h"

namespace gx {

struct GxRgbaBitmap;

// The format numbers callers pass. Any value but WebP and raw data is decoded by what the bytes turn out
// to be (the texture cache passes 7 for a name it does not recognise).
enum GxImageFormat : int32_t {
    kGxImageFormatJPG = 0,
    kGxImageFormatPNG = 1,
    kGxImageFormatTIFF = 2,
    kGxImageFormatWEBP = 3,
    kGxImageFormatRawData = 4,
};

// Where a text sits in its box: the high nibble is vertical (1 top, 3 centre, 2 bottom), the low nibble
// horizontal (1 left, 3 centre, 2 right).
enum GxTextAlignCode : int32_t {
    kGxAlignCenter = 0x33,
    kGxAlignTop = 0x13,
    kGxAlignTopRight = 0x12,
    kGxAlignRight = 0x32,
    kGxAlignBottomRight = 0x22,
    kGxAlignBottom = 0x23,
    kGxAlignBottomLeft = 0x21,
    kGxAlignLeft = 0x31,
    kGxAlignTopLeft = 0x11,
};

// One bitmap in memory as 8-bit RGBA, rows top first: decoded from PNG or JPEG bytes, copied from raw
// pixels or drawn from a text; textures are made from it. Decoding touches no shared state, so the texture
// loader thread decodes too; drawing text is for the main thread only.
class GxImage : public GxObject {
public:
    GxImage();
    ~GxImage() override;

    virtual unsigned short getWidth() { return m_width; }
    virtual unsigned short getHeight() { return m_height; }
    virtual int getBitsPerComponent() { return m_bitsPerComponent; }
    // A parsed compressed texture riding on the image between the loader thread and the main thread;
    // the texture cache sets and reads it and the image does not own it.
    virtual GxObject* getDecodedTexture() { return m_decodedTexture; }
    virtual void setDecodedTexture(GxObject* texture) { m_decodedTexture = texture; }

    // width x height x 4 bytes (r, g, b, a); null until an init succeeds.
    unsigned char* getData() { return m_data.get(); }
    bool hasAlpha() const { return m_hasAlpha; }
    bool isPremultipliedAlpha() const { return m_premultipliedAlpha; }
    // Every pixel's alpha is 255: decoded from a file without an alpha channel or transparency.
    bool isOpaque() const { return m_opaque; }

    // The whole file, found through the file utilities, decoded as initWithImageData decodes it.
    bool initWithImageFile(const char* path, GxImageFormat format);
    // Raw data: width x height pixels of 4 bytes each, copied as they are (dataLen must hold them all).
    // Otherwise PNG or JPEG, told apart by their signatures: always reported with alpha; the colour bytes
    // are premultiplied when the file itself has alpha, and alpha is 255 when it has none. Other formats,
    // damaged files and images beyond 8192 x 8192 pixels in all are refused.
    bool initWithImageData(const void* data, long dataLen, GxImageFormat format, int width = 0,
                           int height = 0, int bitsPerComponent = 8);
    // Draws the text, premultiplied, into a bitmap of the wanted size (0 = as large as the text), padded
    // for the stroke and the shadow. Colours are 0..1; a positive shadow offset y moves the shadow up.
    bool initWithString(const char* text, int width, int height, GxTextAlignCode alignCode,
                        const char* fontName, int fontSize, float fillR = 1.0f, float fillG = 1.0f,
                        float fillB = 1.0f, bool shadow = false, float shadowOffsetX = 0.0f,
                        float shadowOffsetY = 0.0f, float shadowOpacity = 0.0f, float shadowBlur = 0.0f,
                        bool stroke = false, float strokeR = 0.0f, float strokeG = 0.0f, float strokeB = 0.0f,
                        float strokeSize = 0.0f);
    // WebP is not decoded here.
    bool _initWithWebpData(const void* data, long dataLen);

private:
    void clear();
    void adopt(GxRgbaBitmap& bitmap, bool premultiplied);

    unsigned short m_width = 0;
    unsigned short m_height = 0;
    int m_bitsPerComponent = 0;
    GxObject* m_decodedTexture = nullptr;
    std::unique_ptr<unsigned char[]> m_data;
    bool m_hasAlpha = false;
    bool m_premultipliedAlpha = false;
    bool m_opaque = false;
};

}  // namespace gx
