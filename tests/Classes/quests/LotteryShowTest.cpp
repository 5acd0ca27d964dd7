/*
 * Plays the show of drawn items by stepping the scheduler and checks when cells are dealt, where
 * they land and when the buttons arrive. A test opens a show with a list of results, runs the time
 * forward and then taps at screen positions. A result with showCard set opens a reveal, which
 * pauses the dealing and holds a touch lock that has to be back at zero afterwards. Repeats
 * receives the draw-again action, so the tests can tell whether it ran once and after the show had
 * left the scene.
 */
#include "Classes/quests/LotteryShow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/cards/CLayerGetNewCardAnimation.h"
#include "Classes/quests/LotteryShowCell.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/HoverFrame.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/sprites/GxSprite.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

// Counts the draw-again actions, and whether the show had gone by then.
class Repeats : public GxObject {
public:
    // showGone is sampled inside the callback because only that tells the order: checked after the
    // run, the show would be gone whether it closed before or after the action.
    void onRepeat() {
        ++calls;
        showGone = show && !show->getParent();
    }
    int calls = 0;
    bool showGone = false;
    LotteryShow* show = nullptr;
};

_ItemInfo result(int itemId, bool showCard = false, bool firstTime = false) {
    _ItemInfo item;
    item.itemId = itemId;
    item.count = 1;
    item.showCard = showCard;
    item.firstTime = firstTime;
    item.name = "x";
    return item;
}

// These results leave showCard false, so no reveal interrupts the dealing and the timings below
// hold.
std::vector<_ItemInfo> plain(size_t count) {
    return std::vector<_ItemInfo>(count, result(5001));
}

class LotteryShowTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        for (const char* folder : {"Animation", "FNT"}) {
            GxFileUtils::sharedFileUtils()->addSearchPath(folder);
        }
        m_repeats = new Repeats();
    }
    void TearDown() override {
        // Popups go before m_repeats is released, since a show that is still open was given an
        // action that targets it.
        GameScene::getInstance()->removePopups();
        m_repeats->release();
        PopupFixture::TearDown();
    }

    LotteryShow* open(const std::vector<_ItemInfo>& results, int price = 100,
                      QuestType type = kQuestItemGems) {
        LotteryShow* show = LotteryShow::create(
            results, price, type, GxCallFunc::create(m_repeats, gxSelector(&Repeats::onRepeat)));
        show->addToScene();
        m_repeats->show = show;
        // A zero step lets the scheduler handle the new show without moving time, so the seconds
        // passed to run count from the opening.
        director()->getScheduler()->update(0.0f);
        return show;
    }
    // Scheduler time in frames of 1/100 s.
    void run(float seconds) {
        // The margin absorbs float rounding in the sum, so run(0.02f) makes exactly two steps and
        // not a third.
        for (float done = 0.0f; done < seconds - 1e-4f; done += 0.01f) {
            director()->getScheduler()->update(0.01f);
        }
    }
    static bool onScene(GxNode* node) { return node && node->getParent() == GameScene::getInstance(); }
    // Cell positions are relative to a stage centred at (480, 320), while taps use screen points:
    // (0, -40) on the stage is (480, 280) on screen.
    static GxPoint onScreen(const GxPoint& stagePoint) { return stagePoint + GxPoint(480.0f, 320.0f); }
    static CLayerGetNewCardAnimation* card() {
        // The reveal is looked up among the scene's own children, not the show's. Null means that
        // none is up, which the tests use to see that one has closed.
        auto found = childrenOf<CLayerGetNewCardAnimation>(GameScene::getInstance());
        return found.empty() ? nullptr : found.back();
    }
    static std::string frameOf(GxNode* node) {
        // Pictures are compared by the address of their texture, which relies on sprites of one
        // picture sharing one texture object. A node that is not a sprite gives an empty string,
        // so the comparison fails instead of crashing.
        auto* sprite = dynamic_cast<GxSprite*>(node);
        return sprite ? std::to_string(reinterpret_cast<uintptr_t>(sprite->getTexture())) : "";
    }
    static std::string textureOf(const char* name) {
        return std::to_string(reinterpret_cast<uintptr_t>(GxSprite::create(name)->getTexture()));
    }

    Repeats* m_repeats = nullptr;
};

