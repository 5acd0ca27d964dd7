/*
 * Checks how a batch node keeps the quads of its sprites in one texture atlas and draws them with
 * a single call. Sprites join with their whole subtree, and the descendants list, the atlas
 * indices and the quad count must agree after adding, sorting and removing. Quad positions are
 * read only after a frame has run, since that is when moved or hidden sprites are written to the
 * atlas. A sprite that leaves the batch or outlives it becomes standalone again. The pixel tests
 * draw sprites scaled by 8 through the fixture's scene, so a few sampled points tell which picture
 * lies where.
 */
#include "engine/sprites/GxSpriteBatchNode.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"
#include "tests/support/GxGLCallCounter.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

// A hidden sprite keeps its place in the atlas, but all four corners of its quad move to the
// origin, so it covers no area. Colours and texture coordinates are not looked at.
bool positionsZero(const gxV3F_C4B_T2F_Quad& quad) {
    for (const gxV3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        if (v->vertices.x != 0.0f || v->vertices.y != 0.0f || v->vertices.z != 0.0f) {
            return false;
        }
    }
    return true;
}

bool sameQuad(const gxV3F_C4B_T2F_Quad& a, const gxV3F_C4B_T2F_Quad& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

class GxSpriteBatchNodeTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        // Loading the sheet also brings its texture into the texture cache, so this has to come
        // before the lookup by key.
        frames()->addSpriteFramesWithFile("sheets/format2.plist");
        m_texture = cache()->textureForKey("sheets/atlas.png");
        ASSERT_NE(m_texture, nullptr);
        // Nearest filtering keeps the magnified texels sharp; with linear filtering the sampled
        // pixels could mix in the colours of neighbouring texels.
        m_texture->setAliasTexParameters();
    }

    // The default frame is 4 by 2, so its centre anchor is (2, 1), and at scale 8 it covers 32 by
    // 16.
    GxSprite* sprite(const char* frameName = "upright") {
        return GxSprite::createWithSpriteFrame(frames()->spriteFrameByName(frameName));
    }

    GxSpriteBatchNode* batch(unsigned int capacity = 0) {
        return GxSpriteBatchNode::createWithTexture(m_texture, capacity);
    }

    // The sprites whose quads the atlas holds, in atlas order, checked against the descendants list.
    static std::vector<GxSprite*> atlasOrder(GxSpriteBatchNode* node) {
        const std::vector<GxSprite*>& descendants = node->getDescendants();
        // Place i in the list must be quad i in the atlas. The tests, too, find a sprite's quad
        // through its index, so an index out of step would point at another sprite's quad.
        for (size_t i = 0; i < descendants.size(); ++i) {
            EXPECT_EQ(descendants[i]->getAtlasIndex(), i);
        }
        EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), descendants.size());
        // Returned by value, so a result kept by a test does not change with later additions or
        // removals.
        return descendants;
    }

    // Borrowed from the texture cache: the fixture neither retains nor releases it.
    GxTexture2D* m_texture = nullptr;
};

TEST_F(GxSpriteBatchNodeTest, TheAtlasStartsAt29QuadsAndGrowsByAThird) {
    GxSpriteBatchNode* node = batch(0);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 29u);
    // The steps stand on both sides of each growth: 29 sprites just fit and the 30th forces a
    // larger atlas, 40 just fit and the 41st forces the next. The values agree with (capacity + 1)
    // x 4 / 3 cut to a whole number: 30 x 4 / 3 = 40, and 41 x 4 / 3 = 54.
    const unsigned int expected[] = {29, 40, 40, 54};
    const unsigned int counts[] = {29, 30, 40, 41};
    unsigned int added = 0;
    for (int step = 0; step < 4; ++step) {
        while (added < counts[step]) {
            node->addChild(sprite());
            ++added;
        }
        EXPECT_EQ(node->getTextureAtlas()->getCapacity(), expected[step]) << added << " sprites";
        EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), added);
    }
    atlasOrder(node);
}

