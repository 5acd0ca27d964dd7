/*
 * Exercises GxControlButton on a staged scene, partly by calling it directly and partly by sending
 * mouse phases through the platform view. Actions registered on a button end up in EventLog, which
 * keeps event values and senders in order of arrival for comparison with an expected list. Titles
 * are mostly FixedLabel nodes whose size does not depend on their text, so layouts can be worked
 * out by hand: with the default margins a 20 x 20 title gives a 36 x 24 button. Tests run frames
 * and move m_clock explicitly, which keeps zooming and press times repeatable.
 */
#include "extensions/controls/GxControlButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GxString.h"
#include "engine/labels/GxLabelProtocol.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxNodeRGBA.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "extensions/controls/GxInvocation.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

using extension::GxControl;
using extension::GxControlButton;
using extension::GxInvocation;
using extension::GxScale9Sprite;

// A title of a fixed size that keeps the text it is given.
class FixedLabel : public GxNodeRGBA, public GxLabelProtocol {
public:
    // The text is stored without being measured, so the size given here stays the content size
    // whatever title the button sets later. The label is autoreleased: a caller that wants to keep
    // it has to hand it to a parent or retain it.
    static FixedLabel* create(const GxSize& size, const char* text = "") {
        auto* label = new FixedLabel();
        label->init();
        label->setContentSize(size);
        label->setString(text);
        label->autorelease();
        return label;
    }
    // Null becomes an empty text, since assigning a null pointer to a std::string is undefined.
    void setString(const char* text) override { m_text = text ? text : ""; }
    // The pointer is good only until the next setString or the end of the label.
    const char* getString() const override { return m_text.c_str(); }

private:
    std::string m_text;
};

// Notes every control event it is sent, with the event value the invocation carries.
class EventLog : public GxObject {
public:
    // The event is logged before onceThen runs, so the record is complete even if the callback
    // takes the sender apart.
    void onEvent(GxObject* sender, unsigned int event) {
        events.push_back(event);
        senders.push_back(sender);
        if (onceThen) {
            // The callback is moved out before it is called. An event it raises itself therefore
            // finds onceThen empty and does not run it again, and the callable lives until its own
            // call has returned.
            std::exchange(onceThen, nullptr)();
        }
    }
    // A second action on the same target, which lets tests tell pairs apart that differ only in
    // their selector.
    void other(GxObject*, unsigned int event) { others.push_back(event); }

    std::vector<unsigned int> events;
    std::vector<unsigned int> others;
    // The senders are not retained, so they are good for comparing addresses but may dangle once a
    // button has been removed.
    std::vector<GxObject*> senders;
    std::function<void()> onceThen;
};

const gxColor4B kCyan{0, 255, 255, 255};

class GxControlButtonTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        // The reference from new belongs to the fixture and is given back in TearDown.
        m_log = new EventLog();
    }
    void TearDown() override {
        // The base fixture goes first, so whatever it takes down can still reach the log that
        // buttons have as their target.
        GxSpriteFixture::TearDown();
        m_log->release();
    }

    // A button with a 100 x 20 title over an empty background, centred at (32, 32) on the stage.
    GxControlButton* stagedButton(const GxSize& titleSize = GxSize(100.0f, 20.0f)) {
        GxControlButton* button =
            GxControlButton::create(FixedLabel::create(titleSize), GxScale9Sprite::create());
        button->setPosition(32.0f, 32.0f);
        scene()->addChild(button);
        // One frame passes with the button in the scene before a test sends touches. The scene
        // holds the button through addChild, so the returned pointer must not be released by the
        // test.
        frame();
        return button;
    }

    void listen(GxControl* control, unsigned int events) {
        control->addTargetWithActionForControlEvents(m_log, gxSelector(&EventLog::onEvent), events);
    }

    // One phase of the mouse at p in GL points, through the platform view.
    static void touch(GxTouchPhase phase, const GxPoint& p) {
        // The view counts y from the top while GL counts it from the bottom, hence the
        // subtraction; a GL y of 0 is passed as the full height.
        gxTestEAGLView()->touches(phase, kGxMouseTouchId, p.x, static_cast<float>(kGxGLTestHeight) - p.y);
    }

    EventLog* m_log = nullptr;
};

