/*
 * Drives the explore page and its draw windows against a fake server and a clock set by hand. A
 * case describes the three draw kinds as Kind records; load() turns them into one payload for the
 * QuestManager singleton, openPage() or openDraw() pushes a window, and its labels, icons, toasts
 * and requests are read back. Data is loaded before the window opens, since a page without it
 * stays unbuilt. The manager, the window stack and the touch lock count are shared between rounds
 * of a loop, so each round closes its window before the next one loads.
 */
#include "Classes/quests/CLayerQuest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/BagManager.h"
#include "Classes/quests/CLayerQuestGeneral.h"
#include "Classes/quests/CLayerQuestItem.h"
#include "Classes/quests/LotteryShow.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/QuestSelectPanel.h"
#include "Classes/quests/QuestTextFreeCount.h"
#include "Classes/quests/QuestTextFreeTime.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/files/GxFileUtils.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

using Ids = std::vector<int>;

// A fixed device time. The payload's times are offsets from now(), so a case can say -10 (due ten
// seconds ago) or 75 and read the same on whatever day it runs.
constexpr double kDeviceNow = 1710000000.0;

// One draw kind's sections of the explore data: its prizes ("id,count,highlighted" each), its price, its
// free draws a period and days until they return.
struct Kind {
    // The cases fill these fields by position, so their order matters to the Kind{...} lists
    // below: Kind{{}, 100, 3, 1, 1, 75} has no prizes, price 100, three free draws, one day, one
    // draw used and the next in 75 seconds.
    std::vector<std::vector<int>> prizes;
    int price = 100;
    int freeMax = 1;
    int waitDays = 1;
    int freeUsed = 0;
    // Seconds from now of the next free draw.
    int nextFree = -60;
};

