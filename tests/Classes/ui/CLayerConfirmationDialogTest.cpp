/*
 * Drives the confirmation dialog both as a free-standing layer and as a window pushed over another
 * one, and reads the outcome from a shared journal. The journal is the target of both actions, and
 * the plain window below writes its resumption into the same list, so the order of closing,
 * reporting and acting shows as the order of the notes. Tests hand the dialog an argument array,
 * tap a button or call its handler, then compare notes, sounds and the window stack. Sounds are
 * read as those played since the previous reading, which is why some tests read them once just to
 * drop the opening sound.
 */
#include "Classes/ui/CLayerConfirmationDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

// What the dialog's actions and the window below it see, in order.
class Journal : public GxObject {
public:
    // The note is written before the optional push, so "confirm" marks the moment the action
    // starts. The push imitates an action that opens a further window, which the dialog's own
    // closing must not take away.
    void confirm() {
        ++confirmed;
        notes.push_back("confirm");
        if (pushOnConfirm) {
            WindowManager::getInstance()->pushWindow(&Journal::window, nullptr);
        }
    }
    void cancel() {
        ++cancelled;
        notes.push_back("cancel");
    }
    // A plain window that writes down its resumption and whether the tutorial had heard "select" by then.
    static GxLayer* window(GxObject*, int) {
        // Window factories are plain function pointers and carry no context, so the layer finds
        // its journal through the static pointer.
        struct Below : GxLayer {
            void onResume(GxObject*) override {
                const Texts& names = GameGuideManager::getInstance()->getReportedNames();
                // The last reported name is read after the check for an empty list, as back() on
                // an empty vector is undefined. "resumed" alone therefore means that nothing had
                // been reported yet.
                s_current->notes.push_back(std::string("resumed") +
                                           (names.empty() ? "" : " after " + names.back()));
            }
        };
        // Autorelease gives up the reference from new, so the factory's caller has nothing to
        // release.
        auto* layer = new Below();
        layer->init();
        layer->autorelease();
        return layer;
    }

    // Must be set while a window from window() can still resume, since onResume uses it without a
    // null check.
    static Journal* s_current;
    int confirmed = 0;
    int cancelled = 0;
    bool pushOnConfirm = false;
    Texts notes;
};

Journal* Journal::s_current = nullptr;

class CLayerConfirmationDialogTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_journal = new Journal();
        Journal::s_current = m_journal;
    }
    // The fixture comes down first, so a window that resumes or an action that runs during its
    // teardown still finds the journal. The pointer is cleared and the reference given back after
    // that.
    void TearDown() override {
        PopupFixture::TearDown();
        Journal::s_current = nullptr;
        m_journal->release();
    }

    // Positions carry the meaning: text at 0, confirm action at 1, cancel action at 2. With no
    // fourth element the priority passed to create() holds.
    GxArray* args(const char* text) {
        GxArray* array = GxArray::create();
        array->addObject(GxString::create(text));
        array->addObject(GxCallFunc::create(m_journal, gxSelector(&Journal::confirm)));
        array->addObject(GxCallFunc::create(m_journal, gxSelector(&Journal::cancel)));
        return array;
    }
    // A dialog outside the window stacks, as the start screen shows one.
    CLayerConfirmationDialog* make(const char* text) {
        auto* dialog =
            static_cast<CLayerConfirmationDialog*>(CLayerConfirmationDialog::create(args(text), -10));
        // create() returns null for arguments it refuses, so the null goes back to the caller
        // unchanged.
        if (dialog) {
            // The dialog is in no window stack here, so an answer must not try to pop one.
            dialog->setPopWindowOnClose(false);
        }
        return dialog;
    }
    // A window below, then the dialog pushed over it.
    CLayerConfirmationDialog* pushOverAWindow() {
        // The order matters: the lower window has to be on the stack first to be the one resumed
        // when the dialog closes.
        WindowManager::getInstance()->pushWindow(&Journal::window, nullptr);
        return static_cast<CLayerConfirmationDialog*>(WindowManager::getInstance()->pushWindow(
            &CLayerConfirmationDialog::create, args("要购买吗#购买体力")));
    }
    // Looks at the loading scene's stack, whose last entry is the top; null when the stack is
    // empty.
    static GxLayer* topWindow() {
        const WindowManager::WindowStack& stack =
            WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
        return stack.empty() ? nullptr : stack.back()->getLayer();
    }

    Journal* m_journal = nullptr;
};

