/*
 * Checks the short message shown over the current page: the size and place of its plate, how long
 * it stays and the touch lock it holds meanwhile. SetUp brings the game to the loading page, and
 * showToast then adds a toast as a child of that page, where toasts() finds it. While a toast is
 * up the touch lock count is raised and offered touches are refused; the lock has to come back
 * whether the toast times out, is dismissed or goes with its page.
 */
#include "Classes/social/CLayerSearchPlayerAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxArray.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// Toasts over the loading page, which the game shows first.
class CLayerSearchPlayerAlertTest : public GameFixture {
protected:
    // The order matters: the search path has to be there before pictures are loaded, and the first
    // load has to succeed before the loading page is switched to. Synchronous loading lets preload
    // finish within the call, so no refreshes are needed to wait for it.
    void SetUp() override {
        GameFixture::SetUp();
        // Where the sample pack keeps the plate, as the game's search paths say.
        GxFileUtils::sharedFileUtils()->addSearchPath("Uncompressed");
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        manager()->switchTo(GAME_SCENE_LOADING, nullptr);
    }

    static WindowManager* manager() { return WindowManager::getInstance(); }

    // The toasts on the current page, oldest first.
    static std::vector<CLayerSearchPlayerAlert*> toasts() {
        // Toasts are found among the page's direct children, in child order, which is what lets a
        // test expect the later toast second.
        std::vector<CLayerSearchPlayerAlert*> found;
        for (GxObject* child : *manager()->getCurrentSceneNode()->getChildren()) {
            if (auto* toast = dynamic_cast<CLayerSearchPlayerAlert*>(child)) {
                found.push_back(toast);
            }
        }
        return found;
    }

    // The plate's rectangle in design points.
    static GxRect plateOf(CLayerSearchPlayerAlert* toast) {
        // The plate sits two levels down, inside a holder node, so the search goes through the
        // children of the toast's children.
        for (GxObject* holder : *toast->getChildren()) {
            for (GxObject* child : *static_cast<GxNode*>(holder)->getChildren()) {
                if (auto* plate = dynamic_cast<extension::GxScale9Sprite*>(child)) {
                    // The node's own zero point in world space is the plate's lower left corner,
                    // whatever its anchor and parents are.
                    const GxPoint origin = plate->convertToWorldSpace(GxPointZero);
                    return GxRect(origin.x, origin.y, plate->getContentSize().width,
                                  plate->getContentSize().height);
                }
            }
        }
        // An empty rectangle if there is no plate. It fails the comparison, as even the empty
        // message expects a width of 10.
        return GxRect();
    }
};

TEST_F(CLayerSearchPlayerAlertTest, ThePlateFitsTheMessageAcrossTheMiddle) {
    // The plate is centred on a 960 by 640 screen. Ten Chinese characters make 30 bytes, so the
    // width is 310 and the left edge (960 - 310) / 2 = 325; "abc" gives 40 and 460. The height is
    // 70 in each case, so the lower edge is (640 - 70) / 2 = 285.
    struct Case {
        const char* message;
        GxRect plate;
    };
    // Ten points per byte and ten more; a Chinese character is three bytes.
    for (const Case& c :
         {Case{"", GxRect(475, 285, 10, 70)}, Case{"连接失败连接失败连接", GxRect(325, 285, 310, 70)},
          Case{"abc", GxRect(460, 285, 40, 70)}}) {
        manager()->showToast(c.message);
        ASSERT_EQ(toasts().size(), 1u) << c.message;
        CLayerSearchPlayerAlert* toast = toasts().front();
        EXPECT_EQ(toast->getMessage(), c.message);
        EXPECT_EQ(toast->getZOrder(), GameScene::kPopupZOrder);
        EXPECT_EQ(toast->getToastPriority(), -2147483645);
        const GxRect plate = plateOf(toast);
        EXPECT_FLOAT_EQ(plate.origin.x, c.plate.origin.x) << c.message;
        EXPECT_FLOAT_EQ(plate.origin.y, c.plate.origin.y) << c.message;
        EXPECT_FLOAT_EQ(plate.size.width, c.plate.size.width) << c.message;
        EXPECT_FLOAT_EQ(plate.size.height, c.plate.size.height) << c.message;
        // Taken down by hand, so the next message finds itself the only toast and the lock count
        // ends at 0.
        toast->dismiss();
    }
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerSearchPlayerAlertTest, HoldsTouchesForHalfASecondThenGoes) {
    manager()->showToast("");
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_FALSE(offerTouch());
    // Half a second is 30 frames at 60 a second: after 28 the toast must still be there, and after
    // 4 more, 32 in all, it must be gone.
    refresh(28);
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_FALSE(offerTouch());
    refresh(4);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(offerTouch());
}

TEST_F(CLayerSearchPlayerAlertTest, TouchesWaitForTheLastOfSeveralToasts) {
    manager()->showToast("first");
    // The second toast starts 15 frames after the first. After 17 more the first is 32 frames old
    // and gone, while the second is 17 frames old and still holds touches; another 15 bring it to
    // 32 as well.
    refresh(15);
    manager()->showToast("second");
    const std::vector<CLayerSearchPlayerAlert*> both = toasts();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->getMessage(), "second") << "the later one is drawn on top";
    refresh(17);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts().front()->getMessage(), "second");
    EXPECT_FALSE(offerTouch());
    refresh(15);
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(offerTouch());
}

TEST_F(CLayerSearchPlayerAlertTest, AToastTakenDownEarlyGivesItsLockBack) {
    manager()->showToast("leaving with the page");
    // The page is switched while the toast is still up, so the lock has to be given back as the
    // toast goes down with its page.
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    ASSERT_TRUE(refreshUntil([] { return !manager()->isSwitching(); }));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(offerTouch());
}

TEST_F(CLayerSearchPlayerAlertTest, ThePlateIsDrawn) {
    // The middle of the sample pack's plate (scripts/sample-pictures.py).
    const gxColor4B fill{52, 30, 22, 255};
    // Blanks draw no text, so the plate's middle shows its own colour.
    manager()->showToast(std::string(30, ' '));
    // Thirty blanks are 30 bytes, hence a plate 310 points wide from x = 325 to 635. One pixel
    // covers 960 / 64 = 15 points, so its left edge is at 325 / 15 = 21.7. Vertically 160 points
    // lie below the design area, which puts the lower edge at (285 + 160) / 15 = 29.7.
    refresh();
    // 64 pixels for 960 points, the 640-point height centred: the plate spans x 21.7 to 42.3 and y 29.7
    // to 34.3 of the frame.
    EXPECT_TRUE(pixelNear(30, 32, fill));
    EXPECT_TRUE(pixelNear(40, 32, fill));
    // Column 14 lies left of the plate and row 38 beyond its 34.3 edge, so the fill colour must
    // not show at either point.
    EXPECT_FALSE(pixelNear(14, 32, fill));
    EXPECT_FALSE(pixelNear(30, 38, fill));
}

}  // namespace
}  // namespace gx::test
