/*
 * Drives the chapter map through the window stack and checks its scrolling, its card faces, its
 * answers to touches and the unlocking of a new chapter. A test first settles which stages count
 * as won, then pushes the map, acts on it by finger or by direct call, and reads the result from
 * the top window, the touch lock count, recorded notifications or drawn pixels. The progress,
 * guide and window managers are shared singletons, so set-up puts them in a known state before the
 * map is built and tear-down undoes what would outlast a test.
 */
#include "Classes/campaign/BattleMapSelectView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleMapSelectCell.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/GameGuideManager.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxInteger.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "tests/support/NotificationRecorder.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {

// The sample's seven chapters (1 and 2 open once 10103 is won; each later one after the one before), or
// chapters of a test's own.
class BattleMapSelectViewTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The writable Update folder stands first, so a chapter table written there is found
        // before the sample's in Data.
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {writable() + "Update/", "Data", "Uncompressed", "FNT"});
        destroyAllConfigSingletons();
        // With the guide on, opening the map could start a tutorial group, as the test of the
        // second chapter shows. The switch is static, so TearDown turns it back on.
        GameGuideManager::setEnabled(false);
        DB_User* user = DB_User::getInstance();
        user->setMaxPower(100);
        user->setPower(100);
        user->setLastPowerRecoveryTime(user->getServerSeconds());
        PVEManager::getInstance()->init("10101,10102,10103");
    }
    void TearDown() override {
        // The stage window keeps its state in the window manager under this key. Left there, it
        // could decide what a later test's stage window selects.
        WindowManager::getInstance()->removeObject(BattleSelectView::kSavedStateKey);
        GameGuideManager::setEnabled(true);
        PopupFixture::TearDown();
    }

    // count chapters from firstId on; the one at place current (if any) has a stage to win, the others
    // none.
    void writeChapters(int count, int firstId, int current) {
        // The current chapter lists stage 10101, which stays unwon because the progress is started
        // empty below. With current at -1 no chapter has a stage.
        std::string rows;
        for (int place = 0; place < count; ++place) {
            rows += "<c ID=\"" + std::to_string(firstId + place) + "\" battleList=\"" +
                    (place == current ? "10101" : "") +
                    "\" EnemyPic=\"zhangjiao\" Title=\"chapter_huangjin\"/>";
        }
        m_temp.write("writable/Update/t_battlefieldInfo.xml", "<r>" + rows + "</r>");
        // The sample's table was found before.
        GxFileUtils::sharedFileUtils()->purgeCachedEntries();
        // The order matters: the file must exist and the cached lookups be gone before the tables
        // are dropped, and the progress is started last so that it works from the new chapters.
        destroyAllConfigSingletons();
        PVEManager::getInstance()->init("");
    }

    static const WindowManager::WindowStack& stack() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
    // Null when the stack is empty or its top layer is of another type, so the tests also use it
    // to see that a window has closed.
    template <class T>
    static T* top() {
        return stack().empty() ? nullptr : dynamic_cast<T*>(stack().back()->getLayer());
    }
    BattleMapSelectView* open() {
        WindowManager::getInstance()->pushWindow(&BattleMapSelectView::create, nullptr);
        refresh();
        return top<BattleMapSelectView>();
    }
    // Builds the list a closing window hands back to the map. A null second argument gives a list
    // of one, which the malformed cases need.
    static GxArray* result(GxObject* first, GxObject* second) {
        GxArray* list = GxArray::create();
        list->addObject(first);
        if (second) {
            list->addObject(second);
        }
        return list;
    }
    // The middle of the card at list place while the list is not scrolled, in design points.
    static GxPoint cardPoint(int place) {
        // The list is 840 wide and centred on 480, so its left edge is at 60. With cells of 190,
        // place 0 gives 155 and place 2 gives 535.
        return GxPoint(480.0f - 420.0f + BattleMapSelectView::kCellWidth * (place + 0.5f), 280.0f);
    }
};

namespace {

TEST_F(BattleMapSelectViewTest, TheCurrentChapterStandsThirdWithinTheRow) {
    struct Case {
        int count;
        int firstId;
        int current;
        float offset;
    };
    // The offset is -(place - 2) * 190, held between 0 and 840 - count * 190. Place 4 of 10 gives
    // -380; place 8 would give -1140 but stops at -1060. Three or four cards are narrower than the
    // list and stay at 0, and ids starting at 11 change nothing because the place counts, not the
    // id.
    for (const Case& c :
         {Case{10, 1, -1, 0.0f}, Case{10, 1, 1, 0.0f}, Case{10, 1, 4, -380.0f}, Case{10, 1, 8, -1060.0f},
          Case{10, 1, 9, -1060.0f}, Case{3, 1, 2, 0.0f}, Case{10, 11, 4, -380.0f}, Case{4, 7, 3, 0.0f}}) {
        writeChapters(c.count, c.firstId, c.current);
        BattleMapSelectView* map = open();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->numberOfCellsInTableView(map->getTable()), static_cast<unsigned int>(c.count));
        EXPECT_FLOAT_EQ(map->getTable()->getContentOffset().x, c.offset)
            << c.count << " from " << c.firstId << ", current place " << c.current;
        // The map is closed before the next case replaces the tables it was built from.
        WindowManager::getInstance()->popWindow(nullptr);
        refresh();
    }
    EXPECT_FLOAT_EQ(BattleMapSelectView::scrollOffsetFor(5, 5), -110.0f) << "five cards overhang by 110";
}

