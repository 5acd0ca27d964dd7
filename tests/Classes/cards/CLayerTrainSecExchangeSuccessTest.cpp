/*
 * Steps the exchange popup along its timeline: the materials fly in and vanish, the glows flare
 * up, then the popup leaves its parent and runs the close action once. Time moves through step()
 * alone, so each check stands at a known moment after the popup was added to the scene.
 */
#include "Classes/cards/CLayerTrainSecExchangeSuccess.h"

#include <gtest/gtest.h>

#include "engine/actions/GxCallFunc.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/cards/CardTablesFixture.h"

namespace gx::test {
namespace {

class CLayerTrainSecExchangeSuccessTest : public CardTablesFixture {
protected:
    // The popup of the item on the page, as the side menu places it, with the counted close action or
    // none.
    CLayerTrainSecExchangeSuccess* popupOf(int itemId, bool withAction) {
        // Without an action a null is handed over, which the popup has to accept.
        GxCallFunc* close =
            withAction ? GxCallFunc::create(m_counter, gxSelector(&RunCounter::onRun)) : nullptr;
        CLayerTrainSecExchangeSuccess* popup =
            CLayerTrainSecExchangeSuccess::create(itemId, close, -2147483645);
        if (popup) {
            popup->setPosition(GxPoint(480.0f, 290.0f));
            WindowManager::getInstance()->getCurrentSceneNode()->addChild(popup);
        }
        return popup;
    }
};

TEST_F(CLayerTrainSecExchangeSuccessTest, TheMaterialsFlyInAndTheCloseActionRunsOnceAtTheEnd) {
    struct Case {
        int itemId;
        int materials;
        float firstX;
    };
    // Two materials stand at -60 and 60. Otherwise the places start at -88 with a step of 88, so
    // three stand at -88, 0 and 88 and a single one stays at -88.
    const Case cases[] = {{210006, 2, -60.0f}, {210011, 1, -88.0f}, {210012, 3, -88.0f}, {210013, 3, -88.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        m_counter->runs = 0;
        GxNode* page = WindowManager::getInstance()->getCurrentSceneNode();
        CLayerTrainSecExchangeSuccess* popup = popupOf(c.itemId, true);
        ASSERT_NE(popup, nullptr);
        // The popup removes itself at the end, and its parent is still read afterwards. The extra
        // reference keeps it alive until the release below.
        popup->retain();
        ASSERT_EQ(popup->getMaterialCount(), c.materials);
        for (int i = 0; i < c.materials; ++i) {
            ASSERT_NE(popup->getMaterialNode(i), nullptr);
            EXPECT_FLOAT_EQ(popup->getMaterialNode(i)->getPositionX(),
                            c.firstX + i * (c.materials == 2 ? 120.0f : 88.0f));
        }
        EXPECT_EQ(popup->getWhiteGlow()->getOpacity(), 0);

        // The checks fall at 0.35 s in flight, 0.37 s landed, 0.45 s glowing, 0.85 s still
        // attached and 0.87 s gone. Changing one duration in the popup shifts every later check.
        step(0.35f);
        EXPECT_NE(popup->getMaterialNode(0), nullptr) << "still flying";
        step(0.02f);
        // Runs over every material place and not just the used ones, so unused places must be null
        // as well.
        for (int i = 0; i < CLayerTrainSecExchangeSuccess::kMaterialNodes; ++i) {
            EXPECT_EQ(popup->getMaterialNode(i), nullptr) << i;
        }
        step(0.08f);
        EXPECT_GT(popup->getWhiteGlow()->getOpacity(), 200);
        EXPECT_GT(popup->getYellowGlow()->getOpacity(), 0);
        step(0.40f);
        EXPECT_EQ(m_counter->runs, 0);
        EXPECT_EQ(popup->getParent(), page);
        step(0.02f);
        EXPECT_EQ(m_counter->runs, 1);
        EXPECT_EQ(popup->getParent(), nullptr) << "its spent glows leave with it";
        // A further second proves that the action is not repeated.
        step(1.0f);
        EXPECT_EQ(m_counter->runs, 1);
        popup->release();
    }
}

TEST_F(CLayerTrainSecExchangeSuccessTest, WithoutACloseActionOrARecipeItStillEnds) {
    for (const auto& [itemId, withAction] :
         {std::pair{210006, false}, std::pair{210008, true}, std::pair{4242, true}}) {
        SCOPED_TRACE(itemId);
        m_counter->runs = 0;
        CLayerTrainSecExchangeSuccess* popup = popupOf(itemId, withAction);
        ASSERT_NE(popup, nullptr);
        popup->retain();
        // One step of 0.9 s passes the end near 0.87 s, also when there are no materials to fly.
        step(0.9f);
        EXPECT_EQ(m_counter->runs, withAction ? 1 : 0);
        EXPECT_EQ(popup->getParent(), nullptr);
        popup->release();
    }
}

TEST_F(CLayerTrainSecExchangeSuccessTest, ItTakesNoTouch) {
    // The popup is created with a touch priority close to the smallest int, yet it must not
    // register for touches.
    CLayerTrainSecExchangeSuccess* popup = popupOf(210006, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isTouchEnabled());
    EXPECT_TRUE(offerTouch());
}

}  // namespace
}  // namespace gx::test
