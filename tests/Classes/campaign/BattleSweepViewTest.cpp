#include "Classes/campaign/BattleSweepView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Classes/campaign/BattleSweepCell.h"
#include "Classes/campaign/BattleSweepSuccessCell.h"
#include "Classes/campaign/CLayerBattleEndLevelUp.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/support/GxDesignSnapshot.h"
#include "tests/support/NotificationRecorder.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

constexpr gxColor4B kLacquer{120, 28, 24, 255};

// Stage 10102 costs 6 stamina. The player: level 20 with 1,500 experience, 100 stamina, 1,000 copper.
class BattleSweepViewTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        DB_User* user = DB_User::getInstance();
        user->setMaxLevel(100);
        user->setLevel(20);
        user->setExp(1500);
        user->setMaxPower(100);
        user->setPower(100);
        user->setLastPowerRecoveryTime(user->getServerSeconds());
        user->setMoney(1000);
        user->takeLevelUpInfo();
        BagManager::getInstance()->init("");
    }

    void answer(const std::string& payload) {
        m_server.route("User/MopUp",
                       [payload](const FakeGameRequest&) { return FakeGameReply::success(payload); });
    }
    static const WindowManager::WindowStack& stack() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
    BattleSweepView* open(int stage = 10102) {
        WindowManager::getInstance()->pushWindow(&BattleSweepView::create, GxInteger::create(stage));
        refresh();
        return stack().empty() ? nullptr : dynamic_cast<BattleSweepView*>(stack().back()->getLayer());
    }
    // Sweeps and waits for the answer.
    void sweep(BattleSweepView* view, int times) {
        const size_t sent = m_server.requests("User/MopUp").size();
        view->sweep(times);
        ASSERT_TRUE(refreshUntil([this, sent] { return m_server.requests("User/MopUp").size() > sent; }));
        ASSERT_TRUE(waitForAnswers());
        refresh();
    }
    static GxNode* rowAt(BattleSweepView* view, unsigned int index) {
        extension::GxTableViewCell* cell = view->getList()->cellAtIndex(index);
        return cell ? cell->getChildByTag(BattleSweepView::kCellTag) : nullptr;
    }
    static std::vector<CLayerBattleEndLevelUp*> levelUps() {
        return childrenOf<CLayerBattleEndLevelUp>(WindowManager::getInstance()->getCurrentSceneNode());
    }
    static std::vector<CItemAvatar*> itemsOf(BattleSweepCell* row) {
        std::vector<CItemAvatar*> items;
        for (GxNode* holder : GxArrayOf<GxNode>(row->getItemHolder()->getChildren())) {
            for (CItemAvatar* avatar : childrenOf<CItemAvatar>(holder)) {
                items.push_back(avatar);
            }
        }
        return items;
    }
};

TEST_F(BattleSweepViewTest, OnlyAStageIdOpensTheWindow) {
    EXPECT_EQ(BattleSweepView::create(GxString::create("10102"), -100000), nullptr);
    EXPECT_EQ(BattleSweepView::create(nullptr, -100000), nullptr);
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getStageId(), 10102);
    EXPECT_EQ(view->numberOfCellsInTableView(view->getList()), 0u);
    EXPECT_EQ(view->getDecoration()->getChildrenCount(), 5u) << "the flourish and four corners";
}

// A battle of four item ids holds the next row back 1.4 s.
TEST_F(BattleSweepViewTest, ARowOfFourItemsHoldsTheNextBack) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    answer("0$1|5#5001#1#0|5#5002#1#0|5#5003#1#0|5#5004#1#0$2|5#10#1#0$20#1500#94#1001");
    ASSERT_NO_FATAL_FAILURE(sweep(view, 10));
    step(1.35f);
    EXPECT_EQ(view->getRevealed(), 1);
    step(0.1f);
    EXPECT_EQ(view->getRevealed(), 2);
    step(0.45f);
    EXPECT_EQ(view->getRevealed(), 3);
}

