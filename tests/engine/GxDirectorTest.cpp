/*
 * Checks GxDirector frame by frame, with a clock the tests set by hand and display refreshes they
 * trigger themselves. A refresh lets the display link tick, and a tick draws only when the
 * animation interval is due; a drawn frame can switch to a waiting scene, run the scheduler and
 * visit the scene. RecordingScene and the tickers write down what the director calls, and the
 * tests compare those logs and the frame counts. Ending a director only asks for its purge, which
 * the next pass of its main loop carries out, so a test has to let that pass run before it looks
 * at the result.
 */
#include "engine/GxDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/GxDisplayLinkDirector.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxActionInterval.h"
#include "engine/actions/GxActionManager.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/TypeInfo.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// A scene that writes each life-cycle call the director makes into a log.
class RecordingScene : public GxScene {
public:
    RecordingScene(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // Written from the destructor, so the log must outlive the scene, even one the director still
    // holds when the test body ends.
    ~RecordingScene() override { record("destroyed"); }

    static RecordingScene* create(Log* log, const std::string& name) {
        auto* scene = new RecordingScene(log, name);
        return gxAutoreleaseIfInit(scene, scene->init());
    }

    void onEnter() override {
        // The overrides log before they call the base, so an entry comes ahead of whatever the
        // base sets off.
        record("onEnter");
        GxScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("onEnterTransitionDidFinish");
        GxScene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("onExitTransitionDidStart");
        GxScene::onExitTransitionDidStart();
    }
    void onExit() override {
        record("onExit");
        GxScene::onExit();
    }
    void cleanup() override {
        record("cleanup");
        GxScene::cleanup();
    }
    void visit() override {
        ++visits;
        GxScene::visit();
    }

    int visits = 0;

private:
    void record(const char* what) { m_log->push_back(m_name + "." + what); }

    Log* m_log;
    std::string m_name;
};

// Counts its per-frame updates and the dts they brought.
class Ticker : public GxObject {
public:
    void update(float dt) override { dts.push_back(dt); }
    void tick(float) { ++ticks; }

    std::vector<float> dts;
    int ticks = 0;
};

class GxDirectorTest : public GxDirectorFixture {
protected:
    // Starts the animation at start and draws one frame at next; answers the frame's delta time.
    float deltaTimeBetween(const gxTimeval& start, const gxTimeval& next) {
        // The clock has to stand at start before the animation starts, because the frame is
        // measured from there.
        m_clock.set(start);
        director()->startAnimation();
        m_clock.set(next);
        director()->drawScene();
        return director()->getDeltaTime();
    }

    // Frames drawn over the given number of display refreshes.
    unsigned int framesOver(int refreshes) {
        const unsigned int before = director()->getTotalFrames();
        refresh(refreshes);
        return director()->getTotalFrames() - before;
    }

    // Outlives the scenes, which TearDown's purge may call last.
    Log m_log;
};

TEST_F(GxDirectorTest, ItsTypeInfoIsTheHashOfItsTypeName) {
    // This is the compiler's mangled name of gx::GxDirector, with 10 as the length of
    // "GxDirector". The object itself is a GxDisplayLinkDirector, as the next line shows, yet its
    // type info is that of the base.
    EXPECT_EQ(director()->getClassTypeInfo(), gxTypeNameHash("N2gx10GxDirectorE"));
    EXPECT_NE(dynamic_cast<GxDisplayLinkDirector*>(director()), nullptr);
}

TEST_F(GxDirectorTest, StartsWithTheDefaultsAndTheMainThread) {
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director()->getProjection(), kGxDirectorProjection3D);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(director()->getMainThreadId(), std::this_thread::get_id());
    EXPECT_NE(director()->getScheduler(), nullptr);
    EXPECT_NE(director()->getActionManager(), nullptr);
    EXPECT_NE(director()->getTouchDispatcher(), nullptr);
    EXPECT_NE(director()->getKeypadDispatcher(), nullptr);
    EXPECT_NE(director()->getAccelerometer(), nullptr);
    EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(director()->getVisibleSize().equals(GxSizeZero)) << "no GL view yet";
}

struct DeltaTimeCase {
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    gxTimeval start;
    gxTimeval next;
    float expected;
};

// GoogleTest finds this through the argument's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const DeltaTimeCase& c, std::ostream* os) {
    *os << c.name;
}

class GxDirectorDeltaTimeTest : public GxDirectorTest, public ::testing::WithParamInterface<DeltaTimeCase> {};

