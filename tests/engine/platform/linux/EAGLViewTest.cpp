/*
 * Feeds fingers, mouse events, text and keyboard requests straight into the platform view and
 * checks what the engine hears. Touches come out at a recorder that the fixture installs as the
 * shared GL view's delegate; text, deletions and keyboard notices come out at an IME delegate that
 * logs them. Whether the view is first responder decides the path: while it is, a touch closes the
 * keyboard instead of reaching the engine, and text is delivered rather than dropped. The window
 * is 64 x 64, so positions and rectangles work out to short numbers.
 */
#include "engine/platform/linux/EAGLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/GxIMEDelegate.h"
#include "engine/platform/linux/GxEGLView.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxTouchRecorder.h"

namespace gx::test {
namespace {

// The tests of keyboard notices never call attachWithIME() and still expect them, so a delegate
// hears those as soon as it exists; the tests of text attach it first.
class RecordingIME : public GxIMEDelegate {
public:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int length) override { inserted.emplace_back(text, length); }
    void deleteBackward() override { ++deletions; }
    void keyboardWillShow(KeyboardNotificationInfo& info) override { record("willShow", info); }
    void keyboardDidShow(KeyboardNotificationInfo& info) override { record("didShow", info); }
    void keyboardWillHide(KeyboardNotificationInfo& info) override { record("willHide", info); }
    void keyboardDidHide(KeyboardNotificationInfo& info) override { record("didHide", info); }

    std::vector<std::string> inserted;
    int deletions = 0;
    std::vector<std::string> notices;
    std::vector<KeyboardNotificationInfo> infos;

private:
    // Both lists grow together, so infos[i] is the geometry that came with notices[i]; the frame
    // tests index them that way.
    void record(const char* notice, const KeyboardNotificationInfo& info) {
        notices.emplace_back(notice);
        infos.push_back(info);
    }
};

class EAGLViewTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        m_view = gxTestEAGLView();
        attachView()->setTouchDelegate(&m_touches);
    }
    void TearDown() override {
        // The GL view was given the address of a fixture member, so it lets go of it before the
        // fixture is destroyed.
        GxEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
        GxDirectorFixture::TearDown();
    }

    // x and y are fractions of the window from 0 to 1, unlike handleMouse(), which takes window
    // points.
    void finger(GxTouchPhase phase, long long id, float x, float y) { m_view->handleFinger(phase, id, x, y); }

    EAGLView* m_view = nullptr;
    GxTouchRecorder m_touches;
};

