#pragma once

#include <cstdint>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNodeRGBA.h"

namespace gx {
class GxSprite;
class GxSpriteBatchNode;
class GxSpriteFrame;
}  // namespace gx

namespace gx::extension {

// A picture that stretches to any size without distorting its borders: the cap insets cut the picture
// (a sprite frame, upright or stored rotated) into nine pieces, of which the four corners keep their size,
// the edges stretch in one direction and the centre in both. The pieces are sprites of one batch node, so
// the whole picture is one draw call. The content size is the size shown; the pieces are laid out again at
// the next visit after the size or the slicing changed. Colour, opacity and colour shift go straight to
// the pieces and the batch node (nothing cascades through the node itself). Insets beyond the picture are
// clamped to it. Main thread only.
class GxScale9Sprite : public GxNodeRGBA {
public:
    // Empty: no picture until setSpriteFrame.
    static GxScale9Sprite* create();
    // The cached frame of that name, else the image file, else the 2x2 white picture: never null.
    static GxScale9Sprite* create(const char* fileName);
    // As above; rect is not used (the whole picture is sliced).
    static GxScale9Sprite* create(const char* fileName, const GxRect& rect, const GxRect& capInsets);
    // Null for a null frame.
    static GxScale9Sprite* createWithSpriteFrame(GxSpriteFrame* spriteFrame);

    GxScale9Sprite() = default;
    ~GxScale9Sprite() override;

    bool init() override;
    void setContentSize(const GxSize& size) override;
    // Lays the pieces out first when the size or the slicing changed.
    void visit() override;
    // The colour shift is carried by the batch node, also into the ones later slicings make.
    void setHueShift(float degrees) override;
    void setSaturationShift(float percent) override;
    void setValueShift(float percent) override;
    void setColorShiftEnabled(bool enabled) override;

    std::uint8_t getOpacity() const override { return m_opacity; }
    void setOpacity(std::uint8_t opacity) override;
    const gxColor3B& getColor() const override { return m_color; }
    void setColor(const gxColor3B& color) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    // The size of the sliced picture.
    virtual GxSize getOriginalSize() const { return m_originalSize; }
    virtual GxSize getPreferredSize() const { return m_preferredSize; }
    // Sets the content size and remembers it.
    virtual void setPreferredSize(const GxSize& size);
    virtual GxRect getCapInsets() const { return m_capInsets; }
    // The middle of the picture, in its own coordinates (origin top left, y down); the zero rectangle
    // takes the middle third each way. Keeps the content size. Without a picture, only stored.
    virtual void setCapInsets(const GxRect& capInsets);
    // Margins in points from each edge; all 0 means the middle thirds. Without a picture, only stored.
    virtual float getInsetLeft() const { return m_insetLeft; }
    virtual void setInsetLeft(float inset);
    virtual float getInsetTop() const { return m_insetTop; }
    virtual void setInsetTop(float inset);
    virtual float getInsetRight() const { return m_insetRight; }
    virtual void setInsetRight(float inset);
    virtual float getInsetBottom() const { return m_insetBottom; }
    virtual void setInsetBottom(float inset);

    // rect: the part of the batch node's texture to slice, in points (zero: the whole texture); rotated:
    // stored turned by 90 degrees. A null batch node makes an empty nine-slice sprite.
    virtual bool initWithBatchNode(GxSpriteBatchNode* batchNode, const GxRect& rect, bool rotated,
                                   const GxRect& capInsets);
    virtual bool initWithBatchNode(GxSpriteBatchNode* batchNode, const GxRect& rect, const GxRect& capInsets);
    // Never fails: the frame of that name, else the image file, else the 2x2 white picture. rect is not
    // used.
    virtual bool initWithFile(const char* fileName, const GxRect& rect, const GxRect& capInsets);
    virtual bool initWithFile(const char* fileName, const GxRect& rect);
    virtual bool initWithFile(const GxRect& capInsets, const char* fileName);
    virtual bool initWithFile(const char* fileName);
    // False for a null frame.
    virtual bool initWithSpriteFrame(GxSpriteFrame* spriteFrame, const GxRect& capInsets);
    virtual bool initWithSpriteFrame(GxSpriteFrame* spriteFrame);
    // False when no cached frame has that name (no image file is tried).
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, const GxRect& capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    // Slices anew: nine new pieces, the content size back to the picture's size.
    virtual bool updateWithBatchNode(GxSpriteBatchNode* batchNode, const GxRect& rect, bool rotated,
                                     const GxRect& capInsets);
    // A new picture with no margins, shown at its own size; null is ignored.
    virtual void setSpriteFrame(GxSpriteFrame* spriteFrame);

    GxSpriteBatchNode* getBatchNode() const { return m_scale9Image; }

private:
    void updateCapInset();
    void updatePositions();
    void releasePieces();
    void applyColorShift(GxSpriteBatchNode* batchNode);

    GxSize m_originalSize;
    GxSize m_preferredSize;
    GxRect m_capInsets;
    float m_insetLeft = 0.0f;
    float m_insetTop = 0.0f;
    float m_insetRight = 0.0f;
    float m_insetBottom = 0.0f;
    bool m_spritesGenerated = false;
    GxRect m_spriteRect;
    bool m_spriteFrameRotated = false;
    GxRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    GxSpriteBatchNode* m_scale9Image = nullptr;  // retained; the node's only child
    GxSprite* m_topLeft = nullptr;               // each piece retained, besides the batch node's hold
    GxSprite* m_top = nullptr;
    GxSprite* m_topRight = nullptr;
    GxSprite* m_left = nullptr;
    GxSprite* m_centre = nullptr;
    GxSprite* m_right = nullptr;
    GxSprite* m_bottomLeft = nullptr;
    GxSprite* m_bottom = nullptr;
    GxSprite* m_bottomRight = nullptr;
    bool m_opacityModifyRGB = false;
    std::uint8_t m_opacity = 255;
    gxColor3B m_color{255, 255, 255};
};

}  // namespace gx::extension