TEST_P(GxDirectorDeltaTimeTest, FollowsTheFrameRules) {
    const DeltaTimeCase& c = GetParam();
    EXPECT_FLOAT_EQ(deltaTimeBetween(c.start, c.next), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GxDirectorDeltaTimeTest,
    ::testing::Values(DeltaTimeCase{"OneNominalFrame", {1000, 0}, {1000, 33333}, 0.033333f},
                      DeltaTimeCase{"AcrossASecond", {1000, 900000}, {1001, 50000}, 0.15f},
                      DeltaTimeCase{"ExactlyTheLongestFrame", {1000, 0}, {1000, 200000}, 0.2f},
                      DeltaTimeCase{"AStallCountsAsOneSixtieth", {1000, 0}, {1000, 250000}, 1.0f / 60.0f},
                      DeltaTimeCase{"ALongStall", {1000, 0}, {1100, 0}, 1.0f / 60.0f},
                      DeltaTimeCase{"NoTimePassed", {1000, 500}, {1000, 500}, 0.0f},
                      DeltaTimeCase{"TheClockWentBack", {1000, 500000}, {999, 900000}, 0.0f}),
    [](const ::testing::TestParamInfo<DeltaTimeCase>& info) { return std::string(info.param.name); });

TEST_F(GxDirectorTest, TheFirstFrameAfterResumingMeasuresFromTheResume) {
    auto* ticker = new Ticker();
    director()->getScheduler()->scheduleUpdateForTarget(ticker, 0, false);
    director()->startAnimation();
    director()->pause();
    m_clock.advance(30.0);
    director()->drawScene();
    EXPECT_TRUE(ticker->dts.empty()) << "nothing scheduled runs while paused";

    // Measured from the last drawn frame, the next one would come to 120.05 s, a stall, and count
    // as 1/60. The expected 0.05 shows that resume() sets the starting point anew.
    m_clock.advance(120.0);
    director()->resume();
    m_clock.advance(0.05);
    director()->drawScene();
    ASSERT_EQ(ticker->dts.size(), 1u);
    EXPECT_NEAR(ticker->dts[0], 0.05f, 1e-6f);
    // Taken out of the scheduler first, so that no later frame calls a ticker the test is done
    // with.
    director()->getScheduler()->unscheduleAllForTarget(ticker);
    ticker->release();
}

TEST_F(GxDirectorTest, PausingTwiceKeepsTheFirstIntervalAndResumingUnpausedDoesNothing) {
    director()->setAnimationInterval(1.0 / 30.0);
    // The director is not paused, so this must not put a stored interval over the 1/30 just set.
    director()->resume();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);

    director()->pause();
    // Pausing stores the interval and slows the director to 0.25 s. A second pause that stored
    // again would keep 0.25, and resume() would bring that back instead of 1/30.
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 0.25);

    director()->resume();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
}

TEST_F(GxDirectorTest, DrawsEverySecondRefreshAtThirtyAndEveryFifteenthWhilePaused) {
    director()->runWithScene(RecordingScene::create(&m_log, "scene"));
    // Refreshes come 60 a second, so at 1/60 each one draws. At 1/30 it is 30 / 2 = 15 frames, and
    // at the paused interval of 0.25 s, which is 15 refreshes, 30 / 15 = 2.
    EXPECT_EQ(framesOver(30), 30u);

    director()->setAnimationInterval(1.0 / 30.0);
    EXPECT_EQ(framesOver(30), 15u);

    director()->pause();
    EXPECT_EQ(framesOver(30), 2u);

    director()->resume();
    EXPECT_EQ(framesOver(30), 15u);
}

TEST_F(GxDirectorTest, StoppedDrawsNothingAndStartingAgainUsesTheStoredInterval) {
    director()->runWithScene(GxScene::create());
    director()->stopAnimation();
    // Setting the interval while stopped must only store it: no frame follows until
    // startAnimation(), and then 10 refreshes give 10 / 2 = 5.
    director()->setAnimationInterval(1.0 / 30.0);
    EXPECT_EQ(framesOver(10), 0u);
    director()->startAnimation();
    EXPECT_EQ(framesOver(10), 5u);
}

