#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxObject.h"

namespace gx {

class GxTexture2D;

// A named rectangle of a texture and what a sprite needs to show it: the rectangle in points and in
// pixels, whether it is stored turned by 90 degrees (its width then runs along the texture's y axis),
// and how a trimmed picture sits inside its untrimmed size. Point values are pixel values over the
// director's content scale factor. Main thread only.
class GxSpriteFrame : public GxObject {
public:
    // rect in points; not rotated, no offset, untrimmed size = the rect's size.
    static GxSpriteFrame* createWithTexture(GxTexture2D* texture, const GxRect& rect);
    // Every value in pixels.
    static GxSpriteFrame* createWithTexture(GxTexture2D* texture, const GxRect& rectInPixels, bool rotated,
                                            const GxPoint& offsetInPixels,
                                            const GxSize& originalSizeInPixels);

    GxSpriteFrame() = default;
    ~GxSpriteFrame() override;

    // A new frame the caller owns, sharing the texture and the name.
    GxObject* copyWithZone(GxZone* zone) override;
    virtual std::string getFrameName() const;
    virtual void setFrameName(const std::string& name);

    // texture may be null.
    bool initWithTexture(GxTexture2D* texture, const GxRect& rectInPixels, bool rotated,
                         const GxPoint& offsetInPixels, const GxSize& originalSizeInPixels);
    // No texture: the file name stands for it until getTexture loads it.
    bool initWithTextureFilename(const std::string& fileName, const GxRect& rectInPixels, bool rotated,
                                 const GxPoint& offsetInPixels, const GxSize& originalSizeInPixels);

    // The texture; without one, the texture cache's texture for the frame's name (not kept), or null.
    GxTexture2D* getTexture();
    void setTexture(GxTexture2D* texture);

    const GxPoint& getOffset() const { return m_offset; }
    const GxSize& getOriginalSize() const { return m_originalSize; }
    const GxRect& getRectInPixels() const { return m_rectInPixels; }
    bool isRotated() const { return m_rotated; }
    const GxRect& getRect() const { return m_rect; }
    const GxPoint& getOffsetInPixels() const { return m_offsetInPixels; }
    const GxSize& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }

private:
    GxPoint m_offset;
    GxSize m_originalSize;
    GxRect m_rectInPixels;
    bool m_rotated = false;
    GxRect m_rect;
    GxPoint m_offsetInPixels;
    GxSize m_originalSizeInPixels;
    GxTexture2D* m_texture = nullptr;  // retained
    std::string m_name;
};

}  // namespace gx
