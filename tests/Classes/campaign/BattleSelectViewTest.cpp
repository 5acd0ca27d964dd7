#include "Classes/campaign/BattleSelectView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleLegionSelectView.h"
#include "Classes/campaign/BattleMapSelectCell.h"
#include "Classes/campaign/BattleMapSelectView.h"
#include "Classes/campaign/BattleSelectCell.h"
#include "Classes/campaign/BattleSelectTabLabel.h"
#include "Classes/campaign/BattleSweepView.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/BaseDialog.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxTableView.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// Chapter 1 of the sample: 10101, 10102, 10105, 10106, 10107, 10103 normal (each opened by the one
// before), 20101 (opened by 10102) and 20102 (by 10106) elite. The sample's tutorial groups are done but
// where a test says otherwise.
class BattleSelectViewTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/", "FNT/", "Animation/"});
        showLoadingPage();
        DB_User* user = DB_User::getInstance();
        user->setMaxPower(100);
        user->setPower(100);
        user->setLastPowerRecoveryTime(user->getServerSeconds());
        user->setFinishedGuideSteps({BattleSelectView::kBattleGuideGroup});
    }

    void TearDown() override {
        WindowManager::getInstance()->removeObject(BattleSelectView::kSavedStateKey);
        GameServerFixture::TearDown();
    }

    static WindowManager* windows() { return WindowManager::getInstance(); }
    static const WindowManager::WindowStack& stack() { return windows()->getWindows(GAME_SCENE_LOADING); }
    template <class T>
    static T* top() {
        return stack().empty() ? nullptr : dynamic_cast<T*>(stack().back()->getLayer());
    }
    static GxArray* ints(std::initializer_list<int> values) {
        GxArray* list = GxArray::create();
        for (const int value : values) {
            list->addObject(GxInteger::create(value));
        }
        return list;
    }
    BattleSelectView* open(int mode, int index, int entryKind) {
        windows()->pushWindow(&BattleSelectView::create, ints({1, mode, index, entryKind}));
        refresh();
        return top<BattleSelectView>();
    }
    // What a battle does to the window: its layer goes, and comes back from its recipe with the page.
    BattleSelectView* leaveAndComeBack() {
        CWindow* window = stack().back().get();
        window->destroyLayer();
        refresh();
        windows()->getCurrentSceneNode()->addChild(window->createLayer());
        refresh();
        return top<BattleSelectView>();
    }
    static std::vector<int> savedState() {
        std::vector<int> values;
        auto* saved = dynamic_cast<GxArray*>(windows()->getObject(BattleSelectView::kSavedStateKey));
        for (unsigned int i = 0; saved && i < saved->count(); ++i) {
            values.push_back(static_cast<GxInteger*>(saved->objectAtIndex(i))->getValue());
        }
        return values;
    }
    static std::string textIn(GxNode* holder) {
        std::vector<GxLabelTTF*> labels = labelsUnder(holder);
        return labels.empty() ? "" : labels.front()->getString();
    }
};

TEST_F(BattleSelectViewTest, TheRowScrollsTheChosenStageToTheThirdPlaceWithinTheRow) {
    struct Case {
        int index;
        int count;
        float offset;
    };
    for (const Case& c : {Case{0, 10, 0.0f}, Case{1, 10, 0.0f}, Case{5, 10, -699.0f}, Case{9, 10, -1490.0f},
                          Case{2, 3, 0.0f}, Case{0, 3, 0.0f}, Case{-1, 3, 0.0f}}) {
        EXPECT_FLOAT_EQ(BattleSelectView::scrollOffsetFor(c.index, c.count), c.offset)
            << c.index << " of " << c.count;
    }
}

// From the chapter map the last stage of the leading open run; from the item-source list and a main task
// the given index, open or not.
TEST_F(BattleSelectViewTest, EachEntryKindChoosesItsStage) {
    struct Case {
        int entryKind;
        int index;
        int selected;
    };
    for (const Case& c : {Case{0, 4, 2}, Case{1, 4, 4}, Case{4, 1, 1}}) {
        PVEManager::getInstance()->init("10101,10102");
        BattleSelectView* view = open(0, c.index, c.entryKind);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getMode(), 0);
        EXPECT_EQ(view->getSelectedIndex(), c.selected) << c.entryKind;
        EXPECT_EQ(view->getTable()->getContentOffset().x, BattleSelectView::scrollOffsetFor(c.selected, 6));
        ASSERT_NE(view->cardAt(c.selected), nullptr);
        EXPECT_TRUE(view->cardAt(c.selected)->isSelected());
        view->goBack();
        refresh();
    }
    EXPECT_EQ(BattleSelectView::create(GxInteger::create(1), -10), nullptr);
}