TEST_F(GxDirectorTest, SwitchesToTheNextSceneAtTheNextFrameAndKeepsBothOnTheStack) {
    RecordingScene* first = RecordingScene::create(&m_log, "first");
    director()->runWithScene(first);
    refresh();
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(m_log, (Log{"first.onEnter", "first.onEnterTransitionDidFinish"}));
    EXPECT_EQ(first->visits, 1);

    m_log.clear();
    RecordingScene* second = RecordingScene::create(&m_log, "second");
    director()->runWithScene(second);
    EXPECT_EQ(director()->getRunningScene(), first) << "the switch waits for the next frame";
    // Empties the pool, so the waiting second scene lives on the director's reference until the
    // switch.
    GxPooledTest::drain();
    refresh();
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(m_log, (Log{"first.onExitTransitionDidStart", "first.onExit", "second.onEnter",
                          "second.onEnterTransitionDidFinish"}))
        << "runWithScene does not clean the old scene up, and the scenes stack keeps it";
    EXPECT_EQ(second->visits, 1);
}

TEST_F(GxDirectorTest, EndWhileStoppedStillPurgesAtTheNextTick) {
    attachView();
    director()->runWithScene(RecordingScene::create(&m_log, "scene"));
    refresh();
    m_log.clear();
    director()->stopAnimation();
    // The purge waits for a tick, which a stopped director would not get, so end() has to leave a
    // display link running. The count of 1 below checks that.
    director()->end();
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 1u);

    refresh();
    forgetDirector();
    EXPECT_EQ(m_log,
              (Log{"scene.onExitTransitionDidStart", "scene.onExit", "scene.cleanup", "scene.destroyed"}));
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 0u) << "the display link goes with the director";
    EXPECT_EQ(GxEGLView::sharedOpenGLView()->getDesignResolutionSize().width, kGxGLTestWidth)
        << "the GL view outlives the director";

    // What the director installed went with it: touches answer in view coordinates again.
    GxTouch touch;
    touch.setTouchInfo(0, 10.0f, 20.0f);
    EXPECT_TRUE(touch.getLocation().equals(GxPoint(10.0f, 20.0f)));
    // The next director is a new one, with its defaults.
    GxDirector* next = GxDirector::sharedDirector();
    EXPECT_EQ(next->getRunningScene(), nullptr);
    EXPECT_EQ(next->getTotalFrames(), 0u);
    // end() only marks the director for the purge; the loop pass run by hand here carries it out,
    // so this extra director is not left over for the next test.
    next->end();
    next->mainLoop();
}

// A function still queued when the director ends goes with it, unrun, and lets go of what it holds: a node
// it holds would otherwise keep the scheduler, which the node holds, alive with it.
TEST_F(GxDirectorTest, EndingDropsTheQueuedFunctionsAndWhatTheyHold) {
    attachView();
    director()->runWithScene(GxScene::create());
    refresh();
    bool ran = false;
    bool destroyed = false;
    {
        GxNode* node = GxNode::create();
        node->setDestroyCallback([&destroyed] { destroyed = true; });
        const GxRetainRef held(node);
        // The capture copies held, so the queued function keeps a reference of its own after the
        // block ends. The delay of 5 s is far longer than the time the test lets pass.
        director()->performAfterDelay([held, &ran] { ran = true; }, 5.0f);
    }
    // With the pool's reference gone as well, the function's copy is the last one, so destroyed
    // can turn true only when the function itself is dropped.
    GxPoolManager::sharedPoolManager()->pop();
    EXPECT_FALSE(destroyed) << "the queued function holds it";
    purgeDirector();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(destroyed);
}

TEST_F(GxDirectorTest, ANewDirectorTakesTheTextureSwitchesFromTheConfiguration) {
    // What a game set for the previous director does not outlive it.
    GxTexture2D::setDefaultAlphaPixelFormat(kGxTexture2DPixelFormatRGBA4444);
    GxTexture2D::setPVRPremultipliedAlpha(true);
    purgeDirector();

    GxDirector* next = GxDirector::sharedDirector();
    // Kept in locals because both switches are static and the lines below put them back, after
    // which they would no longer tell what the new director had set.
    const GxTexture2DPixelFormat format = GxTexture2D::defaultAlphaPixelFormat();
    const bool premultiplied = GxTexture2D::isPVRPremultipliedAlpha();
    next->end();
    next->mainLoop();
    GxTexture2D::setDefaultAlphaPixelFormat(kGxTexture2DPixelFormatRGBA8888);
    GxTexture2D::setPVRPremultipliedAlpha(false);
    EXPECT_EQ(format, kGxTexture2DPixelFormatRGBA8888);
    EXPECT_FALSE(premultiplied);
}

