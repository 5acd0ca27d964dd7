/*
 * Shows a textured rectangle as one quad, drawn by itself or kept in a slot of a batch node's
 * atlas; m_batchNode decides which. Unbatched, the vertices stay in the sprite's own space and
 * draw passes the quad to the renderer. Batched, draw does nothing: geometry changes mark the
 * sprite dirty, and updateTransform later writes positions relative to the batch node into the
 * atlas. Since a child's position builds on its parent's, the dirty mark spreads downwards and
 * parents are updated before their children.
 */
#include "engine/sprites/GxSprite.h"

#include <GLES2/gl2.h>

#include <utility>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/sprites/GxAnimation.h"
#include "engine/sprites/GxAnimationCache.h"
#include "engine/sprites/GxAnimationFrame.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"

namespace gx {

namespace {

float contentScaleFactor() {
    return GxDirector::sharedDirector()->getContentScaleFactor();
}

// With scale 2 the rect (10, 5, 30, 20) becomes (20, 10, 60, 40).
GxRect scaled(const GxRect& rect, float scale) {
    return GxRect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                  rect.size.height * scale);
}

// The cast cuts the fraction off: 200 at opacity 128 gives 25600 / 255 = 100.39, stored as 100.
// The largest product, 65025, fits an int.
std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t opacity) {
    return static_cast<std::uint8_t>(static_cast<float>(channel * opacity) / 255.0f);
}

}  // namespace

GxSprite* GxSprite::create() {
    auto* sprite = new GxSprite();
    return gxAutoreleaseIfInit(sprite, sprite->init());
}

GxSprite* GxSprite::create(const char* fileName) {
    auto* sprite = new GxSprite();
    return gxAutoreleaseIfInit(sprite, sprite->initWithFile(fileName));
}

GxSprite* GxSprite::createWithTexture(GxTexture2D* texture) {
    auto* sprite = new GxSprite();
    return gxAutoreleaseIfInit(sprite, sprite->initWithTexture(texture));
}

GxSprite* GxSprite::createWithSpriteFrame(GxSpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return nullptr;
    }
    auto* sprite = new GxSprite();
    return gxAutoreleaseIfInit(sprite, sprite->initWithSpriteFrame(spriteFrame));
}

GxSprite::~GxSprite() {
    gxReleaseNull(m_texture);
}

// Passes no texture on purpose: setTexture puts gxWhiteTexture in its place, and the rect stays
// empty until one is set.
bool GxSprite::init() {
    return initWithTexture(nullptr, GxRectZero);
}

bool GxSprite::initWithTexture(GxTexture2D* texture) {
    // Null is refused here, unlike in the overloads with a rect, because the rect is taken from
    // the texture's size.
    if (!texture) {
        return false;
    }
    const GxSize size = texture->getContentSize();
    return initWithTexture(texture, GxRect(0.0f, 0.0f, size.width, size.height));
}

bool GxSprite::initWithTexture(GxTexture2D* texture, const GxRect& rect) {
    return initWithTexture(texture, rect, false);
}

bool GxSprite::initWithTexture(GxTexture2D* texture, const GxRect& rect, bool rotated) {
    if (!GxNodeRGBA::init()) {
        return false;
    }
    // Cleared before the setters below, since a batched sprite ignores setTexture and reads its
    // texture size from the atlas.
    m_batchNode = nullptr;
    m_recursiveDirty = false;
    setDirty(false);
    m_opacityModifyRGB = true;
    m_blendFunc = gxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_flipX = m_flipY = false;
    setAnchorPoint(GxPoint(0.5f, 0.5f));
    m_offsetPosition = GxPointZero;
    m_hasChildren = false;

    m_quad = gxV3F_C4B_T2F_Quad{};
    const gxColor4B white{255, 255, 255, 255};
    m_quad.tl.colors = m_quad.bl.colors = m_quad.tr.colors = m_quad.br.colors = white;

    // The texture goes in before the rect, because the texture coordinates are fractions of its
    // pixel size.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Also resets the atlas index and places the vertices.
    setBatchNode(nullptr);
    return true;
}

bool GxSprite::initWithSpriteFrame(GxSpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return false;
    }
    const bool initialised = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    // The call above knows only texture and rect; this one adds the frame's offset, rotation and
    // untrimmed size.
    setDisplayFrame(spriteFrame);
    return initialised;
}

