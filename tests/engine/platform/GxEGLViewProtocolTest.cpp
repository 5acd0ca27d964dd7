/*
 * Checks how a view fits a design size into its frame, how it converts points for the viewport and
 * scissor box, and how it tracks touches. A bare view without a window supplies the frame size,
 * while the director and the graphics context come from the fixture. Setting the design size fixes
 * the scale and the viewport offset, and the later conversions of rectangles and touches use both.
 * The touch tests send events by platform id and read back from a recorder the index given to each
 * touch. Views share one touch table, so each touch test has to leave it empty.
 */
#include "engine/platform/GxEGLViewProtocol.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxTouchRecorder.h"

namespace gx::test {
namespace {

// The protocol alone, on a frame of any size.
class TestView : public GxEGLViewProtocol {
public:
    // The frame size has to be known before a design size is set, because the scale is one divided
    // by the other.
    TestView(float width, float height) { setFrameSize(width, height); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class GxEGLViewProtocolTest : public GxDirectorFixture {};

// The scales are frame pixels per design point and viewPort is in frame pixels, while visibleSize
// and visibleOrigin are in design points.
struct PolicyCase {
    const char* name;
    GxSize frame;
    ResolutionPolicy policy;
    GxSize design;  // after the policy
    float scaleX;
    float scaleY;
    GxRect viewPort;
    GxSize visibleSize;
    GxPoint visibleOrigin;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in messages instead
// of its raw bytes.
void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.name;
}

class GxEGLViewPolicyTest : public GxEGLViewProtocolTest, public ::testing::WithParamInterface<PolicyCase> {};

// The tolerance matches the expected values, which are written to three decimals.
void expectRect(const GxRect& actual, const GxRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.01f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.01f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.01f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.01f);
}

TEST_P(GxEGLViewPolicyTest, FitsTheDesignOfNineSixtyBySixForty) {
    const PolicyCase& c = GetParam();
    TestView view(c.frame.width, c.frame.height);
    view.setDesignResolutionSize(960.0f, 640.0f, c.policy);

    EXPECT_EQ(view.getResolutionPolicy(), c.policy);
    EXPECT_TRUE(view.getDesignResolutionSize().equals(c.design));
    EXPECT_NEAR(view.getScaleX(), c.scaleX, 0.0001f);
    EXPECT_NEAR(view.getScaleY(), c.scaleY, 0.0001f);
    expectRect(view.getViewPortRect(), c.viewPort);
    EXPECT_NEAR(view.getVisibleSize().width, c.visibleSize.width, 0.01f);
    EXPECT_NEAR(view.getVisibleSize().height, c.visibleSize.height, 0.01f);
    EXPECT_NEAR(view.getVisibleOrigin().x, c.visibleOrigin.x, 0.01f);
    EXPECT_NEAR(view.getVisibleOrigin().y, c.visibleOrigin.y, 0.01f);
    EXPECT_TRUE(director()->getWinSize().equals(c.design)) << "the director draws in the design size";
}

// The two width ratios, about 1.1833 and 2.1333. The matching height ratios are 640 / 640 = 1 and
// 1536 / 640 = 2.4.
constexpr float kWide = 1136.0f / 960.0f;
constexpr float kPad = 2048.0f / 960.0f;

// Show-all takes the smaller ratio and centres the rest: on the pad 640 * 2.1333 = 1365.333,
// leaving bars of (1536 - 1365.333) / 2 = 85.333. No-border takes the larger: 640 * 1.1833 =
// 757.333 overhangs by 58.667 on each side, so 640 / 1.1833 = 540.845 points stay visible,
// starting at (640 - 540.845) / 2 = 49.577. The fixed policies keep one design side and compute
// the other, rounded up: 540.845 becomes 541, which is why that viewport is slightly taller than
// the frame.
INSTANTIATE_TEST_SUITE_P(Policies, GxEGLViewPolicyTest,
                         ::testing::Values(PolicyCase{"ShowAllOnAWidePhone",
                                                      {1136, 640},
                                                      kResolutionShowAll,
                                                      {960, 640},
                                                      1,
                                                      1,
                                                      {88, 0, 960, 640},
                                                      {960, 640},
                                                      {0, 0}},
                                           PolicyCase{"ShowAllOnAPad",
                                                      {2048, 1536},
                                                      kResolutionShowAll,
                                                      {960, 640},
                                                      kPad,
                                                      kPad,
                                                      {0, 85.333f, 2048, 1365.333f},
                                                      {960, 640},
                                                      {0, 0}},
                                           PolicyCase{"ExactFitStretches",
                                                      {1136, 640},
                                                      kResolutionExactFit,
                                                      {960, 640},
                                                      kWide,
                                                      1,
                                                      {0, 0, 1136, 640},
                                                      {960, 640},
                                                      {0, 0}},
                                           PolicyCase{"NoBorderCutsTheTopAndBottom",
                                                      {1136, 640},
                                                      kResolutionNoBorder,
                                                      {960, 640},
                                                      kWide,
                                                      kWide,
                                                      {0, -58.667f, 1136, 757.333f},
                                                      {960, 540.845f},
                                                      {0, 49.577f}},
                                           PolicyCase{"FixedHeightWidensTheDesign",
                                                      {1136, 640},
                                                      kResolutionFixedHeight,
                                                      {1136, 640},
                                                      1,
                                                      1,
                                                      {0, 0, 1136, 640},
                                                      {1136, 640},
                                                      {0, 0}},
                                           PolicyCase{"FixedWidthHeightensTheDesign",
                                                      {2048, 1536},
                                                      kResolutionFixedWidth,
                                                      {960, 720},
                                                      kPad,
                                                      kPad,
                                                      {0, 0, 2048, 1536},
                                                      {960, 720},
                                                      {0, 0}},
                                           PolicyCase{"FixedWidthRoundsTheHeightUp",
                                                      {1136, 640},
                                                      kResolutionFixedWidth,
                                                      {960, 541},
                                                      kWide,
                                                      kWide,
                                                      {0, -0.092f, 1136, 640.183f},
                                                      {960, 541},
                                                      {0, 0}}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             // GoogleTest puts this into the test's name, so case names have to be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(GxEGLViewProtocolTest, AZeroDesignSizeChangesNothing) {
    TestView view(1136.0f, 640.0f);
    // One zero side is enough to refuse the call before the policy, the scale or the director is
    // touched.
    view.setDesignResolutionSize(0.0f, 640.0f, kResolutionShowAll);
    view.setDesignResolutionSize(960.0f, 0.0f, kResolutionShowAll);
    EXPECT_EQ(view.getResolutionPolicy(), kResolutionUnKnown);
    EXPECT_TRUE(view.getDesignResolutionSize().equals(GxSize(1136.0f, 640.0f))) << "the frame, as set";
    EXPECT_EQ(view.getScaleX(), 1.0f);
    // The director keeps the size the fixture gave it, since the refused calls never reach it.
    EXPECT_TRUE(director()->getWinSize().equals(GxSize(kGxGLTestWidth, kGxGLTestHeight)));
}

TEST_F(GxEGLViewProtocolTest, ViewportAndScissorAreSetInDesignPoints) {
    TestView pad(2048.0f, 1536.0f);
    pad.setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    pad.setViewPortInPoints(0.0f, 0.0f, 960.0f, 640.0f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The rectangle is scaled by 2.1333 and moved by the bar of 85.333. The results are cut to
    // whole pixels, so 85.333 becomes 85 and 1365.333 becomes 1365.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 85, 2048, 1365}));

    TestView phone(1136.0f, 640.0f);
    phone.setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    // isScissorEnabled asks the graphics state, so the test switches the scissor test on here and
    // off again at the end.
    glEnable(GL_SCISSOR_TEST);
    phone.setScissorInPoints(10.0f, 20.0f, 100.5f, 50.0f);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // The scale is 1 and the left bar is 88, so x is 10 + 88 = 98. The width of 100.5 loses its
    // fraction.
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{98, 20, 100, 50}));
    EXPECT_TRUE(phone.isScissorEnabled());
    // The rectangle is computed back from the stored box, 98 - 88 = 10, so the fraction lost on
    // the way in stays lost and the width reads 100.
    expectRect(phone.getScissorRect(), GxRect(10.0f, 20.0f, 100.0f, 50.0f));
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(phone.isScissorEnabled());
}

TEST_F(GxEGLViewProtocolTest, KeepsANonEmptyViewNameOfAtMostFortyNineCharacters) {
    TestView view(10.0f, 10.0f);
    view.setViewName("Tavrel");
    // An empty or null name is ignored and the earlier one stays.
    view.setViewName("");
    view.setViewName(nullptr);
    EXPECT_STREQ(view.getViewName(), "Tavrel");
    const std::string longName(60, 'x');
    view.setViewName(longName.c_str());
    // A name that is too long is cut to its first 49 characters rather than refused.
    EXPECT_EQ(std::string(view.getViewName()), std::string(49, 'x'));
}

class GxEGLViewTouchTest : public GxEGLViewProtocolTest {
protected:
    // The base set-up comes first, because setting the design size reaches the director. On this
    // frame show-all gives a scale of 1 and a left bar of 88, which the touch coordinates below
    // have to allow for.
    void SetUp() override {
        GxEGLViewProtocolTest::SetUp();
        m_view.setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
        m_view.setTouchDelegate(&m_delegate);
    }
    void TearDown() override {
        // The table is shared by every view: whatever a test left in progress ends here.
        std::vector<int> all;
        // Ids 0 to 19 cover the touches these tests leave in progress; an id that is not being
        // tracked does no harm in the cancel.
        for (int id = 0; id < 20; ++id) {
            all.push_back(id);
        }
        // The delegate is taken away first, so the clearing is not sent to the recorder.
        m_view.setTouchDelegate(nullptr);
        const std::vector<float> zeros(all.size(), 0.0f);
        m_view.handleTouchesCancel(static_cast<int>(all.size()), all.data(), zeros.data(), zeros.data());
        GxEGLViewProtocolTest::TearDown();
    }

