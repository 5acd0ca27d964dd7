/*
 * Checks the reward window: which arguments it refuses, how it lays out a row for each usable
 * entry, and what its button does. The tests build the argument array with args(), open the window
 * through WindowManager with push(), and then read the panel's children by class and by the order
 * they were added. An action, where a test needs one, is appended as the third element, after the
 * title and the list. Answer is the target of that action and records how many windows were open
 * when it ran, which shows whether the action came before the closing.
 */
#include "Classes/ui/CLayerReceiveItemWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/HoverFrame.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/Classes/ui/InterfaceFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

class Answer : public GxObject {
public:
    void ok() {
        ++calls;
        // Counted inside the callback because the number is gone afterwards: 1 means the window
        // was still open while the action ran, 0 would mean it had closed first.
        windowsAtCall = WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).size();
    }
    int calls = 0;
    size_t windowsAtCall = 0;
};

class CLayerReceiveItemWindowTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        showLoadingPage();
        m_answer = new Answer();
    }
    void TearDown() override {
        // The fixture is torn down first, so m_answer still holds its reference while windows and
        // actions that point at it go away. Releasing it earlier could leave an action with a dead
        // target.
        InterfaceFixture::TearDown();
        m_answer->release();
    }

    // Builds the smallest array the window accepts: the title at index 0 and the list at index 1.
    // The list has "#" between entries and "," between id and count, so "10,500#80,20" is 500 of
    // id 10 and 20 of id 80.
    static GxArray* args(const char* title, const char* list) {
        GxArray* array = GxArray::create();
        array->addObject(GxString::create(title));
        array->addObject(GxString::create(list));
        return array;
    }
    // Hands the create function itself to the manager, which makes the window from the array. When
    // create refuses the array the result is null, so a test must check it before use.
    CLayerReceiveItemWindow* push(GxArray* array) {
        return dynamic_cast<CLayerReceiveItemWindow*>(
            WindowManager::getInstance()->pushWindow(&CLayerReceiveItemWindow::create, array));
    }
    static size_t windows() { return windowsOnLoadingPage(); }

    // The panel's parts by class, in the order they were added.
    template <class T>
    static std::vector<T*> parts(CLayerReceiveItemWindow* window) {
        return childrenOf<T>(window->getContentRoot());
    }
    static CommonControls::ButtonNormal* okButton(CLayerReceiveItemWindow* window) {
        // The at() call throws when there is no such part, so a missing button fails the test
        // instead of reading past the vector. Index 0 means the first one added, so adding another
        // button ahead of it in the window would change what the tests look at.
        return parts<CommonControls::ButtonNormal>(window).at(0);
    }
    static GxLabelTTF* title(CLayerReceiveItemWindow* window) { return parts<GxLabelTTF>(window).at(0); }

    Answer* m_answer = nullptr;
    GxFingers m_fingers;
};

TEST_F(CLayerReceiveItemWindowTest, NeedsAnArrayWithItsTwoTexts) {
    EXPECT_EQ(CLayerReceiveItemWindow::create(nullptr, -100000), nullptr);
    EXPECT_EQ(CLayerReceiveItemWindow::create(GxString::create("每日签到奖励"), -100000), nullptr);
    GxArray* onlyTitle = GxArray::create();
    onlyTitle->addObject(GxString::create("每日签到奖励"));
    EXPECT_EQ(CLayerReceiveItemWindow::create(onlyTitle, -100000), nullptr);
    // Two elements are not enough: the second must be a text as well. The same array is then
    // pushed, to show that a refused window leaves nothing behind in the manager's list.
    GxArray* notText = GxArray::create();
    notText->addObject(GxString::create("每日签到奖励"));
    notText->addObject(GxInteger::create(20));
    EXPECT_EQ(CLayerReceiveItemWindow::create(notText, -100000), nullptr);
    EXPECT_EQ(push(notText), nullptr);
    EXPECT_EQ(windows(), 0u);
}

