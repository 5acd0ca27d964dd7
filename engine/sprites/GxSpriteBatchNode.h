#pragma once

#include <vector>

#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxTextureProtocol.h"

namespace gx {

class GxSprite;
class GxTexture2D;
class GxTextureAtlas;

// Batch nodes of up to this many quads add them to the frame's renderer (see draw).
constexpr unsigned int kGxStreamedBatchQuads = 512;

// Draws many sprites of one texture with a single draw call. Its children and their children are
// batched sprites that keep their quads in the batch node's texture atlas; the order of the quads is
// the drawing order, kept in step with the tree (depth first, a sprite's negative-z children before it
// and the rest after it) when the children are sorted. The descendants list holds, at index i, the sprite
// whose quad is at atlas index i. The node's colour shift is applied by the atlas. Main thread only.
class GxSpriteBatchNode : public GxNode, public GxTextureProtocol {
public:
    static constexpr unsigned int kDefaultCapacity = 29;

    // capacity 0 means kDefaultCapacity.
    static GxSpriteBatchNode* createWithTexture(GxTexture2D* texture,
                                                unsigned int capacity = kDefaultCapacity);

    GxSpriteBatchNode() = default;
    // Sprites still in the batch become standalone: they must not keep pointing at its atlas.
    ~GxSpriteBatchNode() override;

    // An empty texture.
    bool init() override;

    // Only sprites of the batch node's texture (whose children are such sprites too) are taken; others
    // are refused with a log line. The node's one- and two-argument forms come here.
    using GxNode::addChild;
    void addChild(GxNode* child, int zOrder, int tag) override;
    void removeChild(GxNode* child, bool cleanup) override;
    using GxNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // A reorder to the z the child already has changes nothing.
    void reorderChild(GxNode* child, int zOrder) override;
    // After an add or a reorder: sorts the tree and moves the quads into drawing order.
    void sortAllChildren() override;
    // Brings the dirty quads up to date and draws the atlas; nothing at all without quads. Up to
    // kGxStreamedBatchQuads quads (labels, nine-slice sprites) join the frame's renderer like any sprite;
    // more are drawn from the atlas's own buffer in a draw of their own, since carrying them all through
    // the matrices every frame would cost more than the draw call it saves.
    // Rewrites the quads of the sprites that changed (each sprite's updateTransform).
    void updateTransform() override;
    void draw() override;
    // Draws the whole subtree through the atlas; the children are not visited one by one.
    void visit() override;
    void setHueShift(float degrees) override;
    void setSaturationShift(float percent) override;
    void setValueShift(float percent) override;
    void setColorShiftEnabled(bool enabled) override;
    void updateShaderProgram() override;

    // The sprites move to the new atlas.
    virtual void setTextureAtlas(GxTextureAtlas* textureAtlas);
    // capacity 0 means kDefaultCapacity; false when the atlas cannot be made.
    virtual bool initWithTexture(GxTexture2D* texture, unsigned int capacity);
    GxTexture2D* getTexture() override;
    void setTexture(GxTexture2D* texture) override;
    void setBlendFunc(gxBlendFunc blendFunc) override;
    gxBlendFunc getBlendFunc() override;

    GxTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    const std::vector<GxSprite*>& getDescendants() const { return m_descendants; }

    // Makes the sprite and its subtree batched, their quads appended to the atlas (grown by a third
    // when full).
    void appendChild(GxSprite* sprite);
    // Takes the quads of the sprite and its subtree out of the atlas; they become standalone.
    void removeSpriteFromAtlas(GxSprite* sprite);
    // Asks for the tree to be sorted before the next draw.
    void reorderBatch(bool reorder) { setReorderChildDirty(reorder); }
    // Whether the sprite and everything below it can join: sprites of this texture only.
    bool canHold(GxSprite* sprite);

private:
    void updateBlendFunc();
    // Places the sprite's subtree from index on, in drawing order.
    void updateAtlasIndex(GxSprite* sprite, unsigned int& index);
    void placeSprite(GxSprite* sprite, unsigned int& index);
    // Exchanges the sprites and quads at two indexes; the sprite that was at newIndex takes oldIndex.
    void swap(unsigned int oldIndex, unsigned int newIndex);

    GxTextureAtlas* m_textureAtlas = nullptr;  // retained
    gxBlendFunc m_blendFunc{1, 771};
    std::vector<GxSprite*> m_descendants;
};

}  // namespace gx