// A battle of more items than its strip holds waits as long as a full strip: what it shows.
TEST_F(BattleSweepViewTest, TheNextRowWaitsForTheItemsOfTheLast) {
    struct Case {
        size_t items;
        float delay;
    };
    for (const Case& c : {Case{0, 0.4f}, Case{3, 0.4f}, Case{4, 1.4f}, Case{5, 1.4f}, Case{9, 1.4f},
                          Case{10, 1.4f}, Case{15, 1.4f}, Case{22, 1.4f}, Case{SIZE_MAX, 1.4f}}) {
        EXPECT_FLOAT_EQ(BattleSweepView::revealDelayFor(c.items), c.delay) << c.items;
    }
}

// Two battles, then the closing row, one after the other under a touch lock; the rewards credited, the
// summary applied, and the level gained brings the level-up window once, whatever the list does later.
TEST_F(BattleSweepViewTest, ASweepRevealsItsBattlesOneAfterTheOther) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> log;
    NotificationRecorder changed(BattleSweepView::kPropertyChanged, log);
    answer(
        "0$1|5#10#500#0|5#20#2100#0|5#5001#3#0$2|5#10#600#0|5#20#2100#0|5#5001#2#0|5#5002#1#7$21#200#88#"
        "2100");
    ASSERT_NO_FATAL_FAILURE(sweep(view, 10));
    EXPECT_EQ(m_server.lastRequest("User/MopUp").params.at("id"), "10102");
    EXPECT_EQ(m_server.lastRequest("User/MopUp").params.at("count"), "10");
    DB_User* user = DB_User::getInstance();
    EXPECT_EQ(user->getLevel(), 21);
    EXPECT_EQ(user->getExp(), 200);
    EXPECT_EQ(user->getPower(), 88);
    EXPECT_EQ(user->getMoney(), 2100);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), 5);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5002), 1);
    EXPECT_EQ(log, std::vector<std::string>{"note SYSTEM_PROPERTY_CHANGE: "});
    EXPECT_TRUE(view->isLevelUp()) << "although the granted experience raised the level first";
    ASSERT_EQ(view->getBattles().size(), 2u);
    EXPECT_EQ(view->getBattles()[1].number, 2);
    EXPECT_EQ(view->getBattles()[1].money, 600);
    EXPECT_EQ(view->getBattles()[1].items, (std::map<int, int>{{5001, 2}, {5002, 1}}));
    EXPECT_EQ(view->getDecoration()->getChildrenCount(), 0u);

    EXPECT_EQ(view->getRevealed(), 1);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    auto* first = dynamic_cast<BattleSweepCell*>(rowAt(view, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNumberLabel()->getString(), std::string("第1战"));
    EXPECT_EQ(first->getExpLabel()->getString(), std::string("2100"));
    EXPECT_EQ(first->getMoneyLabel()->getString(), std::string("500"));
    EXPECT_FLOAT_EQ(first->getItemStrip()->getScale(), 1.3f) << "the newest row springs in";
    step(0.35f);
    EXPECT_EQ(view->getRevealed(), 1) << "0.4 s for a battle of one item";
    step(0.1f);
    EXPECT_EQ(view->getRevealed(), 2);
    EXPECT_FLOAT_EQ(view->getList()->getContentOffset().y, 0.0f);
    first = dynamic_cast<BattleSweepCell*>(rowAt(view, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getItemStrip()->getScale(), 1.0f) << "an older row is built still";
    ASSERT_EQ(itemsOf(first).size(), 1u);
    EXPECT_EQ(itemsOf(first)[0]->getOpacity(), 255);
    auto* second = dynamic_cast<BattleSweepCell*>(rowAt(view, 1));
    ASSERT_NE(second, nullptr);
    const std::vector<CItemAvatar*> items = itemsOf(second);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getItemId(), 5001);
    EXPECT_FLOAT_EQ(items[0]->getParent()->getPositionX(), -50.0f);
    EXPECT_FLOAT_EQ(items[1]->getParent()->getPositionX(), 50.0f);
    EXPECT_FALSE(items[1]->getParent()->isVisible()) << "the second item waits for the first";
    step(0.45f);
    EXPECT_TRUE(items[1]->getParent()->isVisible());
    EXPECT_EQ(view->getRevealed(), 3);
    EXPECT_NE(dynamic_cast<BattleSweepSuccessCell*>(rowAt(view, 2)), nullptr);
    EXPECT_TRUE(levelUps().empty());
    step(0.3f);
    EXPECT_EQ(levelUps().size(), 1u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    step(1.3f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_EQ(view->getRevealed(), 3);

    // Scrolling the finished list back to its top and down again builds the closing row anew, and nothing
    // else happens.
    view->getList()->setContentOffset(GxPoint(0.0f, -220.0f), false);
    EXPECT_EQ(rowAt(view, 2), nullptr);
    view->getList()->setContentOffset(GxPoint(0.0f, 0.0f), false);
    EXPECT_NE(dynamic_cast<BattleSweepSuccessCell*>(rowAt(view, 2)), nullptr);
    step(2.0f);
    EXPECT_EQ(levelUps().size(), 1u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

// Money and experience alone are no items; an id twice keeps the second amount; a part of another kind
// and the first part of a piece are never read.
TEST_F(BattleSweepViewTest, ABattlesRowShowsWhatItWon) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    answer("0$5#5003#9#0|5#10#100#0|5#20#50#0$2|5#5001#3#0|4#5002#8#0|5#5001#4#0$20#1600#94#1100");
    ASSERT_NO_FATAL_FAILURE(sweep(view, 10));
    ASSERT_EQ(view->getBattles().size(), 2u);
    EXPECT_TRUE(view->getBattles()[0].items.empty());
    EXPECT_EQ(view->getBattles()[0].exp, 50);
    EXPECT_EQ(view->getBattles()[1].items, (std::map<int, int>{{5001, 4}}));
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5003), 0);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5002), 0);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), 7) << "both grants credited";
    auto* first = dynamic_cast<BattleSweepCell*>(rowAt(view, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(labelShowing(first->getItemHolder(), BattleSweepCell::kNoItems), nullptr);
    EXPECT_FALSE(view->isLevelUp());
    step(0.45f);
    auto* second = dynamic_cast<BattleSweepCell*>(rowAt(view, 1));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(itemsOf(second).size(), 1u);
    EXPECT_EQ(itemsOf(second)[0]->getCount(), 4);
    step(2.0f);
    EXPECT_TRUE(levelUps().empty()) << "the level did not rise";
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

// A reply of no battle applies its summary and shows an empty list without a lock; one without "$", or
// with a short summary, applies none (its battles still come in).
TEST_F(BattleSweepViewTest, RepliesWithoutBattlesOrWithoutASummary) {
    struct Case {
        const char* payload;
        size_t battles;
        int level;
        int power;
    };
    for (const Case& c : {Case{"0$22#10#50#800", 0, 22, 50}, Case{"0", 0, 20, 94},
                          Case{"0$1|5#10#5#0$23#9", 1, 20, 94}, Case{"0$23#9#1", 0, 20, 94}}) {
        DB_User::getInstance()->setLevel(20);
        DB_User::getInstance()->setPower(100);
        BattleSweepView* view = open();
        ASSERT_NE(view, nullptr);
        answer(c.payload);
        ASSERT_NO_FATAL_FAILURE(sweep(view, 1));
        EXPECT_EQ(view->getBattles().size(), c.battles) << c.payload;
        EXPECT_EQ(DB_User::getInstance()->getLevel(), c.level) << c.payload;
        EXPECT_EQ(DB_User::getInstance()->getPower(), c.power)
            << c.payload << ": 6 charged, else the summary's";
        EXPECT_EQ(CommonUtils::getTouchLockCount(), c.battles ? 1 : 0) << c.payload;
        EXPECT_EQ(view->getRevealed(), c.battles ? 1 : 0) << c.payload;
        EXPECT_FALSE(view->isWaiting());
        step(1.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << c.payload;
        EXPECT_TRUE(levelUps().empty()) << c.payload;
        WindowManager::getInstance()->popWindow(nullptr);
        refresh();
    }
}

// A server answering with more battles than were asked for (400 here): the battles asked for are shown and
// credited, the rest only logged, and the touches come back once those rows are in.
TEST_F(BattleSweepViewTest, BattlesPastTheCountAskedForAreLeftOut) {
    std::string payload = "0";
    for (int battle = 1; battle <= 400; ++battle) {
        payload += "$" + std::to_string(battle) + "|5#5001#1#0|5#10#10#0";
    }
    answer(payload + "$20#1500#94#1010");
    for (const int asked : {1, 10}) {
        SCOPED_TRACE(asked);
        const int held = BagManager::getInstance()->getItemCount(5001);
        BattleSweepView* view = open();
        ASSERT_NE(view, nullptr);
        ::testing::internal::CaptureStdout();
        EXPECT_NO_FATAL_FAILURE(sweep(view, asked));
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(std::to_string(400 - asked) + " battles past the " + std::to_string(asked) +
                           " asked for are left out"),
                  std::string::npos)
            << log;
        ASSERT_EQ(view->getBattles().size(), static_cast<size_t>(asked));
        EXPECT_EQ(view->getBattles().back().number, asked);
        EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), held + asked) << "only the battles shown";
        EXPECT_EQ(DB_User::getInstance()->getMoney(), 1010) << "the summary holds";
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
        // 0.4 s a row, then the closing row's 0.3 s.
        step(0.4f * static_cast<float>(asked) + 0.35f);
        EXPECT_EQ(view->getRevealed(), asked + 1);
        EXPECT_NE(dynamic_cast<BattleSweepSuccessCell*>(rowAt(view, static_cast<unsigned int>(asked))),
                  nullptr);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
        WindowManager::getInstance()->popWindow(nullptr);
        refresh();
    }
}

