#include "Classes/campaign/WeekBattleSelectView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/BattleSweepView.h"
#include "Classes/campaign/WeekBattleGeneralIcon.h"
#include "Classes/campaign/WeekBattleSelectCell.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/BaseDialog.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxDesignSnapshot.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// The sample's week battles: Monday (301) 30101; Sunday (307) 30102 then 30101. 30101 is open from the
// start and costs nothing; 30102 costs 5 and opens with the win of 10101. Tables written by a test go
// before the sample's.
class WeekBattleSelectViewTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {tables(), "Data/", "Uncompressed/", "FNT/", "Animation/"});
        showLoadingPage();
        DB_User* user = DB_User::getInstance();
        user->setMaxPower(100);
        user->setPower(100);
        user->setLastPowerRecoveryTime(user->getServerSeconds());
        user->setVipLevel(2);
        user->setFinishedGuideSteps({WeekBattleSelectView::kGuideGroup});
        PVEManager::getInstance()->init("10101");
    }

    std::string tables() const { return m_temp.path() + "tables/"; }
    // Replaces a table of the sample for this test.
    void writeTable(const std::string& name, const std::string& rows) {
        m_temp.write("tables/" + name, "<t>" + rows + "</t>");
        GxFileUtils::sharedFileUtils()->purgeCachedEntries();
        DailyBattlefieldTable::destroyInstance();
        BattleStageTable::destroyInstance();
    }

    static WindowManager* windows() { return WindowManager::getInstance(); }
    static const WindowManager::WindowStack& stack() { return windows()->getWindows(GAME_SCENE_LOADING); }
    template <class T>
    static T* top() {
        return stack().empty() ? nullptr : dynamic_cast<T*>(stack().back()->getLayer());
    }
    WeekBattleSelectView* open(int mapId) {
        windows()->pushWindow(&WeekBattleSelectView::create, GxInteger::create(mapId));
        refresh();
        return top<WeekBattleSelectView>();
    }
    // The centre of a card of the row on the screen.
    static GxPoint cardCentre(int index) {
        return GxPoint(
            480.0f - WeekBattleSelectView::kRowWidth / 2 + WeekBattleSelectView::kCellWidth * (index + 0.5f),
            280.0f + 105.0f);
    }
    static std::string textIn(GxNode* holder) {
        std::vector<GxLabelTTF*> labels = labelsUnder(holder);
        return labels.empty() ? "" : labels.front()->getString();
    }
    static std::vector<BaseDialog*> prompts() {
        return childrenOf<BaseDialog>(windows()->getCurrentSceneNode());
    }
    static std::vector<int> stagesShown(WeekBattleSelectView* view) {
        std::vector<int> stages;
        for (unsigned int i = 0; i < view->numberOfCellsInTableView(view->getTable()); ++i) {
            WeekBattleSelectCell* card = view->cardAt(static_cast<int>(i));
            stages.push_back(card ? card->getStageId() : 0);
        }
        return stages;
    }

    GxFingers m_fingers;
};

TEST_F(WeekBattleSelectViewTest, StagesComeFromTheDaysRow) {
    struct Case {
        int mapId;
        int index;
        int stage;
    };
    for (const Case& c : {Case{301, 0, 30101}, Case{307, 0, 30102}, Case{307, 1, 30101}, Case{307, 2, -1},
                          Case{307, -1, -1}, Case{999, 0, -1}}) {
        EXPECT_EQ(WeekBattleSelectView::stageIdAt(c.mapId, c.index), c.stage) << c.mapId << " " << c.index;
    }
    EXPECT_EQ(WeekBattleSelectView::create(GxArray::create(), -10), nullptr);
    EXPECT_EQ(WeekBattleSelectView::create(nullptr, -10), nullptr);
    EXPECT_EQ(WeekBattleSelectCell::create(GxInteger::create(307), -10), nullptr);
}