    // The touch handlers take parallel arrays. Each of these helpers passes the addresses of its
    // own parameters as arrays of length one.
    void begin(int id, float x = 0.0f, float y = 0.0f) { m_view.handleTouchesBegin(1, &id, &x, &y); }
    void move(int id, float x = 0.0f, float y = 0.0f) { m_view.handleTouchesMove(1, &id, &x, &y); }
    void end(int id, float x = 0.0f, float y = 0.0f) { m_view.handleTouchesEnd(1, &id, &x, &y); }

    const GxTouchRecorder::Dispatch& last() const { return m_delegate.last(); }

    TestView m_view{1136.0f, 640.0f};
    GxTouchRecorder m_delegate;
};

TEST_F(GxEGLViewTouchTest, PassesTouchesInDesignPointsThroughTheirLife) {
    // The left bar is taken off and the scale is 1, so 188 becomes 100. There is no bar above or
    // below, so y stays 50.
    begin(1, 88.0f + 100.0f, 50.0f);
    move(1, 88.0f + 110.0f, 60.0f);
    end(1, 88.0f + 120.0f, 70.0f);
    ASSERT_EQ(m_delegate.dispatches.size(), 3u);
    const char* phases[] = {"began", "moved", "ended"};
    const GxPoint locations[] = {{100, 50}, {110, 60}, {120, 70}};
    for (int i = 0; i < 3; ++i) {
        const GxTouchRecorder::Dispatch& dispatch = m_delegate.dispatches[i];
        EXPECT_EQ(dispatch.phase, phases[i]);
        // The touch keeps index 0 from its beginning to its end, whatever its platform id.
        ASSERT_EQ(dispatch.indices, (std::vector<int>{0}));
        EXPECT_TRUE(dispatch.locations[0].equals(locations[i])) << phases[i];
    }
}

TEST_F(GxEGLViewTouchTest, ANewTouchTakesTheLowestFreeIndex) {
    // The ids start at 10 so that an id passed on in place of an index would show.
    const int ids[] = {10, 11, 12};
    const float xs[] = {0, 0, 0};
    m_view.handleTouchesBegin(3, ids, xs, xs);
    EXPECT_EQ(last().indices, (std::vector<int>{0, 1, 2}));
    end(11);
    EXPECT_EQ(last().indices, (std::vector<int>{1}));
    // Ending id 11 freed index 1 between two that are in use, and the new touch fills that gap.
    // The next one finds 0 to 2 taken and gets 3.
    begin(13);
    EXPECT_EQ(last().indices, (std::vector<int>{1}));
    begin(14);
    EXPECT_EQ(last().indices, (std::vector<int>{3}));
}

TEST_F(GxEGLViewTouchTest, ABeganForATrackedIdMakesNoSecondTouch) {
    begin(5, 100.0f, 100.0f);
    const std::size_t dispatches = m_delegate.dispatches.size();
    // The repeated begin neither takes another index nor reaches the delegate. The end that
    // follows still closes the first touch, at index 0.
    begin(5, 200.0f, 200.0f);
    EXPECT_EQ(m_delegate.dispatches.size(), dispatches) << "nothing new began, so nothing is dispatched";
    end(5, 100.0f, 100.0f);
    EXPECT_EQ(last().phase, "ended");
    EXPECT_EQ(last().indices, (std::vector<int>{0}));
}

TEST_F(GxEGLViewTouchTest, AnEndOfUntrackedTouchesStillReachesTheDelegateEmpty) {
    // An end is dispatched even when none of its ids is tracked, so a delegate has to cope with an
    // empty set. A move with nothing in it is dropped.
    end(99);
    ASSERT_EQ(m_delegate.dispatches.size(), 1u);
    EXPECT_EQ(last().phase, "ended");
    EXPECT_TRUE(last().indices.empty());
    move(99);
    EXPECT_EQ(m_delegate.dispatches.size(), 1u) << "an empty move is not dispatched";
}

TEST_F(GxEGLViewTouchTest, ASixthTouchIsIgnoredForItsWholeLife) {
    // Fills the five places there are, ids 1 to 5 on indices 0 to 4.
    for (int id = 1; id <= 5; ++id) {
        begin(id);
    }
    const std::size_t dispatches = m_delegate.dispatches.size();
    // With no index free the touch is not tracked, so neither its begin nor its move is
    // dispatched, and its end arrives empty.
    begin(6);
    move(6);
    EXPECT_EQ(m_delegate.dispatches.size(), dispatches);
    end(6);
    EXPECT_TRUE(last().indices.empty());

    for (int id = 1; id <= 5; ++id) {
        end(id);
        // Touches on neighbouring indices end one by one, and each still reports the index it
        // began with.
        EXPECT_EQ(last().indices, (std::vector<int>{id - 1}));
    }
    begin(7);
    EXPECT_EQ(last().indices, (std::vector<int>{0})) << "every index is free again";
}

TEST_F(GxEGLViewTouchTest, ACancelledTouchGivesItsIndexBack) {
    begin(1);
    begin(2);
    int id = 1;
    float x = 0.0f;
    // One zero serves for both coordinates; the cancel finds the touch by its id.
    m_view.handleTouchesCancel(1, &id, &x, &x);
    EXPECT_EQ(last().phase, "cancelled");
    EXPECT_EQ(last().indices, (std::vector<int>{0}));
    // Id 2 still holds index 1, so getting 0 shows that the cancel freed the index just as an end
    // does.
    begin(3);
    EXPECT_EQ(last().indices, (std::vector<int>{0}));
}

}  // namespace
}  // namespace gx::test
