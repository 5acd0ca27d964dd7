#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxObject.h"
#include "engine/base/GxTypes.h"
#include "engine/textures/GxTexture2DPixelFormat.h"

namespace gx {

class GxGLProgram;
class GxImage;
class GxTexture2D;
class GxTextureETC;
class GxTexturePVR;

enum GxTextAlignment : int32_t {
    kGxTextAlignmentLeft = 0,
    kGxTextAlignmentCenter = 1,
    kGxTextAlignmentRight = 2,
};

enum GxVerticalTextAlignment : int32_t {
    kGxVerticalTextAlignmentTop = 0,
    kGxVerticalTextAlignmentCenter = 1,
    kGxVerticalTextAlignmentBottom = 2,
};

struct gxFontShadow {
    bool m_shadowEnabled = false;
    GxSize m_shadowOffset;
    float m_shadowBlur = 0.0f;
    float m_shadowOpacity = 0.0f;
};

struct gxFontStroke {
    bool m_strokeEnabled = false;
    gxColor3B m_strokeColor = {0, 0, 0};
    float m_strokeSize = 0.0f;
};

// A text to rasterise, as the text label describes it. Dimensions are truncated to whole pixels; 0 means
// as large as the text.
struct gxFontDefinition {
    std::string m_fontName;
    int32_t m_fontSize = 0;
    GxTextAlignment m_alignment = kGxTextAlignmentLeft;
    GxVerticalTextAlignment m_vertAlignment = kGxVerticalTextAlignmentTop;
    GxSize m_dimensions;
    gxColor3B m_fontFillColor = {255, 255, 255};
    gxFontShadow m_shadow;
    gxFontStroke m_stroke;
};

// How what a texture draws is blended: (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) for premultiplied alpha,
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) otherwise or without a texture.
gxBlendFunc gxBlendFuncForTexture(GxTexture2D* texture);

// What GxTexture2D::initWithDecodedTexture is handed.
enum GxDecodedTextureKind : int {
    kGxDecodedTexturePVR = 1,
    kGxDecodedTextureETC = 2,
};

// One GL texture with its pixel size, pixel format, content size, premultiplied-alpha flag and the
// program that draws it; made from an image, raw pixels, a text, a PVR file or an ETC1 file. Its GL names
// live exactly as long as it does. Main thread only, with the GL context current.
class GxTexture2D : public GxObject {
public:
    GxTexture2D();
    ~GxTexture2D() override;

    virtual GxTexture2DPixelFormat getPixelFormat() { return m_pixelFormat; }
    virtual unsigned int getPixelsWide() { return m_pixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_pixelsHigh; }
    virtual GLuint getName() { return m_name; }
    virtual GLuint getAlphaName() { return m_alphaName; }
    virtual GLfloat getMaxS() { return m_maxS; }
    virtual void setMaxS(GLfloat maxS) { m_maxS = maxS; }
    virtual GLfloat getMaxT() { return m_maxT; }
    virtual void setMaxT(GLfloat maxT) { m_maxT = maxT; }
    // In points: the content size in pixels over the content scale factor.
    virtual GxSize getContentSize();
    virtual GxGLProgram* getShaderProgram() { return m_shaderProgram; }
    virtual void setShaderProgram(GxGLProgram* program);

    // Uploads width x height pixels of data in format 0 to 7 (null data leaves the pixels undefined).
    // The compressed formats cannot come from memory, and the GL may refuse the upload: false, and no
    // GL name.
    bool initWithData(const void* data, GxTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const GxSize& contentSize);
    // Converts the image to the default alpha pixel format and uploads it. False for a null or empty
    // image, or one larger than the GL's maximum texture size either way.
    bool initWithImage(GxImage* image);
    // Rasterises the text and uploads it as initWithImage does, through buffers kept from text to text.
    bool initWithString(const char* text, const gxFontDefinition& definition);
    // False when the file cannot be read, is not a PVR file this GL can use, or holds no level.
    bool initWithPVRFile(const char* path);
    // False when the file or its "_alpha.pkm" companion cannot be read or the GL cannot take ETC1.
    bool initWithETCFile(const char* path);
    // Makes the GL texture from a parser the loader thread filled, and releases the parser (main thread).
    // kind says what the parser is (kGxDecodedTexturePVR or kGxDecodedTextureETC); any other kind does
    // nothing. False when the upload fails or the parser is not of that kind.
    bool initWithDecodedTexture(GxObject* parser, int kind);

    // Nearest filtering, for pixel art; mipmapped textures keep their levels.
    void setAliasTexParameters();

    // A store that finds this texture by what it shows (labels' texts: GxLabelTextureStore) marks it
    // with its entry; forget is called with the entry as the texture is deleted, so the entry dies with
    // it. Null for none.
    using StoreForget = void (*)(const void* entry);
    void setStoreEntry(StoreForget forget, const void* entry) {
        m_storeForget = forget;
        m_storeEntry = entry;
    }
    const void* getStoreEntry() const { return m_storeEntry; }

    bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_hasMipmaps; }
    // Every texel it gives has alpha one: its format has no alpha channel, or it was made from an image
    // whose every pixel is opaque.
    bool isOpaque() const {
        return m_opaqueImage || m_pixelFormat == kGxTexture2DPixelFormatRGB888 ||
               m_pixelFormat == kGxTexture2DPixelFormatRGB565 || m_pixelFormat == kGxTexture2DPixelFormatI8;
    }
    const GxSize& getContentSizeInPixels() const { return m_contentSize; }
    // Of the texture's own format; -1 for a value outside the table.
    int bitsPerPixelForFormat() const { return gxTexture2DBitsPerPixel(m_pixelFormat); }

    // The format images are converted to (RGBA8888 until changed).
    static void setDefaultAlphaPixelFormat(GxTexture2DPixelFormat format);
    static GxTexture2DPixelFormat defaultAlphaPixelFormat();
    // Whether textures made from PVR files report premultiplied alpha, whatever the file says.
    static void setPVRPremultipliedAlpha(bool premultiplied);
    static bool isPVRPremultipliedAlpha();

private:
    bool initPremultipliedATextureWithImage(GxImage* image, unsigned int width, unsigned int height);
    // RGBA pixels (4 bytes each) converted to the default alpha format, or to RGB without alpha.
    bool initWithRgbaPixels(const unsigned char* pixels, unsigned int width, unsigned int height,
                            bool hasAlpha, int bitsPerComponent, bool premultiplied);
    bool takePVR(GxTexturePVR* parser);
    bool takeETC(GxTextureETC* parser);
    void deleteNames();

    GxTexture2DPixelFormat m_pixelFormat = kGxTexture2DPixelFormatRGBA8888;
    unsigned int m_pixelsWide = 0;
    unsigned int m_pixelsHigh = 0;
    GLuint m_name = 0;
    GLuint m_alphaName = 0;
    GLfloat m_maxS = 0.0f;
    GLfloat m_maxT = 0.0f;
    GxSize m_contentSize;
    bool m_hasPremultipliedAlpha = false;
    bool m_hasMipmaps = false;
    bool m_opaqueImage = false;
    GxGLProgram* m_shaderProgram = nullptr;
    StoreForget m_storeForget = nullptr;
    const void* m_storeEntry = nullptr;
};

}  // namespace gx