// On entry the first stage is chosen, even a locked one; its card carries the highlight, a locked card
// its cover, and the panel shows the final enemy's troop type and nation and the rewards.
TEST_F(WeekBattleSelectViewTest, TheFirstStageIsChosenOnEntry) {
    PVEManager::getInstance()->init("");
    WeekBattleSelectView* view = open(307);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(stagesShown(view), (std::vector<int>{30102, 30101}));
    EXPECT_EQ(view->getSelectedIndex(), 0);
    WeekBattleSelectCell* locked = view->cardAt(0);
    WeekBattleSelectCell* other = view->cardAt(1);
    EXPECT_TRUE(locked->isSelected());
    EXPECT_TRUE(locked->getHighlight()->isVisible());
    EXPECT_FALSE(other->getHighlight()->isVisible());
    EXPECT_TRUE(locked->isLocked());
    EXPECT_TRUE(locked->getLockCover()->isVisible());
    EXPECT_FALSE(other->getLockCover()->isVisible());
    EXPECT_EQ(std::string(locked->getStageNameLabel()->getString()), "周常·守城");
    EXPECT_EQ(std::string(locked->getEnemyNameLabel()->getString()), "张宝");
    EXPECT_EQ(std::string(locked->getCostLabel()->getString()), "5");
    ASSERT_NE(locked->getPortrait(), nullptr);
    EXPECT_EQ(locked->getPortrait()->getEnemyId(), 1000004);
    EXPECT_EQ(locked->getPortrait()->getStarLevel(), 3);

    EXPECT_EQ(textIn(view->getTroopHolder()), "骑兵");
    EXPECT_EQ(textIn(view->getNationHolder()), "群雄");
    EXPECT_EQ(childrenOf<CItemAvatar>(view->getFirstClearHolder()).size(), 2u);
    EXPECT_EQ(childrenOf<CItemAvatar>(view->getDropHolder()).size(), 1u);
    EXPECT_FALSE(view->getSweepButton()->isVisible());

    // The cover darkens the locked card's ground; each card drawn alone (the row clips to the window's
    // pixels), at a point of the ground above the name plate.
    step(1.0f);
    const GxPoint ground = locked->getPosition() + GxPoint(-80.0f, -30.0f);
    const gxColor4B dark = GxDesignSnapshot(locked).at(ground.x, ground.y);
    const gxColor4B light = GxDesignSnapshot(other).at(ground.x, ground.y);
    // The sample's cover is grey 40 at alpha 170 over the ground.
    const auto covered = [](int ground) { return (40 * 170 + ground * (255 - 170)) / 255; };
    EXPECT_GT(light.r, covered(light.r) + 10) << "the ground is lighter than the cover";
    EXPECT_NEAR(dark.r, covered(light.r), 4);
    EXPECT_NEAR(dark.g, covered(light.g), 4);
    EXPECT_NEAR(dark.b, covered(light.b), 4);
}

// A card is chosen on release unless the touch moved sideways by more than 5 points; a touch that leaves
// the card upwards still chooses it; a locked card or the chosen one is not chosen.
TEST_F(WeekBattleSelectViewTest, ACardIsChosenUnlessDraggedOverFivePoints) {
    WeekBattleSelectView* view = open(307);
    ASSERT_NE(view, nullptr);
    const GxPoint second = cardCentre(1);
    m_fingers.drag(second, {GxPoint(second.x + 6.0f, second.y)});
    EXPECT_EQ(view->getSelectedIndex(), 0) << "6 points is a drag";
    m_fingers.drag(second, {GxPoint(second.x + 5.0f, second.y + 3.0f)});
    EXPECT_EQ(view->getSelectedIndex(), 1) << "5 points is a tap";
    EXPECT_FALSE(view->cardAt(0)->isSelected());
    EXPECT_FALSE(view->cardAt(0)->getHighlight()->isVisible());
    EXPECT_TRUE(view->cardAt(1)->getHighlight()->isVisible());
    EXPECT_EQ(textIn(view->getTroopHolder()), "特种兵") << "30101's final enemy";

    const GxPoint first = cardCentre(0);
    m_fingers.drag(first, {GxPoint(first.x, first.y + 200.0f)});
    EXPECT_EQ(view->getSelectedIndex(), 0);

    view->onStageChosen(GxInteger::create(1));
    PVEManager::getInstance()->init("");
    view->cardAt(0)->setStage(0, false, false);
    m_fingers.tap(first);
    EXPECT_EQ(view->getSelectedIndex(), 1) << "a locked card is not chosen";
    EXPECT_FALSE(view->cardAt(0)->isSelected());
    view->onStageChosen(GxArray::create());
    EXPECT_EQ(view->getSelectedIndex(), 1);
}

