/*
 * Turns raw pixels, decoded images, rasterised text and parsed PVR or ETC files into a GL texture,
 * with the size, format, texture coordinates and blend information needed to draw it. Images and
 * text end in initWithRgbaPixels, which converts RGBA bytes if the target format needs it and then
 * passes them to initWithData, where the GL name is made. PVR and ETC files go another way: a
 * parser makes the names and takePVR or takeETC moves them into this object. initWithData clears
 * the alpha flags, so the callers above it set theirs only after it has succeeded. Two file-wide
 * settings, the default alpha format and the PVR premultiplied flag, are read when a texture is
 * made and do not alter existing ones.
 */
#include "engine/textures/GxTexture2D.h"

#include <memory>
#include <new>

#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/platform/linux/GxImage.h"
#include "engine/platform/linux/GxRgbaBitmap.h"
#include "engine/platform/linux/GxTextRasterizer.h"
#include "engine/textures/GxTextureETC.h"
#include "engine/textures/GxTexturePVR.h"
#include "engine/textures/GxTextureSupport.h"

namespace gx {

namespace {

// The director's content scale factor: the engine draws at 1.0 throughout, so points are pixels.
constexpr float kContentScaleFactor = 1.0f;

// A buffer kept from upload to upload that has grown past this (a picture of 512 x 512 pixels) is let go
// when its upload ends, so one large picture does not hold its memory for the rest of the run.
constexpr size_t kMostKeptBytes = size_t(1) << 20;

// Scope guard over a kept buffer and its size. It holds references, so it sees the sizes as they
// are when the function returns, by which time glTexImage2D has copied the pixels. Both are
// cleared together: a size left behind without its buffer would make the next call believe it had
// room. A buffer of exactly 1048576 bytes stays; one byte more is freed.
struct ReleaseIfLarge {
    std::unique_ptr<unsigned char[]>& buffer;
    size_t& bytes;
    ~ReleaseIfLarge() {
        if (bytes > kMostKeptBytes) {
            buffer.reset();
            bytes = 0;
        }
    }
};

// Applies only to pixels said to have alpha; those without go to RGB888 or RGB565 whatever this
// holds.
GxTexture2DPixelFormat g_defaultAlphaPixelFormat = kGxTexture2DPixelFormatRGBA8888;
bool g_PVRHaveAlphaPremultiplied = false;

// The format and type arguments of glTexImage2D, which together tell the GL how to read the pixels
// in memory.
struct UploadFormat {
    GLenum format;
    GLenum type;
};

// Formats 0 to 7 only; the internal format is the format, as GLES2 requires.
UploadFormat uploadFormat(GxTexture2DPixelFormat pixelFormat) {
    switch (pixelFormat) {
        case kGxTexture2DPixelFormatRGB888:
            return {GL_RGB, GL_UNSIGNED_BYTE};
        case kGxTexture2DPixelFormatRGB565:
            return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case kGxTexture2DPixelFormatA8:
            return {GL_ALPHA, GL_UNSIGNED_BYTE};
        case kGxTexture2DPixelFormatI8:
            return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
        case kGxTexture2DPixelFormatAI88:
            return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
        case kGxTexture2DPixelFormatRGBA4444:
            return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case kGxTexture2DPixelFormatRGB5A1:
            return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        // RGBA8888 arrives here. A compressed format would too, which is why initWithData turns
        // those away before asking.
        default:
            return {GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

// The GL takes each row to start at a multiple of this alignment, while the rows here are packed
// without padding. The largest of 8, 4, 2 and 1 that divides the row length therefore adds no gap.
// An RGB888 row of 5 pixels is 15 bytes and needs 1; a row of 6 is 18 bytes and gets 2; a row of 8
// is 24 bytes and gets 8.
GLint unpackAlignment(uint64_t bytesPerRow) {
    if (bytesPerRow % 8 == 0) {
        return 8;
    }
    if (bytesPerRow % 4 == 0) {
        return 4;
    }
    return bytesPerRow % 2 == 0 ? 2 : 1;
}

// Packs both alignments into one number for the rasteriser: the vertical one in the high hex digit
// (1 top, 2 bottom, 3 centre), the horizontal one in the low digit (1 left, 2 right, 3 centre).
// Bottom right gives 0x22 and centred both ways gives 0x33. The enum values differ from these
// codes, so they cannot be shifted in directly.
int alignmentCode(const gxFontDefinition& definition) {
    int vertical = 0;
    switch (definition.m_vertAlignment) {
        case kGxVerticalTextAlignmentTop:
            vertical = 0x10;
            break;
        case kGxVerticalTextAlignmentCenter:
            vertical = 0x30;
            break;
        case kGxVerticalTextAlignmentBottom:
            vertical = 0x20;
            break;
        default:
            // No valid pair gives 0, as both digits are at least 1, so initWithString can use it
            // as the failure value.
            return 0;
    }
    switch (definition.m_alignment) {
        case kGxTextAlignmentCenter:
            return vertical | 0x3;
        case kGxTextAlignmentRight:
            return vertical | 0x2;
        // An unknown horizontal value falls back to left, unlike an unknown vertical one, which
        // fails the whole text.
        default:
            return vertical | 0x1;
    }
}

}  // namespace

GxTexture2D::GxTexture2D() = default;

GxTexture2D::~GxTexture2D() {
    // The store is told first, while this object is still whole, so that its entry does not
    // outlast the texture it points to.
    if (m_storeForget) {
        m_storeForget(m_storeEntry);
    }
    gxReleaseNull(m_shaderProgram);
    deleteNames();
}

// Covers both the colour name and the separate alpha name of ETC textures. The init paths also run
// it before they take new names, so using one object twice does not leak the first texture.
void GxTexture2D::deleteNames() {
    GxTextureSupport::deleteNames(m_name, m_alphaName);
}

GxSize GxTexture2D::getContentSize() {
    return GxSize(m_contentSize.width / kContentScaleFactor, m_contentSize.height / kContentScaleFactor);
}

// The texture keeps its own reference to the program, which the destructor gives up.
void GxTexture2D::setShaderProgram(GxGLProgram* program) {
    gxAssignRetained(m_shaderProgram, program);
}

bool GxTexture2D::initWithData(const void* data, GxTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const GxSize& contentSize) {
    // A compressed format would leave a name without pixels that draws as black.
    if (!gxTexture2DFormatIsUploadable(pixelFormat)) {
        GxLog("GxTexture2D: pixel format %d cannot be uploaded from memory", static_cast<int>(pixelFormat));
        return false;
    }
    // Only after the format check, so a refused format leaves the texture this object already had
    // untouched.
    deleteNames();
    // gxTexture2DBitsPerPixel counts RGB888 as 32 bits, but the rows uploaded here hold 3 bytes a
    // pixel. With 32, a width of 5 would count as 20 bytes and choose alignment 4; the GL would
    // then step 16 bytes for each 15-byte row and the picture would shear.
    const uint64_t bitsPerPixel =
        pixelFormat == kGxTexture2DPixelFormatRGB888 ? 24 : gxTexture2DBitsPerPixel(pixelFormat);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment(pixelsWide * bitsPerPixel / 8));

    // glGetError also reports errors left by earlier calls. They are cleared here so that the
    // check after the upload does not blame this texture for them.
    GxTextureSupport::discardGLErrors();
    glGenTextures(1, &m_name);
    gxGLBindTexture2D(m_name);
    // Filters belong to the bound texture, so this follows the bind. The GL's initial minifying
    // filter expects mip levels; with the single level uploaded here the texture would count as
    // incomplete and sample as black.
    GxTextureSupport::setClampedFilters(GL_LINEAR, GL_LINEAR);
    const UploadFormat upload = uploadFormat(pixelFormat);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, upload.format, upload.type, data);
    // A size beyond the GL's limits or a GL out of memory leaves a name without pixels, which would
    // draw black for as long as the texture lives.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        GxLog("GxTexture2D: %u x %u pixels of format %d failed to upload: GL error 0x%04x", pixelsWide,
              pixelsHigh, static_cast<int>(pixelFormat), error);
        deleteNames();
        return false;
    }

