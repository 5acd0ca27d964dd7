/*
 * Drives an edit box from end to end through the Linux platform view. Taps, keystrokes and
 * compositions enter at the view, pass through the text field and the box's implementation, and
 * come out as delegate calls, label contents and a shift of the view's frame. Each test starts
 * with one box on the stage and compares the delegate's log as an ordered list, so the sequence of
 * notices counts as much as their content. Editing starts with a tap or openKeyboard; however it
 * ends, the log shows "ended" before "return".
 */
#include "extensions/editbox/GxEditBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/labels/GxLabelTTF.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxTextField.h"
#include "extensions/editbox/GxEditBoxDelegate.h"
#include "extensions/editbox/GxEditBoxImplLinux.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

using extension::GxEditBox;
using extension::GxEditBoxImplLinux;
using extension::GxScale9Sprite;
using Log = std::vector<std::string>;

// U+25CF, the bullet a password shows per character.
const std::string kBullet = "\xE2\x97\x8F";

class RecordingDelegate : public extension::GxEditBoxDelegate {
public:
    // Each notice becomes one line, and a text change carries the full new text, so a missing,
    // doubled or reordered notice shows up in a single comparison.
    void editBoxEditingDidBegin(GxEditBox*) override { log.push_back("began"); }
    void editBoxEditingDidEnd(GxEditBox*) override { log.push_back("ended"); }
    void editBoxTextChanged(GxEditBox*, const std::string& text) override {
        log.push_back("changed " + text);
    }
    void editBoxReturn(GxEditBox* box) override {
        log.push_back("return");
        if (onReturn) {
            // The hook is taken out of the member before it runs, so it fires at most once, even
            // if it makes the box report another return.
            std::exchange(onReturn, nullptr)(box);
        }
    }

    Log log;
    std::function<void(GxEditBox*)> onReturn;
};

// The window is 64 x 64 points, one design point each. A 40 x 20 box centred at (32, 30) spans x 12..52
// and y 20..40.
class GxEditBoxTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        m_view = gxTestEAGLView();
        m_box = stagedBox(GxPoint(32.0f, 30.0f), &m_delegate);
    }

    // Runs a frame after adding the box, so that a test meets it already on the stage. The pointer
    // is handed out without a retain; tests that remove the box from the scene do not touch it
    // afterwards.
    GxEditBox* stagedBox(const GxPoint& at, RecordingDelegate* delegate) {
        GxEditBox* box = GxEditBox::create(GxSize(40.0f, 20.0f), GxScale9Sprite::create());
        box->setPosition(at);
        box->setDelegate(delegate);
        scene()->addChild(box);
        frame();
        return box;
    }

    static GxEditBoxImplLinux* impl(GxEditBox* box) {
        // The cast is unchecked: it holds because these tests run with the Linux implementation.
        return static_cast<GxEditBoxImplLinux*>(box->getImpl());
    }
    GxTextField* field() const { return impl(m_box)->getTextField(); }

    // A tap at p (GL points) with the mouse, through the platform view.
    void tap(const GxPoint& p) {
        // GL points count up from the bottom and the view counts down from the top: in the
        // 64-point window p.y = 30 becomes 34.
        const float y = static_cast<float>(kGxGLTestHeight) - p.y;
        m_view->touches(GxTouchPhase::kBegan, kGxMouseTouchId, p.x, y);
        m_view->touches(GxTouchPhase::kEnded, kGxMouseTouchId, p.x, y);
    }
    // The whole string goes in as one edit, so typing "ab" is reported as a single change.
    void type(const char* text) { m_view->insertText(text); }

    EAGLView* m_view = nullptr;
    RecordingDelegate m_delegate;
    GxEditBox* m_box = nullptr;
};