// A sweep of one answered with a battle of more item ids than its row's strip holds (1,000 at most): every
// item is credited, the strip shows the icons it holds and, after them, a line telling how many more
// there are, the newest row and the same row built still alike, and the touches come back as soon as a
// row of four would give them.
TEST_F(BattleSweepViewTest, ABattleOfMoreItemsThanItsStripHoldsCountsTheRestInALine) {
    struct Case {
        int items;
        size_t icons;
        const char* line;
    };
    const auto box = [](GxNode* node, const GxRect& own) {
        const GxPoint low = node->convertToWorldSpace(own.origin);
        const GxPoint high = node->convertToWorldSpace(GxPoint(own.getMaxX(), own.getMaxY()));
        return GxRect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    const auto within = [](const GxRect& part, const GxRect& whole) {
        return part.getMinX() >= whole.getMinX() && part.getMaxX() <= whole.getMaxX() &&
               part.getMinY() >= whole.getMinY() && part.getMaxY() <= whole.getMaxY();
    };
    const auto expectShown = [&](BattleSweepCell* row, const Case& c) {
        ASSERT_NE(row, nullptr);
        extension::GxScale9Sprite* strip = row->getItemStrip();
        const GxRect stripBox = box(strip->getParent(), strip->boundingBox());
        const std::vector<CItemAvatar*> icons = itemsOf(row);
        ASSERT_EQ(icons.size(), c.icons);
        float iconsRight = stripBox.getMinX();
        for (CItemAvatar* icon : icons) {
            const GxRect frame = box(icon, icon->getFrame()->boundingBox());
            EXPECT_TRUE(within(frame, stripBox)) << icon->getItemId() << " reaches " << frame.getMaxX();
            iconsRight = std::max(iconsRight, frame.getMaxX());
        }
        GxLabelTTF* more = row->getMoreLabel();
        if (!c.line) {
            EXPECT_EQ(more, nullptr);
            return;
        }
        ASSERT_NE(more, nullptr);
        EXPECT_STREQ(more->getString(), c.line);
        EXPECT_TRUE(more->getParent()->isVisible());
        const GxRect line =
            box(more, GxRect(0.0f, 0.0f, more->getContentSize().width, more->getContentSize().height));
        EXPECT_TRUE(within(line, stripBox)) << line.getMinX() << ".." << line.getMaxX();
        EXPECT_GE(line.getMinX(), iconsRight) << "after the icons";
        EXPECT_LT(line.size.height, 1.5f * more->getFontSize()) << "on one line";
    };
    for (const Case& c : {Case{4, 4, nullptr}, Case{5, 3, "另有2件物品"}, Case{1000, 3, "另有997件物品"}}) {
        SCOPED_TRACE(c.items);
        std::string battle = "1";
        std::vector<int> held;
        for (int id = 5001; id < 5001 + c.items; ++id) {
            battle += "|5#" + std::to_string(id) + "#1#0";
            held.push_back(BagManager::getInstance()->getItemCount(id));
        }
        answer("0$" + battle + "$20#1500#94#1000");
        BattleSweepView* view = open();
        ASSERT_NE(view, nullptr);
        ASSERT_NO_FATAL_FAILURE(sweep(view, 1));
        ASSERT_EQ(view->getBattles().size(), 1u);
        EXPECT_EQ(view->getBattles()[0].items.size(), static_cast<size_t>(c.items));
        int credited = 0;
        for (int k = 0; k < c.items; ++k) {
            credited += BagManager::getInstance()->getItemCount(5001 + k) == held[k] + 1 ? 1 : 0;
        }
        EXPECT_EQ(credited, c.items);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);

        // The newest row, its icons and then the line popped in.
        step(1.35f);
        EXPECT_EQ(view->getRevealed(), 1);
        EXPECT_NO_FATAL_FAILURE(expectShown(dynamic_cast<BattleSweepCell*>(rowAt(view, 0)), c));
        step(0.1f);
        EXPECT_EQ(view->getRevealed(), 2) << "the closing row after as long as a row of four";
        EXPECT_NO_FATAL_FAILURE(expectShown(dynamic_cast<BattleSweepCell*>(rowAt(view, 0)), c))
            << "built still";
        step(0.3f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
        WindowManager::getInstance()->popWindow(nullptr);
        refresh();
    }
}

// A refusal is told and ends the wait; a second press while one waits sends nothing; a stamina short of
// ten sweeps offers the purchase instead; a reply nobody waits for is not read.
TEST_F(BattleSweepViewTest, OneSweepAtATime) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    m_server.route("User/MopUp",
                   [](const FakeGameRequest&) { return FakeGameReply::status('0', "今日扫荡次数已用完"); });
    step(0.2f);
    CommonUtils::ButtonNode* once = view->getSweepButton(1);
    const GxPoint onceAt = once->getParent()->convertToWorldSpace(once->getPosition());
    m_fingers.tap(onceAt);
    m_fingers.tap(onceAt);
    view->sweep(10);
    EXPECT_TRUE(view->isWaiting());
    EXPECT_EQ(view->getCount(), 1);
    ASSERT_TRUE(refreshUntil([this] { return !m_server.requests("User/MopUp").empty(); }));
    ASSERT_TRUE(waitForAnswers());
    refresh();
    EXPECT_FALSE(view->isWaiting());
    EXPECT_EQ(m_server.requests("User/MopUp").size(), 1u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"今日扫荡次数已用完"});
    EXPECT_EQ(DB_User::getInstance()->getPower(), 100);
    GxNotificationCenter::sharedNotificationCenter()->postNotification(
        BattleSweepView::kReplyNotification, GxString::create("1#0$1|5#10#5#0$30#0#1#1"));
    EXPECT_TRUE(view->getBattles().empty());
    EXPECT_EQ(DB_User::getInstance()->getLevel(), 20);

    answer("0$20#1500#94#1003");
    ASSERT_NO_FATAL_FAILURE(sweep(view, 1));
    EXPECT_EQ(m_server.requests("User/MopUp").size(), 2u) << "the refusal ended the wait";
    EXPECT_EQ(DB_User::getInstance()->getMoney(), 1003);

    DB_User::getInstance()->setPower(59);
    view->sweep(10);
    refresh(2);
    EXPECT_FALSE(view->isWaiting());
    EXPECT_EQ(m_server.requests("User/MopUp").size(), 2u) << "60 stamina needed";
    EXPECT_NE(dynamic_cast<CLayerConfirmationDialog*>(stack().back()->getLayer()), nullptr)
        << "the stamina offer";
    WindowManager::getInstance()->popWindow(nullptr);
    refresh();
}