TEST_F(GxControlButtonTest, OneTargetForSeveralEventsGetsOneInvocationPerEvent) {
    GxControlButton* button = stagedButton();
    listen(button, extension::GxControlEventTouchDown | extension::GxControlEventTouchUpInside);
    button->addTargetWithActionForControlEvents(m_log, gxSelector(&EventLog::other),
                                                extension::GxControlEventTouchUpInside);
    // The mask names the later event first, yet the log must read 1, 32: the order comes from the
    // bit values, not from how the mask was put together.
    button->sendActionsForControlEvents(extension::GxControlEventTouchUpInside |
                                        extension::GxControlEventTouchDown);
    EXPECT_EQ(m_log->events, (std::vector<unsigned int>{1, 32})) << "events in increasing order";
    EXPECT_EQ(m_log->others, (std::vector<unsigned int>{32}));
    EXPECT_EQ(m_log->senders, (std::vector<GxObject*>{button, button}));

    // Removal has to match target, selector and event together. Only onEvent loses event 32, so
    // the next send leaves events at 2 entries and brings others from 1 to 2.
    button->removeTargetWithActionForControlEvents(m_log, gxSelector(&EventLog::onEvent),
                                                   extension::GxControlEventTouchUpInside);
    button->sendActionsForControlEvents(extension::GxControlEventTouchUpInside);
    EXPECT_EQ(m_log->events.size(), 2u) << "only the matching pair went";
    EXPECT_EQ(m_log->others.size(), 2u);

    // Null for target and selector matches any pair, and 0x1FF covers the nine lowest event bits,
    // so the send that follows reaches nobody.
    button->removeTargetWithActionForControlEvents(nullptr, nullptr, 0x1FF);
    button->sendActionsForControlEvents(0x1FF);
    EXPECT_EQ(m_log->events.size(), 2u);
    EXPECT_EQ(m_log->others.size(), 2u);
}

TEST_F(GxControlButtonTest, AnInvocationWithoutTargetDoesNothing) {
    GxInvocation::create(nullptr, gxSelector(&EventLog::onEvent), 1)->invoke(nullptr);
    // The value passed on is the 64 fixed at creation; invoke supplies only the sender, which may
    // be null.
    GxInvocation* invocation = GxInvocation::create(m_log, gxSelector(&EventLog::onEvent), 64);
    invocation->invoke(nullptr);
    EXPECT_EQ(m_log->events, (std::vector<unsigned int>{64}));
}

// The button leaves the scene from inside its own touch-up action, as a screen's close button does.
TEST_F(GxControlButtonTest, ATargetMayRemoveTheButtonFromItsAction) {
    GxControlButton* button = stagedButton();
    listen(button, extension::GxControlEventTouchUpInside);
    button->addTargetWithActionForControlEvents(m_log, gxSelector(&EventLog::other),
                                                extension::GxControlEventTouchUpInside);
    // onEvent was registered first, so this runs while the pair for other is still waiting. That
    // pair must be called all the same, which means the send cannot depend on the live list that
    // is being emptied here.
    m_log->onceThen = [&] {
        button->removeTargetWithActionForControlEvents(nullptr, nullptr,
                                                       extension::GxControlEventTouchUpInside);
        // The scene gives up its reference while the button is still handling the touch, so the
        // button has to survive until that handling has returned.
        button->removeFromParentAndCleanup(true);
    };
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    EXPECT_EQ(m_log->events, (std::vector<unsigned int>{32}));
    EXPECT_EQ(m_log->others, (std::vector<unsigned int>{32})) << "the pairs as they were when it was sent";
    // A further frame runs the scene without the button, where anything still pointing at it would
    // show up.
    frame();
}