TEST_F(GxEditBoxTest, TypedComposedAndDeletedTextReachesTheDelegateInOrder) {
    tap(GxPoint(32.0f, 30.0f));
    EXPECT_TRUE(m_view->isKeyboardShown());
    EXPECT_TRUE(field()->isFirstResponder());
    EXPECT_TRUE(impl(m_box)->isEditing());

    type("ab");
    m_view->handleBackspaceKey();
    // A composition is reported before it is committed: "a" plus the marked "ni" gives "changed
    // ani".
    m_view->setMarkedText("ni");
    frame();
    EXPECT_STREQ(field()->getLabel()->getString(), "ani") << "the composition shows after the text";
    // Committing the composition leaves the text as it was, so the log gets no line for it.
    m_view->unmarkText();
    type("\xE5\xA5\xBD");
    // One backspace removes the whole three-byte character, not its last byte.
    m_view->handleBackspaceKey();
    m_view->handleReturnKey();

    EXPECT_EQ(m_delegate.log, (Log{"began", "changed ab", "changed a", "changed ani",
                                   "changed ani\xE5\xA5\xBD", "changed ani", "ended", "return"}));
    EXPECT_FALSE(m_view->isKeyboardShown());
    EXPECT_FALSE(impl(m_box)->isEditing());
    EXPECT_STREQ(m_box->getText(), "ani");
    // The field and the label take turns: once editing ends, the field hides and the label shows
    // the final text.
    EXPECT_FALSE(field()->isVisible());
    EXPECT_TRUE(impl(m_box)->getLabel()->isVisible());
    EXPECT_STREQ(impl(m_box)->getLabel()->getString(), "ani");

    type("late");
    m_view->handleBackspaceKey();
    EXPECT_STREQ(m_box->getText(), "ani") << "nothing reaches a box that is not editing";
}

TEST_F(GxEditBoxTest, AnEditPastTheMaximumLengthIsRefusedWhole) {
    m_box->setMaxLength(8);
    tap(GxPoint(32.0f, 30.0f));
    // Seven ASCII letters and one three-byte character make 10 bytes but 8 characters, so a limit
    // counted in bytes would fail here.
    for (const char* character : {"a", "b", "c", "d", "e", "f", "\xE4\xBD\xA0", "h"}) {
        type(character);
    }
    type("i");
    type("\xE5\xA5\xBD");
    EXPECT_STREQ(m_box->getText(), "abcdef\xE4\xBD\xA0h") << "8 characters, a ninth refused";
    EXPECT_EQ(m_delegate.log.size(), 9u) << "began and eight changes";

    struct Case {
        int location;
        int length;
        const char* replacement;
        bool allowed;
    };
    // The question is only asked, never carried out, so each case starts from the same 8
    // characters. The new length is 8 minus the length replaced plus the units put in: {6, 2,
    // "xy"} gives 8 and passes, {7, 1, "xy"} gives 9 and is refused.
    const Case cases[] = {
        {6, 2, "xy", true},                 // a paste over two selected characters
        {7, 1, "xy", false},                // one too many
        {7, 1, "\xF0\x9F\x98\x80", false},  // a character beyond U+FFFF counts two units
        {6, 2, "\xF0\x9F\x98\x80", true},
        {8, 0, "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(impl(m_box)->shouldChangeCharactersInRange(field(), c.location, c.length, c.replacement),
                  c.allowed)
            << c.location << " " << c.length << " " << c.replacement;
    }
    // This leaves 7 characters. Adding three would make 10, and the edit is refused rather than
    // cut down to the one that fits.
    m_view->handleBackspaceKey();
    type("xyz");
    EXPECT_STREQ(m_box->getText(), "abcdef\xE4\xBD\xA0") << "three where one fits: nothing is inserted";

    m_box->setMaxLength(-1);
    type("xyz");
    EXPECT_STREQ(m_box->getText(), "abcdef\xE4\xBD\xA0xyz") << "no limit below 0";
}