// The panel: the final enemy's troop type and nation, three first-clear rewards and drops fading in one
// after the other; the sweep button only for a won stage, which opens the sweep of it.
TEST_F(BattleSelectViewTest, ThePanelShowsTheChosenStage) {
    PVEManager::getInstance()->init("10101,10102");
    BattleSelectView* view = open(0, 2, 1);
    ASSERT_NE(view, nullptr);
    // 10105's last wave is 1000006, 1000001, 1000002: its final enemy is 1000001, infantry of 群雄.
    EXPECT_EQ(textIn(view->getTroopHolder()), "步兵");
    EXPECT_EQ(textIn(view->getNationHolder()), "群雄");
    const std::vector<CItemAvatar*> firstClear = childrenOf<CItemAvatar>(view->getFirstClearHolder());
    const std::vector<CItemAvatar*> drops = childrenOf<CItemAvatar>(view->getDropHolder());
    ASSERT_EQ(firstClear.size(), 2u);
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(drops[2]->getPositionX(), 190.0f);
    EXPECT_EQ(drops[0]->getOpacity(), 0);
    step(0.2f);
    EXPECT_GT(drops[0]->getOpacity(), 200);
    EXPECT_LT(drops[2]->getOpacity(), 128) << "the third waits 0.16 s";
    step(0.5f);
    EXPECT_EQ(drops[2]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(drops[2]->getScale(), 1.0f);
    EXPECT_FALSE(view->getSweepButton()->isVisible());

    view->cardAt(1)->choose();
    EXPECT_EQ(view->getSelectedIndex(), 1);
    EXPECT_TRUE(view->getSweepButton()->isVisible());
    DB_User::getInstance()->setVipLevel(1);
    view->sweep();
    refresh();
    ASSERT_NE(top<BattleSweepView>(), nullptr);
    EXPECT_EQ(top<BattleSweepView>()->getStageId(), 10102);
    EXPECT_FALSE(view->isSweeping());
}

// The sweep of the shown list needs its VIP privilege (normal stages from VIP 1, elite ones from VIP 4 in
// the sample); without it the recharge prompt names the level, and no window opens. Nothing while no stage
// is chosen.
TEST_F(BattleSelectViewTest, TheSweepChecksTheVipLevelOfTheList) {
    PVEManager::getInstance()->init("10101,10102,20101");
    struct Case {
        int mode;
        int vip;
        const char* prompt;
    };
    for (const Case& c :
         {Case{0, 0, "普通战役扫荡需要VIP1，提升VIP等级可获得更多特权，是否充值？"}, Case{0, 1, nullptr},
          Case{1, 3, "精英战役扫荡需要VIP4，提升VIP等级可获得更多特权，是否充值？"}, Case{1, 4, nullptr}}) {
        DB_User::getInstance()->setVipLevel(c.vip);
        BattleSelectView* view = open(c.mode, 0, 1);
        ASSERT_NE(view, nullptr);
        view->sweep();
        refresh();
        const std::vector<BaseDialog*> prompts = childrenOf<BaseDialog>(windows()->getCurrentSceneNode());
        if (c.prompt) {
            ASSERT_EQ(prompts.size(), 1u) << c.vip;
            EXPECT_EQ(prompts[0]->getTextLabel()->getString(), std::string(c.prompt));
            EXPECT_EQ(prompts[0]->getTitleLabel()->getString(), std::string("充值提醒"));
            EXPECT_EQ(top<BattleSweepView>(), nullptr);
            prompts[0]->removeFromParent();
        } else {
            EXPECT_TRUE(prompts.empty()) << c.vip;
            ASSERT_NE(top<BattleSweepView>(), nullptr) << c.vip;
            EXPECT_EQ(top<BattleSweepView>()->getStageId(), c.mode == 0 ? 10101 : 20101);
            windows()->popWindow(nullptr);
        }
        view->goBack();
        refresh();
    }
    DB_User::getInstance()->setVipLevel(0);
    PVEManager::getInstance()->init("");
    BattleSelectView* none = open(1, 0, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getSelectedIndex(), -1) << "no elite stage open";
    none->sweep();
    refresh();
    EXPECT_TRUE(childrenOf<BaseDialog>(windows()->getCurrentSceneNode()).empty());
}

// The mode, index and entry kind are kept across a battle and reselected; the back button discards them.
TEST_F(BattleSelectViewTest, TheStateIsKeptAcrossABattleButNotWhenClosed) {
    PVEManager::getInstance()->init("10101,10102");
    BattleSelectView* view = open(0, 3, 4);
    ASSERT_NE(view, nullptr);
    view->cardAt(1)->choose();
    view = leaveAndComeBack();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getSelectedIndex(), 3) << "the given index, not the tapped one";
    EXPECT_EQ(windows()->getObject(BattleSelectView::kSavedStateKey), nullptr) << "read once";

    view->getTabLabel()->press(1);
    EXPECT_EQ(view->getMode(), 1);
    EXPECT_EQ(view->getIndexToSelect(), 0);
    EXPECT_EQ(view->getSelectedIndex(), 0);
    view = leaveAndComeBack();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getMode(), 1);
    EXPECT_EQ(view->getTabLabel()->getCurrentIndex(), 1);

    view->goBack();
    refresh();
    EXPECT_EQ(top<BattleSelectView>(), nullptr);
    EXPECT_EQ(windows()->getObject(BattleSelectView::kSavedStateKey), nullptr);
}

