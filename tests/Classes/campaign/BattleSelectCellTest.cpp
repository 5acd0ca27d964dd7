#include "Classes/campaign/BattleSelectCell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleGeneralIcon.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/GameGuideManager.h"
#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// Chapter 1 of the sample: 10101, 10102, 10105, 10106, 10107, 10103 normal, 20101, 20102 elite.
class BattleSelectCellTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
        director()->runWithScene(GxScene::create());
        refresh();
        m_parent = GxNode::create();
        m_parent->setPosition(GxPoint(480.0f, 320.0f));
        director()->getRunningScene()->addChild(m_parent);
    }

    static GxArray* args(int index, int mode, int entryKind = 0) {
        GxArray* list = GxArray::create();
        for (const int value : {1, index, mode, entryKind}) {
            list->addObject(GxInteger::create(value));
        }
        return list;
    }
    BattleSelectCell* place(int index, int mode = 0, int entryKind = 0) {
        BattleSelectCell* cell = BattleSelectCell::create(args(index, mode, entryKind), -10);
        m_parent->addChild(cell);
        return cell;
    }
    static bool dispatching() {
        return GxDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents();
    }

    GxNode* m_parent = nullptr;
    GxFingers m_fingers;
};

TEST_F(BattleSelectCellTest, StageIdsComeFromTheChapterLists) {
    EXPECT_EQ(BattleSelectCell::stageIdAt(1, 0, 0), 10101);
    EXPECT_EQ(BattleSelectCell::stageIdAt(1, 5, 0), 10103);
    EXPECT_EQ(BattleSelectCell::stageIdAt(1, 0, 1), 20101);
    EXPECT_EQ(BattleSelectCell::stageIdAt(1, 1, 1), 20102);
    for (const auto& [chapter, index, mode] :
         std::vector<std::tuple<int, int, int>>{{1, 6, 0}, {1, -1, 0}, {1, 0, 2}, {99, 0, 0}, {1, 2, 1}}) {
        EXPECT_EQ(BattleSelectCell::stageIdAt(chapter, index, mode), -1)
            << chapter << " " << index << " " << mode;
    }
    EXPECT_EQ(BattleSelectCell::create(GxInteger::create(1), -10), nullptr);
}

// Covered while not open; uncovered when open; the stamp at rest once won.
TEST_F(BattleSelectCellTest, TheFaceFollowsTheProgress) {
    PVEManager::getInstance()->init("10101");
    BattleSelectCell* won = place(0);
    BattleSelectCell* open = place(1);
    BattleSelectCell* closed = place(2);
    refresh();
    EXPECT_FALSE(won->isCovered());
    EXPECT_EQ(won->getStamp()->getOpacity(), 255);
    EXPECT_FALSE(open->isCovered());
    EXPECT_EQ(open->getStamp()->getOpacity(), 0);
    EXPECT_TRUE(closed->isCovered());
    EXPECT_TRUE(closed->getCover()->isVisible());
    EXPECT_EQ(std::string(won->getNameLabel()->getString()), "黄巾之乱·其一");
    closed->choose();
    EXPECT_FALSE(closed->isSelected()) << "a covered card cannot be chosen";
}

// The cover is opaque and as large as the card: a covered card draws it alone, and its frame is the one
// the card gave with its face drawn under the cover, in fewer draws.
TEST_F(BattleSelectCellTest, ACoveredCardDrawsOnlyItsCover) {
    PVEManager::getInstance()->init("10101");
    BattleSelectCell* closed = place(2);
    refresh();
    ASSERT_TRUE(closed->isCovered());
    EXPECT_FALSE(closed->getIcon()->getParent()->isVisible());
    unsigned int before = g_uNumberOfDraws;
    refresh();
    const unsigned int coverDraws = g_uNumberOfDraws - before;
    const std::vector<std::uint8_t> covered = readFrame();

    for (GxNode* child : GxArrayOf<GxNode>(closed->getChildren())) {
        child->setVisible(true);
    }
    before = g_uNumberOfDraws;
    refresh();
    EXPECT_LT(coverDraws, g_uNumberOfDraws - before);
    EXPECT_TRUE(readFrame() == covered) << "saved: " << savePng();
}

// Choosing posts the deselection and the panel once; another card's choice deselects the first.
TEST_F(BattleSelectCellTest, ChoosingOnceAndAnotherDeselects) {
    PVEManager::getInstance()->init("10101");
    BattleSelectCell* first = place(0);
    BattleSelectCell* second = place(1);
    refresh();
    NotificationCounter panels(BattleSelectCell::kPanelUpdate);
    first->choose();
    first->choose();
    EXPECT_EQ(panels.count(), 1);
    EXPECT_TRUE(first->isSelected());
    second->choose();
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
}

// A tap chooses; a drag past 5 points does not.
TEST_F(BattleSelectCellTest, ADragChoosesNothing) {
    PVEManager::getInstance()->init("10101");
    BattleSelectCell* cell = place(0);
    refresh();
    m_fingers.drag(GxPoint(480.0f, 320.0f), {GxPoint(487.0f, 320.0f)});
    EXPECT_FALSE(cell->isSelected());
    m_fingers.drag(GxPoint(480.0f, 320.0f), {GxPoint(484.0f, 322.0f)});
    EXPECT_TRUE(cell->isSelected());
}