TEST_F(GxEditBoxTest, TheViewSlidesSoTheBoxStaysAboveTheKeyboard) {
    // The keyboard's top at 30: the box's bottom at 20 lies 10 below it, so the view moves 10 + 4 up.
    m_view->setKeyboardHeight(30.0f);
    tap(GxPoint(32.0f, 30.0f));
    EXPECT_FLOAT_EQ(m_box->getAdjustHeight(), 14.0f);
    // The frame's y counts downwards, so a view moved 14 up has its origin at -14.
    EXPECT_FLOAT_EQ(m_view->getFrame().origin.y, -14.0f);
    m_view->handleReturnKey();
    EXPECT_FLOAT_EQ(m_view->getFrame().origin.y, 0.0f) << "back when the keyboard goes";

    RecordingDelegate upperDelegate;
    // By the same sum, 30 - 35 + 4 = -1, so there is nothing to make up.
    GxEditBox* upper = stagedBox(GxPoint(32.0f, 45.0f), &upperDelegate);  // bottom at 35: 5 above
    tap(GxPoint(32.0f, 45.0f));
    EXPECT_TRUE(upper->getImpl()->isEditing());
    EXPECT_FLOAT_EQ(m_view->getFrame().origin.y, 0.0f) << "a box clear of the keyboard moves nothing";
    // upperDelegate is local to this test, so the editing that reports to it is ended before it
    // goes out of scope.
    m_view->handleReturnKey();
}

TEST_F(GxEditBoxTest, APasswordShowsOneBulletPerCharacterAndComposesNothing) {
    m_box->setInputFlag(extension::kGxEditBoxInputFlagPassword);
    const struct {
        // The second text has 6 bytes but 2 characters, which tells a count of characters from a
        // count of bytes.
        const char* text;
        int bullets;
    } cases[] = {{"abc", 3}, {"\xE4\xBD\xA0\xE5\xA5\xBD", 2}, {"", 0}};
    for (const auto& c : cases) {
        m_box->setText(c.text);
        std::string expected;
        for (int i = 0; i < c.bullets; ++i) {
            expected += kBullet;
        }
        EXPECT_EQ(std::string(impl(m_box)->getLabel()->getString()), expected) << c.text;
    }
    // The last case left the text empty, so "pw" below must show exactly two bullets.
    tap(GxPoint(32.0f, 30.0f));
    m_view->setMarkedText("mi");
    EXPECT_TRUE(m_view->getMarkedText().empty());
    type("pw");
    EXPECT_EQ(field()->displayedText(), kBullet + kBullet);
    m_view->handleReturnKey();
    EXPECT_TRUE(m_view->isCompositionEnabled()) << "composition comes back for the next field";
}

TEST_F(GxEditBoxTest, ThePlaceholderShowsWhileEmptyAndTextSetWhileEditingWaitsForTheEnd) {
    m_box->setPlaceHolder("Name");
    EXPECT_TRUE(impl(m_box)->getPlaceholderLabel()->isVisible());
    EXPECT_STREQ(impl(m_box)->getPlaceholderLabel()->getString(), "Name");
    EXPECT_FALSE(impl(m_box)->getLabel()->isVisible());

    m_box->setText("Cao Cao");
    EXPECT_TRUE(impl(m_box)->getLabel()->isVisible());
    EXPECT_FALSE(impl(m_box)->getPlaceholderLabel()->isVisible());

    tap(GxPoint(32.0f, 30.0f));
    // During editing a new text goes to the field only; the label keeps the old one until the
    // return key ends the editing.
    m_box->setText("Liu Bei");
    EXPECT_EQ(field()->getText(), "Liu Bei");
    EXPECT_STREQ(impl(m_box)->getLabel()->getString(), "Cao Cao");
    m_view->handleReturnKey();
    EXPECT_STREQ(impl(m_box)->getLabel()->getString(), "Liu Bei");

    m_box->setText("");
    EXPECT_TRUE(impl(m_box)->getPlaceholderLabel()->isVisible());
    // Both setters accept null, and a null placeholder leaves "Name" in place.
    m_box->setText(nullptr);
    m_box->setPlaceHolder(nullptr);
    EXPECT_STREQ(impl(m_box)->getPlaceholderLabel()->getString(), "Name");
}

TEST_F(GxEditBoxTest, ATouchOnTheGameWhileEditingOnlyEndsTheEditing) {
    tap(GxPoint(32.0f, 30.0f));
    type("x");
    // The point (5, 60) lies outside the box on both axes.
    tap(GxPoint(5.0f, 60.0f));
    EXPECT_EQ(m_delegate.log, (Log{"began", "changed x", "ended", "return"}));
    EXPECT_FALSE(m_view->isKeyboardShown());
    EXPECT_EQ(m_view->getFirstResponderField(), nullptr);
}