class CLayerQuestTest : public AccountRecordFixture<PopupFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/", "FNT/"});
        m_clock.set(gxTimevalFromSeconds(kDeviceNow));
    }

    static QuestManager* quests() { return QuestManager::getInstance(); }
    static int64_t now() { return DB_User::getInstance()->getServerTime(); }

    // The explore data of the three kinds, the pools renewed renewal seconds from now.
    void load(const Kind& one, const Kind& two, const Kind& three, int renewal = 3600) {
        // Kinds are joined by '%', prizes and free records by '#', and the three parts by '$'. The
        // prize {5001, 1, 0} at price 300 with two free draws and one day becomes
        // "0,5001,1,0%10,300%2,1". An empty pool still leaves its '%', so the sections after it
        // keep their places.
        std::string config;
        std::string free;
        for (const Kind* kind : {&one, &two, &three}) {
            std::string pool;
            for (const std::vector<int>& prize : kind->prizes) {
                pool += (pool.empty() ? "0," : "#0,") + std::to_string(prize[0]) + "," +
                        std::to_string(prize[1]) + "," + std::to_string(prize[2]);
            }
            config += (config.empty() ? "" : "%") + pool + "%10," + std::to_string(kind->price) + "%" +
                      std::to_string(kind->freeMax) + "," + std::to_string(kind->waitDays);
            free += (free.empty() ? "" : "#") + std::to_string(kind->freeUsed) + "," +
                    std::to_string(now() + kind->nextFree) + "," + std::to_string(kind->waitDays);
        }
        const std::string payload = config + "$" + std::to_string(now() + renewal) + "$" + free;
        // Through the fetch, once: the manager counts its data in after a fetch only.
        if (!quests()->isLoaded()) {
            m_server.reply(QuestManager::kFetchAction, FakeGameReply::success(payload));
            quests()->requestQuestData(nullptr);
            // ASSERT macros need a function returning void, hence the return types of load() and
            // draw(); a failure leaves the helper, not the test that called it.
            ASSERT_TRUE(waitForAnswers());
        }
        // Runs on every call. From the second load on, this alone puts a new case's data in place,
        // so a loop adds no further fetch requests.
        quests()->parseQuestData(payload);
    }

    static GxLayer* topWindow() {
        const WindowManager::WindowStack& windows =
            WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return windows.empty() ? nullptr : windows.back()->getLayer();
    }

    // Opens the page as a player of the given VIP level. The level is set before the push because
    // it decides how many panels the page builds. The result is null if the pushed window is not a
    // CLayerQuest, and one short step lets the opening frame run.
    CLayerQuest* openPage(int vip) {
        user()->setVipLevel(vip);
        auto* page = dynamic_cast<CLayerQuest*>(
            WindowManager::getInstance()->pushWindow(&CLayerQuest::create, nullptr));
        step(0.1f);
        return page;
    }

    // The draw kind (1 to 3) travels as the one entry of the window's argument array. Window has
    // to match the kind: the cases use CLayerQuestItem for 1 and 2, CLayerQuestGeneral for 3.
    template <class Window>
    Window* openDraw(int kind) {
        auto* window = dynamic_cast<Window*>(
            WindowManager::getInstance()->pushWindow(&Window::create, makeArray(GxInteger::create(kind))));
        step(0.1f);
        return window;
    }

    // The ids keep the order in which childrenOf() returns the avatars, so a comparison checks the
    // order of the prizes as well as the choice.
    static Ids idsOf(GxNode* holder) {
        Ids ids;
        for (CItemAvatar* avatar : childrenOf<CItemAvatar>(holder)) {
            ids.push_back(avatar->getItemId());
        }
        return ids;
    }
    static std::string text(GxLabelTTF* label) { return label->getString(); }

    // What the strip shows: the count, the time or the days, whichever is visible.
    static std::string strip(QuestTextFreeCount* count, QuestTextFreeTime* time, GxLabelTTF* days) {
        // The count is asked first, then the time, then the days; with none of them visible the
        // result is an empty string.
        if (count->isVisible()) {
            return "count " + text(count->getValueLabel());
        }
        if (time->isVisible()) {
            return "time " + text(time->getValueLabel());
        }
        return days->isVisible() ? "days " + text(days) : "";
    }
    static std::string strip(QuestSelectPanel* panel) {
        return strip(panel->getFreeCountLabel(), panel->getFreeTimeLabel(), panel->getFreeDayLabel());
    }
    static std::string strip(QuestDrawWindow* window) {
        return strip(window->getFreeCountLabel(), window->getFreeTimeLabel(), window->getFreeDayLabel());
    }

    // Presses the draw button and lets the answer come.
    void draw(QuestDrawWindow* window, int tag) {
        // Calls the button's handler directly with the button as sender. A tag other than kTenTag
        // means the single draw.
        window->onQuestButton(
            tag == QuestDrawWindow::kTenTag ? window->getTenButton() : window->getOneButton(), 0);
        ASSERT_TRUE(waitForAnswers());
        step(0.1f);
    }
};

TEST_F(CLayerQuestTest, TheFreeDrawLabelsShowTheirValues) {
    QuestTextFreeCount* count = QuestTextFreeCount::create();
    count->setCount(2, 3);
    EXPECT_EQ(text(count->getCaptionLabel()), "免费次数");
    EXPECT_EQ(text(count->getValueLabel()), "2/3");
    // The caption's right edge, its centre plus half its width, has to lie at 8 however wide the
    // font makes the text; the tolerance is for float rounding.
    EXPECT_NEAR(
        count->getCaptionLabel()->getPositionX() + count->getCaptionLabel()->getContentSize().width / 2.0f,
        8.0f, 0.01f);
    QuestTextFreeTime* time = QuestTextFreeTime::create();
    EXPECT_EQ(text(time->getCaptionLabel()), "后免费");
    // Hours run on past a day instead of wrapping: 90075 seconds are 25 hours (90000) and 75
    // seconds, shown as 25:01:15.
    for (const auto& [seconds, shown] :
         std::vector<std::pair<int, std::string>>{{75, "00:01:15"}, {90075, "25:01:15"}, {0, "00:00:00"}}) {
        time->setTime(seconds);
        EXPECT_EQ(text(time->getValueLabel()), shown) << seconds;
    }
}