    m_contentSize = contentSize;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_pixelFormat = pixelFormat;
    // The share of the texture that the content fills: content 100 wide in 128 pixels gives
    // 0.78125. A zero size gives 0 instead of a division by zero.
    m_maxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_maxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    // Raw data is taken as straight alpha and not known to be opaque. Callers that know better set
    // these flags after this returns, and setting them earlier would be lost here.
    m_hasPremultipliedAlpha = false;
    m_opaqueImage = false;
    m_hasMipmaps = false;
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTexture));
    return true;
}

bool GxTexture2D::initWithImage(GxImage* image) {
    if (!image || !image->getData()) {
        GxLog("GxTexture2D: no image to make a texture of");
        return false;
    }
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();
    const int maxSize = GxTextureSupport::maxTextureSize();
    // Checked before any conversion, so an image the GL could not take costs no buffer.
    if (width > static_cast<unsigned int>(maxSize) || height > static_cast<unsigned int>(maxSize)) {
        GxLog("GxTexture2D: an image of %u x %u is larger than this GL's %d x %d", width, height, maxSize,
              maxSize);
        return false;
    }
    return initPremultipliedATextureWithImage(image, width, height);
}

bool GxTexture2D::initPremultipliedATextureWithImage(GxImage* image, unsigned int width,
                                                     unsigned int height) {
    if (!initWithRgbaPixels(image->getData(), width, height, image->hasAlpha(), image->getBitsPerComponent(),
                            image->isPremultipliedAlpha())) {
        return false;
    }
    // Has to follow the upload, because initWithData resets the flag.
    m_opaqueImage = image->isOpaque();
    return true;
}