// The '#' parts the text: what stands before it is the message, what follows is the title. Without
// one, the title falls back to a fixed text. The three refused calls add no sound, so exactly two
// are heard.
TEST_F(CLayerConfirmationDialogTest, NeedsATextAndSplitsItIntoMessageAndTitle) {
    EXPECT_EQ(CLayerConfirmationDialog::create(nullptr, 0), nullptr);
    EXPECT_EQ(CLayerConfirmationDialog::create(GxArray::create(), 0), nullptr);
    EXPECT_EQ(CLayerConfirmationDialog::create(GxString::create("问#题"), 0), nullptr) << "not an array";
    CLayerConfirmationDialog* dialog = make("是否更新?#更新详情");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMessage(), "是否更新?");
    EXPECT_EQ(dialog->getTitle(), "更新详情");
    EXPECT_EQ(make("没有标题")->getTitle(), "测试使用");
    EXPECT_EQ(sounds(), (Texts{"popup_window", "popup_window"})) << "one for each dialog made";
}

TEST_F(CLayerConfirmationDialogTest, ATapOnAButtonRunsItsActionOnceAndTouchesElsewhereDoNothing) {
    CLayerConfirmationDialog* dialog = make("问#题");
    GameScene::getInstance()->addChild(dialog);
    refresh();
    m_fingers.tap(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(m_journal->confirmed + m_journal->cancelled, 0);

    const GxPoint confirm = centreOf(dialog->getConfirmBox());
    EXPECT_GT(confirm.x, 480.0f) << "confirm on the right";
    // With popping off the dialog stays on the scene after the first answer, so the second confirm
    // tap and the cancel tap still aim at live buttons. The counts of 1 and 0 thus show that the
    // dialog itself ignores later answers.
    for (int i = 0; i < 2; ++i) {
        m_fingers.tap(confirm);
    }
    m_fingers.tap(centreOf(dialog->getCancelBox()));
    EXPECT_EQ(m_journal->confirmed, 1);
    EXPECT_EQ(m_journal->cancelled, 0) << "only the first answer counts";
    EXPECT_EQ(dialog->getParent(), GameScene::getInstance()) << "its owner takes it down";
}

// Elements 1 and 2 are not actions and are passed over instead of failing the creation. Element 3
// is an integer and overrides the priority argument: -5 replaces -100000, the buttons take -5 -
// 100 = -105, and the inner button one less, -106.
TEST_F(CLayerConfirmationDialogTest, AFourthElementSetsThePriorityAndOtherClassesCountAsAbsent) {
    GxArray* array = GxArray::create();
    array->addObject(GxString::create("问#题"));
    array->addObject(GxString::create("not an action"));
    array->addObject(GxInteger::create(3));
    array->addObject(GxInteger::create(-5));
    auto* dialog = static_cast<CLayerConfirmationDialog*>(CLayerConfirmationDialog::create(array, -100000));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTouchPriority(), -5);
    EXPECT_EQ(dialog->getConfirmButton()->getTouchPriority(), -105);
    EXPECT_EQ(dialog->getCancelButton()->getTouchPriority(), -105);
    EXPECT_EQ(dialog->getConfirmButton()->getButton()->getTouchPriority(), -106);
    dialog->setPopWindowOnClose(false);
    dialog->onConfirm();
    EXPECT_TRUE(m_journal->notes.empty()) << "no action to run";

    // A string in fourth place is not parsed as a number, so the argument's -100000 stands.
    array->removeObjectAtIndex(3);
    array->addObject(GxString::create("-5"));
    dialog = static_cast<CLayerConfirmationDialog*>(CLayerConfirmationDialog::create(array, -100000));
    EXPECT_EQ(dialog->getTouchPriority(), -100000);
}