TEST_F(GxSpriteBatchNodeTest, ASpriteJoinsWithItsChildren) {
    GxSprite* parent = sprite();
    GxSprite* first = sprite();
    GxSprite* second = sprite();
    parent->addChild(first);
    parent->addChild(second);
    GxSpriteBatchNode* node = batch();
    // The children were added before the parent joined, so this one call has to bring in the whole
    // subtree.
    node->addChild(parent);
    EXPECT_EQ(atlasOrder(node), (std::vector<GxSprite*>{parent, first, second}));
    for (GxSprite* s : {parent, first, second}) {
        EXPECT_EQ(s->getBatchNode(), node);
        EXPECT_EQ(s->getTextureAtlas(), node->getTextureAtlas());
    }
}

// Depth first, a sprite's negative-z children before it and the others after it.
TEST_F(GxSpriteBatchNodeTest, SortingPutsTheQuadsInDrawingOrder) {
    GxSpriteBatchNode* node = batch();
    GxSprite* parent = sprite();
    GxSprite* above = sprite();
    GxSprite* below = sprite();
    GxSprite* first = sprite();
    node->addChild(parent, 1);
    node->addChild(first, 0);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    // At the node, first with z 0 comes before parent with z 1. Within the parent, below with -1
    // is put before it and above with 1 after it.
    node->sortAllChildren();
    EXPECT_EQ(atlasOrder(node), (std::vector<GxSprite*>{first, below, parent, above}));

    // At -2 the sprite changes sides: it now precedes its parent, and also its sibling at -1.
    above->setZOrder(-2);
    node->sortAllChildren();
    EXPECT_EQ(atlasOrder(node), (std::vector<GxSprite*>{first, above, below, parent}))
        << "a new z of a batched sprite reorders the atlas";
    // With z 2 against the parent's 1, this sprite has to move behind the parent's whole subtree,
    // not just behind the parent's own quad.
    first->setZOrder(2);
    node->sortAllChildren();
    EXPECT_EQ(atlasOrder(node), (std::vector<GxSprite*>{above, below, parent, first}));
}

TEST_F(GxSpriteBatchNodeTest, RemovingASpriteMovesTheOnesBehindItDown) {
    GxSpriteBatchNode* node = batch();
    std::vector<GxSprite*> sprites;
    for (int i = 0; i < 4; ++i) {
        sprites.push_back(sprite());
        node->addChild(sprites.back());
    }
    GxSprite* child = sprite();
    // The child takes the quad right behind its parent, so removing the parent has to close a gap
    // of two: sprites[2] moves from index 3 to 1 and sprites[3] from 4 to 2.
    sprites[1]->addChild(child);
    node->sortAllChildren();
    ASSERT_EQ(atlasOrder(node),
              (std::vector<GxSprite*>{sprites[0], sprites[1], child, sprites[2], sprites[3]}));

    GxSprite* removed = sprites[1];
    // Keeps the sprite, and through it the child, independent of the batch node's reference, which
    // goes with the removal.
    removed->retain();
    node->removeChild(removed, true);
    EXPECT_EQ(atlasOrder(node), (std::vector<GxSprite*>{sprites[0], sprites[2], sprites[3]}));
    for (GxSprite* s : {removed, child}) {
        EXPECT_EQ(s->getBatchNode(), nullptr);
        EXPECT_EQ(s->getTextureAtlas(), nullptr);
        EXPECT_EQ(s->getAtlasIndex(), kGxSpriteIndexNotInitialized);
    }

    // Standalone again, it draws itself.
    removed->setAnchorPoint(GxPointZero);
    removed->setScale(8.0f);
    removed->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
    // The child would otherwise draw its own picture over part of the one sampled below.
    removed->removeChild(child, true);
    scene()->addChild(removed);
    // The scene holds the sprite by now, so the reference taken before the removal can go.
    removed->release();
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(4, 4, kRed));
        // At scale 8 the pixel (28, 12) falls on (3.5, 1.5) of the 4 by 2 picture, the last column
        // of the upper row, while (4, 4) falls in the first column of the lower one.
        EXPECT_TRUE(pixelNear(28, 12, kYellow));
    });
}