// Switching tabs tells every card to let its selection go and starts the other list afresh; the elite
// tab is refused while the chapter has no open elite stage.
TEST_F(BattleSelectViewTest, TabsSwitchTheListOnlyWhenTheEliteStagesAreOpen) {
    PVEManager::getInstance()->init("10101");
    BattleSelectView* view = open(0, 0, 0);
    ASSERT_NE(view, nullptr);
    NotificationCounter unselect(BattleSelectCell::kUnselect);
    view->getTabLabel()->press(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"精英关卡未解锁"});
    EXPECT_EQ(view->getMode(), 0);
    EXPECT_EQ(unselect.count(), 0);
    view->goBack();
    refresh();

    PVEManager::getInstance()->init("10101,10102");
    view = open(0, 0, 0);
    const int shown = unselect.count();
    view->getTabLabel()->press(1);
    EXPECT_EQ(view->getMode(), 1);
    EXPECT_EQ(unselect.count(), shown + 1);
    EXPECT_EQ(view->getSelectedIndex(), 0);
    EXPECT_EQ(view->numberOfCellsInTableView(view->getTable()), 2u);
    const BattleSelectTabLabel* tabs = view->getTabLabel();
    EXPECT_EQ(tabs->getLabel(1)->getColor().b, BattleSelectTabLabel::kCurrentColour.b);
    EXPECT_EQ(tabs->getLabel(0)->getColor().b, BattleSelectTabLabel::kOtherColour.b);
    EXPECT_EQ(tabs->getMarker()->getParent(), static_cast<GxNode*>(tabs->getTab(1)));
}

// The first elite stage closed: nothing is chosen, the panel is empty and the buttons do nothing.
TEST_F(BattleSelectViewTest, NoStageChosenLeavesAnEmptyPanelAndInertButtons) {
    PVEManager::getInstance()->init("10101");
    BattleSelectView* view = open(1, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lastOpenStageIndex(), -1);
    EXPECT_EQ(view->getSelectedIndex(), -1);
    EXPECT_EQ(view->getTroopHolder()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getFirstClearHolder()->getChildrenCount(), 0u);
    EXPECT_FALSE(view->getSweepButton()->isVisible());
    const size_t windowsBefore = stack().size();
    view->startBattle();
    EXPECT_EQ(stack().size(), windowsBefore);
    EXPECT_TRUE(toasts().empty());
}

// The battle button: held for 0.8 s while tutorial group 1700 is not done; a closed stage is refused;
// enough stamina opens the legion choice with the stage, too little the stamina offer.
TEST_F(BattleSelectViewTest, TheBattleButtonLeadsToTheLegionChoiceOrTheStaminaOffer) {
    PVEManager::getInstance()->init("10101,10102");
    DB_User::getInstance()->setFinishedGuideSteps({});
    BattleSelectView* view = open(0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isBattleBlocked());
    view->startBattle();
    EXPECT_EQ(top<BattleSelectView>(), view);
    step(0.85f);
    EXPECT_FALSE(view->isBattleBlocked());
    view->startBattle();
    BattleLegionSelectView* legions = top<BattleLegionSelectView>();
    ASSERT_NE(legions, nullptr);
    EXPECT_EQ(legions->getStageId(), 10105);
    EXPECT_TRUE(stack()[stack().size() - 2]->isHidden());
    windows()->popWindow(nullptr);
    refresh();

    view->showStagePanel(GxInteger::create(3));
    view->startBattle();
    EXPECT_EQ(toasts(), std::vector<std::string>{"关卡未开启"});
    EXPECT_EQ(top<BattleSelectView>(), view);

    DB_User::getInstance()->setPower(5);
    DB_User::getInstance()->setVipLevel(2);
    view->showStagePanel(GxInteger::create(2));
    view->startBattle();
    EXPECT_NE(top<CLayerConfirmationDialog>(), nullptr) << "the stamina offer";
    windows()->popWindow(nullptr);
    refresh();
}