bool GxSprite::initWithSpriteFrameName(const char* spriteFrameName) {
    GxSpriteFrame* frame = GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    return frame && initWithSpriteFrame(frame);
}

// The name goes through the sprite frame cache; a null frame from there makes the initialiser
// answer false.
bool GxSprite::initWithFile(const char* fileName) {
    return initWithSpriteFrame(GxSpriteFrameCache::spriteFrameOrTextureByName(fileName));
}

bool GxSprite::initWithFile(const char* fileName, const GxRect&) {
    return initWithFile(fileName);
}

// The z value is written into each corner of a batched quad, so a change has to reach the atlas.
void GxSprite::setVertexZ(float z) {
    GxNodeRGBA::setVertexZ(z);
    markDirtyAfterTransformChange();
}

// A hidden batched sprite keeps its atlas slot, so updateTransform must run to collapse or restore
// its quad.
void GxSprite::setVisible(bool visible) {
    GxNodeRGBA::setVisible(visible);
    markDirtyAfterTransformChange();
}

void GxSprite::addChild(GxNode* child, int zOrder, int tag) {
    if (!canAddChild(child) || !acceptsChild(child)) {
        return;
    }
    if (m_batchNode) {
        // The unchecked cast relies on acceptsChild having proved that a batched sprite's child is
        // a sprite.
        m_batchNode->appendChild(static_cast<GxSprite*>(child));
        if (!isReorderChildDirty()) {
            setReorderChildDirtyRecursively();
        }
    }
    GxNodeRGBA::addChild(child, zOrder, tag);
    m_hasChildren = true;
}

// An unbatched sprite takes any node. Under a batch node the limit is needed because
// updateTransform and isDirty cast parents to GxSprite without a check.
bool GxSprite::acceptsChild(GxNode* child) {
    if (!m_batchNode) {
        return true;
    }
    auto* sprite = dynamic_cast<GxSprite*>(child);
    if (!sprite || !m_batchNode->canHold(sprite)) {
        GxLog("GxSprite::addChild: a batched sprite takes only sprites of its batch node's texture");
        return false;
    }
    return true;
}

