/*
 * Draws many sprites through one texture atlas, using a flat list of sprites whose positions match
 * those of their quads. Adding a sprite appends its whole subtree at the end and marks the order
 * stale; removing one closes the gap and lowers the indexes behind it. On a visit the tree is
 * sorted first and sprites and quads are swapped into drawing order, then changed quads are
 * rewritten and the atlas is submitted. The list holds plain pointers, so a sprite has to leave it
 * before its last reference goes.
 */
#include "engine/sprites/GxSpriteBatchNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>

#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"

namespace gx {

GxSpriteBatchNode* GxSpriteBatchNode::createWithTexture(GxTexture2D* texture, unsigned int capacity) {
    auto* batchNode = new GxSpriteBatchNode();
    return gxAutoreleaseIfInit(batchNode, batchNode->initWithTexture(texture, capacity));
}

GxSpriteBatchNode::~GxSpriteBatchNode() {
    for (GxSprite* sprite : m_descendants) {
        sprite->setBatchNode(nullptr);
    }
    gxReleaseNull(m_textureAtlas);
}

bool GxSpriteBatchNode::init() {
    auto* texture = new GxTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool GxSpriteBatchNode::initWithTexture(GxTexture2D* texture, unsigned int capacity) {
    if (capacity == 0) {
        capacity = kDefaultCapacity;
    }
    // The new atlas is set up completely before the old one is released, so a failure leaves the
    // node as it was.
    auto* atlas = new GxTextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    gxReleaseNull(m_textureAtlas);
    m_textureAtlas = atlas;
    // Needs m_textureAtlas already assigned, because the blending is derived from the texture that
    // getTexture() reads through the atlas.
    updateBlendFunc();
    m_descendants.reserve(capacity);
    updateShaderProgram();
    return true;
}

void GxSpriteBatchNode::setTextureAtlas(GxTextureAtlas* textureAtlas) {
    if (textureAtlas == m_textureAtlas) {
        return;
    }
    gxAssignRetained(m_textureAtlas, textureAtlas);
    for (GxSprite* sprite : m_descendants) {
        sprite->setTextureAtlas(textureAtlas);
    }
    updateBlendFunc();
    updateShaderProgram();
}

GxTexture2D* GxSpriteBatchNode::getTexture() {
    return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr;
}

void GxSpriteBatchNode::setTexture(GxTexture2D* texture) {
    if (!m_textureAtlas) {
        return;
    }
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
    updateShaderProgram();
}

void GxSpriteBatchNode::setBlendFunc(gxBlendFunc blendFunc) {
    // Lasts until updateBlendFunc() next runs: setTexture(), a change of atlas or a new init
    // replaces it with the texture's default, so a custom blending is set after those.
    m_blendFunc = blendFunc;
}

gxBlendFunc GxSpriteBatchNode::getBlendFunc() {
    return m_blendFunc;
}

void GxSpriteBatchNode::updateBlendFunc() {
    m_blendFunc = gxBlendFuncForTexture(getTexture());
}

void GxSpriteBatchNode::updateShaderProgram() {
    if (!m_textureAtlas) {
        return;
    }
    const char* key =
        isColorShiftEnabled() ? kGxShaderPositionTextureColorShift : kGxShaderPositionTextureColor;
    GxGLProgram* program = GxShaderCache::sharedShaderCache()->programForKey(key);
    setShaderProgram(program);
    m_textureAtlas->setShaderProgram(program);
}

void GxSpriteBatchNode::setHueShift(float degrees) {
    GxNode::setHueShift(degrees);
    if (m_textureAtlas) {
        m_textureAtlas->setHue(degrees);
    }
}

void GxSpriteBatchNode::setSaturationShift(float percent) {
    GxNode::setSaturationShift(percent);
    if (m_textureAtlas) {
        m_textureAtlas->setSaturation(percent);
    }
}

void GxSpriteBatchNode::setValueShift(float percent) {
    GxNode::setValueShift(percent);
    if (m_textureAtlas) {
        m_textureAtlas->setValue(percent);
    }
}

void GxSpriteBatchNode::setColorShiftEnabled(bool enabled) {
    GxNode::setColorShiftEnabled(enabled);
    if (m_textureAtlas) {
        m_textureAtlas->setColorShift(enabled);
    }
}

void GxSpriteBatchNode::addChild(GxNode* child, int zOrder, int tag) {
    if (!canAddChild(child)) {
        return;
    }
    auto* sprite = dynamic_cast<GxSprite*>(child);
    // Checking the whole subtree before anything changes means a refusal leaves no half-joined
    // sprites. The unchecked casts to GxSprite in the other methods rely on it.
    if (!sprite || !canHold(sprite)) {
        GxLog("GxSpriteBatchNode::addChild: only sprites of the batch node's texture can join it");
        return;
    }
    GxNode::addChild(child, zOrder, tag);
    appendChild(sprite);
}

bool GxSpriteBatchNode::canHold(GxSprite* sprite) {
    GxTexture2D* own = getTexture();
    GxTexture2D* theirs = sprite->getTexture();
    // Texture names are compared, not pointers, so two texture objects with the same name match.
    if (!own || !theirs || own->getName() != theirs->getName()) {
        return false;
    }
    if (GxArray* children = sprite->getChildren()) {
        for (GxObject* child : *children) {
            auto* childSprite = dynamic_cast<GxSprite*>(child);
            if (!childSprite || !canHold(childSprite)) {
                return false;
            }
        }
    }
    return true;
}

void GxSpriteBatchNode::appendChild(GxSprite* sprite) {
    // Appending ignores z. In an empty batch a sprite gets index 0 and its child 1, even if the
    // child's z is -1 and it has to be drawn first; the next sort puts that right.
    setReorderChildDirty(true);
    sprite->setBatchNode(this);
    // The quad inserted below may still hold standalone positions; the dirty mark has it rewritten
    // in batch space at the next updateTransform().
    sprite->setDirty(true);

    const unsigned int capacity = m_textureAtlas->getCapacity();
    if (m_textureAtlas->getTotalQuads() == capacity) {
        // Grown by a third at a time; a failure leaves the atlas as it was, and the inserts below say so.
        m_textureAtlas->resizeCapacity((capacity + 1) * 4 / 3);
    }
    m_descendants.push_back(sprite);
    const auto index = static_cast<unsigned int>(m_descendants.size() - 1);
    sprite->setAtlasIndex(index);
    m_textureAtlas->insertQuad(sprite->getQuad(), index);

    if (GxArray* children = sprite->getChildren()) {
        for (auto* child : GxArrayOf<GxSprite>(children)) {
            appendChild(child);
        }
    }
}

void GxSpriteBatchNode::removeSpriteFromAtlas(GxSprite* sprite) {
    // Read before the sprite is detached, so that nothing done to it there can affect which quad
    // is removed.
    const unsigned int index = sprite->getAtlasIndex();
    m_textureAtlas->removeQuadAtIndex(index);
    sprite->setBatchNode(nullptr);

    // The stored index normally finds the entry at once; the linear search covers an index that
    // does not match the list.
    auto found = index < m_descendants.size() && m_descendants[index] == sprite
                     ? m_descendants.begin() + index
                     : std::find(m_descendants.begin(), m_descendants.end(), sprite);
    if (found != m_descendants.end()) {
        // With A, B, C, D in the list, removing B turns C's index from 2 to 1 and D's from 3 to 2.
        for (auto behind = found + 1; behind != m_descendants.end(); ++behind) {
            (*behind)->setAtlasIndex((*behind)->getAtlasIndex() - 1);
        }
        m_descendants.erase(found);
    }

    // The children come after the shift, so the recursive call reads indexes already lowered for
    // the parent's removal.
    if (GxArray* children = sprite->getChildren()) {
        for (auto* child : GxArrayOf<GxSprite>(children)) {
            removeSpriteFromAtlas(child);
        }
    }
}

void GxSpriteBatchNode::removeChild(GxNode* child, bool cleanup) {
    // A sprite deeper in the tree has another parent and is ignored here.
    if (!child || child->getParent() != this) {
        return;
    }
    // Comes before the base call, which may drop the last reference to the child.
    removeSpriteFromAtlas(static_cast<GxSprite*>(child));
    GxNode::removeChild(child, cleanup);
}

void GxSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Detaches the sprites while the tree still holds them. The list and the quads are then
    // emptied at once, with no index shifting per sprite.
    for (GxSprite* sprite : m_descendants) {
        sprite->setBatchNode(nullptr);
    }
    GxNode::removeAllChildrenWithCleanup(cleanup);
    m_descendants.clear();
    m_textureAtlas->removeAllQuads();
}

void GxSpriteBatchNode::reorderChild(GxNode* child, int zOrder) {
    if (!child || zOrder == child->getZOrder()) {
        return;
    }
    GxNode::reorderChild(child, zOrder);
}

void GxSpriteBatchNode::sortAllChildren() {
    if (!isReorderChildDirty()) {
        return;
    }
    GxNode::sortAllChildren();
    GxArray* children = getChildren();
    if (!children) {
        return;
    }
    // All levels have to be sorted before the numbering starts, since updateAtlasIndex() expects
    // negative-z children at the front.
    for (GxObject* child : *children) {
        static_cast<GxNode*>(child)->sortAllChildren();
    }
    unsigned int index = 0;
    for (auto* sprite : GxArrayOf<GxSprite>(children)) {
        updateAtlasIndex(sprite, index);
    }
}

// The index is shared by reference through the recursion and moves on by one per placed sprite.
// For a sprite A with children B (z -1) and C (z 2), starting at 0, B gets 0, A gets 1 and C gets
// 2. If all children are negative, A is placed after the loop.
void GxSpriteBatchNode::updateAtlasIndex(GxSprite* sprite, unsigned int& index) {
    GxArray* children = sprite->getChildren();
    if (!children || children->count() == 0 || !children->objectAtIndex(0)) {
        placeSprite(sprite, index);
        return;
    }
    bool placed = false;
    if (static_cast<GxNode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        placeSprite(sprite, index);
        placed = true;
    }
    for (auto* child : GxArrayOf<GxSprite>(children)) {
        if (!placed && child->getZOrder() >= 0) {
            placeSprite(sprite, index);
            placed = true;
        }
        updateAtlasIndex(child, index);
    }
    if (!placed) {
        placeSprite(sprite, index);
    }
}

// Slots below index are already final, so a displaced sprite moves to a later slot and is placed
// in its own turn. With A at 0 and its child B (z -1) at 1, B takes 0 and A is swapped to 1; A's
// own turn then finds it in place.
void GxSpriteBatchNode::placeSprite(GxSprite* sprite, unsigned int& index) {
    const unsigned int old = sprite->getAtlasIndex();
    sprite->setAtlasIndex(index);
    sprite->setOrderOfArrival(0);
    if (old != index) {
        swap(old, index);
    }
    ++index;
}

void GxSpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex) {
    // Indexes past what the atlas holds (a growth that failed) have no quads to exchange.
    const size_t count = m_descendants.size();
    if (oldIndex >= count || newIndex >= count) {
        return;
    }
    // Updates just the displaced sprite, as placeSprite() has already set the other's index. It
    // must precede the exchange below, while that sprite is still found at newIndex.
    m_descendants[newIndex]->setAtlasIndex(oldIndex);
    std::swap(m_descendants[oldIndex], m_descendants[newIndex]);
    // Checked apart from the list, which can be longer than the atlas after a failed growth.
    if (oldIndex < m_textureAtlas->getTotalQuads() && newIndex < m_textureAtlas->getTotalQuads()) {
        gxV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();
        std::swap(quads[oldIndex], quads[newIndex]);
    }
}

