/*
 * Drives the guide overlay with simulated fingers and checks which touches it keeps, which reach
 * the controls below, when a step completes and what is drawn. A test fills in m_step, adds
 * controls to the scene and calls show(), which hands the step to the guide manager and finds the
 * resulting layer by its tag. Completion is read from the manager's currentStepId, which the tests
 * expect to be -1 until then. The manager is a singleton, so SetUp destroys it before building a
 * new scene. Successive taps need advance() between them, because the overlay ignores one that
 * follows an accepted tap within 0.3 s.
 */
#include "Classes/ui/GameGuideLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GuideStep.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/files/GxFileUtils.h"
#include "engine/input/GxTouch.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayer.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// SetUp gives this number both to the manager as the group being guided and to the step, so the
// two agree unless a test changes the step.
constexpr int kGroup = 8;

// A control under the overlay: claims touches that begin in its box, is pressed by one that ends there.
class Control : public GxLayer {
public:
    // The control comes back autoreleased with one-by-one touches switched on, so it has to join a
    // scene, as addControl sees to, in order to live on and receive touches.
    static Control* make(const GxRect& box) {
        auto* control = new Control();
        control->init();
        control->autorelease();
        control->m_box = box;
        control->setTouchMode(kGxTouchesOneByOne);
        control->setTouchPriority(-100);
        control->setTouchEnabled(true);
        return control;
    }
    bool touchBegan(GxTouch* touch, GxEvent*) override {
        // A touch outside the box is declined and not counted. A began of 0 could therefore also
        // mean a missed box, which is why the tests tap inside a control's box when they expect
        // the overlay to keep the touch.
        if (!m_box.containsPoint(touch->getLocation())) {
            return false;
        }
        ++began;
        return true;
    }
    void touchMoved(GxTouch*, GxEvent*) override { ++moved; }
    void touchEnded(GxTouch* touch, GxEvent*) override {
        // A lift counts as ended wherever it happens and as pressed inside the box alone, so the
        // two counts together tell where the control believed the finger left the screen.
        ++ended;
        pressed += m_box.containsPoint(touch->getLocation()) ? 1 : 0;
    }

    int began = 0;
    int moved = 0;
    int ended = 0;
    int pressed = 0;

private:
    GxRect m_box;
};

class EventRecorder : public GameListener {
public:
    void onEvent(int eventId, std::string) override { events.push_back(eventId); }
    std::vector<int> events;
};

// Hears what the overlay tells the town.
class Notes : public GxObject {
public:
    void onDisableMove(GxObject*) { ++disableMoves; }
    // The offset arrives boxed as a GxInteger and the cast is unchecked, so this handler may be
    // registered just for notifications that carry one.
    void onOffset(GxObject* value) { offset = static_cast<GxInteger*>(value)->getValue(); }
    int disableMoves = 0;
    int offset = 0;
};

class GameGuideLayerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
        // Drops whatever step, group and shown flag an earlier test left in the singleton.
        GameGuideManager::destroyInstance();
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        refresh(2);
        guide()->setGuideGroup(kGroup);
        m_step.id = 801;
        m_step.group = kGroup;
    }

    static GameGuideManager* guide() { return GameGuideManager::getInstance(); }

    // Shows m_step as it stands at the moment of the call, so a test may change the step and call
    // again. A refused step is recorded as a failure without stopping the test, and the returned
    // pointer may then be null.
    GameGuideLayer* show() {
        EXPECT_TRUE(guide()->showStep(m_step));
        return overlay();
    }
    // Looks the layer up afresh on every call, so the result turns null once a completed step has
    // taken its layer out of the scene.
    GameGuideLayer* overlay() const {
        return dynamic_cast<GameGuideLayer*>(m_scene->getChildByTag(GameGuideManager::kLayerTag));
    }
    Control* addControl(const GxRect& box) {
        Control* control = Control::make(box);
        m_scene->addChild(control);
        return control;
    }
    // Gives an empty string both without an overlay and without a dialog label; a test about the
    // label's absence has to ask for the label itself.
    std::string line() const {
        GxLabelTTF* label = overlay() ? overlay()->getDialogLabel() : nullptr;
        return label ? label->getString() : "";
    }
    // Scheduler time: the overlay's 0.3 s of touch busy and its hands' motions.
    void advance(float seconds) {
        // The update by zero lets newly started actions take their first step, which counts no
        // time, so that the following update counts in full.
        director()->getScheduler()->update(0.0f);
        director()->getScheduler()->update(seconds);
    }
    // The grey (not the alpha, which nothing reads) at a design point, within 3.
    ::testing::AssertionResult greyAt(float x, float y, int grey) const {
        const auto g = static_cast<GLubyte>(grey);
        return shownPixelNear(pixelX(x), pixelY(y), gxColor4B{g, g, g, 255}, 3);
    }

    GxScene* m_scene = nullptr;
    GuideStep m_step;
    GxFingers m_fingers;
};