void GxSprite::removeChild(GxNode* child, bool cleanup) {
    // The parent test keeps another node's child from losing its atlas slot. The slot is given up
    // before the base class detaches the child.
    if (m_batchNode && child && child->getParent() == this) {
        if (auto* sprite = dynamic_cast<GxSprite*>(child)) {
            m_batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    GxNodeRGBA::removeChild(child, cleanup);
}

void GxSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_batchNode && getChildren()) {
        for (GxObject* child : *getChildren()) {
            if (auto* sprite = dynamic_cast<GxSprite*>(child)) {
                m_batchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    GxNodeRGBA::removeAllChildrenWithCleanup(cleanup);
    // removeChild does not clear this flag, so true means there may be children; walks over the
    // list test getChildren as well.
    m_hasChildren = false;
}

void GxSprite::reorderChild(GxNode* child, int zOrder) {
    if (!child || zOrder == child->getZOrder()) {
        return;
    }
    // The batch node is told once; further reorders before the next sort find the flag set and are
    // covered by that sort.
    if (m_batchNode && !isReorderChildDirty()) {
        setReorderChildDirtyRecursively();
        m_batchNode->reorderBatch(true);
    }
    GxNodeRGBA::reorderChild(child, zOrder);
}

void GxSprite::sortAllChildren() {
    if (!isReorderChildDirty()) {
        return;
    }
    GxNodeRGBA::sortAllChildren();
    // Batched descendants share one atlas, so their order is settled in the same pass. A child
    // whose own flag is clear returns at once.
    if (m_batchNode && getChildren()) {
        for (GxObject* child : *getChildren()) {
            static_cast<GxNode*>(child)->sortAllChildren();
        }
    }
}

void GxSprite::draw() {
    if (beginDraw()) {
        drawQuad(m_quad);
    }
}

void GxSprite::drawQuad(const gxV3F_C4B_T2F_Quad& quad) {
    GxRenderer::sharedRenderer()->addQuads(renderState(), &quad, 1);
}

bool GxSprite::beginDraw() {
    // A batched sprite is left out here because its quad is already in the batch node's atlas and
    // would be drawn twice.
    return !m_batchNode && getShaderProgram() && m_texture;
}

GxRenderState GxSprite::renderState() {
    GxRenderState state;
    state.program = getShaderProgram();
    state.texture = m_texture ? m_texture->getName() : 0;
    state.opaqueTexture = m_texture && m_texture->isOpaque();
    state.blend = m_blendFunc;
    state.colorShift = isColorShiftEnabled();
    // Without a colour shift the three values keep the defaults of GxRenderState.
    if (state.colorShift) {
        state.hueShift = getHueShaderValue();
        state.saturationShift = getSaturationShaderValue();
        state.valueShift = getValueShaderValue();
    }
    return state;
}

void GxSprite::updateTransform() {
    // Called apart from the test below, so that it runs even when m_dirty alone would be enough.
    const bool moved = takeTransformChange();
    if (moved || m_dirty) {
        GxNode* parent = getParent();
        // Below the batch node every node is a sprite (the batch node and batched sprites take no other).
        auto* parentSprite = parent && parent != m_batchNode ? static_cast<GxSprite*>(parent) : nullptr;
        // m_shouldBeHidden carries a hidden parent down the tree: a child that is itself visible
        // still collapses, and so do its own children.
        if (!isVisible() || (parentSprite && parentSprite->m_shouldBeHidden)) {
            // All four corners fall on one point, so the quad covers no area while its slot stays
            // in use.
            m_quad.tl.vertices = m_quad.bl.vertices = m_quad.tr.vertices = m_quad.br.vertices = gxVertex3F{};
            m_shouldBeHidden = true;
        } else {
            m_shouldBeHidden = false;
            // The parent's m_transformToBatch must already be current. For plain moves, a parent
            // at x 100 and a child at x 20 give the child tx = 120.
            m_transformToBatch = parentSprite ? GxAffineTransformConcat(nodeToParentTransform(),
                                                                        parentSprite->m_transformToBatch)
                                              : nodeToParentTransform();
            const GxAffineTransform& t = m_transformToBatch;
            const float x1 = m_offsetPosition.x;
            const float y1 = m_offsetPosition.y;
            const float x2 = x1 + m_rect.size.width;
            const float y2 = y1 + m_rect.size.height;
            const float z = getVertexZ();
            // For a 40 x 20 rect at offset (0, 0), with a = d = 2, b = c = 0, tx = 10 and ty = 5,
            // the bottom right corner is (2 * 40 + 10, 5) = (90, 5) and the top right (90, 45).
            auto corner = [&t, z](float x, float y) {
                return gxVertex3F{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, z};
            };
            m_quad.bl.vertices = corner(x1, y1);
            m_quad.br.vertices = corner(x2, y1);
            m_quad.tl.vertices = corner(x1, y2);
            m_quad.tr.vertices = corner(x2, y2);
        }
        if (m_textureAtlas) {
            m_textureAtlas->updateQuad(m_quad, m_atlasIndex);
        }
        m_recursiveDirty = false;
        m_dirty = false;
        if (m_hasChildren && getChildren()) {
            // The children's quads stand on this one's transform.
            for (GxObject* child : *getChildren()) {
                if (auto* sprite = dynamic_cast<GxSprite*>(child)) {
                    sprite->setDirty(true);
                }
            }
        }
    }
    // Runs even when this sprite stood still, as a child may have changed by itself. Children
    // marked dirty above are brought up to date in this same pass.
    if (m_hasChildren) {
        GxNodeRGBA::updateTransform();
    }
}

// Only a hint to the processor, with no effect on results. The range runs from m_dirty to the end
// of m_quad, so m_dirty must stay declared before m_quad.
void GxSprite::prefetchForUpdate() const {
    // The node's first fields, then the sprite's from its flags to the end of its quad.
    const auto* node = reinterpret_cast<const char*>(this);
    __builtin_prefetch(node);
    __builtin_prefetch(node + 64);
    __builtin_prefetch(node + 127);
    const auto* first = reinterpret_cast<const char*>(&m_dirty);
    const auto* last = reinterpret_cast<const char*>(&m_quad + 1) - 1;
    // The extra 64 reaches the line of the last byte when the start is not aligned. With 64-byte
    // lines, a start at offset 60 and a last byte at 129, the steps 60 and 124 miss the line at
    // 128; the added step, 188, lies in it.
    for (const char* at = first; at < last + 64; at += 64) {
        __builtin_prefetch(at);
    }
}

// Picks the program by the colour shift flag as it stands now, so it has to run again whenever
// that flag changes.
void GxSprite::updateShaderProgram() {
    const char* key =
        isColorShiftEnabled() ? kGxShaderPositionTextureColorShift : kGxShaderPositionTextureColor;
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(key));
}

// Here and in the three methods below the base class goes first, because updateColor reads the
// displayed values it works out.
void GxSprite::setOpacity(std::uint8_t opacity) {
    GxNodeRGBA::setOpacity(opacity);
    updateColor();
}

void GxSprite::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    GxNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void GxSprite::setColor(const gxColor3B& color) {
    GxNodeRGBA::setColor(color);
    updateColor();
}

void GxSprite::updateDisplayedColor(const gxColor3B& parentColor) {
    GxNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void GxSprite::setOpacityModifyRGB(bool modify) {
    if (modify != m_opacityModifyRGB) {
        m_opacityModifyRGB = modify;
        // The vertex colours are stored already multiplied or not, so a change of mode has to
        // rewrite them.
        updateColor();
    }
}

bool GxSprite::isOpacityModifyRGB() const {
    return m_opacityModifyRGB;
}

void GxSprite::setTexture(GxTexture2D* texture) {
    // A batched sprite draws from the atlas texture and cannot have one of its own.
    if (m_batchNode) {
        return;
    }
    if (!texture) {
        texture = gxWhiteTexture();
    }
    if (texture != m_texture) {
        gxAssignRetained(m_texture, texture);
        // Reads m_texture, so it follows the assignment. A new texture thereby replaces a blend
        // function set earlier through setBlendFunc.
        updateBlendFunc();
        updateShaderProgram();
    }
}

GxTexture2D* GxSprite::getTexture() {
    return m_texture;
}

void GxSprite::setBlendFunc(gxBlendFunc blendFunc) {
    m_blendFunc = blendFunc;
}

gxBlendFunc GxSprite::getBlendFunc() {
    return m_blendFunc;
}

GxSpriteBatchNode* GxSprite::getBatchNode() {
    return m_batchNode;
}

// Neither the batch node nor its atlas is retained. Leaving a batch resets the atlas index and
// puts the vertices back into the sprite's own space, since updateTransform had left them in the
// batch node's space or collapsed.
void GxSprite::setBatchNode(GxSpriteBatchNode* batchNode) {
    m_batchNode = batchNode;
    if (batchNode) {
        m_transformToBatch = GxAffineTransformIdentity;
        m_textureAtlas = batchNode->getTextureAtlas();
        return;
    }
    m_textureAtlas = nullptr;
    m_atlasIndex = kGxSpriteIndexNotInitialized;
    m_recursiveDirty = false;
    setDirty(false);
    placeVertices();
}

void GxSprite::setTextureRect(const GxRect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The rect is in points; untrimmedSize becomes the content size and may be larger than the rect.
// The rotation flag is stored first because setTextureCoords reads it.
void GxSprite::setTextureRect(const GxRect& rect, bool rotated, const GxSize& untrimmedSize) {
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The stored offset is that of the unflipped image, so a flip mirrors a local copy and
    // flipping back restores it exactly.
    GxPoint relativeOffset = m_unflippedOffsetPositionFromCenter;
    if (m_flipX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (m_flipY) {
        relativeOffset.y = -relativeOffset.y;
    }
    const GxSize& content = getContentSize();
    // Turns an offset between centres into the rect's lower left corner. Content 100 x 80, rect 60
    // x 40 and offset (5, -10) give (5 + 20, -10 + 20) = (25, 10); flipped in x, the first value
    // is -5 + 20 = 15.
    m_offsetPosition.x = relativeOffset.x + (content.width - m_rect.size.width) / 2.0f;
    m_offsetPosition.y = relativeOffset.y + (content.height - m_rect.size.height) / 2.0f;

    // A batched quad waits for updateTransform, which sends positions and the new texture
    // coordinates to the atlas together.
    if (m_batchNode) {
        setDirty(true);
    } else {
        placeVertices();
    }
}

void GxSprite::setVertexRect(const GxRect& rect) {
    m_rect = rect;
}

void GxSprite::setDisplayFrame(GxSpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return;
    }
    // Stored before setTextureRect, which computes the position from it.
    m_unflippedOffsetPositionFromCenter = spriteFrame->getOffset();
    GxTexture2D* texture = spriteFrame->getTexture();
    if (texture != m_texture) {
        setTexture(texture);
    }
    m_rectRotated = spriteFrame->isRotated();
    setTextureRect(spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOriginalSize());
}

bool GxSprite::isFrameDisplayed(GxSpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        return false;
    }
    GxTexture2D* texture = spriteFrame->getTexture();
    // Textures are compared by their GL name, so two texture objects with the same name count as
    // equal. Rotation and untrimmed size play no part.
    return spriteFrame->getRect().equals(m_rect) && texture && m_texture &&
           texture->getName() == m_texture->getName() &&
           spriteFrame->getOffset().equals(m_unflippedOffsetPositionFromCenter);
}

GxSpriteFrame* GxSprite::displayFrame() {
    const float scale = contentScaleFactor();
    // The sprite's values are in points; each is multiplied back to pixels for the new frame.
    return GxSpriteFrame::createWithTexture(m_texture, scaled(m_rect, scale), m_rectRotated,
                                            m_unflippedOffsetPositionFromCenter * scale,
                                            getContentSize() * scale);
}

void GxSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    GxAnimation* animation = GxAnimationCache::sharedAnimationCache()->animationByName(animationName);
    GxArray* frames = animation ? animation->getFrames() : nullptr;
    // Three frames allow the indexes 0 to 2. The sign is tested before the cast, which would turn
    // -1 into a huge number.
    if (!frames || frameIndex < 0 || static_cast<unsigned int>(frameIndex) >= frames->count()) {
        return;
    }
    if (auto* frame = static_cast<GxAnimationFrame*>(frames->objectAtIndex(frameIndex))) {
        setDisplayFrame(frame->getSpriteFrame());
    }
}

// A moved ancestor also moves this quad, though m_dirty may not show it until updateTransform
// runs, so a batched sprite asks each sprite up to the batch node. Unbatched, m_dirty alone
// decides.
bool GxSprite::isDirty() {
    if (m_dirty) {
        return true;
    }
    for (GxSprite* sprite = m_batchNode ? this : nullptr; sprite;) {
        if (sprite->hasTransformChanged()) {
            return true;
        }
        GxNode* parent = sprite->getParent();
        sprite = parent && parent != m_batchNode ? static_cast<GxSprite*>(parent) : nullptr;
    }
    return false;
}

void GxSprite::setDirty(bool dirty) {
    m_dirty = dirty;
}

void GxSprite::setTextureCoords(const GxRect& rect) {
    GxTexture2D* texture = m_batchNode ? m_textureAtlas->getTexture() : m_texture;
    if (!texture) {
        return;
    }
    // With factor 2, the rect (8, 16, 32, 16) is (16, 32, 64, 32) in pixels. In a 128 x 128
    // texture that gives left 0.125, right 0.625, top 0.25 and bottom 0.5; rotated, the spans
    // change places and give right 0.375 and bottom 0.75.
    const GxRect pixels = scaled(rect, contentScaleFactor());
    const auto width = static_cast<float>(texture->getPixelsWide());
    const auto height = static_cast<float>(texture->getPixelsHigh());

    // A rotated rect lies turned in the texture: its width runs along the texture's y axis.
    const float spanX = m_rectRotated ? pixels.size.height : pixels.size.width;
    const float spanY = m_rectRotated ? pixels.size.width : pixels.size.height;
    float left = pixels.origin.x / width;
    float right = (pixels.origin.x + spanX) / width;
    float top = pixels.origin.y / height;
    float bottom = (pixels.origin.y + spanY) / height;

    // Going right along the sprite means going from top to bottom in the texture, so a flip in x
    // swaps top and bottom, and a flip in y swaps left and right.
    if (m_rectRotated) {
        if (m_flipX) {
            std::swap(top, bottom);
        }
        if (m_flipY) {
            std::swap(left, right);
        }
        m_quad.bl.texCoords = gxTex2F{left, top};
        m_quad.br.texCoords = gxTex2F{left, bottom};
        m_quad.tl.texCoords = gxTex2F{right, top};
        m_quad.tr.texCoords = gxTex2F{right, bottom};
    } else {
        if (m_flipX) {
            std::swap(left, right);
        }
        if (m_flipY) {
            std::swap(top, bottom);
        }
        // The sprite's y axis points up while top is the smaller texture coordinate, so the lower
        // corners take bottom.
        m_quad.bl.texCoords = gxTex2F{left, bottom};
        m_quad.br.texCoords = gxTex2F{right, bottom};
        m_quad.tl.texCoords = gxTex2F{left, top};
        m_quad.tr.texCoords = gxTex2F{right, top};
    }
}

void GxSprite::updateBlendFunc() {
    m_blendFunc = gxBlendFuncForTexture(m_texture);
    // The colours must suit the blending: with premultiplied texels the vertex colour is
    // multiplied by the opacity too, or a fading sprite would come out too bright.
    setOpacityModifyRGB(m_texture && m_texture->hasPremultipliedAlpha());
}

void GxSprite::setReorderChildDirtyRecursively() {
    if (isReorderChildDirty()) {
        return;
    }
    setReorderChildDirty(true);
    // Each marked parent climbs further by itself, so later rounds of this loop meet flags already
    // set and return at once.
    for (GxNode* node = getParent(); node && node != m_batchNode; node = node->getParent()) {
        auto* sprite = dynamic_cast<GxSprite*>(node);
        if (!sprite) {
            break;
        }
        sprite->setReorderChildDirtyRecursively();
    }
}

void GxSprite::setDirtyRecursively(bool dirty) {
    m_recursiveDirty = dirty;
    setDirty(dirty);
    if (m_hasChildren && getChildren()) {
        for (GxObject* child : *getChildren()) {
            if (auto* sprite = dynamic_cast<GxSprite*>(child)) {
                sprite->setDirtyRecursively(true);
            }
        }
    }
}

void GxSprite::setFlipX(bool flipX) {
    if (flipX != m_flipX) {
        m_flipX = flipX;
        // Runs the whole placement again, as a flip changes both the texture coordinates and the
        // offset. Passing the content size keeps the untrimmed size; the one-argument overload
        // would shrink it to the rect.
        setTextureRect(m_rect, m_rectRotated, getContentSize());
    }
}

void GxSprite::setFlipY(bool flipY) {
    if (flipY != m_flipY) {
        m_flipY = flipY;
        setTextureRect(m_rect, m_rectRotated, getContentSize());
    }
}

void GxSprite::updateColor() {
    const gxColor3B& color = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    gxColor4B vertexColor{color.r, color.g, color.b, opacity};
    // Colour (255, 128, 0) at opacity 128 becomes (128, 64, 0) with alpha 128; without the
    // multiplication it stays (255, 128, 0).
    if (m_opacityModifyRGB) {
        vertexColor.r = premultiplied(color.r, opacity);
        vertexColor.g = premultiplied(color.g, opacity);
        vertexColor.b = premultiplied(color.b, opacity);
    }
    m_quad.tl.colors = m_quad.bl.colors = m_quad.tr.colors = m_quad.br.colors = vertexColor;
    if (m_batchNode) {
        // A sprite with a slot updates the atlas at once; one without an index stays dirty until
        // updateTransform.
        if (m_atlasIndex != kGxSpriteIndexNotInitialized) {
            m_textureAtlas->updateQuad(m_quad, m_atlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void GxSprite::markDirtyAfterTransformChange() {
    // m_recursiveDirty means the subtree is already marked, so several changes between two updates
    // cost one walk. updateTransform clears it.
    if (m_batchNode && !m_recursiveDirty) {
        m_recursiveDirty = true;
        m_dirty = true;
        if (m_hasChildren) {
            setDirtyRecursively(true);
        }
    }
}

// Places an unbatched quad in the sprite's own space with z 0: offset (25, 10) and a 60 x 40 rect
// give corners from (25, 10) to (85, 50).
void GxSprite::placeVertices() {
    const float x1 = m_offsetPosition.x;
    const float y1 = m_offsetPosition.y;
    const float x2 = x1 + m_rect.size.width;
    const float y2 = y1 + m_rect.size.height;
    m_quad.bl.vertices = gxVertex3F{x1, y1, 0.0f};
    m_quad.br.vertices = gxVertex3F{x2, y1, 0.0f};
    m_quad.tl.vertices = gxVertex3F{x1, y2, 0.0f};
    m_quad.tr.vertices = gxVertex3F{x2, y2, 0.0f};
}

}  // namespace gx