// After a battle that opened a stage of the list: touches are held, the panel shows the stage before it
// and 1.5 s later the new one, whose card is unveiled; its end gives the touches back.
TEST_F(BattleSelectViewTest, ANewStageIsShownAfterThePreviousOne) {
    PVEManager::getInstance()->init("10101,10102");
    BattleSelectView* view = open(0, 0, 0);
    ASSERT_NE(view, nullptr);
    PVEManager::getInstance()->markCompleted(10105);
    view = leaveAndComeBack();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isNewStagePending());
    EXPECT_TRUE(view->holdsNewStageLock());
    EXPECT_FALSE(offerTouch());
    EXPECT_EQ(view->getSelectedIndex(), 2) << "the stage before the new one";
    step(1.0f);
    ASSERT_NE(view->cardAt(3), nullptr);
    EXPECT_TRUE(view->cardAt(3)->isUnveiling());
    step(0.55f);
    EXPECT_EQ(view->getSelectedIndex(), 3);
    step(0.3f);
    EXPECT_FALSE(view->cardAt(3)->isUnveiling());
    EXPECT_FALSE(view->holdsNewStageLock());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(view->cardAt(3)->isSelected());

    // Pending for the window's life: after a tab change too the stage before shows first.
    view->getTabLabel()->press(1);
    EXPECT_EQ(view->getSelectedIndex(), 0) << "the first stage at once";
    view->getTabLabel()->press(0);
    EXPECT_EQ(view->getSelectedIndex(), 2);
    step(1.6f);
    EXPECT_EQ(view->getSelectedIndex(), 3);
}

// A window closed before the new card shows gives its lock back.
TEST_F(BattleSelectViewTest, TheNewStageLockIsReleasedWhenTheWindowGoesEarly) {
    PVEManager::getInstance()->init("10101,10102");
    open(0, 0, 0);
    PVEManager::getInstance()->markCompleted(10105);
    BattleSelectView* view = leaveAndComeBack();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->holdsNewStageLock());
    step(0.3f);
    windows()->popWindow(nullptr);
    refresh();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

// A win that opened the next chapter: back from the battle, the window closes at once, handing the map
// the new chapter, whose card unlocks, and keeps nothing; the lock it took for the new stage goes with it.
TEST_F(BattleSelectViewTest, ANewChapterClosesTheWindowForTheMap) {
    PVEManager::getInstance()->init("10101,10102,10105,10106");
    windows()->pushWindow(&BattleMapSelectView::create, nullptr);
    open(0, 0, 0);
    PVEManager::getInstance()->markCompleted(10107);
    PVEManager::getInstance()->markCompleted(10103);
    PVEManager::getInstance()->setNewCampaignId(2);
    EXPECT_EQ(leaveAndComeBack(), nullptr);
    refresh();
    BattleMapSelectView* map = top<BattleMapSelectView>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->cardAt(1), nullptr);
    EXPECT_TRUE(map->cardAt(1)->isUnlocking());
    EXPECT_EQ(windows()->getObject(BattleSelectView::kSavedStateKey), nullptr);
    EXPECT_EQ(PVEManager::getInstance()->getNewCampaignId(), 0);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the unlocking's";
    step(2.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

// The chapter map opens a chapter's normal stages at its next stage.
TEST_F(BattleSelectViewTest, TheMapOpensAChapterAtItsNextStage) {
    PVEManager::getInstance()->init("10101,10102");
    windows()->pushWindow(&BattleMapSelectView::create, nullptr);
    refresh();
    top<BattleMapSelectView>()->openChapter(GxInteger::create(0));
    refresh();
    BattleSelectView* view = top<BattleSelectView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getChapterId(), 1);
    EXPECT_EQ(view->getEntryKind(), 0);
    EXPECT_EQ(view->getMode(), 0);
    EXPECT_EQ(view->getSelectedIndex(), 2);
    view->goBack();
    refresh();
    EXPECT_NE(top<BattleMapSelectView>(), nullptr);
    EXPECT_TRUE(top<BattleMapSelectView>()->isVisible());
}

}  // namespace
}  // namespace gx::test