TEST_F(BattleSweepViewTest, LeavingMidRevealGivesTheLockBack) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    answer("0$1|5#10#1#0$2|5#10#1#0$3|5#10#1#0$21#1500#94#1003");
    ASSERT_NO_FATAL_FAILURE(sweep(view, 10));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    step(0.45f);
    EXPECT_EQ(view->getRevealed(), 2);
    WindowManager::getInstance()->popWindow(nullptr);
    refresh();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    step(3.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(levelUps().empty()) << "the reveal left with the window";
}

// From the third row on the list starts a row lower and slides up to show the newest at the bottom.
TEST_F(BattleSweepViewTest, LaterRowsSlideInFromBelow) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    answer("0$1|5#10#1#0$2|5#10#1#0$3|5#10#1#0$20#1500#94#1003");
    ASSERT_NO_FATAL_FAILURE(sweep(view, 10));
    step(0.45f);
    EXPECT_FLOAT_EQ(view->getList()->getContentOffset().y, 0.0f) << "the second row at the bottom at once";
    for (int frame = 0; frame < 100 && view->getRevealed() < 3; ++frame) {
        step(0.01f);
    }
    EXPECT_EQ(view->getRevealed(), 3);
    EXPECT_FLOAT_EQ(view->getList()->getContentOffset().y, -200.0f);
    step(0.2f);
    EXPECT_FLOAT_EQ(view->getList()->getContentOffset().y, 0.0f);
}