TEST_F(CLayerReceiveItemWindowTest, OneCurrencyEntryHasOneRowBesideItsIcon) {
    CLayerReceiveItemWindow* window = push(args("每日签到奖励", "20,150"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getEntries(), (std::vector<CLayerReceiveItemWindow::Entry>{{20, 150}}));
    const auto frames = parts<extension::GxScale9Sprite>(window);
    ASSERT_EQ(frames.size(), 2u);
    // The outer frame was added first and the inner plate for the rows second, so the indexes
    // follow the order in which the window builds its panel.
    EXPECT_TRUE(frames[0]->getContentSize().equals(GxSize(535.0f, 255.0f)));
    EXPECT_TRUE(frames[1]->getContentSize().equals(GxSize(468.0f, 78.0f)));
    EXPECT_TRUE(frames[1]->getPosition().equals(GxPoint(0.0f, 14.0f)));
    EXPECT_STREQ(title(window)->getString(), "每日签到奖励");
    EXPECT_FLOAT_EQ(title(window)->getPositionY(), 88.0f);
    EXPECT_TRUE(okButton(window)->getPosition().equals(GxPoint(0.0f, -75.0f)));
    EXPECT_STREQ(okButton(window)->getTitleLabel()->getString(), "确定");

    GxLabelTTF* row = labelShowing(window, "x 150");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getColor().r, 165);
    // Icon, gap and label centred on x 0.
    const float label = row->getContentSize().width;
    const std::vector<GxSprite*> sprites = parts<GxSprite>(window);
    GxSprite* icon = nullptr;
    // The panel may hold other sprites, so the icon is found by the picture it shows and not by
    // its index.
    for (GxSprite* sprite : sprites) {
        if (shows(sprite, "zhan_dou_shen_jin_yan.png")) {
            icon = sprite;
        }
    }
    ASSERT_NE(icon, nullptr);
    const float iconWidth = icon->getContentSize().width;
    // Repeats the window's rounding, since both truncations shift the result. With a label 50.6
    // wide and an icon 40 wide, 70.6 becomes 70 and the whole is 110. The icon's centre is then at
    // 20 - 55 = -35 and the label starts at 55 - 50.6 = 4.4, which puts the outer ends at -55 and
    // 55.
    const int whole = static_cast<int>(static_cast<float>(static_cast<int>(label + 20.0f)) + iconWidth);
    EXPECT_TRUE(icon->getPosition().equals(GxPoint(iconWidth / 2 - static_cast<float>(whole / 2), 16.0f)));
    EXPECT_TRUE(row->getPosition().equals(GxPoint(static_cast<float>(whole / 2) - label, 14.0f)));
}

// Against the window with one row, both frames are 30 taller (255 to 285, 78 to 108), the title is
// 15 higher and the button 12 lower. The rows are 43 apart, at 36 and -7, about where the single
// row stood at 14.
TEST_F(CLayerReceiveItemWindowTest, TwoEntriesMoveTheRowsUpAndTheFrameGrows) {
    CLayerReceiveItemWindow* window = push(args("奖励", "10,500#80,20"));
    ASSERT_NE(window, nullptr);
    const auto frames = parts<extension::GxScale9Sprite>(window);
    EXPECT_TRUE(frames[0]->getContentSize().equals(GxSize(535.0f, 285.0f)));
    EXPECT_TRUE(frames[1]->getContentSize().equals(GxSize(468.0f, 108.0f)));
    EXPECT_FLOAT_EQ(title(window)->getPositionY(), 103.0f);
    EXPECT_TRUE(okButton(window)->getPosition().equals(GxPoint(0.0f, -87.0f)));
    ASSERT_NE(labelShowing(window, "x 500"), nullptr);
    ASSERT_NE(labelShowing(window, "x 20"), nullptr);
    EXPECT_FLOAT_EQ(labelShowing(window, "x 500")->getPositionY(), 36.0f);
    EXPECT_FLOAT_EQ(labelShowing(window, "x 20")->getPositionY(), -7.0f);
}

