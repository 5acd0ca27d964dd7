/*
 * Builds a director on a hand-stepped clock for each test and takes it down again. The GL view,
 * platform view and run loop are shared between tests, so SetUp puts the GL view into a known
 * state and TearDown undoes what a test changed on the others. Time moves through refresh, which
 * runs the loop one pass at a time.
 */
#include "tests/support/GxDirectorFixture.h"

#include "engine/GxDirector.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxDirectorCaller.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxRunLoop.h"

namespace gx::test {

EAGLView* gxTestEAGLView() {
    static EAGLView* const view = EAGLView::viewWithContext(gxTestGLContext()).release();
    return view;
}

void GxDirectorFixture::SetUp() {
    GxGLTest::SetUp();
    ASSERT_NE(gxTestEAGLView(), nullptr);
    m_application = std::make_unique<GxTestApplication>();
    GxRunLoop::mainRunLoop()->setClock(&m_clock);
    m_director = GxDirector::sharedDirector();
    m_director->setClock(&m_clock);
    GxEGLView* view = GxEGLView::sharedOpenGLView();
    view->setTouchDelegate(nullptr);
    view->setFrameSize(kGxGLTestWidth, kGxGLTestHeight);
    view->setDesignResolutionSize(kGxGLTestWidth, kGxGLTestHeight, kResolutionExactFit);
}

void GxDirectorFixture::TearDown() {
    GxRunLoop* loop = GxRunLoop::mainRunLoop();
    if (loop->isInBackground()) {
        loop->enterForeground();
    }
    EAGLView* view = gxTestEAGLView();
    view->resignFirstResponder();
    view->setKeyboardHeight(0.0f);
    view->setFrameObserver(nullptr);
    if (m_director) {
        // Skipped when the test has already purged or forgotten its director.
        purgeDirector();
    }
    GxDirectorCaller::destroy();
    // The clock is a member of the fixture and dies with it, so the shared loop must let go of it
    // here.
    loop->setClock(nullptr);
    m_application.reset();
    GxGLTest::TearDown();
}

GxEGLView* GxDirectorFixture::attachView() {
    GxEGLView* view = GxEGLView::sharedOpenGLView();
    m_director->setOpenGLView(view);
    return view;
}

void GxDirectorFixture::refresh(int count) {
    for (int i = 0; i < count; ++i) {
        GxRunLoop::mainRunLoop()->runOnce();
    }
}

void GxDirectorFixture::purgeDirector() {
    m_director->end();
    m_director->mainLoop();
    // Cleared so that TearDown does not end the director a second time.
    m_director = nullptr;
}

}  // namespace gx::test
