/*
 * Opens the training page of a general, changes the general's live record and announces the change
 * through the manager, then steps time to watch labels, stars, popups and touch locks follow. The
 * page compares the record with its own snapshot to find the gains, updates the snapshot at once
 * and lets the visible values catch up later. Window counts are taken before an action and
 * compared after it, so popups opened by a test have to be popped before the next count.
 */
#include "Classes/cards/CLayerTrainSecPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/battle/LegionGeneralCell.h"
#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/cards/CLayerTrainSecPromoteSuccess.h"
#include "Classes/cards/CLayerTrainSecRarityUpSuccess.h"
#include "Classes/cards/TrainButton.h"
#include "Classes/cards/TrainLeftSectionView.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/cards/CardTablesFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/GxScreenShot.h"

namespace gx::test {
namespace {

// Registration lasts exactly as long as the object, so a listener on a test's stack cannot be
// called after the test ends. Payloads are kept in the order they arrive.
class ClosedListener : public GameListener {
public:
    ClosedListener() { GameListener::addListener(CLayerTrainSecPage::kClosedEvent, this); }
    ~ClosedListener() { GameListener::removeListener(CLayerTrainSecPage::kClosedEvent, this); }
    void onEvent(int, std::string payload) override { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};

class CLayerTrainSecPageTest : public CardTablesFixture {
protected:
    // The page of the general as a window of the current page, opened by a screen at -200000.
    CLayerTrainSecPage* open(int generalId = kGeneral) {
        // The page expects the general's id first and a touch priority second. -200100 lies 100
        // below the opening screen's -200000.
        auto* args = GxArray::create();
        args->addObject(GxInteger::create(generalId));
        args->addObject(GxInteger::create(-200100));
        auto* page = dynamic_cast<CLayerTrainSecPage*>(
            WindowManager::getInstance()->pushWindow(&CLayerTrainSecPage::create, args));
        step(0.0f);
        return page;
    }
    // Fires the control event on the inner button directly, past touch dispatch, so neither
    // priorities nor touch locks can stop it. Tests about real touches use GxFingers.
    static void press(TrainButton* button) {
        button->getButton()->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
    }
    // The reference shows the live stack, which is why the tests copy the size into a variable
    // before acting.
    static const WindowManager::WindowStack& windows() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
};

TEST_F(CLayerTrainSecPageTest, TheSmallerPriorityAndTheButtons) {
    login();
    CLayerTrainSecPage* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTouchPriority(), -200100);
    // Each button sits 100 below the page: -200100 - 100 = -200200. Button 2 is the one whose text
    // differs from its default here.
    for (int type = 0; type < 4; ++type) {
        ASSERT_NE(page->getButton(type), nullptr);
        EXPECT_EQ(page->getButton(type)->getTouchPriority(), -200200);
        EXPECT_EQ(page->getButton(type)->getLabel()->getString(),
                  type == 2 ? std::string("获取") : std::string(TrainButton::defaultText(type)));
    }
    EXPECT_EQ(page->getEquipWidgets().size(), 5u) << "of the six pieces grade 0 lists";
    EXPECT_EQ(page->getFragmentLabel()->getString(), std::string("25/80"));
    // 25 of 80 fragments is 25 / 80 * 100 = 31.25 percent.
    EXPECT_FLOAT_EQ(page->getFragmentBar()->getPercentage(), 31.25f);