TEST_F(GxSpriteBatchNodeTest, RemovingEveryChildEmptiesTheAtlas) {
    GxSpriteBatchNode* node = batch();
    GxSprite* parent = sprite();
    GxSprite* child = sprite();
    parent->addChild(child);
    node->addChild(parent);
    node->addChild(sprite());
    node->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(node->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_TRUE(node->getDescendants().empty());
    // The child was never a direct child of the node, yet it must be detached as well. Both
    // sprites can still be asked, because the autorelease pool has not been drained.
    EXPECT_EQ(parent->getBatchNode(), nullptr);
    EXPECT_EQ(child->getBatchNode(), nullptr);
}

TEST_F(GxSpriteBatchNodeTest, OnlySpritesOfTheBatchTextureJoin) {
    GxSpriteBatchNode* node = batch();
    ::testing::internal::CaptureStdout();
    node->addChild(GxNode::create());
    node->addChild(GxSprite::create("wide.png"));
    GxSprite* mixed = sprite();
    // The right texture is not enough: one child that is no sprite keeps the whole subtree out of
    // the batch.
    mixed->addChild(GxNode::create());
    node->addChild(mixed);
    node->addChild(nullptr);
    GxSprite* batched = sprite();
    node->addChild(batched);
    // Once batched, a sprite applies the same rule to its own new children. The two texts looked
    // for in the log tell its refusal from the node's.
    batched->addChild(GxSprite::create("wide.png"));
    batched->addChild(GxNode::create());
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(node->getChildrenCount(), 1u);
    EXPECT_EQ(batched->getChildrenCount(), 0u);
    EXPECT_EQ(atlasOrder(node), (std::vector<GxSprite*>{batched}));
    EXPECT_NE(log.find("GxSpriteBatchNode::addChild"), std::string::npos);
    EXPECT_NE(log.find("GxSprite::addChild"), std::string::npos);
}

TEST_F(GxSpriteBatchNodeTest, ABatchedSpriteIgnoresNewTextures) {
    GxSpriteBatchNode* node = batch();
    GxSprite* s = sprite();
    node->addChild(s);
    // All quads of the batch are drawn with the atlas's one texture, so a sprite in it cannot have
    // a different one.
    s->setTexture(cache()->addImage("wide.png"));
    EXPECT_EQ(s->getTexture(), m_texture);
}

TEST_F(GxSpriteBatchNodeTest, AnEmptyBatchDrawsNothingAndTouchesNoGLState) {
    GxSpriteBatchNode* node = batch();
    // Created after the batch node, so that GL calls made while setting the node up are not
    // counted.
    GxGLCallCounter counter;
    const unsigned int before = g_uNumberOfDraws;
    node->draw();
    EXPECT_EQ(counter.total(), 0u);
    EXPECT_EQ(g_uNumberOfDraws, before);
}

TEST_F(GxSpriteBatchNodeTest, TheColourShiftReachesTheAtlas) {
    GxShaderCache* shaders = GxShaderCache::sharedShaderCache();
    GxSpriteBatchNode* node = batch();
    EXPECT_EQ(node->getTextureAtlas()->getShaderProgram(),
              shaders->programForKey(kGxShaderPositionTextureColor));
    // The three values have to reach the atlas even though the shift is not enabled yet. Enabling
    // it then sets the flag and puts the shift program on both the node and its atlas.
    node->setHueShift(90.0f);
    node->setSaturationShift(-20.0f);
    node->setValueShift(10.0f);
    EXPECT_FLOAT_EQ(node->getTextureAtlas()->getHue(), 90.0f);
    EXPECT_FLOAT_EQ(node->getTextureAtlas()->getSaturation(), -20.0f);
    EXPECT_FLOAT_EQ(node->getTextureAtlas()->getValue(), 10.0f);
    node->setColorShiftEnabled(true);
    EXPECT_TRUE(node->getTextureAtlas()->getColorShift());
    GxGLProgram* shift = shaders->programForKey(kGxShaderPositionTextureColorShift);
    EXPECT_EQ(node->getShaderProgram(), shift);
    EXPECT_EQ(node->getTextureAtlas()->getShaderProgram(), shift);
}

// The batch draws like the sprites would alone, in tree order, with one call.
TEST_F(GxSpriteBatchNodeTest, ManySpritesDrawWithOneCallInTreeOrder) {
    GxSpriteBatchNode* node = batch();
    // Source over nothing: the last quad drawn replaces the pixel, so an overlap shows the topmost
    // picture's plain colour.
    node->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
    GxSprite* upright = sprite("upright");
    GxSprite* rotated = sprite("rotated");
    GxSprite* cover = sprite("upright");
    for (GxSprite* s : {upright, rotated, cover}) {
        s->setAnchorPoint(GxPointZero);
        s->setScale(8.0f);
    }
    rotated->setPosition(32.0f, 32.0f);
    // Over the upright sprite's right half, but below it in z.
    cover->setPosition(16.0f, 0.0f);
    node->addChild(upright, 1);
    node->addChild(rotated, 0);
    node->addChild(cover, 0);
    // These add quads without covering a sampled point. With the three above they make 23, which
    // must still go out in one call and fits the starting capacity of 29.
    for (int i = 0; i < 20; ++i) {
        GxSprite* hidden = sprite();
        hidden->setPosition(100.0f, 100.0f);
        node->addChild(hidden);
    }
    scene()->addChild(node);
    GxGLCallCounter counter;
    // The counter is a running total, so only the difference over this frame means anything.
    const unsigned int before = g_uNumberOfDraws;
    drawFrame([&] {
        EXPECT_EQ(g_uNumberOfDraws - before, 1u);
        EXPECT_EQ(counter.count(GxGLCall::kDrawElements) + counter.count(GxGLCall::kDrawArrays), 1u);
        GLint bound = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0) << "the atlas leaves no vertex buffer bound";
        EXPECT_TRUE(pixelNear(8, 4, kRed));
        // The cover spans x from 16 to 48, and its red left half lies under the upright sprite's
        // green right half, from 16 to 32. Green at 24 therefore proves that z decided the order,
        // as the cover was added later.
        EXPECT_TRUE(pixelNear(24, 4, kGreen)) << "the upright sprite is drawn over the cover";
        EXPECT_TRUE(pixelNear(40, 4, kGreen)) << "the cover's own right half";
        EXPECT_TRUE(pixelNear(40, 36, kRed));
        EXPECT_TRUE(pixelNear(56, 44, kYellow));
        // This point lies between the cover, which ends at y = 16, and the rotated picture, which
        // starts at y = 32.
        EXPECT_TRUE(pixelNear(40, 28, kBlack));
    });
}