// The battle button: stamina equal to the cost opens the legion choice over the hidden window, one point
// less is refused; a locked stage is refused.
TEST_F(WeekBattleSelectViewTest, TheBattleButtonNeedsAnOpenStageAndItsStamina) {
    DB_User::getInstance()->setPower(5);
    WeekBattleSelectView* view = open(307);
    ASSERT_NE(view, nullptr);
    view->startBattle();
    BattleLegionSelectView* legions = top<BattleLegionSelectView>();
    ASSERT_NE(legions, nullptr);
    EXPECT_EQ(legions->getStageId(), 30102);
    EXPECT_TRUE(stack()[stack().size() - 2]->isHidden());
    windows()->popWindow(nullptr);
    refresh();
    ASSERT_EQ(top<WeekBattleSelectView>(), view);

    DB_User::getInstance()->setPower(4);
    view->startBattle();
    EXPECT_EQ(toasts(), std::vector<std::string>{"体力不足"});
    EXPECT_EQ(top<WeekBattleSelectView>(), view);
    step(1.0f);

    PVEManager::getInstance()->init("");
    DB_User::getInstance()->setPower(100);
    view->startBattle();
    EXPECT_EQ(toasts(), std::vector<std::string>{"关卡尚未解锁"});
    EXPECT_EQ(top<WeekBattleSelectView>(), view);
}

// The sweep button shows for a won stage only, and a tap on its place otherwise does nothing; a VIP level
// without the week battle sweep (or without a row) gets the recharge prompt each time; one with it sweeps.
TEST_F(WeekBattleSelectViewTest, TheSweepNeedsAWonStageAndTheVipLevel) {
    WeekBattleSelectView* view = open(301);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->getSweepButton()->isVisible());
    const GxPoint sweepButton(480.0f + 110.0f, 280.0f - 80.0f);
    m_fingers.tap(sweepButton);
    EXPECT_TRUE(prompts().empty());
    windows()->popWindow(nullptr);
    refresh();

    PVEManager::getInstance()->init("10101,30101");
    view = open(301);
    ASSERT_TRUE(view->getSweepButton()->isVisible());
    for (int press = 0; press < 2; ++press) {
        m_fingers.tap(sweepButton);
        const std::vector<BaseDialog*> shown = prompts();
        ASSERT_EQ(shown.size(), 1u) << "press " << press;
        EXPECT_EQ(std::string(shown[0]->getTextLabel()->getString()),
                  "军械库扫荡需要VIP6，提升VIP等级可获得更多特权，是否充值？");
        EXPECT_EQ(std::string(shown[0]->getTitleLabel()->getString()), "充值提醒");
        shown[0]->onCancel();
        step(0.5f);
        EXPECT_TRUE(prompts().empty());
    }
    EXPECT_EQ(top<WeekBattleSelectView>(), view);

    DB_User::getInstance()->setVipLevel(40);
    view->sweep();
    ASSERT_EQ(prompts().size(), 1u) << "a level the table lacks has no sweep";
    prompts()[0]->onCancel();
    step(0.5f);

    DB_User::getInstance()->setVipLevel(6);
    m_fingers.tap(sweepButton);
    EXPECT_TRUE(prompts().empty());
    BattleSweepView* sweep = top<BattleSweepView>();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->getStageId(), 30101);
    EXPECT_FALSE(view->isSweeping());
}

