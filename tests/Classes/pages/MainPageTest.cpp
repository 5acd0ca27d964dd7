#include "Classes/pages/MainPage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Classes/campaign/BattleMapSelectView.h"
#include "Classes/campaign/CLayerChallenge.h"
#include "Classes/campaign/WeekBattleSelectCell.h"
#include "Classes/campaign/WeekBattleSelectView.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/pages/GameTips.h"
#include "Classes/pages/RotationButton.h"
#include "Classes/quests/CLayerEventMainPageAndSelector.h"
#include "Classes/quests/CLayerQuest.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerSearchPlayerAlert.h"
#include "Classes/social/CMailboxs.h"
#include "Classes/ui/CLayerAccountInfo.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/UserInfoPanelEnergy.h"
#include "Classes/ui/UserInfoPanelMoney.h"
#include "Classes/ui/UserInfoPanelRMB.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxAffineTransform.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTextureCache.h"
#include "extensions/scrollview/GxScrollView.h"
#include "extensions/spine/SkeletonRenderer.h"
#include "extensions/spine/spRegionAttachment.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSlot.h"
#include "tests/Classes/quests/ExploreDataText.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"
#include "tests/support/GxPollUntil.h"

namespace gx::test {
namespace {

using extension::GxScrollView;

// The town as the game shows it: the game scene switched to the main page (its sheets preloaded), whose
// one window is the page. Tables come from the sample pack unless a test writes its own (searched first).
class MainPageTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {tables(), "Data/", "Animation/", "FNT/", "Uncompressed/"});
        // A player past the tutorial: a new player's first chapter would lay its overlay over the town.
        GameGuideManager::setEnabled(false);
        // A named player with a legion led by a general, whose icon the top bar's avatar shows.
        DB_User::getInstance()->setName("老将");
        CFormationConfig::getInstance()->setFormations("110001,120001,0,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0");
        CFormationConfig::getInstance()->selectFormation(0);
        // The mailbox the town polls asks the demo world.
        SocialPeer::install(m_server);
        ASSERT_TRUE(setServerAddress(m_server.address()));
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        windows()->switchTo(GAME_SCENE_LOADING, nullptr);
        switchTo(GAME_SCENE_MAIN);
        m_page = townOnTop();
        ASSERT_NE(m_page, nullptr);
    }

    static WindowManager* windows() { return WindowManager::getInstance(); }
    static const WindowManager::WindowStack& mainWindows() { return windows()->getWindows(GAME_SCENE_MAIN); }
    std::string tables() const { return m_temp.path() + "tables/"; }

    void switchTo(GAME_SCENE_NAME page) {
        windows()->switchTo(page, nullptr);
        ASSERT_TRUE(refreshUntil([] { return !windows()->isSwitching(); }));
        ASSERT_EQ(windows()->getCurrentPage(), page);
    }

    static MainPage* townOnTop() {
        const auto& stack = mainWindows();
        return stack.size() == 1 ? dynamic_cast<MainPage*>(stack.back()->getLayer()) : nullptr;
    }
    static GxLayer* topWindow() { return mainWindows().empty() ? nullptr : mainWindows().back()->getLayer(); }

    // The toasts on the page, by text.
    // Closes what a building opened, so the next tap reaches the town.
    static void closeTop() {
        while (mainWindows().size() > 1) {
            windows()->popWindow(nullptr);
        }
    }

    // A touch that goes down at from and lifts at to (design points, the street at offset 0).
    void tap(const GxPoint& from, const GxPoint& to) {
        m_fingers.down(from);
        if (to.x != from.x || to.y != from.y) {
            m_fingers.move(to);
        }
        m_fingers.up(to);
    }

    // Makes the server's clock show a Sunday (the 3rd day after 1 January 1970, a Thursday), some years on.
    void makeItSunday() { makeItWeekday(7); }
    // The same for a weekday, 1 Monday to 7 Sunday.
    void makeItWeekday(int weekday) {
        const int64_t noon = (3 + weekday - 7 + 7 * 2900) * 86400LL + 4 * 3600;
        DB_User::getInstance()->setServerOffset(static_cast<int64_t>(m_clock.seconds()) - noon);
        ASSERT_EQ(DB_User::getInstance()->getWeekday(), weekday);
    }

    // The mail requests that reached the server once every answer has come back. The answers are
    // delivered in steps of no scheduler time: however long the server takes, waiting for it must not
    // move the town's ten-second poll.
    size_t mailRequests() {
        EXPECT_TRUE(gxPollUntil([] { return CLayerLoading::getInstance()->getPendingCount() == 0; },
                                [this] { director()->getScheduler()->update(0.0f); }));
        return m_server.requests("User/GetMail").size();
    }

    // Steps the scheduler by whole seconds in half-second steps, without drawing.
    void advance(float seconds) {
        for (float done = 0; done < seconds; done += 0.5f) {
            director()->getScheduler()->update(0.5f);
        }
    }

    static std::vector<int> opaqueBubbles(MainPage* page) {
        std::vector<int> shown;
        for (size_t i = 0; i < page->getBubbles().size(); ++i) {
            if (page->getBubbles()[i]->getOpacity() == 255) {
                shown.push_back(static_cast<int>(i) + 1);
            }
        }
        return shown;
    }

    MainPage* m_page = nullptr;
    GxFingers m_fingers;
    FakeGameServer m_server;
};