    // Selection changes at once, the side menu's section a moment later, hence the step before
    // each section check. Button 1 leads to section 6 and button 0 to section 7, and pressing the
    // selected button again returns to section 1.
    press(page->getButton(1));
    EXPECT_TRUE(page->getButton(1)->isSelected());
    step(0.2f);
    EXPECT_EQ(page->getSideMenu()->getSection(), 6);
    press(page->getButton(0));
    EXPECT_FALSE(page->getButton(1)->isSelected()) << "another button deselects the rest";
    EXPECT_TRUE(page->getButton(0)->isSelected());
    EXPECT_TRUE(page->getButton(0)->hasSideMarks());
    step(0.2f);
    EXPECT_EQ(page->getSideMenu()->getSection(), 7);
    press(page->getButton(0));
    EXPECT_FALSE(page->getButton(0)->isSelected());
    step(0.2f);
    EXPECT_EQ(page->getSideMenu()->getSection(), 1);
}

TEST_F(CLayerTrainSecPageTest, AtRarity6TheBreakThroughReadsRaiseThenObtainAndOpensWhereFragmentsAreWon) {
    login("110001,10,0,1,0,1,0,0,11,12,13,6", "110001,1#310001,1");
    GeneralInfo* info = manager()->getInfo(kGeneral);
    ASSERT_NE(info, nullptr);
    // -1 stands for no further break-through, and the fragment label then prints dashes in place
    // of the needed number.
    ASSERT_EQ(info->fragmentsToBreak, -1);
    auto* args = GxArray::create();
    args->addObject(GxInteger::create(kGeneral));
    args->addObject(GxInteger::create(-1000));
    // Created directly and not through open(), so that button 2 can be read as built, before
    // refreshButtons() changes its text. The smaller priority wins here too, but from the other
    // side: the array's -1000 loses to the second argument, -100000.
    GxLayer* made = CLayerTrainSecPage::create(args, -100000);
    auto* page = dynamic_cast<CLayerTrainSecPage*>(made);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTouchPriority(), -100000);
    EXPECT_EQ(page->getButton(2)->getText(), "提升");
    EXPECT_EQ(page->getFragmentLabel()->getString(), std::string("1/ --"));
    page->refreshButtons();
    EXPECT_EQ(page->getButton(2)->getText(), "获取");
    WindowManager::getInstance()->getCurrentSceneNode()->addChild(page);
    step(0.0f);
    const size_t before = windows().size();
    // Button 2 opens a window instead of a section of the side menu, so it does not stay selected
    // as buttons 0 and 1 do.
    press(page->getButton(2));
    ASSERT_EQ(windows().size(), before + 1);
    auto* guide = dynamic_cast<CLayerGetItemBattleGuide*>(windows().back()->getLayer());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getItemId(), 310001);
    EXPECT_FALSE(page->getButton(2)->isSelected());
}

TEST_F(CLayerTrainSecPageTest, EachLevelUpShowsItsOwnGains) {
    GeneralInfo* info = login();
    CLayerTrainSecPage* page = open();
    ASSERT_NE(page, nullptr);
    press(page->getButton(1));
    const int attack = info->attack;
    // The values are totals over the starting record, while the gains count from the previous
    // level. Attack goes from +5 to +7, so the second step reports 2, and the third, with nothing
    // changed, reports no gains.
    const struct {
        int attack;
        int defence;
        std::vector<std::string> gains;
    } steps[] = {{attack + 5, info->defence + 3, {"攻击+5", "防御+3"}},
                 {attack + 7, info->defence + 3, {"攻击+2"}},
                 {attack + 7, info->defence + 3, {}}};
    int level = info->level;
    for (const auto& s : steps) {
        // The record is edited in place and then announced. The page can tell the old values just
        // from its snapshot, which must therefore move on with each level.
        info->attack = s.attack;
        info->defence = s.defence;
        info->level = ++level;
        manager()->onGeneralInfoChanged(1, info);
        EXPECT_EQ(page->getLastGains(), s.gains);
        EXPECT_EQ(page->getSnapshot().attack, s.attack);
        // After 1.3 s the level label still shows the old number, hence level - 1, although the
        // snapshot is already new. At 1.45 s level and attack have both changed, and by 1.75 s the
        // labels are back at normal size, ready for the next round.
        step(1.3f);
        EXPECT_EQ(page->getLevelLabel()->getString(), std::to_string(level - 1))
            << "until 1.12 s and the rise";
        step(0.15f);
        EXPECT_EQ(page->getLevelLabel()->getString(), std::to_string(level));
        EXPECT_EQ(page->getAttackLabel()->getString(), std::to_string(s.attack)) << "1.2 s and the rise";
        step(0.3f);
        EXPECT_FLOAT_EQ(page->getHitPointsLabel()->getScale(), 1.0f);
    }
}

