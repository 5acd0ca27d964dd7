/*
 * Drives a scroll view with simulated fingers and drawn frames, then checks where its content ends
 * up, what its delegate hears and which pixels appear. makeView puts a view on stage with m_log as
 * its delegate, dragBy moves a finger across it, and frames lets glides and animations run.
 * Offsets are those of the content inside the view, so scrolling towards the top of tall content
 * makes y more negative. Touches, frames and checks have to come in that order, because a glide or
 * an animation advances only as frames are drawn.
 */
#include "extensions/scrollview/GxScrollView.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/GxLayerColor.h"
#include "engine/platform/linux/GxDevice.h"
#include "engine/platform/linux/GxEGLView.h"
#include "extensions/scrollview/GxScrollViewDelegate.h"
#include "tests/support/GxFingerFixture.h"

namespace gx::test {
namespace {

using extension::GxScrollView;
using extension::GxScrollViewDelegate;
using extension::kGxScrollViewDirectionBoth;
using extension::kGxScrollViewDirectionHorizontal;
using extension::kGxScrollViewDirectionNone;
using extension::kGxScrollViewDirectionVertical;

constexpr gxColor4B kWhite{255, 255, 255, 255};

// Every offset the view reports, in order, and the zooms.
class OffsetLog : public GxScrollViewDelegate {
public:
    void scrollViewDidScroll(GxScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(GxScrollView*) override { ++zooms; }

    std::vector<GxPoint> offsets;
    int zooms = 0;
};

// The window is 64 x 64 points (a point a pixel); the view covers x and y 4..28 of it. The content is
// 24 wide and 200 high unless a test says otherwise, so a vertical view scrolls it by 176 points.
constexpr GxPoint kViewOrigin{4.0f, 4.0f};
// The range of offsets on an axis runs from view size minus content size up to 0. With the tall
// content that is 24 - 200 = -176 to 0 on y, and just 0 on x, where the two sizes are equal.
constexpr GxSize kViewSize{24.0f, 24.0f};
constexpr GxSize kTallContent{24.0f, 200.0f};
constexpr GxPoint kInView{16.0f, 10.0f};
// Near the bottom of the view, so an upward move of up to 20 points stays inside it.
constexpr GxPoint kLowInView{16.0f, 5.0f};

class GxScrollViewTest : public GxFingerFixture {
protected:
    // A view on stage (one frame drawn, so it takes touches) reporting to m_log.
    GxScrollView* makeView(int direction, const GxSize& content = kTallContent, GxNode* parent = nullptr) {
        GxScrollView* view = GxScrollView::create(kViewSize);
        view->setDirection(direction);
        view->setContentSize(content);
        view->setPosition(kViewOrigin);
        view->setDelegate(&m_log);
        (parent ? parent : scene())->addChild(view);
        frame();
        return view;
    }