// A day without stages, or one the table lacks, opens with nothing chosen, and both buttons do nothing.
TEST_F(WeekBattleSelectViewTest, ADayWithoutStagesChoosesNothing) {
    writeTable("t_dailybattlefield.xml", R"(<d ID="9" battleList=""/>)");
    PVEManager::getInstance()->init("10101,30101");
    DB_User::getInstance()->setVipLevel(6);
    for (const int mapId : {9, 301}) {
        SCOPED_TRACE(mapId);
        WeekBattleSelectView* view = open(mapId);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->numberOfCellsInTableView(view->getTable()), 0u);
        EXPECT_EQ(view->getSelectedIndex(), -1);
        EXPECT_EQ(view->getTroopHolder()->getChildrenCount(), 0u);
        EXPECT_EQ(view->getDropHolder()->getChildrenCount(), 0u);
        EXPECT_FALSE(view->getSweepButton()->isVisible());
        view->startBattle();
        view->sweep();
        EXPECT_EQ(top<WeekBattleSelectView>(), view);
        EXPECT_TRUE(toasts().empty());
        EXPECT_TRUE(prompts().empty());
        windows()->popWindow(nullptr);
        refresh();
    }
}

// A stage the table lacks shows a blank card, an empty panel and inert buttons; a stage whose final
// enemy is missing shows no enemy name, portrait, troop type or nation, but its name, cost and rewards.
TEST_F(WeekBattleSelectViewTest, AMissingStageOrEnemyLeavesOutWhatNeedsIt) {
    writeTable("t_battleinfo.xml", R"(<battle battleID="30103" battleName="周常·无将" BattleType="2"
        battle_power="2" EnemyList="1000001,1999999" lastBattle="0" NeedEn="3" Loot1="5001,1" finish_Loot="0"/>)");
    writeTable("t_dailybattlefield.xml", R"(<d ID="8" battleList="39999,30103"/>)");
    PVEManager::getInstance()->init("30103");
    DB_User::getInstance()->setVipLevel(6);
    WeekBattleSelectView* view = open(8);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getSelectedIndex(), 0);
    WeekBattleSelectCell* missing = view->cardAt(0);
    EXPECT_EQ(missing->getPortrait(), nullptr);
    EXPECT_EQ(std::string(missing->getStageNameLabel()->getString()), "");
    EXPECT_TRUE(missing->isLocked());
    EXPECT_EQ(view->getTroopHolder()->getChildrenCount(), 0u);
    view->startBattle();
    view->sweep();
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(top<WeekBattleSelectView>(), view);

    view->onStageChosen(GxInteger::create(1));
    WeekBattleSelectCell* noEnemy = view->cardAt(1);
    EXPECT_EQ(std::string(noEnemy->getStageNameLabel()->getString()), "周常·无将");
    EXPECT_EQ(std::string(noEnemy->getEnemyNameLabel()->getString()), "");
    EXPECT_EQ(std::string(noEnemy->getCostLabel()->getString()), "3");
    EXPECT_EQ(view->getTroopHolder()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getNationHolder()->getChildrenCount(), 0u);
    EXPECT_EQ(childrenOf<CItemAvatar>(view->getDropHolder()).size(), 1u);
    EXPECT_TRUE(view->getSweepButton()->isVisible());
    view->startBattle();
    ASSERT_NE(top<BattleLegionSelectView>(), nullptr);
}

// Tutorial group 1950 starts on a visit while it is not done; the back button closes the window.
TEST_F(WeekBattleSelectViewTest, TheTutorialGroupStartsUntilItIsDone) {
    GameGuideManager* guide = GameGuideManager::getInstance();
    WeekBattleSelectView* view = open(301);
    EXPECT_NE(guide->getGuideGroup(), WeekBattleSelectView::kGuideGroup);
    view->goBack();
    refresh();
    EXPECT_EQ(top<WeekBattleSelectView>(), nullptr);

    DB_User::getInstance()->setFinishedGuideSteps({});
    open(301);
    EXPECT_EQ(guide->getGuideGroup(), WeekBattleSelectView::kGuideGroup);
}

}  // namespace
}  // namespace gx::test