// The buttons' centres, at street offset 0.
const GxPoint kMarch(159.0f, 191.0f);
const GxPoint kTavern(465.5f, 187.5f);
const GxPoint kGranary(792.0f, 180.5f);

TEST_F(MainPageTest, TheStreetIsTiledAndStartsAtItsLeftEnd) {
    GxScrollView* view = m_page->getScrollView();
    EXPECT_EQ(view->getContentSize().width, MainPage::kStreetWidth);
    EXPECT_EQ(view->getContentOffset().x, 0.0f);
    EXPECT_EQ(view->getTouchPriority(), MainPage::kScrollPriority);

    GxLayer* street = MainPage::createTiledLayer("zhu_xin_jie_ming_bei_1.png", GxSize(3234.0f, 338.0f));
    // 400-point tiles: ceil(3234 / 400) copies, each 399.5 points after the one before.
    ASSERT_EQ(street->getChildrenCount(), 9u);
    auto* last = static_cast<GxSprite*>(street->getChildren()->objectAtIndex(8));
    EXPECT_FLOAT_EQ(last->getPositionX(), 8 * 399.5f);
    EXPECT_TRUE(last->getAnchorPoint().equals(GxPointZero));
}

// Counts the pictures under node (sprites, and the pictures skeletons show) and those of them that show
// the white stand-in for a missing picture or no texture.
void countSprites(GxNode* node, GxTexture2D* white, int& sprites, int& missing) {
    if (auto* sprite = dynamic_cast<GxSprite*>(node)) {
        ++sprites;
        missing += white && sprite->getTexture() == white ? 1 : 0;
    }
    if (auto* skeleton = dynamic_cast<spine::SkeletonRenderer*>(node)) {
        for (const spine::spSlot& slot : skeleton->getSkeleton()->getSlots()) {
            const auto* region = dynamic_cast<const spine::spRegionAttachment*>(slot.getAttachment());
            if (region) {
                ++sprites;
                missing += skeleton->getTexture(*region) ? 0 : 1;
            }
        }
    }
    GxArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        countSprites(static_cast<GxNode*>(children->objectAtIndex(i)), white, sprites, missing);
    }
}