    // Down at from, a move past the threshold along the way to to (which moves nothing), then the rest
    // of the way to to in one step.
    void dragBy(const GxPoint& from, const GxPoint& by) {
        // by must not be zero, since its length divides it. The 10 points along the unit vector
        // get past the drag threshold of about 7.13, and only the second move scrolls. A drag by
        // (0, 4) from (16, 10) goes through (16, 20) to (16, 24), so the finger ends 14 points
        // above its start and a test that lifts it there adds no movement. The finger stays down
        // until the test lifts it.
        const GxPoint unit = by / std::hypot(by.x, by.y);
        const GxPoint past = from + unit * 10.0f;
        m_fingers.down(from);
        m_fingers.move(past);
        m_fingers.move(past + by);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    OffsetLog m_log;
};

struct ThresholdCase {
    const char* name;
    int dpi;
    float designSide;  // of the 64-pixel window: 32 makes the GL view's scale 2
    int direction;
    GxPoint move;
    bool passes;
};

class GxScrollViewThresholdTest : public GxScrollViewTest,
                                  public ::testing::WithParamInterface<ThresholdCase> {};

// 7/160 inch is 7.13 points at 163 dots per inch and a GL view scale of 1.
TEST_P(GxScrollViewThresholdTest, TheFirstMovePastTheThresholdMovesNothingAndTheNextMovesFully) {
    const ThresholdCase& c = GetParam();
    // The density and the design size are set before the view is made and touched, since both go
    // into the threshold measured in points.
    GxDevice::setDPI(c.dpi);
    GxEGLView::sharedOpenGLView()->setDesignResolutionSize(c.designSide, c.designSide, kResolutionExactFit);
    GxScrollView* view = makeView(c.direction);
    view->setContentOffset(GxPoint(0.0f, -100.0f));
    // Drops the report of the offset set just above, so that the count below covers the finger's
    // move alone.
    m_log.offsets.clear();

    m_fingers.down(kLowInView);
    m_fingers.move(kLowInView + c.move);
    EXPECT_EQ(view->isTouchMoved(), c.passes);
    EXPECT_TRUE(view->getContentOffset().equals(GxPoint(0.0f, -100.0f))) << "no jump by the way travelled";
    EXPECT_EQ(m_log.offsets.size(), c.passes ? 1u : 0u) << "passing reports an unchanged offset";

    m_fingers.move(kLowInView + c.move + GxPoint(0.0f, 3.0f));
    // Where the first move passed, the 3 points scroll in full: -100 + 3 = -97. Where 7 points
    // fell short, this move brings the way to 10 and passes only now, so it too moves nothing. The
    // sideways case has just 3 points along y and still does not pass.
    const float expectedY = c.passes ? -97.0f : -100.0f;
    EXPECT_FLOAT_EQ(view->getContentOffset().y, expectedY);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f) << "a vertical view keeps x";
}

// The limits are 7.13 points at 163 dots per inch, 14.26 at 326, and 3.57 at 163 with a scale of
// 2; each pair of cases lies just below and just above one of them. A vertical view measures y
// alone, so 10 points sideways count as none. With both axes the length counts: 5.2 and 5.2 make
// 7.35, which passes though neither part would.
const ThresholdCase kThresholds[] = {
    {"SevenPointsAt163", 163, 64.0f, kGxScrollViewDirectionVertical, {0.0f, 7.0f}, false},
    {"SevenAndAQuarterAt163", 163, 64.0f, kGxScrollViewDirectionVertical, {0.0f, 7.25f}, true},
    {"FourteenPointsAt326", 326, 64.0f, kGxScrollViewDirectionVertical, {0.0f, 14.0f}, false},
    {"FourteenAndAHalfAt326", 326, 64.0f, kGxScrollViewDirectionVertical, {0.0f, 14.5f}, true},
    {"ThreeAndAHalfAtScale2", 163, 32.0f, kGxScrollViewDirectionVertical, {0.0f, 3.5f}, false},
    {"ThreeAndTwoThirdsAtScale2", 163, 32.0f, kGxScrollViewDirectionVertical, {0.0f, 3.67f}, true},
    {"SidewaysOnAVerticalView", 163, 64.0f, kGxScrollViewDirectionVertical, {10.0f, 0.0f}, false},
    {"DiagonalLengthOnBothAxes", 163, 64.0f, kGxScrollViewDirectionBoth, {5.2f, 5.2f}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxScrollViewThresholdTest, ::testing::ValuesIn(kThresholds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxScrollViewTest, ALiftedDragGlidesWithAPerFrameDecayUntilItsStepIsOnePoint) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->setContentOffset(GxPoint(0.0f, -100.0f));
    // The last move of 4 points brings the content to -96 and also gives the glide its first step.
    // The lift below is where the drag ended, so it changes neither.
    dragBy(kInView, GxPoint(0.0f, 4.0f));
    m_fingers.up(kInView + GxPoint(0.0f, 14.0f));
    m_log.offsets.clear();
    // 60 frames are over twice the 28 that glide, so a glide that failed to stop would show as
    // extra reports. The steps add up to about 61 points, which leaves the content near -35, still
    // below the end at 0.
    frames(60);

    // 4, 3.8, 3.61, ...: 28 steps until the next one would be at most a point.
    float expected = -96.0f;
    float step = 4.0f;
    ASSERT_EQ(m_log.offsets.size(), 28u);
    for (const GxPoint& offset : m_log.offsets) {
        expected += step;
        step *= 0.95f;
        EXPECT_NEAR(offset.y, expected, 1e-3f);
        EXPECT_FLOAT_EQ(offset.x, 0.0f);
    }
    EXPECT_NEAR(view->getContentOffset().y, expected, 1e-3f) << "inside the range: nothing springs back";
}

TEST_F(GxScrollViewTest, AGlidePastTheEndStopsAtTheInsetAndSpringsBackIn015Seconds) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->setContentOffset(GxPoint(0.0f, -6.0f));
    dragBy(kInView, GxPoint(0.0f, 5.0f));
    m_fingers.up(kInView + GxPoint(0.0f, 15.0f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -1.0f);

    // -1 + 5 reaches 4; + 4.75 passes the inset of a fifth of the view (4.8): the glide ends there.
    frames(3);
    EXPECT_NEAR(view->getContentOffset().y, 8.75f, 1e-4f);
    frames(4);
    // Only bounds are checked during the way back, which leaves the easing curve open.
    const float halfway = view->getContentOffset().y;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 8.75f);
    // Nine frames of 1/60 s after the first step; one more for rounding of the elapsed time.
    frames(7);
    EXPECT_NEAR(view->getContentOffset().y, 0.0f, 1e-4f) << "back at the end after 0.15 s";
    const size_t reports = m_log.offsets.size();
    frames(5);
    EXPECT_NEAR(view->getContentOffset().y, 0.0f, 1e-4f);
    EXPECT_EQ(m_log.offsets.size(), reports) << "the animation's reports stopped with it";
}

TEST_F(GxScrollViewTest, WithTheClampTheContentStaysPinnedAtTheEndAndNothingSpringsBack) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->setClampOffset(true);
    view->setContentOffset(GxPoint(0.0f, -6.0f));
    dragBy(kLowInView, GxPoint(0.0f, 5.0f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -1.0f);
    // The drag ended 15 points above its start, so this move adds 7: -1 + 7 = 6 would lie past the
    // end, and the clamp makes it 0. The finger is at y = 27, still inside the view.
    m_fingers.move(kLowInView + GxPoint(0.0f, 22.0f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.0f) << "a drag past the end is held at it";
    m_fingers.up(kLowInView + GxPoint(0.0f, 22.0f));
    m_log.offsets.clear();
    frames(30);
    ASSERT_FALSE(m_log.offsets.empty()) << "the glide runs on, pinned";
    for (const GxPoint& offset : m_log.offsets) {
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
    }
}

struct OffsetCase {
    const char* name;
    bool bounceable;
    bool clamp;
    GxPoint requested;
    GxPoint expected;
};

class GxScrollViewOffsetTest : public GxScrollViewTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(GxScrollViewOffsetTest, AnOffsetSetAtOnceIsClampedOnlyWithoutBounceOrWithTheClamp) {
    const OffsetCase& c = GetParam();
    // 100 x 200 of content in a 24 x 24 view gives a range of -76..0 on x and -176..0 on y.
    GxScrollView* view = makeView(kGxScrollViewDirectionBoth, GxSize(100.0f, 200.0f));
    view->setBounceable(c.bounceable);
    view->setClampOffset(c.clamp);
    view->setContentOffset(c.requested);
    EXPECT_TRUE(view->getContentOffset().equals(c.expected));
    ASSERT_FALSE(m_log.offsets.empty());
    // The last report is the one compared, so earlier ones from setting up the view do not matter.
    EXPECT_TRUE(m_log.offsets.back().equals(c.expected)) << "the delegate hears of it";
}

// Each axis is clamped by itself: (30, -500) becomes (0, -176), as x lies above its range and y
// below. Without bounce (-90, 12) becomes (-76, 0) even though the clamp is off. Either setting is
// enough to hold the offset in range.
const OffsetCase kOffsets[] = {
    {"BouncingKeepsAnyOffset", true, false, {30.0f, -500.0f}, {30.0f, -500.0f}},
    {"ClampedWhileBouncing", true, true, {30.0f, -500.0f}, {0.0f, -176.0f}},
    {"ClampedWithoutBounce", false, false, {-90.0f, 12.0f}, {-76.0f, 0.0f}},
    {"InsideTheRangeUntouched", false, true, {-10.0f, -20.0f}, {-10.0f, -20.0f}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxScrollViewOffsetTest, ::testing::ValuesIn(kOffsets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxScrollViewTest, AContainerSmallerThanTheViewClampsToTheFarCornerButRelocatesLeftAndTop) {
    GxScrollView* view = makeView(kGxScrollViewDirectionBoth, GxSize(10.0f, 10.0f));
    // For content smaller than the view the range turns round: the minimum is 24 - 10 = 14, above
    // the maximum of 0. Clamping -5 then answers 14, so the minimum wins over the maximum.
    EXPECT_TRUE(view->minContainerOffset().equals(GxPoint(14.0f, 14.0f)));
    view->setBounceable(false);
    view->setContentOffset(GxPoint(-5.0f, -5.0f));
    EXPECT_TRUE(view->getContentOffset().equals(GxPoint(14.0f, 14.0f)));
    // Bounce has to be back on here, or setting (5, 5) would be clamped to (14, 14) before the
    // relocation could be seen.
    view->setBounceable(true);
    view->setContentOffset(GxPoint(5.0f, 5.0f));
    view->relocateContainer(false);
    // At x = 0 the content touches the left edge, and at y = 14 its top is at 14 + 10 = 24, the
    // top of the view.
    EXPECT_TRUE(view->getContentOffset().equals(GxPoint(0.0f, 14.0f)));
}

TEST_F(GxScrollViewTest, AnAnimatedOffsetArrivesIn015SecondsReportingEveryFrame) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->setContentOffset(GxPoint(0.0f, -90.0f), true);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.0f) << "nothing moves before the next frame";
    frames(5);
    EXPECT_LT(view->getContentOffset().y, 0.0f);
    EXPECT_GT(view->getContentOffset().y, -90.0f);
    // 11 frames in all: one that shows the start, nine of 1/60 s for the 0.15 s, and one to spare
    // for rounding.
    frames(6);
    EXPECT_NEAR(view->getContentOffset().y, -90.0f, 1e-4f);
    // A lower bound, since rounding of the elapsed time may add a frame; the check after it is
    // exact, because an animation that has ended must report nothing more.
    EXPECT_GE(m_log.offsets.size(), 9u);
    const size_t reports = m_log.offsets.size();
    frames(3);
    EXPECT_EQ(m_log.offsets.size(), reports);

    // The first step of an action shows its start; a zero duration ends at the step after.
    view->setContentOffsetInDuration(GxPoint(0.0f, -20.0f), 0.0f);
    frames(2);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -20.0f);
}

TEST_F(GxScrollViewTest, TurningTouchOffMidDragForgetsTheFingerAndStartsNoGlide) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->setContentOffset(GxPoint(0.0f, -100.0f));
    dragBy(kInView, GxPoint(0.0f, 4.0f));
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    // The view has let go of this finger already, so its lift must not start a glide: the content
    // stays at -100 + 4 = -96.
    m_fingers.up(kInView + GxPoint(0.0f, 14.0f));
    frames(10);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -96.0f);