TEST_F(CLayerReceiveItemWindowTest, AnItemRowShowsItsNameInWhiteBesideAHalfSizeAvatar) {
    CLayerReceiveItemWindow* window = push(args("奖励", "200001,3"));
    ASSERT_NE(window, nullptr);
    GxLabelTTF* row = labelShowing(window, "青龙刀  x 3");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getColor().r, 255);
    const auto avatars = parts<CItemAvatar>(window);
    ASSERT_EQ(avatars.size(), 1u);
    EXPECT_EQ(avatars[0]->getItemId(), 200001);
    EXPECT_FLOAT_EQ(avatars[0]->getScale(), 0.5f);
    EXPECT_FALSE(avatars[0]->isTouchable());
    EXPECT_EQ(avatars[0]->getPriority(), CItemAvatar::kDefaultPriority);
    EXPECT_STREQ(avatars[0]->getCountLabel()->getString(), "");
    // An item row counts 40 for the avatar and 20 for the gap, in whole numbers. A label 100 wide
    // gives a width of 120, the avatar at 10 + (-160 / 2) = -70 and the label at 80 - 100 = -20.
    const int width = static_cast<int>(row->getContentSize().width + 20.0f);
    EXPECT_TRUE(avatars[0]->getPosition().equals(GxPoint(static_cast<float>(10 + (-40 - width) / 2), -4.0f)));
    EXPECT_TRUE(row->getPosition().equals(
        GxPoint(static_cast<float>((width + 40) / 2) - row->getContentSize().width, 14.0f)));
}

TEST_F(CLayerReceiveItemWindowTest, MalformedEntriesAndUnknownItemsGetNoRow) {
    // Of the six pieces only "10,7,1" survives, as id 10 and count 7 with its third number
    // ignored. "5" and "30" have no count, "abc" is no pair, one piece is empty, and 999999 is an
    // id without an item. Bad pieces are skipped one by one and do not stop the window from
    // opening.
    CLayerReceiveItemWindow* window = push(args("奖励", "5#abc#999999,3##10,7,1#30"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getEntries(), (std::vector<CLayerReceiveItemWindow::Entry>{{10, 7}}));
    EXPECT_NE(labelShowing(window, "x 7"), nullptr);
    EXPECT_TRUE(parts<CItemAvatar>(window).empty());

    CLayerReceiveItemWindow* empty = push(args("奖励", ""));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getEntries().empty());
}

TEST_F(CLayerReceiveItemWindowTest, OkRunsTheActionThenCloses) {
    GxArray* array = args("奖励", "20,150");
    array->addObject(GxCallFunc::create(m_answer, gxSelector(&Answer::ok)));
    CLayerReceiveItemWindow* window = push(array);
    ASSERT_NE(window, nullptr);
    refresh();
    window->onOk();
    EXPECT_EQ(m_answer->calls, 1);
    EXPECT_EQ(m_answer->windowsAtCall, 1u) << "before the window closes";
    EXPECT_EQ(windows(), 0u);
}

TEST_F(CLayerReceiveItemWindowTest, WithoutAnActionOkOnlyCloses) {
    GxArray* array = args("奖励", "20,150");
    // A third element that is not an action counts as no action: the window still opens and its
    // button still closes it.
    array->addObject(GxInteger::create(5));
    CLayerReceiveItemWindow* window = push(array);
    ASSERT_NE(window, nullptr);
    refresh();
    window->onOk();
    EXPECT_EQ(m_answer->calls, 0);
    EXPECT_EQ(windows(), 0u);
}

// A tap on the button closes the window; until then it takes every touch.
TEST_F(CLayerReceiveItemWindowTest, TheButtonClosesTheWindowWhichTakesEveryTouch) {
    GxArray* array = args("奖励", "20,150");
    array->addObject(GxCallFunc::create(m_answer, gxSelector(&Answer::ok)));
    CLayerReceiveItemWindow* window = push(array);
    ASSERT_NE(window, nullptr);
    step(0.3f);
    refresh();
    // Asked after the window.
    CItemAvatar* below = CItemAvatar::create(200001, -1, true, false, 0);
    below->setPosition(GxPoint(100.0f, 100.0f));
    GameScene::getInstance()->addChild(below, -1);
    refresh();
    // The finger is put down and lifted in separate calls because the hover frame has to be looked
    // at while the touch is held.
    m_fingers.down(GxPoint(100.0f, 100.0f));
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing()) << "the icon below the window";
    m_fingers.up(GxPoint(100.0f, 100.0f));

    // The button stands at (0, -75) from the panel's middle, which is at (480, 320) on the screen,
    // so the tap lands at y 245.
    m_fingers.tap(GxPoint(480.0f, 320.0f - 75.0f));
    EXPECT_EQ(m_answer->calls, 1);
    EXPECT_EQ(windows(), 0u);
}

}  // namespace
}  // namespace gx::test