// The first node of class T under node, depth first.
template <class T>
T* findUnder(GxNode* node) {
    GxArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        auto* child = static_cast<GxNode*>(children->objectAtIndex(i));
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
        if (T* found = findUnder<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The wheel stands in the lower right corner with its handle's middle inside the window, the top bar's
// panels above the street.
TEST_F(MainPageTest, TheWheelAndTheTopBarStandWhereThePagePutsThem) {
    RotationButton* wheel = findUnder<RotationButton>(m_page);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->getPosition().equals(GxPoint(943.0f, 59.0f)));
    EXPECT_EQ(wheel->getZOrder(), 200);
    const GxPoint handle = wheel->convertToWorldSpace(wheel->getHandle()->getPosition());
    EXPECT_LT(handle.x, DESIGN_SIZE.width);
    struct Panel {
        UserInfoPanel* panel;
        GxPoint at;
    };
    for (const Panel& p : {Panel{findUnder<UserInfoPanelMoney>(m_page), GxPoint(830.0f, 604.5f)},
                           Panel{findUnder<UserInfoPanelEnergy>(m_page), GxPoint(582.0f, 604.5f)},
                           Panel{findUnder<UserInfoPanelRMB>(m_page), GxPoint(323.0f, 604.5f)}}) {
        ASSERT_NE(p.panel, nullptr);
        EXPECT_TRUE(p.panel->getPosition().equals(p.at));
        EXPECT_EQ(p.panel->getZOrder(), 100);
    }
}

TEST_F(MainPageTest, EveryPictureOfTheTownIsInTheSamplePack) {
    int sprites = 0;
    int missing = 0;
    countSprites(m_page, GxTextureCache::sharedTextureCache()->textureForKey("gx_2x2_white_image"), sprites,
                 missing);
    // Strips, street tiles, halls, units with their shadows, signs, the dot, bubbles, buttons and labels.
    EXPECT_GT(sprites, 40);
    EXPECT_EQ(missing, 0);
}

TEST_F(MainPageTest, ABuildingOpensForATapThatTravelsAtMostFifteenPoints) {
    struct Case {
        const char* what;
        GxPoint from;
        GxPoint to;
        bool opens;
    };
    const Case cases[] = {
        {"still", kMarch, kMarch, true},
        {"15 points", kMarch, GxPoint(kMarch.x + 15.0f, kMarch.y), true},
        {"15 points back", kMarch, GxPoint(kMarch.x - 15.0f, kMarch.y + 40.0f), true},
        {"16 points", kMarch, GxPoint(kMarch.x + 16.0f, kMarch.y), false},
        // The button reaches up to y 313.
        {"ends outside", GxPoint(kMarch.x, 300.0f), GxPoint(kMarch.x, 320.0f), false},
    };
    for (const Case& c : cases) {
        GameGuideManager::destroyInstance();
        GameGuideManager::setEnabled(false);
        tap(c.from, c.to);
        GxLayer* top = topWindow();
        EXPECT_EQ(dynamic_cast<BattleMapSelectView*>(top) != nullptr, c.opens) << c.what;
        EXPECT_EQ(GameGuideManager::getInstance()->getReportedNames(),
                  c.opens ? std::vector<std::string>{"select"} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(m_page->getScrollView()->getContentOffset().x, 0.0f) << c.what;
        closeTop();
    }
}

TEST_F(MainPageTest, ADragOverABuildingScrollsTheStreetAndOpensNothing) {
    m_fingers.drag(GxPoint(800.0f, 200.0f),
                   {GxPoint(750.0f, 200.0f), GxPoint(700.0f, 200.0f), GxPoint(650.0f, 200.0f),
                    GxPoint(600.0f, 200.0f), GxPoint(550.0f, 200.0f), GxPoint(500.0f, 200.0f)});
    refresh(30);
    EXPECT_LT(m_page->getScrollView()->getContentOffset().x, -50.0f);
    EXPECT_EQ(mainWindows().size(), 1u);
    EXPECT_TRUE(GameGuideManager::getInstance()->getReportedNames().empty());
}

TEST_F(MainPageTest, TheFirstTwoBuildingsReportAfterOpening) {
    // What the tutorial sees when told: the window is already there.
    tap(kTavern, kTavern);
    auto* quest = dynamic_cast<CLayerQuest*>(topWindow());
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(GameGuideManager::getInstance()->getReportedNames(), std::vector<std::string>{"select"});

    // Going back, the town is the top again.
    quest->onBack(nullptr, 0);
    EXPECT_EQ(townOnTop(), m_page);
}

// The tap that ends the tutorial's first chapter (end id 1 finished, the first battle, 100, not yet won)
// starts the first battle on its own: the march hall opens no map over the town meanwhile.
TEST_F(MainPageTest, TheMarchHallOpensNoMapWhileTheTutorialsFirstBattleIsOwed) {
    GameGuideManager::setEnabled(true);
    struct Case {
        std::vector<int> finished;
        bool opens;
    };
    for (const Case& c : {Case{{}, true}, Case{{1}, false}, Case{{1, 100}, true}}) {
        DB_User::getInstance()->setFinishedGuideSteps(c.finished);
        tap(kMarch, kMarch);
        EXPECT_EQ(dynamic_cast<BattleMapSelectView*>(topWindow()) != nullptr, c.opens) << c.finished.size();
        closeTop();
    }
    GameGuideManager::setEnabled(false);
}

TEST_F(MainPageTest, GatedBuildingsOpenFromTheirLevel) {
    makeItSunday();
    // The pursuit hall asks for the current event as it opens.
    for (const char* action : {"user/GetActivity", "user/getuserranknum", "user/getrank"}) {
        m_server.route(action, [](const FakeGameRequest&) { return FakeGameReply::success("0"); });
    }
    m_page->getScrollView()->setContentOffset(GxPoint(-700.0f, 0.0f), false);
    struct Case {
        GxPoint button;  // in the street
        int feature;
        bool (*opened)(GxLayer*);
    };
    const Case cases[] = {
        {kGranary, 1, [](GxLayer* l) { return dynamic_cast<WeekBattleSelectView*>(l) != nullptr; }},
        {GxPoint(1103.5f, 180.0f), 3,
         [](GxLayer* l) { return dynamic_cast<CLayerEventMainPageAndSelector*>(l) != nullptr; }},
        {GxPoint(1506.0f, 183.5f), 2,
         [](GxLayer* l) { return dynamic_cast<CLayerChallenge*>(l) != nullptr; }},
    };
    for (const Case& c : cases) {
        const int openLevel = SystemOpenTable::getInstance()->find(c.feature)->getOpenLevel();
        const GxPoint onScreen(c.button.x - 700.0f, c.button.y);
        for (int level : {openLevel - 1, openLevel}) {
            SCOPED_TRACE("feature " + std::to_string(c.feature) + ", level " + std::to_string(level));
            GameGuideManager::destroyInstance();
            GameGuideManager::setEnabled(false);
            DB_User::getInstance()->setLevel(level);
            tap(onScreen, onScreen);
            const bool open = level >= openLevel;
            EXPECT_EQ(c.opened(topWindow()), open);
            EXPECT_EQ(toasts(), open ? std::vector<std::string>{}
                                     : std::vector<std::string>{"军团等级达到" + std::to_string(openLevel) +
                                                                "级才能进入"});
            // Told before the gate, whichever way it goes.
            EXPECT_EQ(GameGuideManager::getInstance()->getReportedNames(),
                      std::vector<std::string>{"select"});
            closeTop();
            ASSERT_TRUE(refreshUntil([] { return CLayerLoading::getInstance()->getPendingCount() == 0; }));
            advance(1.0f);
            refresh();
        }
    }
}

TEST_F(MainPageTest, TheGranaryOpensAtItsLevelWithTheDaysWeekBattle) {
    m_temp.write("tables/system_open.xml", "<t><f array_id=\"1\" open_lv=\"10\"/></t>");
    SystemOpenTable::destroyInstance();
    makeItSunday();
    DB_User::getInstance()->setLevel(9);
    tap(kGranary, kGranary);
    EXPECT_EQ(toasts(), std::vector<std::string>{"军团等级达到10级才能进入"});
    EXPECT_EQ(mainWindows().size(), 1u);
    advance(1.0f);
    refresh();

    DB_User::getInstance()->setLevel(10);
    tap(kGranary, kGranary);
    auto* week = dynamic_cast<WeekBattleSelectView*>(topWindow());
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->getMapId(), 307) << "Sunday is the seventh row";
    EXPECT_EQ(week->numberOfCellsInTableView(week->getTable()), 2u);
    EXPECT_EQ(week->cardAt(0)->getStageId(), 30102);
    EXPECT_EQ(week->cardAt(1)->getStageId(), 30101);
    closeTop();

    makeItWeekday(1);
    tap(kGranary, kGranary);
    week = dynamic_cast<WeekBattleSelectView*>(topWindow());
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->getMapId(), 301) << "Monday is the first row";
    EXPECT_EQ(week->numberOfCellsInTableView(week->getTable()), 1u);
    EXPECT_EQ(week->cardAt(0)->getStageId(), 30101);
}