    // A finger kept from before would make the next down a second one, and the drag by 2 points
    // would not scroll to -94.
    view->setTouchEnabled(true);
    dragBy(kInView, GxPoint(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -94.0f) << "the next drag starts afresh";
}

TEST_F(GxScrollViewTest, AViewHiddenUnderTheFingerStillLetsGoOfIt) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->setContentOffset(GxPoint(0.0f, -100.0f));
    dragBy(kInView, GxPoint(0.0f, 4.0f));
    view->setVisible(false);
    // This lift reaches the view while it is hidden and is the only end the touch gets. Ignoring
    // it because of the visibility would leave the finger counted as down.
    m_fingers.up(kInView + GxPoint(0.0f, 14.0f));
    view->setVisible(true);
    frames(5);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -96.0f) << "no glide";
    dragBy(kInView, GxPoint(0.0f, 2.0f));
    EXPECT_TRUE(view->isDragging()) << "one finger, not a pinch with a stale one";
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -94.0f);
}

TEST_F(GxScrollViewTest, ATouchOutsideTheViewIsNotClaimed) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->setContentOffset(GxPoint(0.0f, -100.0f));
    // x = 40 is right of the view's edge at 28, while y stays within its height, so x alone
    // decides here.
    dragBy(GxPoint(40.0f, 10.0f), GxPoint(0.0f, 4.0f));
    EXPECT_FALSE(view->isDragging());
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -100.0f);
}