void GxSpriteBatchNode::updateTransform() {
    GxArray* children = getChildren();
    if (!children) {
        return;
    }
    // By index with the count read again: an update may change the children. The sprites a few places
    // ahead are fetched while this one is worked on.
    constexpr unsigned int kAhead = 4;
    for (unsigned int i = 0; i < children->count(); ++i) {
        // With six children, the steps for 0 and 1 prefetch 4 and 5; later steps have nothing that
        // far ahead.
        if (i + kAhead < children->count()) {
            if (auto* ahead = static_cast<GxSprite*>(children->objectAtIndex(i + kAhead))) {
                ahead->prefetchForUpdate();
            }
        }
        // Holds a reference so that the sprite outlives its own update even if that update takes
        // it out of the children.
        GxRetainRef keep(children->objectAtIndex(i));
        if (!keep) {
            break;
        }
        static_cast<GxSprite*>(keep.get())->updateTransform();
    }
}

void GxSpriteBatchNode::draw() {
    if (!m_textureAtlas || m_textureAtlas->getTotalQuads() == 0) {
        return;
    }
    GxGLProgram* program = getShaderProgram();
    updateTransform();
    // Counted after the update, which may have changed the number of quads.
    const unsigned int total = m_textureAtlas->getTotalQuads();
    // 512 quads still go to the renderer; 513 get a draw of their own.
    if (total <= kGxStreamedBatchQuads) {
        m_textureAtlas->addQuadsToRenderer(total, 0, program, m_blendFunc);
        return;
    }
    gxGLEnable(getGLServerState());
    // The program has to be in use before its uniforms are set, since GLES2 uniform calls act on
    // the current program.
    program->use();
    program->setUniformsForBuiltins();
    gxGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_textureAtlas->drawQuads();
}

void GxSpriteBatchNode::visit() {
    visitDrawing([this] {
        // Sorting comes first because draw() has the sprites rewrite their quads at their atlas
        // indexes, and the quads are drawn in that order.
        sortAllChildren();
        draw();
    });
}

}  // namespace gx
