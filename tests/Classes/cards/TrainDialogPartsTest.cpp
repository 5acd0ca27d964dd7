/*
 * Checks the looping glow that addGlow puts on a button, using a sprite sheet each test writes for
 * itself. writeSheet names the frames in a plist, SetUp supplies the image behind it, and addGlow
 * then picks the frames it knows from that sheet or makes nothing. The shared sprite frame cache
 * outlives a test, so it is purged around each test and again when a test swaps its sheet.
 */
#include "Classes/cards/TrainDialogParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

class TrainDialogPartsTest : public CardTablesFixture {
protected:
    void SetUp() override {
        CardTablesFixture::SetUp();
        // A sheet loaded by an earlier test would hide the test's own.
        GxSpriteFrameCache::purgeSharedSpriteFrameCache();
        // The image is the same for every sheet, so it is copied once here. The plists that
        // writeSheet produces name it as their texture.
        m_tables.write("anniu.png", gxReadFile(std::string(GX_RES_DIR) + "/Uncompressed/anniu.png"));
    }
    void TearDown() override {
        GxSpriteFrameCache::purgeSharedSpriteFrameCache();
        CardTablesFixture::TearDown();
    }

    // The test's own sheet "anniu" with these frames only.
    void writeSheet(const std::vector<std::string>& frames) const {
        std::string entries;
        for (const std::string& frame : frames) {
            entries += "<key>" + frame +
                       "</key><dict><key>frame</key><string>{{0,0},{120,57}}</string>"
                       "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{120,57}</string>"
                       "<key>rotated</key><false/></dict>";
        }
        // Format 2 is the plist layout that has the keys frame, offset, sourceSize and rotated, so
        // it must match the entries built above.
        m_tables.write("anniu.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                       "<key>frames</key><dict>" +
                           entries +
                           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                           "<key>textureFileName</key><string>anniu.png</string></dict></dict>"
                           "</plist>");
    }
};

TEST_F(TrainDialogPartsTest, TheGlowTakesTheFramesItFindsAndIsNoneWithoutAny) {
    writeSheet({"anniu_3.png", "anniu_7.png", "other.png"});
    GxNode* button = GxNode::create();
    WindowManager::getInstance()->getCurrentSceneNode()->addChild(button);
    GxSprite* glow = TrainDialogParts::addGlow(button);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getParent(), button);
    EXPECT_TRUE(glow->isFrameDisplayed(
        GxSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("anniu_3.png")))
        << "the first one found";
    button->removeFromParentAndCleanup(true);

    // Without this purge the frames of the first sheet would still be found by name, and the case
    // without any glow frame could not arise.
    GxSpriteFrameCache::purgeSharedSpriteFrameCache();
    writeSheet({"other.png"});
    GxNode* bare = GxNode::create();
    EXPECT_EQ(TrainDialogParts::addGlow(bare), nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 0u) << "never a sprite of no frame";
}

TEST_F(TrainDialogPartsTest, TheGlowRunsItsFramesInTurnAndStaysForAsLongAsItsButton) {
    writeSheet({"anniu_0.png", "anniu_1.png"});
    GxNode* button = GxNode::create();
    WindowManager::getInstance()->getCurrentSceneNode()->addChild(button);
    GxSprite* glow = TrainDialogParts::addGlow(button);
    ASSERT_NE(glow, nullptr);
    GxSpriteFrameCache* cache = GxSpriteFrameCache::sharedSpriteFrameCache();
    // With two frames of 0.04 s each, 0.05 s falls in the slot of the second one, which runs from
    // 0.04 to 0.08 s.
    step(0.05f);
    EXPECT_TRUE(glow->isFrameDisplayed(cache->spriteFrameByName("anniu_1.png"))) << "0.04 s a frame";
    step(60.0f);
    EXPECT_EQ(glow->getParent(), button) << "still looping after a minute";
    button->removeFromParentAndCleanup(true);
}

}  // namespace
}  // namespace gx::test