TEST_F(GxScrollViewTest, UnderAMirroredParentTheViewRectangleKeepsAPositiveSize) {
    GxNode* mirror = GxNode::create();
    mirror->setScaleX(-1.0f);
    mirror->setPosition(48.0f, 0.0f);
    scene()->addChild(mirror);
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical, kTallContent, mirror);
    // The view's origin lands at x = 44 and its rectangle runs left from there.
    EXPECT_TRUE(view->getViewRect().equals(GxRect(20.0f, 4.0f, 24.0f, 24.0f)));
    view->setContentOffset(GxPoint(0.0f, -100.0f));
    // x = 30 lies inside the mirrored 20..44 but outside the unmirrored 4..28, so the drag works
    // only with the mirrored rectangle. The mirror leaves y alone, hence -100 + 4.
    dragBy(GxPoint(30.0f, 10.0f), GxPoint(0.0f, 4.0f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -96.0f);
}

TEST_F(GxScrollViewTest, WithoutADirectionADragMovesBothAxesAndNothingSpringsBack) {
    GxScrollView* view = makeView(kGxScrollViewDirectionNone, GxSize(100.0f, 200.0f));
    view->setContentOffset(GxPoint(-10.0f, -10.0f));
    dragBy(kInView, GxPoint(3.0f, 4.0f));
    EXPECT_TRUE(view->getContentOffset().equals(GxPoint(-7.0f, -6.0f)));
    view->setContentOffset(GxPoint(20.0f, 20.0f));
    // (20, 20) lies past the end at 0 on both axes, yet a view without a direction has no edge to
    // bring the content back to.
    view->relocateContainer(false);
    EXPECT_TRUE(view->getContentOffset().equals(GxPoint(20.0f, 20.0f)));
}