TEST_F(GxControlButtonTest, TheBackgroundIsSizedFromTheTitleOrThePreferredSize) {
    GxControlButton* button = stagedButton();
    // The margins count on both sides: 100 + 2 * 8 = 116 and 20 + 2 * 2 = 24.
    EXPECT_TRUE(button->getBackgroundSprite()->getContentSize().equals(GxSize(116.0f, 24.0f)));
    EXPECT_TRUE(button->getContentSize().equals(GxSize(116.0f, 24.0f)));

    // Now 100 + 2 * 4 = 108 and 20 + 2 * 6 = 32; the layout follows at once, without a frame.
    button->setMargins(4, 6);
    EXPECT_TRUE(button->getContentSize().equals(GxSize(108.0f, 32.0f)));

    // Margins play no part once a preferred size is set: the width falls back to the bare 100 of
    // the title, not to 108.
    button->setPreferredSize(GxSize(0.0f, 40.0f));
    EXPECT_TRUE(button->getBackgroundSprite()->getContentSize().equals(GxSize(100.0f, 40.0f)))
        << "a preferred width of 0 takes the title's";
    EXPECT_TRUE(button->getContentSize().equals(GxSize(100.0f, 40.0f)));

    button->setPreferredSize(GxSize(50.0f, 10.0f));
    EXPECT_TRUE(button->getContentSize().equals(GxSize(100.0f, 20.0f))) << "the title is the larger";
    // Title and background are both centred in the 100 x 20 content, hence (50, 10).
    EXPECT_TRUE(button->getTitleLabel()->getPosition().equals(GxPoint(50.0f, 10.0f)));
    EXPECT_TRUE(button->getBackgroundSprite()->getPosition().equals(GxPoint(50.0f, 10.0f)));
}

TEST_F(GxControlButtonTest, AStateWithoutEntriesShowsTheNormalOnes) {
    GxControlButton* button = stagedButton();
    GxString* title = GxString::create("Go");
    button->setTitleForState(title, extension::GxControlStateNormal);
    button->setTitleColorForState(gxColor3B{10, 20, 30}, extension::GxControlStateNormal);
    GxNode* normalLabel = button->getTitleLabel();

    button->setHighlighted(true);
    EXPECT_EQ(button->getState(), extension::GxControlStateHighlighted);
    EXPECT_STREQ(button->getCurrentTitle()->getCString(), "Go");
    EXPECT_EQ(button->getTitleLabel(), normalLabel);
    // GxNode and GxLabelProtocol are unrelated bases, so only a dynamic_cast through the actual
    // label object gets from one to the other.
    EXPECT_STREQ(dynamic_cast<GxLabelProtocol*>(normalLabel)->getString(), "Go");
    EXPECT_EQ(button->getCurrentTitleColor().g, 20);

    FixedLabel* pressedLabel = FixedLabel::create(GxSize(10.0f, 10.0f));
    // The button is already highlighted, so the new label has to take over immediately, without
    // another change of state.
    button->setTitleLabelForState(pressedLabel, extension::GxControlStateHighlighted);
    button->setTitleColorForState(gxColor3B{1, 2, 3}, extension::GxControlStateHighlighted);
    EXPECT_EQ(button->getTitleLabel(), pressedLabel);
    EXPECT_TRUE(pressedLabel->isVisible());
    EXPECT_FALSE(normalLabel->isVisible());
    EXPECT_STREQ(pressedLabel->getString(), "Go") << "the normal title on the state's own label";
    EXPECT_EQ(pressedLabel->getColor().b, 3);

    button->setHighlighted(false);
    EXPECT_EQ(button->getTitleLabel(), normalLabel);
    EXPECT_FALSE(pressedLabel->isVisible());
    // Asking for a state's colour uses the same fallback without the button being in that state:
    // disabled has no colour of its own and yields the normal red of 10.
    EXPECT_EQ(button->getTitleColorForState(extension::GxControlStateDisabled).r, 10);
}