TEST_F(CLayerTrainSecPageTest, AnotherGeneralsRecordOnlyRefreshesTheButtons) {
    GeneralInfo* info = login();
    // Both generals are put into the store before the second record is refreshed, so that the
    // change announced below concerns an existing general.
    GeneralStateStore::getInstance()->initFromItems("110001,1#110002,1");
    GeneralInfo* other = manager()->refresh(kOtherGeneral, 7);
    ASSERT_NE(other, nullptr);
    CLayerTrainSecPage* page = open();
    const int attack = page->getSnapshot().attack;
    // A rise of 100 would show up in the snapshot, the gains and the label if the page took this
    // record for its own.
    other->attack += 100;
    manager()->onGeneralInfoChanged(7, other);
    manager()->onGeneralInfoChanged(8, other);
    EXPECT_EQ(page->getSnapshot().attack, attack);
    EXPECT_TRUE(page->getLastGains().empty());
    EXPECT_EQ(page->getAttackLabel()->getString(), std::to_string(info->attack));
}

TEST_F(CLayerTrainSecPageTest, TheLocksGoBackOnceThePopupsHaveEntered) {
    GeneralInfo* info = login();
    CLayerTrainSecPage* page = open();
    ASSERT_NE(page, nullptr);
    const size_t before = windows().size();

    info->rarity = 4;
    info->attack += 10;
    manager()->onGeneralInfoChanged(2, info);
    // A change of kind 2 holds two locks, kind 3 below holds one. The count is shared by the whole
    // game, so a lock not given back would block touches beyond this page.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 2);
    EXPECT_EQ(page->getLastGains(), std::vector<std::string>{"攻击+10"});
    // The popup opens between 0.6 s and 0.7 s, and the locks are back by 0.8 s. Releasing them
    // earlier would let touches reach the page before the popup covers it.
    step(0.6f);
    EXPECT_EQ(windows().size(), before);
    step(0.1f);
    ASSERT_EQ(windows().size(), before + 1);
    EXPECT_NE(dynamic_cast<CLayerTrainSecRarityUpSuccess*>(windows().back()->getLayer()), nullptr);
    step(0.1f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_EQ(page->getLocksHeld(), 0);
    // Takes the popup off, so that the page is on top again and the next popup makes before + 1
    // once more.
    WindowManager::getInstance()->popWindow(nullptr);

    info->grade = 1;
    info->gradeName = "新官";
    manager()->onGeneralInfoChanged(3, info);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    step(2.0f);
    ASSERT_EQ(windows().size(), before + 1);
    EXPECT_NE(dynamic_cast<CLayerTrainSecPromoteSuccess*>(windows().back()->getLayer()), nullptr);
    EXPECT_EQ(page->getGradeLabel()->getString(), std::string("新官"));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    WindowManager::getInstance()->popWindow(nullptr);

    // Closed before its delayed steps: the page gives its locks back.
    manager()->onGeneralInfoChanged(2, info);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 2);
    // No step comes in between, so the delayed steps that would release the two locks never run.
    // The closing page has to return them itself.
    WindowManager::getInstance()->popWindow(nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

// The star a break-through gains looks, once it has landed, as the stars the page was built with: the
// empty place under it, a socket wider than the star in the game's common sheet, is gone.
TEST_F(CLayerTrainSecPageTest, AfterABreakThroughTheNewStarShowsFilledAsTheOthers) {
    // Loaded before the page is built, so that the socket gets its wide frame. A leftover socket
    // no wider than the star would stay hidden behind it and the comparison would prove nothing.
    GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Common/PVR_Common_3.plist");
    GeneralInfo* info = login();
    ASSERT_EQ(info->rarity, 3);
    CLayerTrainSecPage* page = open();
    ASSERT_NE(page, nullptr);
    step(1.0f);
    info->rarity = 4;
    manager()->onGeneralInfoChanged(2, info);
    // Landed, and the result popup not yet over the page.
    step(0.4f);
    // 0.4 s after the change lies before the popup's opening at 0.6 s to 0.7 s, so the picture
    // shows the bare page.
    const GxScreenShot shot;
    ASSERT_FALSE(shot.empty());
    // Places are 30 apart in the star row. With three stars at the start, place 0 holds a built
    // star and place 3, 90 to the right, the gained one.
    const auto placeAt = [page](int place) {
        return page->getStarRow()->convertToWorldSpace(GxPoint(30.0f * static_cast<float>(place), 0.0f));
    };
    const GxPoint built = placeAt(0);
    const GxPoint gained = placeAt(3);
    // Compares 25 by 33 pixels around both centres, wide enough to take in the rim of a socket. A
    // pixel counts when its most different colour channel is more than 16 apart, and none may.
    int differing = 0;
    for (int dy = -16; dy <= 16; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            const gxColor4B a = shot.at(static_cast<int>(built.x) + dx, static_cast<int>(built.y) + dy);
            const gxColor4B b = shot.at(static_cast<int>(gained.x) + dx, static_cast<int>(gained.y) + dy);
            // The edges blend a little differently at another fraction of a pixel.
            const int apart = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differing += apart > 16 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "the fourth place shows what the first does";
    WindowManager::getInstance()->popWindow(nullptr);
}

TEST_F(CLayerTrainSecPageTest, BackPostsTheClosedEventAndCloses) {
    login();
    ClosedListener listener;
    CLayerTrainSecPage* page = open();
    ASSERT_NE(page, nullptr);
    const size_t before = windows().size();
    // The page is gone after this call, so its pointer is not used again. The payload is the
    // general's id as text.
    page->onBack(nullptr, 0);
    step(0.0f);
    EXPECT_EQ(windows().size(), before - 1);
    EXPECT_EQ(listener.payloads, std::vector<std::string>{"110001"});
}

// No login comes first, so the manager has no record to show. The page must still open, with
// presses that neither select a button nor leave section 1.
TEST_F(CLayerTrainSecPageTest, AGeneralWithoutRecordShowsInertButtons) {
    CLayerTrainSecPage* page = open(110002);
    ASSERT_NE(page, nullptr);
    press(page->getButton(1));
    EXPECT_FALSE(page->getButton(1)->isSelected());
    step(0.2f);
    EXPECT_EQ(page->getSideMenu()->getSection(), 1);
}

TEST_F(CLayerTrainSecPageTest, TheLegionCardOpensThePageItsButtonTheAction) {
    login();
    // The cell gets priority -300 and a counted action. A tap on its card opens the page, while a
    // tap on its button runs the action and opens no window.
    LegionGeneralCell* cell =
        LegionGeneralCell::create(0, -300, GxCallFunc::create(m_counter, gxSelector(&RunCounter::onRun)), 1);
    cell->updateCell(kGeneral, 1);
    cell->setPosition(GxPoint(100.0f, 50.0f));
    WindowManager::getInstance()->getCurrentSceneNode()->addChild(cell);
    step(0.0f);
    const size_t before = windows().size();
    GxFingers fingers;
    // Real touches at the cell's position plus an offset inside it, so the hit areas of card and
    // button are tested as well.
    fingers.tap(GxPoint(100.0f, 50.0f) + LegionGeneralCell::cardCentre());
    ASSERT_EQ(windows().size(), before + 1);
    auto* page = dynamic_cast<CLayerTrainSecPage*>(windows().back()->getLayer());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getGeneralId(), kGeneral);
    // -301 - 100 is -401, and the smaller of that and the window's own priority is used.
    EXPECT_EQ(page->getTouchPriority(), std::min(-301 - 100, windows().back()->getTouchPriority()));
    EXPECT_EQ(m_counter->runs, 0);
    // The page has to go before the second tap, or it would lie over the cell's button.
    WindowManager::getInstance()->popWindow(nullptr);
    step(0.0f);
    fingers.tap(GxPoint(100.0f, 50.0f) + LegionGeneralCell::buttonCentre());
    EXPECT_EQ(m_counter->runs, 1);
    EXPECT_EQ(windows().size(), before);
}

}  // namespace
}  // namespace gx::test
