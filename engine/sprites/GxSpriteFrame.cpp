/*
 * Builds sprite frames and keeps their geometry in two units, pixels and points. The factories and
 * the file name initialiser all end in initWithTexture, which stores the pixel values and derives
 * the point values from them. The name has two uses: it labels the frame, and getTexture loads by
 * it while no texture is set.
 */
#include "engine/sprites/GxSpriteFrame.h"

#include "engine/GxDirector.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"

namespace gx {

namespace {

float contentScaleFactor() {
    return GxDirector::sharedDirector()->getContentScaleFactor();
}

}  // namespace

// Scales up to pixels because initWithTexture takes pixels and divides again: at scale 2, a width
// of 30 points is passed on as 60 pixels and stored as both.
GxSpriteFrame* GxSpriteFrame::createWithTexture(GxTexture2D* texture, const GxRect& rect) {
    const float scale = contentScaleFactor();
    const GxRect rectInPixels(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                              rect.size.height * scale);
    auto* frame = new GxSpriteFrame();
    return gxAutoreleaseIfInit(
        frame, frame->initWithTexture(texture, rectInPixels, false, GxPointZero, rectInPixels.size));
}

GxSpriteFrame* GxSpriteFrame::createWithTexture(GxTexture2D* texture, const GxRect& rectInPixels,
                                                bool rotated, const GxPoint& offsetInPixels,
                                                const GxSize& originalSizeInPixels) {
    auto* frame = new GxSpriteFrame();
    return gxAutoreleaseIfInit(
        frame, frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels));
}

GxSpriteFrame::~GxSpriteFrame() {
    gxReleaseNull(m_texture);
}

GxObject* GxSpriteFrame::copyWithZone(GxZone*) {
    auto* copy = new GxSpriteFrame();
    // This passes a null texture on to initWithTexture, so setTexture must come after it or the
    // copy would lose the shared texture.
    copy->initWithTextureFilename(m_name, m_rectInPixels, m_rotated, m_offsetInPixels,
                                  m_originalSizeInPixels);
    copy->setTexture(m_texture);
    return copy;
}

std::string GxSpriteFrame::getFrameName() const {
    return m_name;
}

// On a frame without a texture this also changes which file getTexture asks for.
void GxSpriteFrame::setFrameName(const std::string& name) {
    m_name = name;
}

bool GxSpriteFrame::initWithTexture(GxTexture2D* texture, const GxRect& rectInPixels, bool rotated,
                                    const GxPoint& offsetInPixels, const GxSize& originalSizeInPixels) {
    gxAssignRetained(m_texture, texture);
    m_rectInPixels = rectInPixels;
    m_rotated = rotated;
    m_offsetInPixels = offsetInPixels;
    m_originalSizeInPixels = originalSizeInPixels;

    // The scale is read once here, so a later change of the director's factor leaves the point
    // values of existing frames as they were.
    const float scale = contentScaleFactor();
    m_rect = GxRect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale,
                    rectInPixels.size.width / scale, rectInPixels.size.height / scale);
    m_offset = offsetInPixels / scale;
    m_originalSize = originalSizeInPixels / scale;
    return true;
}

bool GxSpriteFrame::initWithTextureFilename(const std::string& fileName, const GxRect& rectInPixels,
                                            bool rotated, const GxPoint& offsetInPixels,
                                            const GxSize& originalSizeInPixels) {
    m_name = fileName;
    return initWithTexture(nullptr, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
}

GxTexture2D* GxSpriteFrame::getTexture() {
    if (m_texture) {
        return m_texture;
    }
    if (!m_name.empty()) {
        // The result is not stored in m_texture, so each call asks the cache again until
        // setTexture supplies one.
        return GxTextureCache::sharedTextureCache()->addImage(m_name.c_str());
    }
    return nullptr;
}

void GxSpriteFrame::setTexture(GxTexture2D* texture) {
    if (texture != m_texture) {
        gxAssignRetained(m_texture, texture);
    }
}

}  // namespace gx