// Ten battles fill the list to its closing row, which shows the finished seal in its lacquer at the
// bottom of the list once the list has come to rest.
TEST_F(BattleSweepViewTest, TheClosingRowShowsTheSeal) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    std::string payload = "0";
    for (int battle = 1; battle <= 10; ++battle) {
        payload += "$" + std::to_string(battle) + "|5#10#600#0|5#20#60#0";
    }
    answer(payload + "$20#2100#40#7000");
    ASSERT_NO_FATAL_FAILURE(sweep(view, 10));
    EXPECT_EQ(m_server.lastRequest("User/MopUp").params.at("count"), "10");
    EXPECT_EQ(DB_User::getInstance()->getPower(), 40);
    step(10 * 0.4f + 0.5f);
    ASSERT_EQ(view->getRevealed(), 11);
    auto* closing = dynamic_cast<BattleSweepSuccessCell*>(rowAt(view, 10));
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->getSeal()->getOpacity(), 255);
    EXPECT_NE(closing->getFlash()->getRotation(), 0.0f) << "the flash turns";
    // The row drawn alone (the list clips to the window's pixels): the seal's words across its middle.
    const GxPoint seal = closing->getPosition() + closing->getSeal()->getPosition();
    const GxDesignSnapshot row(closing);
    bool inked = false;
    for (float dx = -60.0f; dx <= 60.0f && !inked; dx += 1.0f) {
        inked = row.near(seal.x + dx, seal.y, kLacquer);
    }
    EXPECT_TRUE(inked) << "the finished seal";
    EXPECT_FALSE(GxDesignSnapshot(closing).near(seal.x, seal.y + 30.0f, kLacquer))
        << "the seal's clear margin";
}

TEST_F(BattleSweepViewTest, TheCloseButtonShrinksAndCloses) {
    BattleSweepView* view = open();
    ASSERT_NE(view, nullptr);
    view->close();
    view->close();
    view->sweep(1);
    EXPECT_FALSE(view->isWaiting()) << "no sweep while closing";
    step(0.2f);
    refresh();
    EXPECT_TRUE(stack().empty());
}

}  // namespace
}  // namespace gx::test