struct PinchCase {
    const char* name;
    float minScale;
    float maxScale;
    float spread;  // the fingers' distance at the end over the one at the start
    float scale;
};

class GxScrollViewPinchTest : public GxScrollViewTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(GxScrollViewPinchTest, TwoFingersZoomWithinTheLimits) {
    const PinchCase& c = GetParam();
    GxScrollView* view = makeView(kGxScrollViewDirectionBoth, GxSize(100.0f, 100.0f));
    view->setMinScale(c.minScale);
    view->setMaxScale(c.maxScale);
    // The fingers start 4 points apart around x = 16 and end 4 * spread apart around the same
    // point. With a spread of 2 they move to 12 and 20, 8 points apart, which asks for twice the
    // scale; with 0.5 they move to 15 and 17, which asks for half.
    m_fingers.down(GxPoint(14.0f, 16.0f), 0);
    m_fingers.down(GxPoint(18.0f, 16.0f), 1);
    // The second finger turns the touch from a drag into a pinch.
    EXPECT_FALSE(view->isDragging());
    m_fingers.move(GxPoint(16.0f - 2.0f * c.spread, 16.0f), 0);
    m_fingers.move(GxPoint(16.0f + 2.0f * c.spread, 16.0f), 1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), c.scale);
    EXPECT_GE(m_log.zooms, 1) << "told even when the limits keep the scale";
}