TEST_F(BattleMapSelectViewTest, OpenChaptersShowInColourAndClosedOnesGrey) {
    const char* const kPictures[] = {"zhangjiao_campaign.png", "dongzhuo_campaign.png",
                                     "yuanshao_campaign.png", "yuanshao_guandu_campaign.png"};
    BattleMapSelectView* map = open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->numberOfCellsInTableView(map->getTable()), 7u);
    // Four cards take 760 of the 840 points, so they are all in view without scrolling.
    for (int place = 0; place < 4; ++place) {
        BattleMapSelectCell* card = map->cardAt(place);
        ASSERT_NE(card, nullptr) << place;
        const bool open = place < 2;
        EXPECT_EQ(card->getChapterId(), place + 1);
        EXPECT_EQ(card->isLocked(), !open) << place;
        EXPECT_EQ(card->getTitle()->isVisible(), open) << place;
        EXPECT_EQ(card->getPicture()->isColorShiftEnabled(), !open) << place;
        EXPECT_TRUE(shows(card->getPicture(), kPictures[place])) << place;
    }
    refresh(2);
    // The first chapter's dark gold field beside its figure's head; the third's river field, grey.
    EXPECT_TRUE(shownPixelNear(pixelX(200.0f), pixelY(380.0f), gxColor4B{66, 56, 20, 255}, 4)) << savePng();
    // Equal red, green and blue show that the closed card's picture is drawn without colour. The
    // picture of the screen is saved only on failure, since the message is not evaluated
    // otherwise.
    EXPECT_TRUE(shownPixelNear(pixelX(580.0f), pixelY(380.0f), gxColor4B{30, 30, 30, 255}, 4)) << savePng();
}

// A card chooses on release unless dragged more than 5 points sideways, which during a tutorial step
// does not count; the chosen chapter's stages open at its next stage over the hidden map.
TEST_F(BattleMapSelectViewTest, ACardIsChosenUnlessDragged) {
    // Without 10103 chapter 2 stays closed, which leaves chapter 1 as the one to play.
    PVEManager::getInstance()->init("10101,10102");
    struct Case {
        float drag;
        bool guideShown;
        bool chosen;
    };
    // 5 and 6 stand on both sides of the limit, and the last case repeats the 6 with the guide
    // layer shown.
    for (const Case& c : {Case{0.0f, false, true}, Case{5.0f, false, true}, Case{6.0f, false, false},
                          Case{6.0f, true, true}}) {
        BattleMapSelectView* map = open();
        ASSERT_NE(map, nullptr);
        GameGuideManager::getInstance()->setGuideLayerShown(c.guideShown);
        const GxPoint start = cardPoint(0);
        // The drag comes in two equal moves. For 6 points these are 3 and 3, so the card is left
        // unchosen only if the distance is measured from where the touch began, not from one move
        // to the next.
        m_fingers.drag(start, {GxPoint(start.x + c.drag / 2, start.y), GxPoint(start.x + c.drag, start.y)});
        GameGuideManager::getInstance()->setGuideLayerShown(false);
        refresh();
        BattleSelectView* stages = top<BattleSelectView>();
        EXPECT_EQ(stages != nullptr, c.chosen) << c.drag << (c.guideShown ? " in a step" : "");
        if (stages) {
            EXPECT_EQ(stages->getChapterId(), 1);
            // Mode 0 is the normal list and entry kind 0 means coming from the chapter map.
            EXPECT_EQ(stages->getMode(), 0);
            EXPECT_EQ(stages->getEntryKind(), 0);
            EXPECT_FALSE(map->isVisible()) << "hidden under the stages";
            WindowManager::getInstance()->popWindow(nullptr);
            refresh();
            EXPECT_TRUE(map->isVisible());
        }
        // Chosen or dragged, the card must be back at full size with its drag mark cleared, or the
        // next touch would start from a stale state.
        EXPECT_FLOAT_EQ(map->cardAt(0)->getScale(), 1.0f);
        EXPECT_FALSE(map->cardAt(0)->isMoved());
        WindowManager::getInstance()->popWindow(nullptr);
        // Popping the window is not the back button, which discards the saved state, so it is
        // removed here to let the next case start from its own arguments.
        WindowManager::getInstance()->removeObject(BattleSelectView::kSavedStateKey);
        refresh();
    }
}

TEST_F(BattleMapSelectViewTest, AClosedChapterIgnoresATap) {
    BattleMapSelectView* map = open();
    ASSERT_NE(map, nullptr);
    const size_t depth = stack().size();
    std::vector<std::string> log;
    NotificationRecorder chosen(BattleMapSelectView::kChosen, log);
    // Place 2 is chapter 3, which is closed with the progress from SetUp.
    m_fingers.tap(cardPoint(2));
    refresh();
    EXPECT_EQ(stack().size(), depth);
    EXPECT_TRUE(log.empty());
    // The same single name is reported when the map is opened and closed without a tap, so the tap
    // itself added nothing.
    EXPECT_EQ(GameGuideManager::getInstance()->getReportedNames(), std::vector<std::string>{"select"});
}