// A client-side colour layer drawn after the batch must not read from the atlas's buffer.
TEST_F(GxSpriteBatchNodeTest, AColourLayerDrawsAfterABatch) {
    GxSpriteBatchNode* node = batch();
    GxSprite* s = sprite();
    s->setAnchorPoint(GxPointZero);
    s->setScale(8.0f);
    node->addChild(s);
    scene()->addChild(node);
    GxLayerColor* layer = GxLayerColor::create(gxColor4B{0, 0, 255, 255}, 16, 16);
    layer->setPosition(40.0f, 40.0f);
    // With a vertex buffer still bound, GL takes the pointers of client-side arrays as offsets
    // into that buffer, so the layer would not get its own vertices. Being added after the batch
    // node at the same z, the layer is drawn after it.
    scene()->addChild(layer);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(8, 4, kRed));
        // The middle of the layer, which covers 40 to 56 both ways.
        EXPECT_TRUE(pixelNear(48, 48, kBlue));
    });
}

TEST_F(GxSpriteBatchNodeTest, MovedAndHiddenSpritesRewriteTheirQuads) {
    GxSpriteBatchNode* node = batch();
    GxSprite* parent = sprite();
    GxSprite* child = sprite();
    GxSprite* other = sprite();
    parent->addChild(child);
    node->addChild(parent);
    node->addChild(other);
    parent->setPosition(10.0f, 10.0f);
    child->setPosition(4.0f, 0.0f);
    scene()->addChild(node);
    frame();
    // The pointer is kept over the frames that follow. No sprite is added in them, so the atlas
    // has no reason to grow and move its quads.
    const gxV3F_C4B_T2F_Quad* quads = node->getTextureAtlas()->getQuads();
    // The parent's anchor is its centre (2, 1): its origin sits at (8, 9); the child's at (8+4-2, 9-1).
    EXPECT_FLOAT_EQ(quads[parent->getAtlasIndex()].bl.vertices.x, 8.0f);
    EXPECT_FLOAT_EQ(quads[child->getAtlasIndex()].bl.vertices.x, 10.0f);
    EXPECT_FLOAT_EQ(quads[child->getAtlasIndex()].bl.vertices.y, 8.0f);
    EXPECT_FALSE(parent->isDirty());

    parent->setPosition(20.0f, 10.0f);
    EXPECT_TRUE(child->isDirty()) << "the children move with their parent";
    frame();
    // The parent's origin is now at 20 - 2 = 18, which puts the child's left edge at 18 + 4 - 2 =
    // 20.
    EXPECT_FLOAT_EQ(quads[child->getAtlasIndex()].bl.vertices.x, 20.0f);

    parent->setVisible(false);
    frame();
    EXPECT_TRUE(positionsZero(quads[parent->getAtlasIndex()]));
    EXPECT_TRUE(positionsZero(quads[child->getAtlasIndex()])) << "hidden with its parent";
    EXPECT_FALSE(positionsZero(quads[other->getAtlasIndex()]));
    EXPECT_TRUE(sameQuad(quads[other->getAtlasIndex()], other->getQuad()));

    // Showing the parent again must bring back the child's real position too, though neither of
    // them has moved meanwhile.
    parent->setVisible(true);
    frame();
    EXPECT_FLOAT_EQ(quads[child->getAtlasIndex()].bl.vertices.x, 20.0f);
}