TEST_F(LotteryShowTest, TenResultsAreDealtInTwoRowsAndTheButtonsComeAt4_68Seconds) {
    LotteryShow* show = open(plain(10));
    // The steps add up to narrow windows: the first cell comes between 2.67 and 2.69 s, the tenth
    // is out by 4.67 s, and the button appears between 4.67 and 4.69 s.
    run(2.67f);
    EXPECT_EQ(show->getNextIndex(), 0u) << "the chest opens first";
    run(0.02f);
    EXPECT_EQ(show->getNextIndex(), 1u);
    run(1.98f);
    EXPECT_EQ(show->getNextIndex(), 10u);
    EXPECT_EQ(show->getAgainButton(), nullptr);
    run(0.02f);
    ASSERT_NE(show->getAgainButton(), nullptr) << "4.68 s";
    // Extra time for the last cells to reach their places before the positions are read.
    run(0.5f);
    const float xs[] = {-260, -130, 0, 130, 260};
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Five columns 130 apart, filled row by row: cell 7 is in column 7 % 5 = 2 of the second
        // row, at (0, -120).
        const GxPoint at = show->getCell(i)->getPosition();
        EXPECT_NEAR(at.x, xs[i % 5], 0.5f);
        EXPECT_NEAR(at.y, i < 5 ? 30.0f : -120.0f, 0.5f);
        EXPECT_EQ(show->getCell(i)->getParent(), show->getStage());
    }
    EXPECT_EQ(frameOf(show->getAgainNormal()), textureOf("tan_suo_shi_ci_an_niu.png"));
    EXPECT_EQ(frameOf(show->getCurrencyIcon()), textureOf("zhu_jie_mian_yun_zuan_shi.png"));
}

TEST_F(LotteryShowTest, ACopperResultLandsAloneAndThePriceIsWrittenInFull) {
    LotteryShow* show = open(plain(1), 123456, kQuestItemCopper);
    run(3.2f);
    ASSERT_NE(show->getAgainButton(), nullptr);
    EXPECT_NEAR(show->getCell(0)->getPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(show->getCell(0)->getPosition().y, -40.0f, 0.5f) << "(480, 280) on screen";
    EXPECT_EQ(frameOf(show->getAgainNormal()), textureOf("tan_suo_yi_ci_an_niu.png"));
    EXPECT_EQ(frameOf(show->getCurrencyIcon()), textureOf("zhu_jie_mian_tong_zi.png"));
    auto* price = dynamic_cast<GxLabelBMFont*>(show->getPriceLabel());
    ASSERT_NE(price, nullptr);
    EXPECT_STREQ(price->getString(), "123456");
}

TEST_F(LotteryShowTest, ANewGeneralPausesTheDealingUntilATapAfterItsReveal) {
    std::vector<_ItemInfo> results = plain(10);
    results[2] = result(110025, true, true);
    LotteryShow* show = open(results);
    // Results 0 and 1 are dealt and result 2 is the general, so the index stays at 2 for as long
    // as the reveal holds the dealing.
    run(3.1f);
    EXPECT_EQ(show->getNextIndex(), 2u);
    EXPECT_TRUE(show->isPausedForCard());
    EXPECT_TRUE(show->isCardPlaying());
    ASSERT_NE(card(), nullptr);
    EXPECT_GT(CommonUtils::getTouchLockCount(), 0) << "the reveal holds touches";
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(show->getNextIndex(), 2u) << "a tap before the hand-over does nothing";
    // The hand-over ends the playing state and frees the touches, but the dealing still waits for
    // a tap.
    run(0.6f);
    EXPECT_FALSE(show->isCardPlaying());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // A tap on a dealt cell: no tooltip, and it resumes the dealing.
    m_fingers.down(onScreen(show->getCell(0)->getPosition()));
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing());
    m_fingers.up(onScreen(show->getCell(0)->getPosition()));
    // No scheduler step lies between the release and this check, so the tap itself deals the
    // general's cell.
    EXPECT_EQ(show->getNextIndex(), 3u);
    EXPECT_FALSE(show->isPausedForCard());
    run(0.3f);
    EXPECT_EQ(card(), nullptr) << "closed by its own action";
    run(2.0f);
    EXPECT_NE(show->getAgainButton(), nullptr);
    // Once dealt, a cell shows its tooltip.
    m_fingers.down(onScreen(show->getCell(0)->getPosition()));
    EXPECT_TRUE(HoverFrame::getInstance()->isShowing());
    m_fingers.up(onScreen(show->getCell(0)->getPosition()));
}