// Had the report come first, the note would read "resumed after select". The stack goes from two
// windows to one on closing and back to two when the action pushes its own, so that a size of 2
// with another top proves the close came before the action and left the new window alone.
TEST_F(CLayerConfirmationDialogTest, ConfirmClosesItsWindowThenReportsThenRunsItsAction) {
    CLayerConfirmationDialog* dialog = pushOverAWindow();
    ASSERT_NE(dialog, nullptr);
    // The arguments name no priority, so this is the one the window manager hands to the factory.
    EXPECT_EQ(dialog->getTouchPriority(), -100000);
    sounds();
    m_journal->pushOnConfirm = true;
    m_fingers.tap(centreOf(dialog->getConfirmBox()));
    EXPECT_EQ(m_journal->notes, (Texts{"resumed", "confirm"}))
        << "the window below resumed before \"select\"";
    EXPECT_EQ(GameGuideManager::getInstance()->getReportedNames(), Texts{"select"});
    EXPECT_EQ(sounds(), Texts{"click_normal"});
    EXPECT_EQ(WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).size(), 2u);
    EXPECT_NE(topWindow(), dialog) << "the window the action opened is the top";
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// The reverse of confirm's first two steps: "select" is already reported when the lower window
// resumes. The action still comes last, and the stack drops from two to one.
TEST_F(CLayerConfirmationDialogTest, CancelReportsThenClosesItsWindowThenRunsItsAction) {
    CLayerConfirmationDialog* dialog = pushOverAWindow();
    sounds();
    m_fingers.tap(centreOf(dialog->getCancelBox()));
    EXPECT_EQ(m_journal->notes, (Texts{"resumed after select", "cancel"}));
    EXPECT_EQ(sounds(), Texts{"click_02"});
    EXPECT_EQ(WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).size(), 1u);
}

// The missing "resumed" note shows that the window below was not woken, and the dialog is still
// attached and on top.
TEST_F(CLayerConfirmationDialogTest, WithoutPoppingNothingClosesButTheSoundAndTheActionCome) {
    CLayerConfirmationDialog* dialog = pushOverAWindow();
    dialog->setPopWindowOnClose(false);
    sounds();
    dialog->onCancel();
    EXPECT_EQ(m_journal->notes, Texts{"cancel"});
    EXPECT_EQ(sounds(), Texts{"click_02"});
    EXPECT_EQ(topWindow(), dialog);
    EXPECT_EQ(dialog->getParent(), WindowManager::getInstance()->getCurrentSceneNode());
}

// Closing pops the top of the stack, so a covered dialog has to leave it alone or it would take
// down the window above it. All three stay and none resumes, yet the action runs.
TEST_F(CLayerConfirmationDialogTest, ADialogThatIsNotTheTopClosesNoOtherWindow) {
    CLayerConfirmationDialog* dialog = pushOverAWindow();
    WindowManager::getInstance()->pushWindow(&Journal::window, nullptr);
    dialog->onConfirm();
    EXPECT_EQ(m_journal->notes, Texts{"confirm"});
    EXPECT_EQ(WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING).size(), 3u);
}

TEST_F(CLayerConfirmationDialogTest, NoTouchReachesWhatLiesBelowAndThePanelIsDrawn) {
    // The watcher listens at -5 and the dialog from make() at -10, so the dialog is asked first
    // and has to swallow the touch. The points are two opposite corners and the middle.
    watchBelow(GameScene::getInstance(), -5);
    CLayerConfirmationDialog* dialog = make("问#题");
    GameScene::getInstance()->addChild(dialog, GameScene::kPopupZOrder);
    for (const GxPoint& point : {GxPoint(5.0f, 5.0f), GxPoint(480.0f, 320.0f), GxPoint(955.0f, 635.0f)}) {
        m_fingers.tap(point);
    }
    EXPECT_EQ(m_touchesBelow, 0);
    EXPECT_TRUE(m_journal->notes.empty());

    refresh(2);
    // The frame between the message and the buttons, and the left part of each button, as the sample pack
    // draws them (scripts/sample-pictures.py), through the test window's viewport (y 10 to 52).
    EXPECT_TRUE(shownPixelNear(26, 30, gxColor4B{52, 30, 22, 255})) << "the frame";
    EXPECT_TRUE(shownPixelNear(36, 26, gxColor4B{120, 28, 24, 255})) << "the confirm button";
    EXPECT_TRUE(shownPixelNear(19, 26, gxColor4B{120, 28, 24, 255})) << "the cancel button";
}

}  // namespace
}  // namespace gx::test