bool GxTexture2D::initWithRgbaPixels(const unsigned char* rgba, unsigned int width, unsigned int height,
                                     bool hasAlpha, int bitsPerComponent, bool premultiplied) {
    // Images hold 4 bytes a pixel whether or not they have alpha.
    GxTexture2DPixelFormat format = g_defaultAlphaPixelFormat;
    if (!hasAlpha) {
        // Fewer than 8 bits a component fit the 16-bit format; from 8 up, the full bytes are kept.
        format = bitsPerComponent >= 8 ? kGxTexture2DPixelFormatRGB888 : kGxTexture2DPixelFormatRGB565;
    }
    const size_t pixelCount = static_cast<size_t>(width) * height;
    const size_t bytesPerPixel = gxConvertedBytesPerPixel(format);
    const void* pixels = rgba;
    // Zero bytes means the converter has nothing to do for this format. RGBA8888 is then uploaded
    // straight from the caller's pixels without a copy, and a compressed default format is refused
    // below.
    if (bytesPerPixel != 0) {
        // Kept from upload to upload: a label drawn again converts into the same memory.
        thread_local std::unique_ptr<unsigned char[]> converted;
        thread_local size_t convertedBytes = 0;
        const size_t bytes = pixelCount * bytesPerPixel;
        // The buffer grows but is never shrunk here, so a smaller image reuses it. If the
        // allocation fails, the size becomes 0 along with the null buffer and the next call tries
        // again.
        if (!converted || convertedBytes < bytes) {
            converted.reset(new (std::nothrow) unsigned char[bytes]);
            convertedBytes = converted ? bytes : 0;
        }
        const ReleaseIfLarge release{converted, convertedBytes};
        if (!converted) {
            GxLog("GxTexture2D: no memory to convert an image of %u x %u", width, height);
            return false;
        }
        gxConvertRGBA8888Pixels(rgba, pixelCount, format, converted.get());
        pixels = converted.get();
    } else if (format != kGxTexture2DPixelFormatRGBA8888) {
        GxLog("GxTexture2D: images cannot be converted to pixel format %d", static_cast<int>(format));
        return false;
    }
    if (!initWithData(pixels, format, width, height,
                      GxSize(static_cast<float>(width), static_cast<float>(height)))) {
        return false;
    }
    m_hasPremultipliedAlpha = premultiplied;
    return true;
}