TEST_F(MainPageTest, AFeatureWithoutUnlockRowOrADayWithoutWeekBattleOpensNothing) {
    m_temp.write("tables/system_open.xml",
                 "<t><f array_id=\"2\" open_lv=\"1\"/><f array_id=\"3\" open_lv=\"1\"/></t>");
    SystemOpenTable::destroyInstance();
    DB_User::getInstance()->setLevel(99);
    tap(kGranary, kGranary);
    EXPECT_EQ(mainWindows().size(), 1u);
    EXPECT_TRUE(toasts().empty());

    m_temp.write("tables/system_open.xml", "<t><f array_id=\"1\" open_lv=\"1\"/></t>");
    m_temp.write("tables/t_dailybattlefield.xml", "<t><d ID=\"1\"/><d ID=\"2\"/><d ID=\"3\"/></t>");
    GxFileUtils::sharedFileUtils()->purgeCachedEntries();
    SystemOpenTable::destroyInstance();
    DailyBattlefieldTable::destroyInstance();
    makeItSunday();
    tap(kGranary, kGranary);
    EXPECT_EQ(mainWindows().size(), 1u);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(MainPageTest, TheAvatarOpensTheAccountInformation) {
    const GxPoint avatar(92.0f, 565.5f);
    tap(avatar, avatar);
    EXPECT_NE(dynamic_cast<CLayerAccountInfo*>(topWindow()), nullptr);
}

TEST_F(MainPageTest, TheStripsFollowTheStreetAtTheirOwnPace) {
    struct Case {
        float offset;
        float middle;
        float far;
    };
    for (const Case& c :
         {Case{0.0f, 0.0f, 0.0f}, Case{-1137.0f, -475.0f, -225.0f}, Case{-2274.0f, -950.0f, -450.0f}}) {
        m_page->getScrollView()->setContentOffset(GxPoint(c.offset, 0.0f), false);
        EXPECT_FLOAT_EQ(m_page->getMiddleStrip()->getPositionX(), c.middle) << c.offset;
        EXPECT_FLOAT_EQ(m_page->getFarStrip()->getPositionX(), c.far) << c.offset;
        EXPECT_FLOAT_EQ(m_page->getMiddleStrip()->getPositionY(), 275.0f);
        EXPECT_FLOAT_EQ(m_page->getFarStrip()->getPositionY(), 382.0f);
    }
}

TEST_F(MainPageTest, TheTutorialsOffsetIsClampedToTheStreet) {
    GxNotificationCenter* notices = GxNotificationCenter::sharedNotificationCenter();
    struct Case {
        int asked;
        float offset;
    };
    for (const Case& c : {Case{-1000, -1000.0f}, Case{-5000, -2274.0f}, Case{100, 0.0f}}) {
        notices->postNotification("MainPageContentOffset", GxInteger::create(c.asked));
        EXPECT_FLOAT_EQ(m_page->getScrollView()->getContentOffset().x, c.offset) << c.asked;
    }
    // Anything but a whole number leaves the street where it is.
    notices->postNotification("MainPageContentOffset", nullptr);
    EXPECT_FLOAT_EQ(m_page->getScrollView()->getContentOffset().x, 0.0f);
}

TEST_F(MainPageTest, TheRedDotFollowsTheReminder) {
    // A 64 x 64-point design over the 64 x 64 test frame, the dot in the middle, so its pixels can be read.
    director()->getOpenGLView()->setDesignResolutionSize(64.0f, 64.0f, kResolutionExactFit);
    m_page->setPosition(GxPoint(32.0f - 391.5f, 32.0f - 353.0f));
    const gxColor4B red{236, 24, 32, 255};
    const gxColor4B hills{40, 112, 88, 255};
    // The reminders' once-a-second check, on the server clock, follows the free explore draw of type 2.
    TimeManager::getInstance()->start();
    GameTips::getInstance()->init();
    struct Case {
        bool free;
        gxColor4B centre;
    };
    for (const Case& c : {Case{true, red}, Case{false, hills}, Case{true, red}}) {
        QuestManager::getInstance()->parseQuestData(
            exploreDataWithFree(c.free ? std::set<int>{2} : std::set<int>{}));
        refresh(150);
        EXPECT_TRUE(pixelNear(32, 32, c.centre)) << "free " << c.free;
        // Beyond the 24-point dot: the hills.
        EXPECT_TRUE(pixelNear(32 + 16, 32, hills)) << "free " << c.free;
    }
}

TEST_F(MainPageTest, ABubbleShowsEveryEightToTenSecondsAmongThoseInView) {
    // Only the first two bubbles meet the screen at offset 0.
    EXPECT_TRUE(m_page->isBubbleScheduled());
    advance(7.5f);
    EXPECT_TRUE(opaqueBubbles(m_page).empty());
    advance(3.0f);
    const std::vector<int> shown = opaqueBubbles(m_page);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LE(shown[0], 2);
    EXPECT_TRUE(m_page->isBubbleScheduled()) << "the next one is on its way";
    advance(3.0f);
    EXPECT_TRUE(opaqueBubbles(m_page).empty()) << "shown for 3 s";

    std::set<int> seen;
    for (int draw = 0; draw < 40; ++draw) {
        m_page->showRandomNpcBubble();
        const std::vector<int> now = opaqueBubbles(m_page);
        ASSERT_EQ(now.size(), 1u);
        seen.insert(now[0]);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(MainPageTest, ABubbleDrawWithNoneInViewShowsNothingAndTriesAgain) {
    m_page->getScrollView()->setContentOffset(GxPoint(-2274.0f, 0.0f), false);
    for (int draw = 0; draw < 5; ++draw) {
        m_page->showRandomNpcBubble();
        EXPECT_TRUE(opaqueBubbles(m_page).empty());
        EXPECT_TRUE(m_page->isBubbleScheduled());
    }
    advance(10.5f);
    EXPECT_TRUE(opaqueBubbles(m_page).empty());
    EXPECT_TRUE(m_page->isBubbleScheduled());
}

TEST_F(MainPageTest, MailIsAskedForEveryTenSecondsOnStage) {
    advance(9.5f);
    EXPECT_EQ(mailRequests(), 0u);
    advance(1.0f);
    EXPECT_EQ(mailRequests(), 1u) << "the first poll makes the mailbox, which asks at once";
    EXPECT_TRUE(CMailboxs::getInstance()->hasNewMail());
    // 30 s of the server's clock later the next poll finds the mailbox due.
    m_clock.advance(30.0);
    advance(9.0f);
    EXPECT_EQ(mailRequests(), 1u);
    advance(1.0f);
    EXPECT_EQ(mailRequests(), 2u);
}

TEST_F(MainPageTest, ToBattleAndBackBuildsANewTownAtTheLeftEnd) {
    auto* notices = GxNotificationCenter::sharedNotificationCenter();
    notices->postNotification("MainPageContentOffset", GxInteger::create(-1000));
    EXPECT_TRUE(GameTips::getInstance()->hasListener(m_page));

    switchTo(GAME_SCENE_BATTLE);
    EXPECT_FALSE(GameTips::getInstance()->hasListener(m_page));
    CMailboxs::getInstance();
    const size_t requests = mailRequests();
    m_clock.advance(60.0);
    advance(20.0f);
    EXPECT_EQ(mailRequests(), requests) << "no poll off stage";
    // Nobody is left to hear it (a page left behind would be reached after it died).
    notices->postNotification("MainPageContentOffset", GxInteger::create(-500));
    QuestManager::getInstance()->parseQuestData(exploreDataWithFree({2}));
    GameTips::getInstance()->init();

    switchTo(GAME_SCENE_MAIN);
    MainPage* town = townOnTop();
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->getScrollView()->getContentOffset().x, 0.0f);
    EXPECT_TRUE(town->getRedDot()->isVisible());
    EXPECT_EQ(notices->removeAllObservers(town), 1) << "the new town hears the tutorial once";
}

}  // namespace
}  // namespace gx::test