TEST_F(EAGLViewTest, IsTheSharedViewOfTheTestWindow) {
    EXPECT_EQ(EAGLView::sharedEGLView(), m_view);
    EXPECT_EQ(m_view->getWidth(), kGxGLTestWidth);
    EXPECT_EQ(m_view->getHeight(), kGxGLTestHeight);
    EXPECT_EQ(m_view->getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(GxEGLView::sharedOpenGLView()->isOpenGLReady());
}

// Each fraction is multiplied by the 64 pixels of its side: (0.5, 0.25) gives (32, 16) and (0.75,
// 0.5) gives (48, 32). The far corner (1, 1) gives 64, not 63, so the edge isn't clamped to the
// last pixel.
TEST_F(EAGLViewTest, FingersArriveInPixelsOfTheDrawable) {
    finger(GxTouchPhase::kBegan, 42, 0.5f, 0.25f);
    finger(GxTouchPhase::kMoved, 42, 0.75f, 0.5f);
    finger(GxTouchPhase::kEnded, 42, 1.0f, 1.0f);
    ASSERT_EQ(m_touches.dispatches.size(), 3u);
    EXPECT_EQ(m_touches.dispatches[0].phase, "began");
    EXPECT_TRUE(m_touches.dispatches[0].locations[0].equals(GxPoint(32.0f, 16.0f)));
    EXPECT_TRUE(m_touches.dispatches[1].locations[0].equals(GxPoint(48.0f, 32.0f)));
    EXPECT_EQ(m_touches.dispatches[2].phase, "ended");
    EXPECT_TRUE(m_touches.dispatches[2].locations[0].equals(GxPoint(64.0f, 64.0f)));
}

TEST_F(EAGLViewTest, TheMouseIsOneTouchBesideTheFingers) {
    m_view->handleMouse(GxTouchPhase::kBegan, 10.0f, 20.0f);
    // Finger id 0 is put down while the mouse is held: it gets index 1 and not the mouse's index
    // 0, so the mouse can't share an identity with a finger of id 0.
    finger(GxTouchPhase::kBegan, 0, 0.0f, 0.0f);
    m_view->handleMouse(GxTouchPhase::kMoved, 11.0f, 21.0f);
    m_view->handleMouse(GxTouchPhase::kEnded, 12.0f, 22.0f);
    finger(GxTouchPhase::kEnded, 0, 0.0f, 0.0f);
    ASSERT_EQ(m_touches.dispatches.size(), 5u);
    EXPECT_EQ(m_touches.dispatches[0].indices, (std::vector<int>{0}));
    EXPECT_EQ(m_touches.dispatches[1].indices, (std::vector<int>{1}));
    EXPECT_EQ(m_touches.dispatches[3].phase, "ended");
    EXPECT_EQ(m_touches.dispatches[3].indices, (std::vector<int>{0}));
    EXPECT_TRUE(m_touches.dispatches[3].locations[0].equals(GxPoint(12.0f, 22.0f)));
    EXPECT_EQ(m_touches.dispatches[4].indices, (std::vector<int>{1}));
}

TEST_F(EAGLViewTest, TheRestOfATouchNeverSeenBeginningIsDropped) {
    finger(GxTouchPhase::kMoved, 5, 0.5f, 0.5f);
    finger(GxTouchPhase::kEnded, 5, 0.5f, 0.5f);
    EXPECT_TRUE(m_touches.dispatches.empty());
}

// Touches held while the keyboard comes would otherwise never end in the engine and keep their indices,
// until no index is left and every touch is ignored.
TEST_F(EAGLViewTest, TheKeyboardCancelsTouchesInProgressAndFreesTheirIndices) {
    for (int id = 1; id <= 5; ++id) {
        finger(GxTouchPhase::kBegan, id, 0.1f * id, 0.1f);
    }
    m_touches.dispatches.clear();

    m_view->becomeFirstResponder();
    ASSERT_EQ(m_touches.dispatches.size(), 1u);
    EXPECT_EQ(m_touches.dispatches[0].phase, "cancelled");
    EXPECT_EQ(m_touches.dispatches[0].indices.size(), 5u);

    // With the keyboard gone, a new touch would reach the engine again; that the moves and ends
    // below don't is due to the cancellation alone.
    m_view->resignFirstResponder();
    for (int id = 1; id <= 5; ++id) {
        finger(GxTouchPhase::kMoved, id, 0.5f, 0.5f);
        finger(GxTouchPhase::kEnded, id, 0.5f, 0.5f);
    }
    EXPECT_EQ(m_touches.dispatches.size(), 1u) << "the rest of a cancelled touch does not reach the engine";

    // Index 0 had belonged to one of the cancelled touches; getting it again shows that cancelling
    // freed it.
    finger(GxTouchPhase::kBegan, 9, 0.5f, 0.5f);
    ASSERT_EQ(m_touches.dispatches.size(), 2u);
    EXPECT_EQ(m_touches.dispatches[1].phase, "began");
    EXPECT_EQ(m_touches.dispatches[1].indices, (std::vector<int>{0}));
    finger(GxTouchPhase::kEnded, 9, 0.5f, 0.5f);
}

TEST_F(EAGLViewTest, ATouchWhileTheKeyboardShowsOnlyClosesIt) {
    RecordingIME ime;
    m_view->becomeFirstResponder();
    EXPECT_TRUE(m_view->isKeyboardShown());

    finger(GxTouchPhase::kBegan, 3, 0.5f, 0.5f);
    EXPECT_FALSE(m_view->isKeyboardShown());
    EXPECT_FALSE(m_view->isFirstResponder());
    EXPECT_EQ(ime.notices, (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    // The keyboard is already hidden here, but the finger's beginning was used up by closing it,
    // so its move and end are dropped like those of an unknown touch.
    finger(GxTouchPhase::kMoved, 3, 0.6f, 0.6f);
    finger(GxTouchPhase::kEnded, 3, 0.6f, 0.6f);
    EXPECT_TRUE(m_touches.dispatches.empty());
}

TEST_F(EAGLViewTest, TextReachesTheAttachedDelegateOnlyWhileTextInputIsOn) {
    RecordingIME ime;
    // Attaching alone isn't enough: until the view becomes first responder, text and backspace are
    // dropped, not queued, as "early" is missing from the list checked at the end.
    ASSERT_TRUE(ime.attachWithIME());
    m_view->insertText("early");
    m_view->handleBackspaceKey();
    EXPECT_TRUE(ime.inserted.empty());
    EXPECT_EQ(ime.deletions, 0);

    m_view->becomeFirstResponder();
    // Bytes outside ASCII arrive whole in one insertText() call; Return arrives as an inserted
    // newline, while backspace goes to deleteBackward().
    m_view->insertText("\xE4\xBD\xA0\xE5\xA5\xBD");
    m_view->handleBackspaceKey();
    m_view->handleReturnKey();
    EXPECT_EQ(ime.inserted, (std::vector<std::string>{"\xE4\xBD\xA0\xE5\xA5\xBD", "\n"}));
    EXPECT_EQ(ime.deletions, 1);
}

TEST_F(EAGLViewTest, ComposedTextIsCommittedOnceOrReplacedByTheInsertedText) {
    RecordingIME ime;
    ASSERT_TRUE(ime.attachWithIME());
    m_view->becomeFirstResponder();
    m_view->setMarkedText("ni");
    EXPECT_EQ(m_view->getMarkedText(), "ni");
    // The first unmark commits "ni" and empties the composition, so the second has nothing to
    // commit. "ha" is never delivered: the inserted text takes its place, and the unmark after it
    // adds nothing, which leaves two insertions.
    m_view->unmarkText();
    m_view->unmarkText();
    m_view->setMarkedText("ha");
    m_view->insertText("\xE5\xA5\xBD");
    m_view->unmarkText();
    EXPECT_EQ(ime.inserted, (std::vector<std::string>{"ni", "\xE5\xA5\xBD"}));
    m_view->setMarkedText("x");
    m_view->setMarkedText("");
    EXPECT_TRUE(m_view->getMarkedText().empty());
}

void expectRect(const GxRect& actual, const GxRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01f);
}

TEST_F(EAGLViewTest, TheKeyboardModelSendsItsFramesInDesignPoints) {
    // 960 x 640 shown on the 64 x 64 window: 15 design points to a window point.
    GxEGLView::sharedOpenGLView()->setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    m_view->setKeyboardHeight(20.0f);
    RecordingIME ime;
    m_view->becomeFirstResponder();
    m_view->resignFirstResponder();
    ASSERT_EQ(ime.notices, (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    // The keyboard is 20 window points high and 64 wide, so 20 x 15 = 300 and 64 x 15 = 960 design
    // points. Hidden, it lies one full height below y 0.
    const GxRect hidden(0.0f, -300.0f, 960.0f, 300.0f);
    const GxRect shown(0.0f, 0.0f, 960.0f, 300.0f);
    // Notices 0 and 1 are the showing pair, 2 and 3 the hiding pair, whose begin and end frames
    // are the same two swapped.
    for (int i = 0; i < 2; ++i) {
        expectRect(ime.infos[i].begin, hidden);
        expectRect(ime.infos[i].end, shown);
        expectRect(ime.infos[i + 2].begin, shown);
        expectRect(ime.infos[i + 2].end, hidden);
    }
    EXPECT_TRUE(m_view->getCaretRect().equals(GxRectZero));
}

TEST_F(EAGLViewTest, AnotherTextFieldHearsTheLastWillShowAgain) {
    m_view->setKeyboardHeight(10.0f);
    RecordingIME ime;
    m_view->becomeFirstResponder();
    m_view->doAnimationWhenAnotherEditBeClicked();
    ASSERT_EQ(ime.notices, (std::vector<std::string>{"willShow", "didShow", "willShow"}));
    expectRect(ime.infos[2].end, ime.infos[0].end);
}

// The frame's y grows downward, so moving up by 10 gives -10. The move by -5 then gives 0 and not
// -5: the distances aren't summed, and the negative one puts the frame back. Both results are read
// right after the call, without waiting out the duration.
TEST_F(EAGLViewTest, MovesItsFrameUpForTheKeyboardAndBack) {
    m_view->doAnimationWhenKeyboardMoveWithDuration(0.25f, 10.0f);
    EXPECT_FLOAT_EQ(m_view->getFrame().origin.y, -10.0f);
    m_view->doAnimationWhenKeyboardMoveWithDuration(0.25f, -5.0f);
    EXPECT_FLOAT_EQ(m_view->getFrame().origin.y, 0.0f);
}

TEST_F(EAGLViewTest, TheInputMethodAsksForGeometryAndGetsTheCaretAboveTheKeyboard) {
    // Measured from the bottom the caret is at 20 for the keyboard plus 12 for the font, 32 in
    // all; the rectangle counts from the top, hence 64 - 32.
    m_view->setKeyboardHeight(20.0f);
    m_view->becomeFirstResponder();
    // The keyboard spans y 0..20 from the bottom; the caret sits a small font's height above it.
    expectRect(m_view->caretRectForPosition(3), GxRect(0.0f, 64.0f - 32.0f, 64.0f, 0.0f));
    expectRect(m_view->firstRectForRange(0, 2), GxRectZero);
    EXPECT_EQ(m_view->baseWritingDirectionForPosition(0), -1);
    EXPECT_EQ(m_view->comparePosition(1, 2), 0);
    EXPECT_EQ(m_view->offsetFromPosition(1, 2), 0);
    EXPECT_EQ(m_view->textInRange(0, 5), "");
    EXPECT_EQ(m_view->autocapitalizationType(), 0);
    EXPECT_FALSE(m_view->hasText());
    m_view->setMarkedText("zh");
    // Asking has a side effect: it clears the marked text. The answer is true while the view is
    // first responder and false once it has resigned.
    EXPECT_TRUE(m_view->canBecomeFirstResponder());
    EXPECT_TRUE(m_view->getMarkedText().empty()) << "asking drops the composition";
    m_view->resignFirstResponder();
    EXPECT_FALSE(m_view->canBecomeFirstResponder());
    expectRect(m_view->caretRectForPosition(0), GxRectZero);
}

TEST_F(EAGLViewTest, WindowPointsBecomeSurfacePixels) {
    EXPECT_TRUE(m_view->convertPointFromViewToSurface(GxPoint(10.0f, 20.0f)).equals(GxPoint(10.0f, 20.0f)));
    expectRect(m_view->convertRectFromViewToSurface(GxRect(1.0f, 2.0f, 3.0f, 4.0f)),
               GxRect(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(m_view->surfaceSize().equals(GxSize(64.0f, 64.0f)));
    EXPECT_EQ(m_view->pixelFormat(), kEAGLColorFormatRGBA8);
    EXPECT_NE(m_view->getRenderer(), nullptr);
}

TEST_F(EAGLViewTest, TheGLViewOpensAndClosesTheKeyboard) {
    GxEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
    EXPECT_TRUE(m_view->isFirstResponder());
    EXPECT_TRUE(m_view->isKeyboardShown());
    GxEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
    EXPECT_FALSE(m_view->isFirstResponder());
    EXPECT_FALSE(m_view->isKeyboardShown());
}

}  // namespace
}  // namespace gx::test
