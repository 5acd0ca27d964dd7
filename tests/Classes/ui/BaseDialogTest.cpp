/*
 * Shows message boxes on the game scene, works them with taps and stepped time, and checks layout,
 * callback timing, closing, touch blocking and drawing. A test fills a DialogData record, show()
 * builds the box from it and waits until it has grown in, and press() taps a button. The record's
 * callbacks write to m_calls, so that list holds both which action ran and in what order. Closing
 * takes time as well, so a test must advance the clock after a press before it expects the box
 * gone.
 */
#include "Classes/ui/BaseDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/shell/DialogData.h"
#include "engine/GxScheduler.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

// Message boxes on the game scene, as the game puts them on its pages, answering with their buttons.
class BaseDialogTest : public PopupFixture {
protected:
    // A box of the data, entered and grown in.
    BaseDialog* show(DialogData* data) {
        // Lower priority numbers get a touch first, so this number, close to the smallest int,
        // puts the box ahead of nearly everything. Its buttons go one lower still, at -2147483646.
        BaseDialog* dialog = BaseDialog::create(data, -2147483645);
        GameScene::getInstance()->addChild(dialog, GameScene::kPopupZOrder);
        advance(0.3f);
        return dialog;
    }
    // Both callbacks are set, so the box has two buttons. The cancel text is left alone, which is
    // why the tests see the default "取消".
    DialogData* data() {
        DialogData* record = DialogData::create();
        record->title = "充值提醒";
        record->message = "命石不足，是否充值？";
        record->confirmText = "充值";
        record->onConfirm = [this] { m_calls.push_back("ok"); };
        record->onCancel = [this] { m_calls.push_back("cancel"); };
        return record;
    }
    void press(gx::extension::GxControlButton* button) {
        // A button's position is in its parent's space, so the parent converts it to the screen.
        // The tap then passes through touch dispatch, where priorities and disabled buttons count,
        // unlike a direct call to onOk().
        m_fingers.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    static bool onStage(BaseDialog* dialog) { return dialog->getParent() != nullptr; }

    std::vector<std::string> m_calls;
};

TEST_F(BaseDialogTest, ShowsItsDataWithCancelOnTheLeftAndOkOnTheRight) {
    BaseDialog* dialog = show(data());
    EXPECT_STREQ(dialog->getTitleLabel()->getString(), "充值提醒");
    EXPECT_STREQ(dialog->getTextLabel()->getString(), "命石不足，是否充值？");
    EXPECT_STREQ(dialog->getOkLabel()->getString(), "充值");
    EXPECT_STREQ(dialog->getCancelLabel()->getString(), "取消");
    ASSERT_NE(dialog->getCancelButton(), nullptr);
    // The two buttons stand 125 points either side of 480, where a single button would stand.
    EXPECT_FLOAT_EQ(dialog->getOkButton()->getPositionX(), 605.0f);
    EXPECT_FLOAT_EQ(dialog->getCancelButton()->getPositionX(), 355.0f);
    EXPECT_FLOAT_EQ(dialog->getContentRoot()->getScale(), 1.0f) << "grown in";
    EXPECT_EQ(dialog->getOkButton()->getTouchPriority(), -2147483646);
    EXPECT_TRUE(sounds().empty()) << "the message box is silent";
}

TEST_F(BaseDialogTest, CancelRunsAtThePressAndOkWhenTheShrinkHasEnded) {
    BaseDialog* cancelled = show(data());
    press(cancelled->getCancelButton());
    // No time has passed since the tap, so the cancel action ran within the touch itself, with the
    // box still on the stage.
    EXPECT_EQ(m_calls, std::vector<std::string>{"cancel"}) << "at the press";
    EXPECT_TRUE(onStage(cancelled));
    advance(0.2f);
    EXPECT_FALSE(onStage(cancelled));

    m_calls.clear();
    BaseDialog* confirmed = show(data());
    press(confirmed->getOkButton());
    EXPECT_TRUE(m_calls.empty());
    advance(0.1f);
    // OK waits for the shrink: at 0.1 s nothing has run, and at 0.2 s the action has run and the
    // box is gone.
    EXPECT_TRUE(m_calls.empty()) << "still shrinking";
    advance(0.1f);
    EXPECT_EQ(m_calls, std::vector<std::string>{"ok"});
    EXPECT_FALSE(onStage(confirmed));
}

TEST_F(BaseDialogTest, OnlyTheFirstPressCounts) {
    BaseDialog* dialog = show(data());
    press(dialog->getOkButton());
    EXPECT_FALSE(dialog->getOkButton()->isEnabled());
    EXPECT_FALSE(dialog->getCancelButton()->isEnabled());
    // These calls go past the disabled buttons, so they test that the dialog itself refuses a
    // second answer. Without that, "cancel" would join the list at once.
    dialog->onCancel();
    dialog->onOk();
    advance(0.3f);
    EXPECT_EQ(m_calls, std::vector<std::string>{"ok"}) << "a press during the close runs nothing";
}

TEST_F(BaseDialogTest, WithoutACancelActionOneOkButtonStandsInTheMiddle) {
    DialogData* record = data();
    // This must be cleared before show(), since the box picks its buttons from the record as it is
    // built.
    record->onCancel = nullptr;
    BaseDialog* dialog = show(record);
    EXPECT_EQ(dialog->getCancelButton(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getOkButton()->getPositionX(), 480.0f);
    press(dialog->getOkButton());
    advance(0.3f);
    EXPECT_EQ(m_calls, std::vector<std::string>{"ok"});
}

TEST_F(BaseDialogTest, DefaultsAndNoDataGiveTwoButtonsThatOnlyClose) {
    // An untouched record still gets a cancel button, whereas one whose onCancel was set to null
    // does not: the two are different requests.
    DialogData* defaults = DialogData::create();
    BaseDialog* plain = show(defaults);
    EXPECT_STREQ(plain->getOkLabel()->getString(), "确认");
    ASSERT_NE(plain->getCancelButton(), nullptr);
    press(plain->getOkButton());
    advance(0.3f);
    EXPECT_FALSE(onStage(plain));

    BaseDialog* empty = show(nullptr);
    EXPECT_STREQ(empty->getTitleLabel()->getString(), "");
    EXPECT_STREQ(empty->getTextLabel()->getString(), "");
    ASSERT_NE(empty->getCancelButton(), nullptr);
    press(empty->getCancelButton());
    advance(0.3f);
    EXPECT_FALSE(onStage(empty));
}

TEST_F(BaseDialogTest, NoTouchReachesWhatLiesBelow) {
    // The watcher's number is 645 above the box's, so it comes later and counts a touch if the box
    // lets one through.
    watchBelow(GameScene::getInstance(), -2147483000);
    BaseDialog* dialog = show(data());
    for (const GxPoint& point :
         {GxPoint(5.0f, 5.0f), GxPoint(480.0f, 320.0f), GxPoint(955.0f, 635.0f), GxPoint(480.0f, 100.0f)}) {
        m_fingers.tap(point);
    }
    EXPECT_EQ(m_touchesBelow, 0);
    EXPECT_TRUE(onStage(dialog)) << "a tap on the dimmed screen closes nothing";
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(BaseDialogTest, DrawsTheSharedPanel) {
    show(data());
    refresh(2);
    // The panel's middle between the text and the buttons, and the OK button's left part, as the sample
    // pack draws them (scripts/sample-pictures.py), through the test window's viewport (x 0 to 64, y 10 to
    // 52).
    EXPECT_TRUE(shownPixelNear(26, 30, gxColor4B{52, 30, 22, 255})) << "the frame";
    // The viewport shows 960 points on 64 pixels, 15 points each, so x 36 covers points 540 to
    // 555, left of the OK button's centre at 605.
    EXPECT_TRUE(shownPixelNear(36, 26, gxColor4B{120, 28, 24, 255})) << "the OK button";
}

}  // namespace
}  // namespace gx::test