gxBlendFunc gxBlendFuncForTexture(GxTexture2D* texture) {
    // Premultiplied colours already carry their alpha, so they are added as they are.
    // Half-transparent white is stored as 128, 128, 128, 128: GL_ONE adds 128 to the target, while
    // GL_SRC_ALPHA would scale it again to about 64 and darken soft edges.
    if (texture && texture->hasPremultipliedAlpha()) {
        return gxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    }
    return gxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

bool GxTexture2D::initWithString(const char* text, const gxFontDefinition& definition) {
    const int code = alignmentCode(definition);
    if (code == 0) {
        GxLog("GxTexture2D: vertical alignment %d is none of top, centre and bottom",
              static_cast<int>(definition.m_vertAlignment));
        return false;
    }
    const gxFontShadow& shadow = definition.m_shadow;
    const gxFontStroke& stroke = definition.m_stroke;
    const bool hasShadow = shadow.m_shadowEnabled;
    const bool hasStroke = stroke.m_strokeEnabled;
    const gxColor3B fill = definition.m_fontFillColor;
    // The style and the bitmap are kept from text to text, so drawing a label again allocates nothing.
    thread_local GxTextStyle style;
    thread_local GxRgbaBitmap bitmap;
    // The bitmap's own pixel pointer and capacity are handed to the guard, so a very large text
    // gives its memory back on every return path below.
    const ReleaseIfLarge release{bitmap.pixels, bitmap.capacity};
    style.fontName = definition.m_fontName;
    style.fontSize = definition.m_fontSize;
    style.width = static_cast<int>(definition.m_dimensions.width);
    style.height = static_cast<int>(definition.m_dimensions.height);
    style.alignCode = code;
    style.fillR = fill.r / 255.0f;
    style.fillG = fill.g / 255.0f;
    style.fillB = fill.b / 255.0f;
    // The style still holds the previous text's values, so switched-off shadow and stroke fields
    // are written as zero; skipping them would carry one label's settings into the next.
    style.shadow = hasShadow;
    style.shadowOffsetX = hasShadow ? shadow.m_shadowOffset.width : 0.0f;
    style.shadowOffsetY = hasShadow ? shadow.m_shadowOffset.height : 0.0f;
    style.shadowOpacity = hasShadow ? shadow.m_shadowOpacity : 0.0f;
    style.shadowBlur = hasShadow ? shadow.m_shadowBlur : 0.0f;
    style.stroke = hasStroke;
    style.strokeR = hasStroke ? stroke.m_strokeColor.r / 255.0f : 0.0f;
    style.strokeG = hasStroke ? stroke.m_strokeColor.g / 255.0f : 0.0f;
    style.strokeB = hasStroke ? stroke.m_strokeColor.b / 255.0f : 0.0f;
    style.strokeSize = hasStroke ? stroke.m_strokeSize : 0.0f;
    if (!text || !GxTextRasterizer::rasterize(text, style, bitmap)) {
        return false;
    }
    const int maxSize = GxTextureSupport::maxTextureSize();
    if (bitmap.width > maxSize || bitmap.height > maxSize) {
        GxLog("GxTexture2D: an image of %u x %u is larger than this GL's %d x %d", bitmap.width,
              bitmap.height, maxSize, maxSize);
        return false;
    }
    // The rasterised pixels are passed as having alpha, with 8 bits a component and premultiplied.
    // They therefore take the default alpha format, and blend with GL_ONE.
    return initWithRgbaPixels(bitmap.pixels.get(), bitmap.width, bitmap.height, true, 8, true);
}

bool GxTexture2D::initWithPVRFile(const char* path) {
    auto* parser = new GxTexturePVR;
    // A parser that fails has released itself.
    if (!parser->initWithContentsOfFile(path, true)) {
        return false;
    }
    // Hands over the only reference held here; takePVR releases the parser whether it succeeds or
    // fails.
    return takePVR(parser);
}

bool GxTexture2D::initWithETCFile(const char* path) {
    auto* parser = new GxTextureETC;
    if (!parser->initWithFile(path, true)) {
        return false;
    }
    return takeETC(parser);
}

// Second half of a load whose parsing is already done: the parser makes its GL names here, then
// the same take step as for files moves them over. For the two known kinds the caller's reference
// is spent on every path, so the parser must not be used afterwards.
bool GxTexture2D::initWithDecodedTexture(GxObject* parser, int kind) {
    if (!parser) {
        return false;
    }
    if (kind == kGxDecodedTexturePVR) {
        // A parser of another class gives null here, so the release below goes through the
        // original pointer.
        auto* pvr = dynamic_cast<GxTexturePVR*>(parser);
        if (!pvr || !pvr->createGLTexture()) {
            parser->release();
            return false;
        }
        return takePVR(pvr);
    }
    if (kind == kGxDecodedTextureETC) {
        auto* etc = dynamic_cast<GxTextureETC*>(parser);
        if (!etc || !etc->createTextures()) {
            parser->release();
            return false;
        }
        return takeETC(etc);
    }
    return false;
}

bool GxTexture2D::takePVR(GxTexturePVR* parser) {
    // A file without levels parses, but a texture without pixels would only ever draw black.
    if (parser->getNumberOfMipmaps() == 0 || parser->getName() == 0) {
        GxLog("GxTexture2D: the PVR file holds no mip level");
        parser->release();
        return false;
    }
    deleteNames();
    // Set before the release, as the name has to outlive the parser that made it. The getters are
    // also read first, since the release may destroy the parser.
    parser->setRetainName(true);
    m_name = parser->getName();
    m_pixelsWide = parser->getWidth();
    m_pixelsHigh = parser->getHeight();
    m_contentSize = GxSize(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
    m_pixelFormat = parser->getFormat();
    m_maxS = 1.0f;
    m_maxT = 1.0f;
    // A copy of the setting as it stands now: it has to be chosen before the file is loaded.
    m_hasPremultipliedAlpha = g_PVRHaveAlphaPremultiplied;
    // One level is only the base picture. setAliasTexParameters relies on this to choose a filter
    // that matches the levels present.
    m_hasMipmaps = parser->getNumberOfMipmaps() > 1;
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTexture));
    parser->release();
    return true;
}