// A recycled cell given the stage it shows keeps its face; another stage rebuilds it.
TEST_F(BattleSelectCellTest, ARecycledCellRebuildsOnlyForAnotherStage) {
    PVEManager::getInstance()->init("10101");
    BattleSelectCell* cell = place(0);
    BattleGeneralIcon* icon = cell->getIcon();
    cell->setStage(0, 0, true);
    EXPECT_EQ(cell->getIcon(), icon);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(cell->getHighlight()->getOpacity(), 255);
    cell->setStage(1, 0, false);
    EXPECT_NE(cell->getIcon(), icon);
    EXPECT_EQ(cell->getStageId(), 10102);
    EXPECT_EQ(cell->getIndex(), 1);
}

// A newly opened stage: covered, then after 0.8 s the unveiling with the dispatch off; 0.8 s later the
// card is chosen and touches flow again. A newly won one plays its stamp, once.
TEST_F(BattleSelectCellTest, ANewStageIsUnveiledAndAWonOneStamped) {
    PVEManager::getInstance()->init("");
    PVEManager::getInstance()->markCompleted(10101);
    BattleSelectCell* won = place(0);
    BattleSelectCell* fresh = place(1);
    refresh();
    EXPECT_TRUE(fresh->isCovered());
    EXPECT_EQ(won->getStamp()->getOpacity(), 0);
    step(0.85f);
    EXPECT_TRUE(fresh->isUnveiling());
    EXPECT_FALSE(dispatching());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    step(0.9f);
    EXPECT_FALSE(fresh->isUnveiling());
    EXPECT_TRUE(dispatching());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(fresh->isSelected());
    EXPECT_FALSE(fresh->getCover()->isVisible());
    EXPECT_TRUE(fresh->getIcon()->getParent()->isVisible()) << "the face shows once the cover is gone";
    EXPECT_EQ(won->getStamp()->getOpacity(), 255);
    EXPECT_FALSE(PVEManager::getInstance()->findStageState(10102)->newlyOpened);
    EXPECT_FALSE(PVEManager::getInstance()->findStageState(10101)->newlyCompleted);
}

// An unveiling cut short by the card leaving gives its touches back, once.
TEST_F(BattleSelectCellTest, AnUnveilingCutShortRestoresTouches) {
    PVEManager::getInstance()->init("");
    PVEManager::getInstance()->markCompleted(10101);
    BattleSelectCell* fresh = place(1);
    refresh();
    CommonUtils::lockTouches();
    step(0.85f);
    ASSERT_TRUE(fresh->isUnveiling());
    fresh->removeFromParent();
    EXPECT_TRUE(dispatching());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the lock it did not take stays";
    CommonUtils::unlockTouches();
}

// The end of an unveiling entered from the chapter map starts the tutorial's next group: the early ones
// in order, then with group 2000 done the counsellor group for two counsellor cards, else the first
// feature (1, 3, 2) the level has reached whose group is not done. From elsewhere it starts none.
TEST_F(BattleSelectCellTest, AnUnveilingFromTheMapStartsTheNextTutorialGroup) {
    const std::vector<int> early = {500, 1250, 1300, 1040};
    std::vector<int> late = early;
    late.push_back(2000);
    const auto with = [](std::vector<int> groups, std::initializer_list<int> more) {
        groups.insert(groups.end(), more);
        return groups;
    };
    struct Case {
        std::vector<int> done;
        const char* bag;
        int level;
        int entryKind;
        int started;
    };
    const Case cases[] = {
        {{}, "", 20, 0, 0},
        {{500}, "", 20, 0, 1250},
        {{500, 1250}, "", 20, 0, 1300},
        {{500, 1250, 1300}, "", 20, 0, 1040},
        {early, "700001,1#700002,1", 20, 0, 0},
        {late, "700001,1#700002,1", 1, 0, 1600},
        {late, "700001,1", 8, 0, 1900},
        {with(late, {1600}), "700001,1#700002,1", 20, 0, 1900},
        {with(late, {1900}), "", 15, 0, 1800},
        {with(late, {1900}), "", 14, 0, 1700},
        {with(late, {1900}), "", 11, 0, 0},
        {with(late, {1900, 1800}), "", 12, 0, 1700},
        {with(late, {1900, 1800, 1700}), "", 20, 0, 0},
        {{500}, "", 20, 1, 0},
    };
    for (const Case& c : cases) {
        PVEManager::getInstance()->init("");
        PVEManager::getInstance()->markCompleted(10101);
        DB_User::getInstance()->setFinishedGuideSteps(c.done);
        DB_User::getInstance()->setLevel(c.level);
        BagManager::destroyInstance();
        BagManager::getInstance()->init(c.bag);
        GameGuideManager::getInstance()->setGuideGroup(0);
        BattleSelectCell* fresh = place(1, 0, c.entryKind);
        refresh();
        step(1.7f);
        EXPECT_FALSE(fresh->isUnveiling());
        EXPECT_EQ(GameGuideManager::getInstance()->getGuideGroup(), c.started)
            << ::testing::PrintToString(c.done) << " bag " << c.bag << " level " << c.level;
        fresh->removeFromParent();
        GameGuideManager::getInstance()->hideGuideLayer();
    }
}

}  // namespace
}  // namespace gx::test