TEST_F(LotteryShowTest, ARevealThatHandsOverNothingEndsThePauseAfterThreeSeconds) {
    std::vector<_ItemInfo> results = plain(1);
    results[0] = result(110025, true, false);
    LotteryShow* show = open(results);
    // The only result is a card, so its reveal opens as the dealing starts, at about 2.68 s.
    run(2.7f);
    ASSERT_NE(card(), nullptr);
    // A reveal stuck before its hand-over: its actions and timers stopped.
    card()->stopAllActions();
    card()->unscheduleAllSelectors();
    // The limit counts from the reveal's start: 2.7 + 2.9 = 5.6 s is still short of 2.68 + 3 =
    // 5.68 s, and the next 0.2 s passes it. The pause then ends without a tap, and the reveal and
    // its touch lock go with it.
    run(2.9f);
    EXPECT_TRUE(show->isPausedForCard());
    run(0.2f);
    EXPECT_FALSE(show->isPausedForCard());
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(show->getNextIndex(), 1u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(LotteryShowTest, ReleasingOutsideAButtonDoesNothing) {
    LotteryShow* show = open(plain(1));
    run(3.2f);
    const GxPoint confirm(685.0f, 80.0f);
    m_fingers.down(confirm);
    // The normal picture is hidden while the finger is on the button, so its visibility tells
    // whether the press still counts.
    EXPECT_FALSE(show->getConfirmNormal()->isVisible());
    m_fingers.move(GxPoint(685.0f, 300.0f));
    EXPECT_TRUE(show->getConfirmNormal()->isVisible()) << "outside";
    m_fingers.up(GxPoint(685.0f, 300.0f));
    // Longer than the 0.2 s in which a confirmed show leaves the scene, so a delayed close would
    // be noticed.
    run(0.5f);
    EXPECT_TRUE(onScene(show));
}

TEST_F(LotteryShowTest, ConfirmClosesTheShowAndDrawAgainRunsOnceItHasGone) {
    LotteryShow* show = open(plain(1));
    run(3.2f);
    m_fingers.tap(GxPoint(685.0f, 80.0f));
    run(0.2f);
    EXPECT_FALSE(onScene(show));
    EXPECT_EQ(m_repeats->calls, 0);

    show = open(plain(10));
    run(5.0f);
    m_fingers.tap(GxPoint(275.0f, 80.0f));
    // The second tap comes before any scheduler step, so it hits a show that has not finished
    // closing. It must not run the action again.
    m_fingers.tap(GxPoint(275.0f, 80.0f));
    run(0.2f);
    EXPECT_EQ(m_repeats->calls, 1);
    EXPECT_TRUE(m_repeats->showGone);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(LotteryShowTest, AnyNumberOfResultsUpToTenIsDealtAndNoneShowsNothing) {
    struct Case {
        size_t given;
        size_t shown;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{9, 9}, Case{12, 10}}) {
        SCOPED_TRACE(c.given);
        LotteryShow* show = open(plain(c.given));
        EXPECT_EQ(show->getResults().size(), c.shown);
        run(5.5f);
        if (c.shown == 0) {
            // An empty show takes itself off the scene. The case stops here because shown - 1
            // would wrap around for an unsigned zero.
            EXPECT_FALSE(onScene(show));
            continue;
        }
        // The index ends one past the count, since a last step follows the final cell: 3 results
        // end at 4.
        EXPECT_EQ(show->getNextIndex(), c.shown + 1);
        // With 12 given, the last cell shown is number 9, in column 9 % 5 = 4, so x is -260 + 520
        // = 260.
        EXPECT_NEAR(show->getCell(c.shown - 1)->getPosition().x, -260.0f + 130.0f * ((c.shown - 1) % 5),
                    0.5f);
        GameScene::getInstance()->removePopups();
    }
}

TEST_F(LotteryShowTest, APageSwitchTakesTheShowAndItsRevealDownWithoutALockLeft) {
    std::vector<_ItemInfo> results = plain(1);
    results[0] = result(110025, true, true);
    LotteryShow* show = open(results);
    // At 2.8 s the reveal is up. It hangs on the scene beside the show, so clearing the popups has
    // to remove both and give back the touch lock.
    run(2.8f);
    ASSERT_NE(card(), nullptr);
    GameScene::getInstance()->removePopups();
    EXPECT_FALSE(onScene(show));
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

}  // namespace
}  // namespace gx::test