TEST_F(GxSpriteBatchNodeTest, ColourChangesOfABatchedSpriteReachTheAtlasAtOnce) {
    GxSpriteBatchNode* node = batch();
    GxSprite* s = sprite();
    // Takes quad 0, so the sprite under test has quad 1 and a write to the wrong index would be
    // noticed.
    node->addChild(sprite());
    node->addChild(s);
    s->setOpacity(51);
    const gxV3F_C4B_T2F_Quad& quad = node->getTextureAtlas()->getQuads()[s->getAtlasIndex()];
    EXPECT_EQ(quad.tl.colors.a, 51);
    // No frame runs in between. White scaled by the opacity gives 255 x 51 / 255 = 51 for red, the
    // same as alpha.
    EXPECT_EQ(quad.tl.colors.r, 51) << "premultiplied";
}

// The anchor in points follows the content size, so a batched sprite's quad must be rewritten when either
// changes, as a standalone sprite's transform is.
TEST_F(GxSpriteBatchNodeTest, ABatchedSpriteFollowsItsAnchorAsAStandaloneOneDoes) {
    struct Case {
        const char* change;
        std::function<void(GxSprite*)> apply;
        int left;     // where the pictures' left edge moves from 8
        int vacated;  // a column the pictures covered before and no longer do
    };
    // Both pictures start out spanning x from 8 to 40. A width of 6 moves the anchor to 3, so the
    // left edge goes to 24 - 3 x 8 = 0 and the picture ends at 32, leaving column 36. Ignoring the
    // anchor adds back 2 unscaled points: 24 + 2 - 16 = 10, leaving column 8.
    const Case cases[] = {
        {"a wider content size", [](GxSprite* s) { s->setContentSize(GxSize(6, 2)); }, 0, 36},
        // The position then takes back the anchor in unscaled points only.
        {"the anchor ignored", [](GxSprite* s) { s->ignoreAnchorPointForPosition(true); }, 10, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The cases share one scene, so the pictures of the case before have to go first.
        scene()->removeAllChildrenWithCleanup(true);
        GxSpriteBatchNode* node = batch();
        node->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
        GxSprite* standalone = sprite();
        standalone->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
        GxSprite* batched = sprite();
        node->addChild(batched);
        scene()->addChild(standalone);
        scene()->addChild(node);
        // The centre anchor puts the 32 x 16 pictures' lower-left corners at (8, 0) and (8, 32).
        standalone->setPosition(24.0f, 8.0f);
        batched->setPosition(24.0f, 40.0f);
        for (GxSprite* s : {standalone, batched}) {
            s->setScale(8.0f);
        }
        // Draws once before the change, so the quad is already written and clean. The change
        // itself then has to cause the rewrite; otherwise the first draw would hide a missing one.
        frame();
        c.apply(standalone);
        c.apply(batched);
        drawFrame([&] {
            for (int bottom : {4, 36}) {
                EXPECT_TRUE(pixelNear(c.left + 8, bottom, kRed)) << bottom;
                EXPECT_TRUE(pixelNear(c.left + 24, bottom, kGreen)) << bottom;
                EXPECT_TRUE(pixelNear(c.vacated, bottom, kBlack)) << bottom;
            }
        });
    }
}

// A sprite kept elsewhere outlives its batch node: it must not keep the batch node's atlas.
TEST_F(GxSpriteBatchNodeTest, SpritesOutlivingTheirBatchNodeBecomeStandalone) {
    GxSprite* s = sprite();
    s->retain();
    {
        GxSpriteBatchNode* node = batch();
        node->retain();
        node->addChild(s);
        // Drops the pool's reference to the batch node, so that the release below is the last one
        // and destroys it. The sprite lives on through the reference taken at the start.
        drain();
        node->release();
    }
    EXPECT_EQ(s->getBatchNode(), nullptr);
    EXPECT_EQ(s->getTextureAtlas(), nullptr);
    EXPECT_EQ(s->getParent(), nullptr);
    // Moving the sprite must work without a batch node or an atlas behind it.
    s->setPosition(1.0f, 1.0f);
    s->release();
}

TEST_F(GxSpriteBatchNodeTest, AnInitialisedEmptyBatchNodeHasAnEmptyTexture) {
    auto* node = new GxSpriteBatchNode();
    ASSERT_TRUE(node->init());
    ASSERT_NE(node->getTexture(), nullptr);
    EXPECT_EQ(node->getTexture()->getName(), 0u);
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 29u);
    EXPECT_EQ(node->getBlendFunc().src, static_cast<unsigned int>(GL_SRC_ALPHA));
    // Setting a texture also chooses the blend function anew: the source factor goes from
    // GL_SRC_ALPHA to GL_ONE, as colours already multiplied by alpha must not be multiplied again.
    node->setTexture(m_texture);
    EXPECT_EQ(node->getBlendFunc().src, static_cast<unsigned int>(GL_ONE))
        << "the atlas PNG is premultiplied";
    // The node was made with new and never autoreleased, so the test gives up the only reference
    // it owns.
    node->release();
}

}  // namespace
}  // namespace gx::test