// Takes two names, as ETC1 data has no alpha channel and the transparency lives in a texture of
// its own. Whoever draws this has to bind getAlphaName as well as getName.
bool GxTexture2D::takeETC(GxTextureETC* parser) {
    deleteNames();
    parser->setRetainName(true);
    m_name = parser->getName();
    m_alphaName = parser->getAlphaName();
    m_pixelsWide = parser->getWidth();
    m_pixelsHigh = parser->getHeight();
    m_contentSize = GxSize(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
    m_pixelFormat = kGxTexture2DPixelFormatETC;
    m_maxS = 1.0f;
    m_maxT = 1.0f;
    m_hasPremultipliedAlpha = false;
    m_hasMipmaps = false;
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTexture));
    parser->release();
    return true;
}

void GxTexture2D::setAliasTexParameters() {
    gxGLBindTexture2D(m_name);
    // A mipmap filter on a texture with one level would make it incomplete and sample as black,
    // while plain GL_NEAREST on a mipmapped one would ignore its smaller levels. Magnifying only
    // ever reads the base level, so it needs no such choice.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GxTexture2D::setDefaultAlphaPixelFormat(GxTexture2DPixelFormat format) {
    g_defaultAlphaPixelFormat = format;
}

GxTexture2DPixelFormat GxTexture2D::defaultAlphaPixelFormat() {
    return g_defaultAlphaPixelFormat;
}

void GxTexture2D::setPVRPremultipliedAlpha(bool premultiplied) {
    g_PVRHaveAlphaPremultiplied = premultiplied;
}

bool GxTexture2D::isPVRPremultipliedAlpha() {
    return g_PVRHaveAlphaPremultiplied;
}

}  // namespace gx
