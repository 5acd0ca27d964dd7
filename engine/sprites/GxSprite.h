#pragma once

#include <cstdint>

#include "engine/base/GxAffineTransform.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNodeRGBA.h"
#include "engine/nodes/GxTextureProtocol.h"

namespace gx {

class GxSpriteBatchNode;
struct GxRenderState;
class GxSpriteFrame;
class GxTexture2D;
class GxTextureAtlas;

// The atlas index of a sprite whose quad has no place in an atlas.
constexpr std::uint32_t kGxSpriteIndexNotInitialized = 0xFFFFFFFF;

// One rectangle of a texture shown as a node: a quad of four vertices (top-left, bottom-left, top-right,
// bottom-right) with position, colour and texture coordinates. Standalone, it draws its quad with one
// call; in a sprite batch node it never draws itself but keeps its quad, in the batch node's space, up to
// date in the batch node's atlas, which draws every sprite of the batch at once. A trimmed frame's
// rectangle sits inside the untrimmed content size at its offset; a rotated frame is stored turned by 90
// degrees and shown upright. Colours are premultiplied by the opacity when the texture is. Main thread
// only.
class GxSprite : public GxNodeRGBA, public GxTextureProtocol {
public:
    // The 2x2 white texture with an empty rect.
    static GxSprite* create();
    // A cached sprite frame of that name, else the image file, else the 2x2 white texture: never null.
    static GxSprite* create(const char* fileName);
    // Null for a null texture.
    static GxSprite* createWithTexture(GxTexture2D* texture);
    // Null for a null frame.
    static GxSprite* createWithSpriteFrame(GxSpriteFrame* spriteFrame);

    GxSprite() = default;
    ~GxSprite() override;

    bool init() override;

    // A change of the transform (the node's setters) leaves a batched sprite's quad, and its children's,
    // to be rewritten at the next transform update; so do these two.
    void setVertexZ(float z) override;
    void setVisible(bool visible) override;

    // In a batch node a child must be a sprite of the batch node's texture (others are refused with a
    // log line); its quads join the atlas. The node's one- and two-argument forms come here.
    using GxNodeRGBA::addChild;
    void addChild(GxNode* child, int zOrder, int tag) override;
    void removeChild(GxNode* child, bool cleanup) override;
    using GxNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(GxNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    // In a batch node: rewrites the quad in the atlas when dirty (zeroed while the sprite or a sprite
    // above it is hidden), then does the same for the children.
    void updateTransform() override;
    // "ShaderPositionTextureColorShift" while the colour shift is on, else "ShaderPositionTextureColor".
    void updateShaderProgram() override;

    void setOpacity(std::uint8_t opacity) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void setColor(const gxColor3B& color) override;
    void updateDisplayedColor(const gxColor3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override;

    // False for a null texture.
    virtual bool initWithTexture(GxTexture2D* texture);
    // rect in points.
    virtual bool initWithTexture(GxTexture2D* texture, const GxRect& rect);
    // A null texture means the 2x2 white texture.
    virtual bool initWithTexture(GxTexture2D* texture, const GxRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(GxSpriteFrame* spriteFrame);
    // False when no cached frame has that name.
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    virtual bool initWithFile(const char* fileName);
    // The rect is not used: the whole frame is shown.
    virtual bool initWithFile(const char* fileName, const GxRect& rect);

    // Ignored in a batch node; null means the 2x2 white texture. A new texture sets the blending and the
    // program again.
    void setTexture(GxTexture2D* texture) override;
    GxTexture2D* getTexture() override;
    void setBlendFunc(gxBlendFunc blendFunc) override;
    gxBlendFunc getBlendFunc() override;

    virtual GxSpriteBatchNode* getBatchNode();
    // Called by the batch node when the sprite joins it (null when it leaves: the quad is placed for
    // drawing alone again).
    virtual void setBatchNode(GxSpriteBatchNode* batchNode);

    // Not rotated, untrimmed size = the rect's size.
    virtual void setTextureRect(const GxRect& rect);
    // rect in points; the content size becomes the untrimmed size.
    virtual void setTextureRect(const GxRect& rect, bool rotated, const GxSize& untrimmedSize);
    virtual void setVertexRect(const GxRect& rect);
    // Null is ignored.
    virtual void setDisplayFrame(GxSpriteFrame* spriteFrame);
    virtual bool isFrameDisplayed(GxSpriteFrame* spriteFrame);
    // A new autoreleased frame of what the sprite shows.
    virtual GxSpriteFrame* displayFrame();
    // An unknown animation or an index outside its frames changes nothing.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);
    // Batched: whether the quad waits for rewriting (marked, or the sprite or a sprite above it in the
    // batch changed its transform since the last update).
    virtual bool isDirty();
    virtual void setDirty(bool dirty);
    // rect in points.
    virtual void setTextureCoords(const GxRect& rect);
    // Premultiplied textures blend (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) and premultiply the vertex colours;
    // others blend (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool dirty);

    // Mirror the picture (texture coordinates and the trimmed offset).
    void setFlipX(bool flipX);
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return m_flipY; }

    // Asks for the memory a transform update of the sprite reads and writes, ahead of the update: for the
    // walks over thousands of batched sprites, which lie scattered over the heap.
    void prefetchForUpdate() const;

    const gxV3F_C4B_T2F_Quad& getQuad() const { return m_quad; }
    const GxRect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Where the rect's lower-left corner sits inside the content size.
    const GxPoint& getOffsetPosition() const { return m_offsetPosition; }
    std::uint32_t getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(std::uint32_t index) { m_atlasIndex = index; }
    GxTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    void setTextureAtlas(GxTextureAtlas* atlas) { m_textureAtlas = atlas; }

protected:
    // The vertex colours from the displayed colour and opacity; in a batch node, into the atlas too.
    void updateColor();
    // False when the sprite draws nothing itself (batched, or without program or texture).
    bool beginDraw();
    // Hands one quad (vertex order top-left, bottom-left, top-right, bottom-right, in the sprite's space)
    // to the renderer after beginDraw, drawn with the sprite's texture, blending, program and colour shift.
    void drawQuad(const gxV3F_C4B_T2F_Quad& quad);
    GxRenderState renderState();

private:
    void markDirtyAfterTransformChange();
    // Standalone vertex positions: the rect at the offset position, z 0.
    void placeVertices();
    // Refuses (with a log line) what a batched sprite cannot hold: anything but a sprite of its batch
    // node's texture.
    bool acceptsChild(GxNode* child);

    // Laid out as the node's fields: what a batched sprite's transform update reads and writes first.
    bool m_dirty = false;
    bool m_recursiveDirty = false;
    bool m_hasChildren = false;
    bool m_shouldBeHidden = false;
    std::uint32_t m_atlasIndex = kGxSpriteIndexNotInitialized;
    GxSpriteBatchNode* m_batchNode = nullptr;
    GxTextureAtlas* m_textureAtlas = nullptr;
    GxPoint m_offsetPosition;
    GxRect m_rect;
    GxAffineTransform m_transformToBatch = GxAffineTransformIdentity;
    gxV3F_C4B_T2F_Quad m_quad{};
    GxTexture2D* m_texture = nullptr;  // retained
    gxBlendFunc m_blendFunc{1, 771};
    bool m_rectRotated = false;
    bool m_opacityModifyRGB = false;
    bool m_flipX = false;
    bool m_flipY = false;
    GxPoint m_unflippedOffsetPositionFromCenter;
};

}  // namespace gx