// Without holes a step has two phases: while lines remain, a release brings the next one, and once
// the last line is up the next touch-down completes the step. The control fills the 960 x 640
// screen, so a touch let through anywhere would show in its count.
TEST_F(GameGuideLayerTest, TextLinesAdvanceAtEachReleaseThenATouchCompletesAStepWithoutHoles) {
    m_step.textPos = GxPoint(560.0f, 100.0f);
    m_step.texts = {"one", "two", "three"};
    Control* control = addControl(GxRect(0.0f, 0.0f, 960.0f, 640.0f));
    show();
    EXPECT_EQ(line(), "one");
    EXPECT_TRUE(guide()->isGuideLayerShown());
    m_fingers.down(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(line(), "one") << "the line advances when the touch ends";
    m_fingers.up(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(line(), "two");
    // 0.35 s outlasts the 0.3 s of busy time that the release started.
    advance(0.35f);
    m_fingers.tap(GxPoint(900.0f, 600.0f));
    EXPECT_EQ(line(), "three");
    advance(0.35f);
    EXPECT_EQ(guide()->currentStepId(), -1);
    m_fingers.down(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(guide()->currentStepId(), 801) << "completed at touch-down";
    m_fingers.up(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(control->began, 0) << "no touch reached the control";
}

// textPos keeps its default, so no dialog label is built and the two lines have nowhere to appear.
// They must not hold the step up, or the player would have to tap through lines that cannot be
// seen.
TEST_F(GameGuideLayerTest, LinesWithoutATextBoxCountAsShown) {
    m_step.texts = {"one", "two"};
    show();
    EXPECT_EQ(overlay()->getDialogLabel(), nullptr);
    m_fingers.tap(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(guide()->currentStepId(), 801) << "the first touch completes the step";
}

// The hole spans x 100 to 300 and y 100 to 200. The tap at (600, 400) misses it but falls inside
// the second control, so a count of 0 there shows that the overlay kept the touch.
TEST_F(GameGuideLayerTest, AHoleLetsThroughOnlyTouchesThatBeginInIt) {
    const GxRect hole(100.0f, 100.0f, 200.0f, 100.0f);
    m_step.rects = {hole};
    Control* control = addControl(hole);
    Control* elsewhere = addControl(GxRect(500.0f, 300.0f, 200.0f, 200.0f));
    show();

    m_fingers.tap(GxPoint(600.0f, 400.0f));
    EXPECT_EQ(elsewhere->began, 0) << "outside every hole: swallowed";
    EXPECT_EQ(guide()->currentStepId(), -1);

    // Lets any busy time left by the swallowed tap run out, so the next press is judged by its
    // place alone.
    advance(0.35f);
    m_fingers.down(GxPoint(150.0f, 150.0f));
    EXPECT_EQ(control->began, 1);
    EXPECT_EQ(guide()->currentStepId(), -1);
    m_fingers.up(GxPoint(160.0f, 150.0f));
    EXPECT_EQ(guide()->currentStepId(), 801) << "released in the hole: completed";
    EXPECT_EQ(control->pressed, 1) << "and the control pressed";
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(guide()->isGuideLayerShown());
}

TEST_F(GameGuideLayerTest, ATouchDraggedOutOfTheHolePressesNothingAndTheNextIsSwallowed) {
    const GxRect hole(100.0f, 100.0f, 200.0f, 100.0f);
    m_step.rects = {hole};
    Control* control = addControl(GxRect(0.0f, 0.0f, 960.0f, 640.0f));
    GameGuideLayer* layer = show();
    m_fingers.down(GxPoint(150.0f, 150.0f));
    EXPECT_FALSE(layer->isSwallowingTouches());
    m_fingers.move(GxPoint(400.0f, 400.0f));
    EXPECT_EQ(control->moved, 0) << "no moves while the overlay is shown";
    m_fingers.up(GxPoint(400.0f, 400.0f));
    EXPECT_EQ(guide()->currentStepId(), -1);
    EXPECT_EQ(control->ended, 1);
    // The control's box is the whole screen and contains (400, 400), so a pressed count of 0 means
    // the overlay passed on an end position beyond the screen, not the finger's real one.
    EXPECT_EQ(control->pressed, 0) << "the control saw the touch end far away";
    EXPECT_EQ(overlay(), layer);

    advance(0.35f);
    m_fingers.tap(GxPoint(600.0f, 400.0f));
    EXPECT_EQ(control->began, 1) << "the next touch outside is swallowed";
}

// This step differs from the one in the previous tests by its id, 1153, and completes on the press
// instead of the release. The release must still get through after the completion, or the control
// would be left with a touch that began and never ended.
TEST_F(GameGuideLayerTest, SomeStepsCompleteAtTouchDownAndTheControlGetsTheWholeTouch) {
    const GxRect hole(100.0f, 100.0f, 200.0f, 100.0f);
    m_step.id = 1153;
    m_step.rects = {hole};
    Control* control = addControl(hole);
    show();
    m_fingers.down(GxPoint(150.0f, 150.0f));
    EXPECT_EQ(guide()->currentStepId(), 1153);
    EXPECT_EQ(control->began, 1);
    m_fingers.up(GxPoint(150.0f, 150.0f));
    EXPECT_EQ(control->pressed, 1);
}

// An ignored tap must not restart the busy time. The last tap comes 0.4 s after the accepted one
// but just 0.2 s after the ignored one, and it still has to bring the third line.
TEST_F(GameGuideLayerTest, ATapWithinABusyTimeIsClaimedAndIgnored) {
    m_step.textPos = GxPoint(560.0f, 100.0f);
    m_step.texts = {"one", "two", "three"};
    Control* control = addControl(GxRect(0.0f, 0.0f, 960.0f, 640.0f));
    show();
    m_fingers.tap(GxPoint(10.0f, 10.0f));
    ASSERT_EQ(line(), "two");
    advance(0.2f);
    m_fingers.tap(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(line(), "two") << "0.2 s later: ignored";
    EXPECT_EQ(control->began, 0);
    advance(0.2f);
    m_fingers.tap(GxPoint(10.0f, 10.0f));
    EXPECT_EQ(line(), "three");
}

// The expected angles fit the direction less the picture's own: the left hand gives 270 - 270 = 0
// and -90 - 270 = -360, the right hand 90 - 90 = 0. The -360 is kept as it is, since a full turn
// looks the same as none.
TEST_F(GameGuideLayerTest, HandsTakeTheirSideAndTurnByDirection) {
    m_step.pointers = {GuidePointer{GxPoint(300.0f, 300.0f), 270, {}},
                       GuidePointer{GxPoint(600.0f, 300.0f), -90, {}},
                       GuidePointer{GxPoint(100.0f, 100.0f), 90, {}}};
    GameGuideLayer* layer = show();
    std::vector<GxSprite*> hands;
    for (GxObject* child : *layer->getChildren()) {
        if (auto* sprite = dynamic_cast<GxSprite*>(child)) {
            hands.push_back(sprite);
        }
    }
    // The checks below index the hands in the order of the step's pointers, so the test has to
    // stop here if one is absent.
    ASSERT_EQ(hands.size(), 3u);
    GxTextureCache* textures = GxTextureCache::sharedTextureCache();
    GxTexture2D* left = textures->addImage("hand_Left.png");
    GxTexture2D* right = textures->addImage("hand_Right.png");
    EXPECT_EQ(hands[0]->getTexture(), left);
    EXPECT_FLOAT_EQ(hands[0]->getRotation(), 0.0f);
    EXPECT_EQ(hands[1]->getTexture(), left);
    EXPECT_FLOAT_EQ(hands[1]->getRotation(), -360.0f);
    EXPECT_EQ(hands[2]->getTexture(), right);
    EXPECT_FLOAT_EQ(hands[2]->getRotation(), 0.0f);

    // After 0.3 s a hand has moved 15 points the way it points: 300 to 285, 600 to 585, and 100 to
    // 115 for the right hand.
    advance(0.3f);
    EXPECT_NEAR(hands[0]->getPositionX(), 285.0f, 0.1f) << "moving left";
    EXPECT_NEAR(hands[1]->getPositionX(), 585.0f, 0.1f) << "moving left";
    EXPECT_NEAR(hands[2]->getPositionX(), 115.0f, 0.1f) << "moving right";
    EXPECT_NEAR(hands[2]->getPositionY(), 100.0f, 0.1f);
}

TEST_F(GameGuideLayerTest, HolesBrightenWhatTheDimmingDarkens) {
    // The grey sheet goes in at z-order -1, below the overlay, to give the dimming a known colour
    // to work on.
    m_scene->addChild(GxLayerColor::create(gxColor4B{128, 128, 128, 255}, 960.0f, 640.0f), -1);
    m_step.rects = {GxRect(0.0f, 0.0f, 300.0f, 640.0f)};
    show();
    refresh();
    // Dimmed: 128 x (1 - 100/255) = 78; lit: d + d (1 - d) of the dimmed d.
    EXPECT_TRUE(greyAt(700.0f, 320.0f, 78));
    EXPECT_TRUE(greyAt(150.0f, 320.0f, 132));

    m_step.rects.clear();
    m_step.circles = {GuideCircle{GxPoint(700.0f, 320.0f), 150.0f}};
    // The new overlay has to replace the old one. Were both on screen, the point outside the
    // circle would be dimmed twice, to about 47 instead of 78.
    show();
    refresh();
    // The circle doubles the dimmed colour; outside it stays dimmed.
    EXPECT_TRUE(greyAt(700.0f, 320.0f, 156));
    EXPECT_TRUE(greyAt(150.0f, 320.0f, 78));
}

// The counsellor's name plate belongs to the text box: where a step puts the box (the town's along the
// bottom, the battle's along the top, clear of the cards), the plate's gold shows at the box's upper left
// corner, and nothing of it stays behind.
TEST_F(GameGuideLayerTest, TheNamePlateGoesWhereTheTextBoxGoes) {
    m_scene->addChild(GxLayerColor::create(gxColor4B{128, 128, 128, 255}, 960.0f, 640.0f), -1);
    const gxColor4B gold{206, 164, 64, 255};
    struct Case {
        GxPoint textPos;
        GxPoint plate;
        GxPoint elsewhere;
    };
    // The plate point lies 380 left of and 73 above the text position in both cases: 560 - 380 =
    // 180, 100 + 73 = 173 and 540 + 73 = 613. The elsewhere point is the other case's plate, so
    // the second round also shows that the first plate has gone.
    const Case cases[] = {
        {GxPoint(560.0f, 100.0f), GxPoint(180.0f, 173.0f), GxPoint(180.0f, 613.0f)},
        {GxPoint(560.0f, 540.0f), GxPoint(180.0f, 613.0f), GxPoint(180.0f, 173.0f)},
    };
    m_step.texts = {"one"};
    for (const Case& c : cases) {
        m_step.textPos = c.textPos;
        GameGuideLayer* layer = show();
        ASSERT_NE(layer->getNamePlate(), nullptr);
        refresh();
        EXPECT_TRUE(shownPixelNear(pixelX(c.plate.x), pixelY(c.plate.y), gold, 3)) << c.textPos.y;
        // The background under the text box's dimming alone: 128 x (1 - 102/255).
        EXPECT_TRUE(greyAt(c.elsewhere.x, c.elsewhere.y, 77)) << c.textPos.y;
    }
}

TEST_F(GameGuideLayerTest, BuildingAndEnteringTellTheOtherScreens) {
    Notes notes;
    GxNotificationCenter* centre = GxNotificationCenter::sharedNotificationCenter();
    // The observers and the listener have to be in place before show(), because the overlay sends
    // its messages while it is being built and entered.
    centre->addObserver(&notes, gxSelector(&Notes::onDisableMove), "disableMove", nullptr);
    centre->addObserver(&notes, gxSelector(&Notes::onOffset), "MainPageContentOffset", nullptr);
    EventRecorder recorder;
    GameListener::addListener(GameGuideLayer::kEventFirstTownChapter, &recorder);

    m_step.group = 2;
    m_step.contentOffset = 600;
    show();
    EXPECT_EQ(notes.disableMoves, 1);
    // The step's content offset goes out with its sign turned, 600 as -600.
    EXPECT_EQ(notes.offset, -600);
    EXPECT_EQ(recorder.events, std::vector<int>{GameGuideLayer::kEventFirstTownChapter});

    // A preceding step's id makes this a later step of the group, so the event must not be sent a
    // second time.
    m_step.preId = 31;
    show();
    EXPECT_EQ(recorder.events.size(), 1u) << "only a group's first step";
    // notes lives on the stack, so the centre must let go of its address before the test returns.
    centre->removeAllObservers(&notes);
}

// Removes the layer directly instead of completing its step. The clean-up has to hang on the
// layer's leaving, or moves would stay withheld from the controls and the manager would go on
// reporting a guide as shown.
TEST_F(GameGuideLayerTest, LeavingAnyWayGivesDragsBackAndClearsTheShownFlag) {
    const GxRect hole(100.0f, 100.0f, 200.0f, 100.0f);
    m_step.rects = {hole};
    Control* control = addControl(hole);
    show();
    overlay()->removeFromParentAndCleanup(true);
    EXPECT_FALSE(guide()->isGuideLayerShown());
    m_fingers.down(GxPoint(150.0f, 150.0f));
    m_fingers.move(GxPoint(160.0f, 150.0f));
    EXPECT_EQ(control->moved, 1);
    m_fingers.up(GxPoint(160.0f, 150.0f));
}

}  // namespace
}  // namespace gx::test