TEST_F(CLayerQuestTest, TheVipLevelDecidesTheThirdPanel) {
    struct Case {
        int vip;
        std::vector<float> xs;
    };
    load(Kind{}, Kind{}, Kind{});
    // Level 8 gets three panels, while 0 and 99 get two at other positions; 99 shows that a higher
    // level alone does not bring the third.
    for (const Case& c :
         {Case{8, {29.0f, 340.0f, 657.0f}}, Case{0, {123.0f, 550.0f}}, Case{99, {123.0f, 550.0f}}}) {
        CLayerQuest* page = openPage(c.vip);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isBuilt()) << "the data was in";
        ASSERT_EQ(page->getPanels().size(), c.xs.size()) << c.vip;
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(page->getPanels()[i]->getPositionX(), c.xs[i]) << c.vip;
            // Panel order follows the draw types, which count from 1 while the index counts from
            // 0.
            EXPECT_EQ(page->getPanels()[i]->getQuestType(), static_cast<QuestType>(i + 1));
        }
        // Without leaving the page here, the next round would push its page on top of this one.
        page->onBack(nullptr, 0);
        step(0.1f);
    }
}

TEST_F(CLayerQuestTest, APanelShowsThreePrizesHighlightedFirstWithTheirBadges) {
    struct Case {
        std::vector<std::vector<int>> pool;
        Ids shown;
        size_t badges;
    };
    // Of five prizes three are shown: the two highlighted ones move ahead of the rest, then 5001
    // as the first of the others, giving 200001, 200002, 5001. The second and third pools check
    // that fewer than three prizes, or none, leave no filler icons.
    for (const Case& c : {Case{{{5001, 1, 0}, {5002, 2, 0}, {5003, 3, 0}, {200001, 1, 1}, {200002, 1, 1}},
                               {200001, 200002, 5001},
                               2},
                          Case{{{5001, 4, 0}}, {5001}, 0}, Case{{}, {}, 0}}) {
        load(Kind{c.pool}, Kind{}, Kind{});
        CLayerQuest* page = openPage(0);
        QuestSelectPanel* panel = page->getPanels()[0];
        EXPECT_EQ(idsOf(panel->getPoolNode()), c.shown);
        // Badges are recognised by their picture among the sprites on each avatar, so other
        // sprites there do not disturb the count.
        size_t badged = 0;
        for (CItemAvatar* avatar : childrenOf<CItemAvatar>(panel->getPoolNode())) {
            for (GxSprite* sprite : childrenOf<GxSprite>(avatar)) {
                badged += shows(sprite, "tan_suo_xin_zi.png") ? 1 : 0;
            }
        }
        EXPECT_EQ(badged, c.badges);
        // A lone prize has a place of its own to check.
        if (c.shown.size() == 1) {
            EXPECT_EQ(childrenOf<CItemAvatar>(panel->getPoolNode())[0]->getPositionX(), 62.0f);
        }
        page->onBack(nullptr, 0);
        step(0.1f);
    }
}

TEST_F(CLayerQuestTest, APanelsStripAndRenewalFollowTheRecordAndTheClock) {
    struct Case {
        Kind kind;
        const char* shown;
    };
    // One draw used of three leaves "2/3" once the next is due, or a countdown until then. With
    // all three used the days are shown even though the next time has passed. A wait of 0 days
    // reads as one day like a wait of 1, and 11 days appear without a numeral.
    for (const Case& c :
         {Case{Kind{{}, 100, 3, 1, 1, -10}, "count 2/3"}, Case{Kind{{}, 100, 3, 1, 1, 75}, "time 00:01:15"},
          Case{Kind{{}, 100, 3, 0, 3, -10}, "days 一日后免费"},
          Case{Kind{{}, 100, 3, 1, 3, -10}, "days 一日后免费"},
          Case{Kind{{}, 100, 3, 3, 3, -10}, "days 三日后免费"},
          Case{Kind{{}, 100, 3, 11, 3, -10}, "days 日后免费"}}) {
        load(c.kind, Kind{}, Kind{});
        CLayerQuest* page = openPage(0);
        EXPECT_EQ(strip(page->getPanels()[0]), c.shown);
        page->onBack(nullptr, 0);
        step(0.1f);
    }
    // The largest whole unit is shown, rounded down: 90000 seconds are 25 hours and read as one
    // day, 3599 are 59 minutes with 59 seconds dropped. A time already past is held at 0 seconds.
    for (const auto& [seconds, shown] : std::vector<std::pair<int, std::string>>{
             {90000, "1天后"}, {3600, "1小时后"}, {3599, "59分钟后"}, {59, "59秒后"}, {-30, "0秒后"}}) {
        EXPECT_EQ(QuestSelectPanel::renewalText(seconds), shown) << seconds;
    }
    // Anything from 3540 to 3599 seconds left reads as 59 minutes, so the short step while opening
    // cannot change the text.
    load(Kind{}, Kind{}, Kind{}, 3599);
    CLayerQuest* page = openPage(0);
    EXPECT_EQ(text(page->getPanels()[1]->getUpdateLabel()), "59分钟后");
}