// A scale outside the limits is held at the nearer one: 2 becomes 1.5 under a maximum of 1.5, and
// 0.5 becomes 0.75 over a minimum of 0.75.
const PinchCase kPinches[] = {
    {"LimitsOfOneKeepTheScale", 1.0f, 1.0f, 2.0f, 1.0f},
    {"SpreadToTwice", 0.5f, 3.0f, 2.0f, 2.0f},
    {"HeldAtTheMaximum", 0.5f, 1.5f, 2.0f, 1.5f},
    {"HeldAtTheMinimum", 0.75f, 3.0f, 0.5f, 0.75f},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxScrollViewPinchTest, ::testing::ValuesIn(kPinches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxScrollViewTest, ChildrenGoIntoTheContainerAndCountAsVisibleOnlyInsideTheView) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    GxNode* near = GxNode::create();
    near->setContentSize(GxSize(10.0f, 10.0f));
    near->setPosition(0.0f, 20.0f);
    GxNode* far = GxNode::create();
    far->setContentSize(GxSize(10.0f, 10.0f));
    far->setPosition(0.0f, 150.0f);
    view->addChild(near);
    view->addChild(far);
    EXPECT_EQ(near->getParent(), view->getContainer());
    EXPECT_TRUE(near->getAnchorPoint().equals(GxPointZero));
    // near spans y 20..30 and the view shows 0..24, so overlapping in part is enough to count as
    // visible.
    EXPECT_TRUE(view->isNodeVisible(near));
    EXPECT_FALSE(view->isNodeVisible(far));
    // The view now shows y 140..164 of the content, which holds far at 150..160 and leaves near
    // below.
    view->setContentOffset(GxPoint(0.0f, -140.0f));
    EXPECT_FALSE(view->isNodeVisible(near));
    EXPECT_TRUE(view->isNodeVisible(far));
}

TEST_F(GxScrollViewTest, ContentOutsideTheViewIsNotDrawn) {
    GxScrollView* view = makeView(kGxScrollViewDirectionVertical);
    view->addChild(GxLayerColor::create(kWhite, 64.0f, 200.0f));
    // The layer now covers x -16..48 and y -46..154 of the window, well past the view on each
    // side. Black around the view therefore comes from the clipping, and pixels 4 and 27 are the
    // first and last inside it while 3 and 28 are just outside.
    view->setContentOffset(GxPoint(-20.0f, -50.0f));
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(4, 4, kWhite));
        EXPECT_TRUE(pixelNear(27, 27, kWhite));
        EXPECT_TRUE(pixelNear(3, 16, kBlack));
        EXPECT_TRUE(pixelNear(28, 16, kBlack));
        EXPECT_TRUE(pixelNear(16, 28, kBlack));
    });
    // A scissor left on would cut whatever is drawn after the view.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    view->setClippingToBounds(false);
    // (40, 40) is under the layer but outside the view, so it turns white once the clipping is
    // off.
    drawFrame([&] { EXPECT_TRUE(pixelNear(40, 40, kWhite)); });
}

TEST_F(GxScrollViewTest, ANestedViewClipsWithinTheOuterOneAndPutsItsScissorBack) {
    // Outer view over 4..28; the inner view, inside the outer content, over 16..40 of the window.
    GxScrollView* outer = makeView(kGxScrollViewDirectionVertical);
    GxScrollView* inner = GxScrollView::create(kViewSize);
    inner->setPosition(12.0f, 12.0f);
    outer->addChild(inner);
    inner->addChild(GxLayerColor::create(kWhite, 64.0f, 64.0f));
    // Drawn after the inner view, inside the outer one: still held to the outer rectangle.
    GxLayerColor* later = GxLayerColor::create(kRed, 64.0f, 64.0f);
    // In the window the layer starts at x = 34, right of the outer edge at 28. If the inner view
    // switched the scissor off when done, red would appear at (34, 10).
    later->setPosition(30.0f, 0.0f);
    outer->addChild(later, 1);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(20, 20, kWhite));
        EXPECT_TRUE(pixelNear(27, 27, kWhite)) << "the corner both views share";
        EXPECT_TRUE(pixelNear(30, 30, kBlack)) << "inside the inner view, outside the outer";
        EXPECT_TRUE(pixelNear(10, 10, kBlack)) << "inside the outer view, outside the inner";
        EXPECT_TRUE(pixelNear(34, 10, kBlack)) << "the later sibling stays inside the outer view";
    });
    // Now the layer starts at x = 14 and covers (26, 6), a point inside the outer view but below
    // the inner one. Red there shows that the layer is drawn at all and that the inner rectangle
    // does not stay in force.
    later->setPosition(10.0f, 0.0f);
    drawFrame([&] { EXPECT_TRUE(pixelNear(26, 6, kRed)); });
}

}  // namespace
}  // namespace gx::test
