/*
 * Cuts a picture into nine sprites inside one batch node and stretches them to the content size.
 * The init and create variants funnel into initWithBatchNode and from there into
 * updateWithBatchNode, which throws away the old pieces, cuts new ones and resets the content size
 * to the picture's. Changing insets, margins or the frame runs the same slicing again, while a
 * size change only sets m_positionsAreDirty. The next visit then calls updatePositions before
 * anything is drawn. Colour and opacity are stored here and copied to the pieces; the colour shift
 * is stored in the base node and copied to the batch node.
 */
#include "extensions/nineslice/GxScale9Sprite.h"

#include <algorithm>

#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTexture2D.h"

namespace gx::extension {

namespace {

// The capacity asked for when a batch node is made here. A batch node handed in from outside
// brings its own.
constexpr unsigned int kPieceCount = 9;

// Where each piece sits in the batch node: the centre under the edges, the edges under the corners.
struct PieceIdentity {
    // Pieces that share a value do not overlap each other, so their order among themselves does
    // not matter.
    int zOrder;
    int tag;
};
constexpr PieceIdentity kCentre{0, 0};
constexpr PieceIdentity kTop{1, 1};
constexpr PieceIdentity kLeft{1, 2};
constexpr PieceIdentity kRight{1, 3};
constexpr PieceIdentity kBottom{1, 4};
constexpr PieceIdentity kTopRight{2, 5};
constexpr PieceIdentity kTopLeft{2, 6};
constexpr PieceIdentity kBottomRight{2, 7};
constexpr PieceIdentity kBottomLeft{2, 8};

}  // namespace

GxScale9Sprite* GxScale9Sprite::create() {
    auto* sprite = new GxScale9Sprite();
    return gxAutoreleaseIfInit(sprite, sprite->init());
}

GxScale9Sprite* GxScale9Sprite::create(const char* fileName) {
    auto* sprite = new GxScale9Sprite();
    return gxAutoreleaseIfInit(sprite, sprite->initWithFile(fileName));
}

GxScale9Sprite* GxScale9Sprite::create(const char* fileName, const GxRect& rect, const GxRect& capInsets) {
    auto* sprite = new GxScale9Sprite();
    return gxAutoreleaseIfInit(sprite, sprite->initWithFile(fileName, rect, capInsets));
}

// A frame without a texture ends the same way as a null frame, since initWithSpriteFrame refuses
// both.
GxScale9Sprite* GxScale9Sprite::createWithSpriteFrame(GxSpriteFrame* spriteFrame) {
    auto* sprite = new GxScale9Sprite();
    return gxAutoreleaseIfInit(sprite, sprite->initWithSpriteFrame(spriteFrame));
}

GxScale9Sprite::~GxScale9Sprite() {
    releasePieces();
    gxReleaseNull(m_scale9Image);
}

// The list holds the addresses of the members, not their values, so that gxReleaseNull clears the
// members themselves. updatePositions relies on that: it takes a null piece to mean there is no
// picture. This drops only the references held here; the batch node's own hold on its children
// ends when they are removed from it.
void GxScale9Sprite::releasePieces() {
    for (GxSprite** piece : {&m_centre, &m_top, &m_topLeft, &m_topRight, &m_left, &m_right, &m_bottomLeft,
                             &m_bottom, &m_bottomRight}) {
        gxReleaseNull(*piece);
    }
}

// A null batch node still counts as success and leaves an empty node that setSpriteFrame can fill
// later.
bool GxScale9Sprite::init() {
    return initWithBatchNode(nullptr, GxRectZero, GxRectZero);
}

bool GxScale9Sprite::initWithBatchNode(GxSpriteBatchNode* batchNode, const GxRect& rect,
                                       const GxRect& capInsets) {
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool GxScale9Sprite::initWithBatchNode(GxSpriteBatchNode* batchNode, const GxRect& rect, bool rotated,
                                       const GxRect& capInsets) {
    if (!GxNodeRGBA::init()) {
        return false;
    }
    // The result of the slicing needs no check: a null batch node is its one way to fail, and that
    // is ruled out here.
    if (batchNode) {
        updateWithBatchNode(batchNode, rect, rotated, capInsets);
        GxNode::setAnchorPoint(GxPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

// The middle parameter is left unnamed because the frame found by name supplies both the rectangle
// and the rotation.
bool GxScale9Sprite::initWithFile(const char* fileName, const GxRect&, const GxRect& capInsets) {
    return initWithSpriteFrame(GxSpriteFrameCache::spriteFrameOrTextureByName(fileName), capInsets);
}

bool GxScale9Sprite::initWithFile(const char* fileName, const GxRect& rect) {
    return initWithFile(fileName, rect, GxRectZero);
}

bool GxScale9Sprite::initWithFile(const GxRect& capInsets, const char* fileName) {
    return initWithFile(fileName, GxRectZero, capInsets);
}

bool GxScale9Sprite::initWithFile(const char* fileName) {
    return initWithFile(fileName, GxRectZero, GxRectZero);
}

bool GxScale9Sprite::initWithSpriteFrame(GxSpriteFrame* spriteFrame, const GxRect& capInsets) {
    // The texture is checked before the frame is used again below, which also covers the null
    // frame.
    GxTexture2D* texture = spriteFrame ? spriteFrame->getTexture() : nullptr;
    if (!texture) {
        return false;
    }
    GxSpriteBatchNode* batchNode = GxSpriteBatchNode::createWithTexture(texture, kPieceCount);
    return batchNode &&
           initWithBatchNode(batchNode, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool GxScale9Sprite::initWithSpriteFrame(GxSpriteFrame* spriteFrame) {
    return initWithSpriteFrame(spriteFrame, GxRectZero);
}

bool GxScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, const GxRect& capInsets) {
    return initWithSpriteFrame(
        GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName), capInsets);
}

bool GxScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName) {
    return initWithSpriteFrameName(spriteFrameName, GxRectZero);
}

// Order matters throughout: the old children go first, then the batch node is swapped, the
// rectangle and insets are settled, the pieces are cut, and only then is the batch node attached
// again. The batch node may be the current one (from setCapInsets) or a new one (from
// setSpriteFrame). A null one returns before anything has changed, so the current picture stays.
bool GxScale9Sprite::updateWithBatchNode(GxSpriteBatchNode* batchNode, const GxRect& rect, bool rotated,
                                         const GxRect& capInsets) {
    if (!batchNode) {
        return false;
    }
    const std::uint8_t opacity = getOpacity();
    const gxColor3B color = getColor();

    // This detaches the batch node from this node, but m_scale9Image still holds a reference, so
    // the same batch node can be filled again and added back at the end.
    removeAllChildrenWithCleanup(true);
    releasePieces();
    // When the same batch node comes back it already carries the colour shift, and no reference
    // has to move.
    if (m_scale9Image != batchNode) {
        gxAssignRetained(m_scale9Image, batchNode);
        applyColorShift(batchNode);
    }
    // Pieces of an earlier slicing would otherwise stay in the batch node and be drawn beneath or
    // over the new ones.
    m_scale9Image->removeAllChildrenWithCleanup(true);
    // Kept as given, so getCapInsets returns the caller's rectangle, even the zero one; the
    // clamped result goes to m_capInsetsInternal.
    m_capInsets = capInsets;

    // A copy is needed: setCapInsets passes m_spriteRect itself as rect, and that member is
    // written a few lines below.
    GxRect whole = rect;
    if (whole.equals(GxRectZero)) {
        GxTexture2D* texture = m_scale9Image->getTexture();
        const GxSize size = texture ? texture->getContentSize() : GxSizeZero;
        whole = GxRect(0.0f, 0.0f, size.width, size.height);
    }
    // The resolved rectangle is remembered, not the zero one, because setCapInsets slices from it
    // again and updateCapInset measures its margins against it.
    m_spriteRect = whole;
    m_originalSize = whole.size;
    m_preferredSize = m_originalSize;
    const float width = whole.size.width;
    const float height = whole.size.height;

    GxRect insets = capInsets;
    // A picture 90 wide and 60 high gets the insets (30, 20, 30, 20), so all nine pieces are 30 by
    // 20.
    if (insets.equals(GxRectZero)) {
        insets = GxRect(width / 3.0f, height / 3.0f, width / 3.0f, height / 3.0f);
    }
    // Insets reaching past the picture would give pieces of negative size: they end at its edges.
    const float l = std::clamp(insets.origin.x, 0.0f, width);
    const float t = std::clamp(insets.origin.y, 0.0f, height);
    // The limit depends on the clamped l, so l has to be settled first; that also keeps the upper
    // bound from going below 0. With a width of 30 and insets starting at 25 and 10 wide, l is 25,
    // w is cut to 5 and r becomes 0.
    const float w = std::clamp(insets.size.width, 0.0f, width - l);
    const float h = std::clamp(insets.size.height, 0.0f, height - t);
    m_capInsetsInternal = GxRect(l, t, w, h);
    // The right and bottom margins are whatever remains, so each row of pieces adds up to the full
    // width and each column to the full height.
    const float r = width - (l + w);
    const float b = height - (t + h);
    m_spriteFrameRotated = rotated;

    GxTexture2D* texture = m_scale9Image->getTexture();
    // Each piece in the picture's own coordinates (origin top left, y down), then in the texture: a rotated
    // picture lies turned by 90 degrees, its top along the right edge of its rectangle.
    auto makePiece = [&](float x, float y, float pieceWidth, float pieceHeight, const PieceIdentity& id) {
        // For a rotated picture a step right moves down in the texture, and a step down moves
        // left. Take a picture 40 wide and 20 high stored at (100, 50): its top left piece of 10
        // by 5 starts at x = 100 + 20 - 0 - 5 = 115 and y = 50. The size stays that of the upright
        // piece; the rotated flag passed to the sprite tells it how the area lies.
        const GxRect inTexture =
            rotated ? GxRect(whole.origin.x + height - y - pieceHeight, whole.origin.y + x, pieceWidth,
                             pieceHeight)
                    : GxRect(whole.origin.x + x, whole.origin.y + y, pieceWidth, pieceHeight);
        // The reference from new is the one the member keeps and releasePieces gives back, so
        // there is no release after addChild.
        auto* piece = new GxSprite();
        piece->initWithTexture(texture, inTexture, rotated);
        m_scale9Image->addChild(piece, id.zOrder, id.tag);
        return piece;
    };
    // The cuts form a grid with columns starting at 0, l and l + w and rows at 0, t and t + h. A
    // margin of 0 still makes its piece, with no width or height, so that all nine members are set
    // together.
    m_centre = makePiece(l, t, w, h, kCentre);
    m_top = makePiece(l, 0.0f, w, t, kTop);
    m_bottom = makePiece(l, t + h, w, b, kBottom);
    m_left = makePiece(0.0f, t, l, h, kLeft);
    m_right = makePiece(l + w, t, r, h, kRight);
    m_topLeft = makePiece(0.0f, 0.0f, l, t, kTopLeft);
    m_topRight = makePiece(l + w, 0.0f, r, t, kTopRight);
    m_bottomLeft = makePiece(0.0f, t + h, l, b, kBottomLeft);
    m_bottomRight = makePiece(l + w, t + h, r, b, kBottomRight);

    // Also marks the layout dirty, which the new pieces need because none of them has a position
    // yet. A caller that wants the former size has to set it again afterwards, as setCapInsets
    // does.
    setContentSize(m_originalSize);
    addChild(m_scale9Image);

    // The new sprites know nothing of the colour and opacity the replaced ones had, so a repeated
    // slicing hands them on.
    if (m_spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_spritesGenerated = true;
    return true;
}

// Only marks the layout as outdated; several changes before the next visit cost a single layout.
void GxScale9Sprite::setContentSize(const GxSize& size) {
    GxNodeRGBA::setContentSize(size);
    m_positionsAreDirty = true;
}

void GxScale9Sprite::setPreferredSize(const GxSize& size) {
    setContentSize(size);
    m_preferredSize = size;
}

void GxScale9Sprite::setCapInsets(const GxRect& capInsets) {
    if (!m_scale9Image) {
        m_capInsets = capInsets;
        return;
    }
    // Read before slicing, which sets the content size to that of the picture.
    const GxSize contentSize = getContentSize();
    updateWithBatchNode(m_scale9Image, m_spriteRect, m_spriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

// Each of the four margin setters slices the whole picture again at once, so setting all four
// makes four slicings.
void GxScale9Sprite::setInsetLeft(float inset) {
    m_insetLeft = inset;
    updateCapInset();
}

void GxScale9Sprite::setInsetTop(float inset) {
    m_insetTop = inset;
    updateCapInset();
}

void GxScale9Sprite::setInsetRight(float inset) {
    m_insetRight = inset;
    updateCapInset();
}

void GxScale9Sprite::setInsetBottom(float inset) {
    m_insetBottom = inset;
    updateCapInset();
}

// The pieces are cut in the picture's own coordinates whether or not its frame is stored rotated, so the
// margins map onto the insets the same way for both.
void GxScale9Sprite::updateCapInset() {
    if (!m_scale9Image) {
        return;
    }
    // Without this case four zero margins would give insets covering the whole picture, leaving
    // only a centre and no borders.
    if (m_insetLeft == 0.0f && m_insetTop == 0.0f && m_insetRight == 0.0f && m_insetBottom == 0.0f) {
        setCapInsets(GxRectZero);
        return;
    }
    // Margins count from the edges, while insets are an origin and a size: in a picture of 90 by
    // 60, margins of left 20, top 10, right 30 and bottom 5 become (20, 10, 40, 45). Margins that
    // overlap give a negative size, which the slicing clamps to 0. In a width of 30 with left and
    // right both 20, the left one keeps its 20 and the right one is left with 10.
    const float width = m_spriteRect.size.width;
    const float height = m_spriteRect.size.height;
    setCapInsets(GxRect(m_insetLeft, m_insetTop, width - m_insetLeft - m_insetRight,
                        height - m_insetTop - m_insetBottom));
}

void GxScale9Sprite::setSpriteFrame(GxSpriteFrame* spriteFrame) {
    GxTexture2D* texture = spriteFrame ? spriteFrame->getTexture() : nullptr;
    if (!texture) {
        return;
    }
    GxSpriteBatchNode* batchNode = GxSpriteBatchNode::createWithTexture(texture, kPieceCount);
    if (!batchNode) {
        return;
    }
    updateWithBatchNode(batchNode, spriteFrame->getRect(), spriteFrame->isRotated(), GxRectZero);
    // Assigned directly because the setters would each slice again. Left as they were, the old
    // picture's margins would come back with the first call to one of those setters.
    m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0.0f;
}

void GxScale9Sprite::visit() {
    // The layout has to come before the base visit, which draws the children at the positions they
    // have by then.
    if (m_positionsAreDirty) {
        updatePositions();
        m_positionsAreDirty = false;
    }
    GxNodeRGBA::visit();
}

// The corners keep their size at the content box's corners; the edges and the centre stretch over what
// lies between. A centre of no width or height has nothing to stretch: its scale is 0 that way.
void GxScale9Sprite::updatePositions() {
    // The pieces are made and released together, so these checks stand for all nine; an empty
    // sprite returns here.
    if (!m_topLeft || !m_topRight || !m_bottomRight || !m_bottomLeft || !m_centre) {
        return;
    }
    const GxSize size = getContentSize();
    const GxSize& topLeft = m_topLeft->getContentSize();
    const GxSize& topRight = m_topRight->getContentSize();
    const GxSize& bottomLeft = m_bottomLeft->getContentSize();
    const GxSize& bottomRight = m_bottomRight->getContentSize();
    const GxSize& centre = m_centre->getContentSize();

    // A 30 by 30 picture cut in thirds and shown at 100 by 60 has corners of 10 by 10. That leaves
    // 80 by 40 between them, so the scales are 8 and 4 and the top right corner lands at (90, 50).
    const float rescaledWidth = size.width - topLeft.width - topRight.width;
    const float rescaledHeight = size.height - topLeft.height - bottomRight.height;
    const float horizontalScale = centre.width != 0.0f ? rescaledWidth / centre.width : 0.0f;
    const float verticalScale = centre.height != 0.0f ? rescaledHeight / centre.height : 0.0f;
    m_centre->setScaleX(horizontalScale);
    m_centre->setScaleY(verticalScale);
    const float leftWidth = bottomLeft.width;
    const float bottomHeight = bottomLeft.height;

    for (GxSprite* piece :
         {m_bottomLeft, m_bottomRight, m_topLeft, m_topRight, m_left, m_right, m_top, m_bottom, m_centre}) {
        // With the anchor at zero each position below is a piece's lower left corner, and scaling
        // grows the piece right and up from there.
        piece->setAnchorPoint(GxPointZero);
    }
    // Here y runs upwards, unlike in the slicing, so the bottom row sits at 0 and the top row
    // above the stretched middle.
    m_bottomLeft->setPosition(GxPoint(0.0f, 0.0f));
    m_bottomRight->setPosition(GxPoint(leftWidth + rescaledWidth, 0.0f));
    m_topLeft->setPosition(GxPoint(0.0f, bottomHeight + rescaledHeight));
    m_topRight->setPosition(GxPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    m_left->setPosition(GxPoint(0.0f, bottomHeight));
    m_left->setScaleY(verticalScale);
    m_right->setPosition(GxPoint(leftWidth + rescaledWidth, bottomHeight));
    m_right->setScaleY(verticalScale);
    m_bottom->setPosition(GxPoint(leftWidth, 0.0f));
    m_bottom->setScaleX(horizontalScale);
    m_top->setPosition(GxPoint(leftWidth, bottomHeight + rescaledHeight));
    m_top->setScaleX(horizontalScale);
    m_centre->setPosition(GxPoint(leftWidth, bottomHeight));
}

// The value is stored even without a picture, so getOpacity answers the same with or without
// pieces.
void GxScale9Sprite::setOpacity(std::uint8_t opacity) {
    m_opacity = opacity;
    if (m_scale9Image) {
        gxForEachColorChild(m_scale9Image, [opacity](GxRGBAProtocol* piece) { piece->setOpacity(opacity); });
    }
}

void GxScale9Sprite::setColor(const gxColor3B& color) {
    m_color = color;
    if (m_scale9Image) {
        gxForEachColorChild(m_scale9Image, [&color](GxRGBAProtocol* piece) { piece->setColor(color); });
    }
}

void GxScale9Sprite::setOpacityModifyRGB(bool modify) {
    m_opacityModifyRGB = modify;
    if (m_scale9Image) {
        gxForEachColorChild(m_scale9Image,
                            [modify](GxRGBAProtocol* piece) { piece->setOpacityModifyRGB(modify); });
    }
}

// The base class keeps the value as well, because applyColorShift reads it back when a later
// slicing brings a new batch node. The other three shift setters work the same way.
void GxScale9Sprite::setHueShift(float degrees) {
    GxNodeRGBA::setHueShift(degrees);
    if (m_scale9Image) {
        m_scale9Image->setHueShift(degrees);
    }
}

void GxScale9Sprite::setSaturationShift(float percent) {
    GxNodeRGBA::setSaturationShift(percent);
    if (m_scale9Image) {
        m_scale9Image->setSaturationShift(percent);
    }
}

void GxScale9Sprite::setValueShift(float percent) {
    GxNodeRGBA::setValueShift(percent);
    if (m_scale9Image) {
        m_scale9Image->setValueShift(percent);
    }
}

void GxScale9Sprite::setColorShiftEnabled(bool enabled) {
    GxNodeRGBA::setColorShiftEnabled(enabled);
    if (m_scale9Image) {
        m_scale9Image->setColorShiftEnabled(enabled);
    }
}

// A colour shift set before this slicing (on an empty sprite, or on the batch node being replaced) stays.
void GxScale9Sprite::applyColorShift(GxSpriteBatchNode* batchNode) {
    // With nothing set on this node the batch node is left untouched, so a shift it already
    // carries survives. Values set while the shift is disabled are still copied, together with the
    // disabled flag.
    if (!isColorShiftEnabled() && getHueShift() == 0.0f && getSaturationShift() == 0.0f &&
        getValueShift() == 0.0f) {
        return;
    }
    batchNode->setHueShift(getHueShift());
    batchNode->setSaturationShift(getSaturationShift());
    batchNode->setValueShift(getValueShift());
    batchNode->setColorShiftEnabled(isColorShiftEnabled());
}

}  // namespace gx::extension