TEST_F(GxControlButtonTest, TextLabelsPerStateKeepTheirFontAndSize) {
    GxControlButton* button = stagedButton();
    // The button stays in the normal state throughout, so these setters and getters work on the
    // entry of the named state and not on what is shown. The title is set before the font, and the
    // text label made for that font must pick it up.
    button->setTitleForState(GxString::create("Fight"), extension::GxControlStateHighlighted);
    button->setTitleTTFForState("Arial", extension::GxControlStateHighlighted);
    button->setTitleTTFSizeForState(18.0f, extension::GxControlStateHighlighted);
    EXPECT_STREQ(button->getTitleTTFForState(extension::GxControlStateHighlighted), "Arial");
    EXPECT_EQ(button->getTitleTTFSizeForState(extension::GxControlStateHighlighted), 18.0f);
    auto* label =
        dynamic_cast<GxLabelTTF*>(button->getTitleLabelForState(extension::GxControlStateHighlighted));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "Fight");
    // The normal label is a FixedLabel and has no font to report, so the getters answer with an
    // empty string and 0 rather than null or a failure.
    EXPECT_STREQ(button->getTitleTTFForState(extension::GxControlStateNormal), "") << "no text label";
    EXPECT_EQ(button->getTitleTTFSizeForState(extension::GxControlStateNormal), 0.0f);
    EXPECT_STREQ(button->getTitleBMFontForState(extension::GxControlStateNormal), "");
    button->setTitleBMFontForState("missing.fnt", extension::GxControlStateNormal);
    EXPECT_NE(button->getTitleLabelForState(extension::GxControlStateNormal), nullptr)
        << "a font that cannot be loaded changes nothing";
}

TEST_F(GxControlButtonTest, ALabelWithoutTextOrColourMakesNoButton) {
    // A plain node offers neither text nor colour, so create returns null.
    EXPECT_EQ(GxControlButton::create(GxNode::create(), GxScale9Sprite::create()), nullptr);
    // A missing background is refused too, even though this title would do.
    EXPECT_EQ(GxControlButton::create(FixedLabel::create(GxSizeZero), nullptr), nullptr);
}

TEST_F(GxControlButtonTest, TheHitBoxReachesTwoPointsLeftAndDownOnly) {
    GxControlButton* button = stagedButton(GxSize(20.0f, 20.0f));
    // 36 x 24 around (32, 32): x 14..50, y 20..44.
    struct Case {
        GxPoint at;
        bool inside;
    };
    // Left and bottom reach 2 points further than the drawn box: 14 - 2 = 12 and 20 - 2 = 18 still
    // hit, 11.5 and 17.5 do not. Right and top end at the box itself, with 50 and 44 included.
    const Case cases[] = {
        {{12.0f, 32.0f}, true}, {{11.5f, 32.0f}, false}, {{32.0f, 18.0f}, true}, {{32.0f, 17.5f}, false},
        {{50.0f, 32.0f}, true}, {{51.0f, 32.0f}, false}, {{32.0f, 44.0f}, true}, {{32.0f, 45.0f}, false},
    };
    listen(button, extension::GxControlEventTouchDown);
    for (const Case& c : cases) {
        const size_t before = m_log->events.size();
        touch(GxTouchPhase::kBegan, c.at);
        // Cancelling ends the press, so the next case starts from an untouched button. The log
        // listens for touch-down only and does not grow from it.
        touch(GxTouchPhase::kCancelled, c.at);
        EXPECT_EQ(m_log->events.size() > before, c.inside) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(GxControlButtonTest, AReleaseOutsideCountsAsInsideForShortPresses) {
    GxControlButton* button = stagedButton(GxSize(20.0f, 20.0f));
    listen(button, 0x1FF);
    const struct {
        // The limit is exclusive: 0.499 s still counts as a short press, exactly 0.5 s no longer
        // does.
        double heldSeconds;
        unsigned int release;
    } cases[] = {{0.499, extension::GxControlEventTouchUpInside},
                 {0.5, extension::GxControlEventTouchUpOutside}};
    for (const auto& c : cases) {
        m_log->events.clear();
        // Each phase gives one event: the press 1, a move within the button 2, leaving it 16, a
        // move outside 4, coming back 8 and leaving again 16. The release adds the last entry.
        touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
        touch(GxTouchPhase::kMoved, GxPoint(32.0f, 36.0f));
        touch(GxTouchPhase::kMoved, GxPoint(60.0f, 60.0f));
        touch(GxTouchPhase::kMoved, GxPoint(61.0f, 60.0f));
        touch(GxTouchPhase::kMoved, GxPoint(32.0f, 32.0f));
        touch(GxTouchPhase::kMoved, GxPoint(60.0f, 60.0f));
        // The clock moves only here, so the whole press lasts exactly heldSeconds however many
        // moves it had.
        m_clock.advance(c.heldSeconds);
        touch(GxTouchPhase::kEnded, GxPoint(60.0f, 60.0f));
        EXPECT_EQ(m_log->events, (std::vector<unsigned int>{1, 2, 16, 4, 8, 16, c.release})) << c.heldSeconds;
        EXPECT_FALSE(button->isHighlighted());
    }
    m_log->events.clear();
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    m_clock.advance(2.0);
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    EXPECT_EQ(m_log->events, (std::vector<unsigned int>{1, 32})) << "inside is inside however long";
}

TEST_F(GxControlButtonTest, APressZoomsTheButtonUnlessSelectedOrDisabled) {
    GxControlButton* button = stagedButton(GxSize(20.0f, 20.0f));
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    // Five frames are enough for the zoom to finish; an exact 1.1 shows that it stops at its
    // target.
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f) << "1.1 after 0.05 s";
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);

    button->setSelected(true);
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "selected";
    // The press is ended before the selection is cleared, so that no touch is left open for the
    // next part.
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    button->setSelected(false);

    // Listening starts only now, so the earlier presses are not in the log and an empty log speaks
    // for the disabled button alone.
    listen(button, extension::GxControlEventTouchDown);
    button->setEnabled(false);
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    EXPECT_TRUE(m_log->events.empty()) << "a disabled button refuses touches";
    EXPECT_EQ(button->getState(), extension::GxControlStateDisabled);

    button->setZoomOnTouchDown(false);
    button->setEnabled(true);
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "zoom off";
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
}