// Touches outside the list are the guard's, but those on the back button, which closes the map.
TEST_F(BattleMapSelectViewTest, TheGuardTakesTouchesOutsideTheList) {
    // Counts the touches that get past the map to what lies beneath it.
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), -1000);
    BattleMapSelectView* map = open();
    ASSERT_NE(map, nullptr);
    // One tap above the list and one below it; neither may reach the counter or close the map.
    m_fingers.tap(GxPoint(480.0f, 600.0f));
    m_fingers.tap(GxPoint(480.0f, 20.0f));
    EXPECT_EQ(m_touchesBelow, 0);
    EXPECT_EQ(top<BattleMapSelectView>(), map);
    m_fingers.tap(GxPoint(80.0f, 590.0f));
    refresh();
    EXPECT_EQ(top<BattleMapSelectView>(), nullptr);
}

// [true, a chapter shown]: its card looks closed and opens under a touch lock; anything else does nothing.
TEST_F(BattleMapSelectViewTest, TheNewChaptersCardUnlocksUnderATouchLock) {
    BattleMapSelectView* map = open();
    ASSERT_NE(map, nullptr);
    std::vector<std::string> log;
    NotificationRecorder unselect("BattleUnselectPost453", log);
    // In turn: no result, a false flag, a flag without a chapter, and a bare number instead of a
    // list. The casts give the entries the one type a braced list needs.
    for (GxObject* ignored : {static_cast<GxObject*>(nullptr),
                              static_cast<GxObject*>(result(GxBool::create(false), GxInteger::create(2))),
                              static_cast<GxObject*>(result(GxBool::create(true), nullptr)),
                              static_cast<GxObject*>(GxInteger::create(2))}) {
        map->onResume(ignored);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    }
    EXPECT_TRUE(log.empty());
    // Chapter 2 is at place 1. It is already open here, so the closed look comes from the
    // unlocking and not from the progress.
    map->onResume(result(GxBool::create(true), GxInteger::create(2)));
    BattleMapSelectCell* card = map->cardAt(1);
    EXPECT_TRUE(card->isUnlocking());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"note BattleUnselectPost453: "});
    EXPECT_TRUE(card->getTitle()->isVisible());
    // The title is visible but fully transparent, because it fades in at the end of the unlocking.
    EXPECT_EQ(card->getTitle()->getOpacity(), 0);
    step(1.0f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1) << "the title still comes";
    // 1.7 s have passed in total; the lock is given back once the title has come in fully.
    step(0.7f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_FALSE(card->isUnlocking());
    EXPECT_EQ(card->getTitle()->getOpacity(), 255);
}

TEST_F(BattleMapSelectViewTest, AChapterNotShownDoesNotUnlock) {
    writeChapters(10, 1, 0);
    BattleMapSelectView* map = open();
    ASSERT_NE(map, nullptr);
    // The current chapter is at place 0, so the row is unscrolled and the last of the ten places
    // has no card. Chapter 10 exists, yet with no card to animate no lock may be taken.
    ASSERT_EQ(map->cardAt(9), nullptr);
    map->onResume(result(GxBool::create(true), GxInteger::create(10)));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

// Ids not from 1: the card is found by its place.
TEST_F(BattleMapSelectViewTest, TheUnlockingCardIsFoundByItsPlace) {
    writeChapters(4, 21, 0);
    BattleMapSelectView* map = open();
    ASSERT_NE(map, nullptr);
    // Ids run from 21 to 24, so 22 is at place 1; taking the id less one as the place would look
    // for place 21.
    map->onResume(result(GxBool::create(true), GxInteger::create(22)));
    EXPECT_TRUE(map->cardAt(1)->isUnlocking());
    // The map leaves mid-animation: its lock goes with it.
    WindowManager::getInstance()->popWindow(nullptr);
    refresh();
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(BattleMapSelectViewTest, TheSecondChapterStartsItsTutorialGroup) {
    // Undoes the switch from SetUp before the map opens. With no group finished and chapter 2
    // open, the group is due as soon as the map shows.
    GameGuideManager::setEnabled(true);
    DB_User::getInstance()->setFinishedGuideSteps({});
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(GameGuideManager::getInstance()->getGuideGroup(), BattleMapSelectCell::kSecondChapterGuide);
}

TEST_F(BattleMapSelectViewTest, TheBackButtonClosesTheMap) {
    BattleMapSelectView* map = open();
    ASSERT_NE(map, nullptr);
    map->goBack();
    refresh();
    EXPECT_EQ(top<BattleMapSelectView>(), nullptr);
    EXPECT_EQ(GameGuideManager::getInstance()->getReportedNames(), std::vector<std::string>{"select"});
}

}  // namespace
}  // namespace gx::test