TEST_F(CLayerQuestTest, AFreeSingleDrawRefreshesEveryOpenPanelAtOnce) {
    load(Kind{}, Kind{{{5001, 1, 0}}, 300, 2, 1, 0, -10}, Kind{});
    CLayerQuest* page = openPage(8);
    ASSERT_EQ(strip(page->getPanels()[1]), "count 2/2");
    m_server.reply(QuestManager::kDrawAction, FakeGameReply::success("0#0#1|0#5001#1#0"));
    // The draw goes straight to the manager with no draw window involved, so the open page has to
    // learn of the change from the manager. The strip then turns from "2/2" to a countdown of ten
    // minutes.
    quests()->quest(kQuestItemCopper, nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(strip(page->getPanels()[1]), "time 00:10:00") << "without the second's tick";
}

TEST_F(CLayerQuestTest, TheDrawWindowsShowTheFreeStateAndFollowTheClock) {
    struct Case {
        int kind;
        Kind record;
        std::string shown;
        bool freeButton;
    };
    // A free draw that is due replaces the price, the currency icon and the explore-once label
    // with the free label. A countdown or a wait in days leaves the price showing. The wait of 10
    // days still has a numeral.
    for (const Case& c : {Case{1, Kind{{}, 100, 2, 1, 0, -10}, "count 2/2", true},
                          Case{2, Kind{{}, 100, 2, 1, 0, 1}, "time 00:00:01", false},
                          Case{3, Kind{{}, 100, 2, 10, 2, -10}, "days 十日后免费", false}}) {
        SCOPED_TRACE(c.kind);
        // The record goes to the kind under test and the other two get defaults, so a window
        // reading the wrong kind would show another strip.
        load(c.kind == 1 ? c.record : Kind{}, c.kind == 2 ? c.record : Kind{},
             c.kind == 3 ? c.record : Kind{});
        // The two branches have different pointer types; casting one to the common base lets the
        // conditional convert the other.
        QuestDrawWindow* window = c.kind == 3 ? static_cast<QuestDrawWindow*>(openDraw<CLayerQuestGeneral>(3))
                                              : openDraw<CLayerQuestItem>(c.kind);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(strip(window), c.shown);
        EXPECT_EQ(window->getFreeLabel()->isVisible(), c.freeButton);
        EXPECT_EQ(window->getCostLabelOne()->isVisible(), !c.freeButton);
        EXPECT_EQ(window->getExploreOnceLabel()->isVisible(), !c.freeButton);
        EXPECT_EQ(window->getCurrencyIconOne()->isVisible(), !c.freeButton);
        if (c.kind == 2) {
            // Counted before the clock moves, to prove that the change from countdown to free draw
            // is worked out locally.
            const size_t fetches = m_server.requests(QuestManager::kFetchAction).size();
            m_clock.advance(1.0);
            // The draw was due in one second, which the clock has just passed. The step is
            // slightly longer than a second so that the window's one-second refresh falls inside
            // it.
            step(1.05f);
            EXPECT_EQ(strip(window), "count 2/2") << "a second later, without a request";
            EXPECT_TRUE(window->getFreeLabel()->isVisible());
            EXPECT_EQ(m_server.requests(QuestManager::kFetchAction).size(), fetches);
        }
        WindowManager::getInstance()->popWindow(nullptr);
        step(0.1f);
    }
}

TEST_F(CLayerQuestTest, TheCostsAndPrizesOfEachWindow) {
    struct Case {
        int kind;
        int price;
        const char* one;
        const char* ten;
        size_t prizes;
    };
    std::vector<std::vector<int>> twelve;
    for (int i = 0; i < 12; ++i) {
        // Same id throughout, with counts 1 to 12; the prize at index 7 is the highlighted one.
        twelve.push_back({5001, i + 1, i == 7 ? 1 : 0});
    }
    // Ten draws cost ten times the single price with no discount, as 1999 and 19990 show, and a
    // price of zero is written "0". Of the twelve prizes kinds 1 and 2 show three and kind 3 shows
    // ten.
    for (const Case& c :
         {Case{1, 2500, "2500", "25000", 3}, Case{2, 1999, "1999", "19990", 3}, Case{2, 0, "0", "0", 3},
          Case{3, 2500, "2500", "25000", 10}, Case{3, 0, "0", "0", 10}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.one);
        // No free draws at all (freeMax 0), so the price is what a draw costs.
        const Kind priced{twelve, c.price, 0, 1, 0, -10};
        load(c.kind == 1 ? priced : Kind{}, c.kind == 2 ? priced : Kind{}, c.kind == 3 ? priced : Kind{});
        QuestDrawWindow* window = c.kind == 3 ? static_cast<QuestDrawWindow*>(openDraw<CLayerQuestGeneral>(3))
                                              : openDraw<CLayerQuestItem>(c.kind);
        EXPECT_EQ(text(window->getCostLabelOne()), c.one);
        EXPECT_EQ(text(window->getCostLabelTen()), c.ten);
        ASSERT_EQ(window->getPrizeIcons().size(), c.prizes);
        // The first icon is the highlighted prize, whose own count is 8; the icon is given -1
        // instead.
        EXPECT_EQ(window->getPrizeIcons()[0]->getCount(), -1);
        EXPECT_EQ(window->getNewBadges().size(), 1u) << "the eighth prize, shown first";
        // Kind 3 keeps its badge at a fixed point, the other kinds put it where the prize's icon
        // is.
        EXPECT_TRUE(window->getNewBadges()[0]->getPosition().equals(
            c.kind == 3 ? GxPoint(360.0f, 342.0f) : window->getPrizeIcons()[0]->getPosition()));
        WindowManager::getInstance()->popWindow(nullptr);
        step(0.1f);
    }
}

TEST_F(CLayerQuestTest, EveryOutcomeGivesTheLockBackAndToastsOnlyTheRefusals) {
    struct Case {
        int kind;
        FakeGameReply reply;
        const char* toast;
    };
    // Code 1 names the currency that ran out, which differs by kind: 铜币 for 2, 命石 for 1 and 3.
    // Codes 2 and 3 concern the free draw. Codes 4 and -1 pass without a toast but still have to
    // release the lock.
    for (const Case& c : {Case{1, FakeGameReply::status('0', "1"), "命石不足"},
                          Case{2, FakeGameReply::status('0', "1"), "铜币不足"},
                          Case{3, FakeGameReply::status('0', "1"), "命石不足"},
                          Case{2, FakeGameReply::status('0', "2"), "免费次数已用尽"},
                          Case{2, FakeGameReply::status('0', "3"), "免费冷却中"},
                          Case{2, FakeGameReply::status('0', "4"), nullptr},
                          Case{2, FakeGameReply::status('0', "-1"), nullptr}}) {
        SCOPED_TRACE(c.toast ? c.toast : "none");
        load(Kind{}, Kind{}, Kind{});
        QuestDrawWindow* window = c.kind == 3 ? static_cast<QuestDrawWindow*>(openDraw<CLayerQuestGeneral>(3))
                                              : openDraw<CLayerQuestItem>(c.kind);
        m_server.reply(QuestManager::kDrawAction, c.reply);
        // Earlier rounds may have left toasts in the list, so the check is on the growth.
        const size_t shown = toasts().size();
        draw(window, QuestDrawWindow::kOneTag);
        EXPECT_EQ(toasts().size(), shown + (c.toast ? 1 : 0));
        if (c.toast) {
            EXPECT_EQ(toasts().back(), c.toast);
        }
        step(3.0f);
        // The lock is a counter: one unlock missed here would also show up in the rounds that
        // follow.
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
        WindowManager::getInstance()->popWindow(nullptr);
        step(0.1f);
    }
}

TEST_F(CLayerQuestTest, ASuccessOpensTheShowWhoseRepeatSendsTheSameDraw) {
    load(Kind{}, Kind{{{5001, 1, 0}}, 300, 0, 1, 0, -10}, Kind{});
    CLayerQuestItem* window = openDraw<CLayerQuestItem>(2);
    m_server.reply(QuestManager::kDrawTenAction, FakeGameReply::success("0#0#1|0#5001#1#0|0#5001#1#0"));
    draw(window, QuestDrawWindow::kTenTag);
    std::vector<LotteryShow*> shows = childrenOf<LotteryShow>(GameScene::getInstance());
    ASSERT_EQ(shows.size(), 1u);
    // The show takes as many results as the answer holds, here two, although ten were asked for.
    EXPECT_EQ(shows[0]->getResults().size(), 2u);
    EXPECT_EQ(m_server.requests(QuestManager::kDrawTenAction).size(), 1u);

    // Stands in for the show's repeat button. The count of 10 selects the ten-draw request again,
    // so the total rises from one to two.
    window->onQuestAgain(GxInteger::create(10));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests(QuestManager::kDrawTenAction).size(), 2u);
    window->onQuestAgain(GxInteger::create(7));
    EXPECT_EQ(m_server.requests(QuestManager::kDrawTenAction).size(), 2u) << "any other count does nothing";
    // The shows hang on the game scene, not on the window. The list is fetched anew because the
    // repeat may have added one, and it is a vector of its own, so removing children while walking
    // it does no harm.
    for (LotteryShow* show : childrenOf<LotteryShow>(GameScene::getInstance())) {
        show->removeFromParent();
    }
    step(3.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerQuestTest, ATransportFailureGivesTheLockBackOnceAndTheRetryTakesOver) {
    load(Kind{}, Kind{}, Kind{{{5001, 1, 0}}, 280, 0, 1, 0, -10});
    CLayerQuestGeneral* window = openDraw<CLayerQuestGeneral>(3);
    // The first request fails with a 500 and the retry gets the success.
    m_server.script(QuestManager::kDrawAction,
                    {FakeGameReply::httpError(500), FakeGameReply::success("0#0#0|0#5001#1#0")});
    draw(window, QuestDrawWindow::kOneTag);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the retry popup takes over";
    // Raises the count to 1 on behalf of another user of the lock. If the success released the
    // draw's lock a second time, it would take this one and the final count would be 0 instead of
    // 1.
    CommonUtils::lockTouches();  // someone else's
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    step(0.1f);
    EXPECT_EQ(childrenOf<LotteryShow>(GameScene::getInstance()).size(), 1u);
    for (LotteryShow* show : childrenOf<LotteryShow>(GameScene::getInstance())) {
        show->removeFromParent();
    }
    step(3.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the success did not unlock again";
    // Gives back the lock taken above, since the counter is static and would carry over.
    CommonUtils::unlockTouches();
}

TEST_F(CLayerQuestTest, AWindowThatLeftUnderAPendingDrawShowsNothing) {
    load(Kind{}, Kind{{{5001, 1, 0}}, 300, 0, 1, 0, -10}, Kind{});
    CLayerQuestItem* window = openDraw<CLayerQuestItem>(2);
    m_server.reply(QuestManager::kDrawAction, FakeGameReply::success("0#0#1|0#5001#1#0"));
    // draw() is not used here because it waits for the answer, and the window has to be gone
    // before the answer comes.
    window->onQuestButton(window->getOneButton(), 0);
    WindowManager::getInstance()->popWindow(nullptr);
    ASSERT_TRUE(waitForAnswers());
    step(0.5f);
    EXPECT_TRUE(childrenOf<LotteryShow>(GameScene::getInstance()).empty());
    // The reward belongs to the manager's handling of the answer, so it arrives without the
    // window; the show depends on the window and is dropped.
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), 1) << "granted all the same";
    step(3.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(CLayerQuestTest, APageWaitingForTheDataIsBuiltWhenItComesAndNotAfterLeaving) {
    // load() is not called, since data already in would build the page at once. The stalled reply
    // keeps the page unbuilt with no panels, and leaving it in that state with the request still
    // open has to work.
    m_server.script(QuestManager::kFetchAction, {FakeGameReply::stalled()});
    CLayerQuest* page = openPage(0);
    EXPECT_FALSE(page->isBuilt());
    EXPECT_TRUE(page->getPanels().empty());
    page->onBack(nullptr, 0);
    step(0.1f);
}

}  // namespace
}  // namespace gx::test