TEST_F(GxControlButtonTest, DisabledWhilePressedItReturnsToTheDisabledLook) {
    GxControlButton* button = stagedButton(GxSize(20.0f, 20.0f));
    listen(button, extension::GxControlEventTouchDown);
    // The button is disabled from inside its own touch-down action, so the release arrives at a
    // button that no longer accepts touches. Ending the press must not put it back to the normal
    // state.
    m_log->onceThen = [button] { button->setEnabled(false); };
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    EXPECT_EQ(button->getState(), extension::GxControlStateDisabled);
}

TEST_F(GxControlButtonTest, AHiddenAncestorKeepsTouchesAway) {
    // stagedButton adds to the scene directly, so the button is built by hand here to get a node
    // in between.
    GxNode* holder = GxNode::create();
    scene()->addChild(holder);
    GxControlButton* button =
        GxControlButton::create(FixedLabel::create(GxSize(20.0f, 20.0f)), GxScale9Sprite::create());
    button->setPosition(32.0f, 32.0f);
    holder->addChild(button);
    frame();
    listen(button, extension::GxControlEventTouchDown);
    // Only the holder is hidden and the button's own flag stays set, so the touch has to be
    // refused because of a parent.
    holder->setVisible(false);
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    EXPECT_TRUE(m_log->events.empty());
}

TEST_F(GxControlButtonTest, ThePressedBackgroundIsDrawnWhileTheFingerIsDown) {
    GxControlButton* button = GxControlButton::create(FixedLabel::create(GxSize(20.0f, 20.0f)),
                                                      GxScale9Sprite::create("secret.png"));
    button->setBackgroundSpriteForState(GxScale9Sprite::create("dual.png"),
                                        extension::GxControlStateHighlighted);
    // Without zoom the button keeps its 36 x 24 rectangle while pressed, and the sampled pixels
    // stay comparable.
    button->setZoomOnTouchDown(false);
    button->setPosition(32.0f, 32.0f);
    scene()->addChild(button);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(32, 32, kRed));
        EXPECT_TRUE(pixelNear(15, 21, kRed)) << "36 x 24 from (14, 20)";
        // x = 12 lies within the touch area but 2 points left of the picture, so the wider hit box
        // must not widen what is drawn.
        EXPECT_NE(readPixel(12, 32).r, 255) << "nothing left of it";
    });
    touch(GxTouchPhase::kBegan, GxPoint(32.0f, 32.0f));
    // The highlighted state's own background replaces the normal one at the centre, and the
    // release below brings the red back.
    drawFrame([&] { EXPECT_TRUE(pixelNear(32, 32, kCyan)); });
    touch(GxTouchPhase::kEnded, GxPoint(32.0f, 32.0f));
    drawFrame([&] { EXPECT_TRUE(pixelNear(32, 32, kRed)); });
}

}  // namespace
}  // namespace gx::test