TEST_F(GxDirectorTest, PurgingLeavesTheGLViewWithoutATouchDelegate) {
    GxEGLView* view = attachView();
    director()->runWithScene(GxScene::create());
    refresh();
    purgeDirector();
    // A touch arriving now must not reach the dispatcher that went with the director.
    int id = 7;
    float x = 1.0f;
    float y = 2.0f;
    // There is nothing to expect afterwards: the test passes when both calls come back without
    // touching the old dispatcher.
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

TEST_F(GxDirectorTest, OneFrameOfTheEmptySceneShowsTheClearColour) {
    attachView();
    GxEGLView::sharedOpenGLView()->setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    std::vector<gxColor4B> seen;
    // Three pixels are taken for each frame presented, so the size checked below also counts the
    // frames.
    gxTestEAGLView()->setFrameObserver([&] {
        seen.push_back(readPixel(0, 0));
        seen.push_back(readPixel(kGxGLTestWidth / 2, kGxGLTestHeight / 2));
        seen.push_back(readPixel(kGxGLTestWidth - 1, kGxGLTestHeight - 1));
        EXPECT_TRUE(pixelNear(kGxGLTestWidth / 2, kGxGLTestHeight / 2, {0, 0, 0, 255}, 0));
    });
    director()->runWithScene(GxScene::create());
    refresh();
    ASSERT_EQ(seen.size(), 3u) << "one frame presented";
    for (const gxColor4B& pixel : seen) {
        EXPECT_EQ(pixel.r, 0);
        EXPECT_EQ(pixel.g, 0);
        EXPECT_EQ(pixel.b, 0);
        EXPECT_EQ(pixel.a, 255) << "the fixture cleared to transparent; the director clears opaque";
    }
}

TEST_F(GxDirectorTest, TheSceneCoversTheWindow) {
    attachView();
    GxEGLView::sharedOpenGLView()->setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    EXPECT_TRUE(director()->getWinSize().equals(GxSize(960.0f, 640.0f)));
    EXPECT_TRUE(GxScene::create()->getContentSize().equals(GxSize(960.0f, 640.0f)));
    EXPECT_TRUE(director()->getVisibleSize().equals(GxSize(960.0f, 640.0f)));
}

TEST_F(GxDirectorTest, TheStatisticsResetTheDrawCountEveryFrame) {
    director()->runWithScene(GxScene::create());
    // A mark that the empty scene does not change by itself: it adds no draw calls, so 42 staying
    // or turning to 0 depends on the reset alone.
    g_uNumberOfDraws = 42;
    refresh();
    EXPECT_EQ(g_uNumberOfDraws, 42u) << "without statistics nobody reads or resets the count";
    director()->setDisplayStats(true);
    refresh();
    EXPECT_EQ(g_uNumberOfDraws, 0u);
}

// View points count y downwards from the top and GL points upwards from the bottom, so gl.y = 640
// - view.y in the cases below: 200 becomes 440.
struct ConvertCase {
    GxPoint view;
    GxPoint gl;
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << "(" << c.view.x << ", " << c.view.y << ")";
}

class GxDirectorConvertTest
    : public GxDirectorTest,
      public ::testing::WithParamInterface<std::tuple<GxDirectorProjection, ConvertCase>> {};

// Projects a GL point of the z = 0 plane back to the view, the way the GPU places it on screen.
GxPoint projectToView(const GxPoint& gl, const GxSize& design) {
    GxMat4 projection;
    GxMat4 modelView;
    // Reads the matrices now on the stacks, so the director must have set its projection before
    // this is called.
    gxGLGetMatrix(GX_GL_PROJECTION, &projection);
    gxGLGetMatrix(GX_GL_MODELVIEW, &modelView);
    GxVec3 clip;
    EXPECT_TRUE((projection * modelView).transformPoint(GxVec3{gl.x, gl.y, 0.0f}, &clip));
    // Clip coordinates run from -1 to 1 with y upwards. In a design of 960 x 640 the clip point
    // (-0.5, 0.5) gives x = 0.5 / 2 * 960 = 240 and y = 0.5 / 2 * 640 = 160.
    return GxPoint((clip.x + 1.0f) / 2.0f * design.width, (1.0f - clip.y) / 2.0f * design.height);
}

TEST_P(GxDirectorConvertTest, TurnsViewPointsIntoGLPointsAndBack) {
    const auto& [projection, c] = GetParam();
    attachView();
    GxEGLView::sharedOpenGLView()->setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    director()->setProjection(projection);

    // Unprojecting through a perspective in single precision lands within a point of the exact answer.
    const float tolerance = projection == kGxDirectorProjection2D ? 0.01f : 1.0f;
    const GxPoint gl = director()->convertToGL(c.view);
    EXPECT_NEAR(gl.x, c.gl.x, tolerance);
    EXPECT_NEAR(gl.y, c.gl.y, tolerance);
    // Going back through the matrices checks the answer against what is really drawn, not just
    // against the table of cases.
    const GxPoint back = projectToView(gl, GxSize(960.0f, 640.0f));
    EXPECT_NEAR(back.x, c.view.x, tolerance);
    EXPECT_NEAR(back.y, c.view.y, tolerance);

    // Touches reach the same answer through the converter the director installed.
    GxTouch touch;
    touch.setTouchInfo(0, c.view.x, c.view.y);
    EXPECT_NEAR(touch.getLocation().x, gl.x, 0.001f);
    EXPECT_NEAR(touch.getLocation().y, gl.y, 0.001f);
}

// Each of the four points is tried under both projections, which makes eight tests. The expected
// GL points are the same for both, because the z = 0 plane has to fill the view alike.
INSTANTIATE_TEST_SUITE_P(
    Points, GxDirectorConvertTest,
    ::testing::Combine(::testing::Values(kGxDirectorProjection2D, kGxDirectorProjection3D),
                       ::testing::Values(ConvertCase{{0.0f, 0.0f}, {0.0f, 640.0f}},
                                         ConvertCase{{960.0f, 640.0f}, {960.0f, 0.0f}},
                                         ConvertCase{{480.0f, 320.0f}, {480.0f, 320.0f}},
                                         ConvertCase{{100.0f, 200.0f}, {100.0f, 440.0f}})));

TEST_F(GxDirectorTest, TheFrameLoopAllocatesNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    attachView();
    director()->runWithScene(GxScene::create());
    auto* ticker = new Ticker();
    GxScheduler* scheduler = director()->getScheduler();
    scheduler->scheduleUpdateForTarget(ticker, 0, false);
    // An interval of 0 asks for a call in every frame, hence 20 ticks for the 20 counted
    // refreshes.
    scheduler->scheduleSelector(gxSelector(&Ticker::tick), ticker, 0.0f, false);
    director()->setDisplayStats(true);
    // The scene enters and the statistics start in these frames, which may allocate, so they are
    // run before the counting.
    refresh(5);
    // The ticker appends a dt in each frame. Without room for the 20 counted ones the vector
    // itself would allocate and spoil the count.
    ticker->dts.reserve(100);
    const int ticksBefore = ticker->ticks;

    std::size_t allocations = 0;
    {
        GxAllocationCounter counter;
        refresh(20);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u) << "a frame: the run loop's pass, the scheduler, the visit, the present";
    EXPECT_EQ(ticker->ticks - ticksBefore, 20);
    scheduler->unscheduleAllForTarget(ticker);
    ticker->release();
}

// Writes "action" at each of its steps.
class LoggingAction : public GxActionInterval {
public:
    // Ten seconds is far longer than the frames of the test, so the action cannot finish before
    // its step is checked.
    explicit LoggingAction(std::vector<std::string>* log) : m_log(log) { initWithDuration(10.0f); }
    void update(float) override { m_log->push_back("action"); }

private:
    std::vector<std::string>* m_log;
};

// Writes "update" at each of its per-frame updates.
class LoggingTicker : public GxObject {
public:
    explicit LoggingTicker(std::vector<std::string>* log) : m_log(log) {}
    void update(float) override { m_log->push_back("update"); }

private:
    std::vector<std::string>* m_log;
};

TEST_F(GxDirectorTest, ActionsStepBeforeEveryOtherUpdateOfTheFrame) {
    attachView();
    std::vector<std::string> log;
    GxScene* scene = GxScene::create();
    EXPECT_EQ(scene->getActionManager(), director()->getActionManager());
    director()->runWithScene(scene);
    refresh();
    auto* ticker = new LoggingTicker(&log);
    // The ticker is added before the action exists and at the system priority, and the action must
    // still step first. So the order in which the two are added here is not what decides.
    director()->getScheduler()->scheduleUpdateForTarget(ticker, kGxPrioritySystem, false);
    auto* action = new LoggingAction(&log);
    scene->runAction(action);
    // The running action is kept alive by the reference taken in runAction, so the test gives up
    // the one from new.
    action->release();
    refresh();
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update"}));
    director()->getScheduler()->unscheduleAllForTarget(ticker);
    ticker->release();
}

}  // namespace
}  // namespace gx::test
