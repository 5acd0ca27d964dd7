/*
 * Checks that the main layer holds the general's big card as its only child, lowered by 32 points,
 * and takes no touches.
 */
#include "Classes/cards/CDMainLayer.h"

#include <gtest/gtest.h>

#include "Classes/data/ItemTable.h"
#include "Classes/ui/GeneralImageBig.h"
#include "engine/base/GxArray.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class CDMainLayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set after the base set-up, so that these are the paths in force when the test loads its
        // tables and pictures.
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
    }
    void TearDown() override {
        GameFixture::TearDown();
        // The item table outlives a test unless destroyed; without it the next one would read the
        // old rows.
        ItemTable::destroyInstance();
    }
};

TEST_F(CDMainLayerTest, ShowsTheGeneralsCard32PointsBelowItsOrigin) {
    // Where the training screen puts it.
    GxNode* content = GxNode::create();
    CDMainLayer* layer = CDMainLayer::create(110001);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(GxPoint(0.0f, 60.0f));
    content->addChild(layer);

    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* card = dynamic_cast<GeneralImageBig*>(layer->getChildren()->objectAtIndex(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getGeneralId(), 110001);
    EXPECT_FLOAT_EQ(card->getPositionY(), -32.0f);
    // The offsets add up through both parents: 60 for the layer and -32 for the card give 28.
    const GxPoint inContent = content->convertToNodeSpace(card->convertToWorldSpace(GxPointZero));
    EXPECT_FLOAT_EQ(inContent.x, 0.0f);
    EXPECT_FLOAT_EQ(inContent.y, 28.0f);
    EXPECT_FALSE(layer->isTouchEnabled()) << "it takes no touches";
}

}  // namespace
}  // namespace gx::test