TEST_F(GxEditBoxTest, ASecondBoxTakesTheKeyboardAndIsMeasuredAgainstIt) {
    m_view->setKeyboardHeight(50.0f);
    RecordingDelegate otherDelegate;
    GxEditBox* other = stagedBox(GxPoint(32.0f, 52.0f), &otherDelegate);  // bottom at 42
    tap(GxPoint(32.0f, 30.0f));
    // The first box's bottom is at 20: 50 - 20 + 4 = 34.
    EXPECT_FLOAT_EQ(m_view->getFrame().origin.y, -34.0f);

    other->getImpl()->openKeyboard();
    EXPECT_EQ(m_delegate.log, (Log{"began", "ended", "return"}));
    EXPECT_EQ(otherDelegate.log, (Log{"began"}));
    EXPECT_TRUE(m_view->isKeyboardShown()) << "the keyboard stays for the new field";
    EXPECT_EQ(m_view->getFirstResponderField(), impl(other)->getTextField());
    // The keyboard never went away, so the second box is measured only when the notice is
    // replayed, and these frames let that happen. Its bottom at 42 gives 50 - 42 + 4 = 12.
    frame();
    frame();
    EXPECT_FLOAT_EQ(other->getAdjustHeight(), 12.0f);
    EXPECT_FLOAT_EQ(m_view->getFrame().origin.y, -12.0f) << "the replayed notice moved the view for it";
    type("q");
    EXPECT_EQ(otherDelegate.log.back(), "changed q");
    EXPECT_STREQ(m_box->getText(), "");
    m_view->handleReturnKey();
}

TEST_F(GxEditBoxTest, ABoxMayLeaveTheSceneWhenItsEditingEnds) {
    // The box is removed from inside its own last notice, while its implementation is still ending
    // the editing.
    m_delegate.onReturn = [](GxEditBox* box) { box->removeFromParentAndCleanup(true); };
    tap(GxPoint(32.0f, 30.0f));
    type("bye");
    m_view->handleReturnKey();
    EXPECT_EQ(m_delegate.log, (Log{"began", "changed bye", "ended", "return"}));
    EXPECT_FALSE(m_view->isKeyboardShown());
    frame();
}

TEST_F(GxEditBoxTest, LeavingTheStageWhileEditingClosesTheKeyboard) {
    tap(GxPoint(32.0f, 30.0f));
    m_box->removeFromParentAndCleanup(true);
    EXPECT_FALSE(m_view->isKeyboardShown());
    // The log is complete straight after the removal, with no frame in between.
    EXPECT_EQ(m_delegate.log, (Log{"began", "ended", "return"}));
    frame();
}

// The field draws its caret, a white bar 2 points wide, 5 points in from the box's left edge.
TEST_F(GxEditBoxTest, TheCaretIsDrawnOnlyWhileEditing) {
    m_box->setFont("", 10);
    // The caret covers x 17 to 19 (12 + 5, then 2 wide), so column 18 is inside it and column 21
    // is clear of it. Row 30 is the box's middle.
    drawFrame([&] { EXPECT_NE(readPixel(18, 30).g, 255) << "no caret"; });
    tap(GxPoint(32.0f, 30.0f));
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(18, 30, gxColor4B{255, 255, 255, 255}));
        EXPECT_NE(readPixel(21, 30).g, 255) << "2 points wide";
    });
    m_view->handleReturnKey();
    drawFrame([&] { EXPECT_NE(readPixel(18, 30).g, 255); });
}

TEST_F(GxEditBoxTest, TheFieldLiesOverTheBoxInWindowPoints) {
    const GxRect& frame = field()->getFrame();
    EXPECT_FLOAT_EQ(frame.origin.x, 12.0f);
    EXPECT_FLOAT_EQ(frame.origin.y, 24.0f) << "the top edge at 40, counted from the window's top";
    EXPECT_FLOAT_EQ(frame.size.width, 40.0f);
    EXPECT_FLOAT_EQ(frame.size.height, 20.0f);
}

}  // namespace
}  // namespace gx::test
