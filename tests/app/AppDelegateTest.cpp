#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include "engine/GxDirector.h"
#include "engine/platform/linux/GxDirectorCaller.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "tests/support/GxDirectorFixture.h"

namespace {

using gx::GxDirector;
using gx::GxEGLView;
using gx::GxRunLoop;

class AppDelegateTest : public gx::test::GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        // The delegate is the process's one application.
        m_application.reset();
    }
};

TEST_F(AppDelegateTest, RunsAnEmptySceneOnTheDesignResolutionAtThirtyFrames) {
    AppDelegate application;
    application.run();
    GxEGLView* view = GxEGLView::sharedOpenGLView();
    EXPECT_EQ(director()->getOpenGLView(), view);
    EXPECT_TRUE(view->getDesignResolutionSize().equals(gx::GxSize(960.0f, 640.0f)));
    EXPECT_EQ(view->getResolutionPolicy(), gx::kResolutionShowAll);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    EXPECT_EQ(gx::GxDirectorCaller::sharedDirectorCaller()->interval(), 2);
    EXPECT_FALSE(director()->isDisplayStats());

    refresh(4);
    EXPECT_EQ(director()->getTotalFrames(), 2u);
    EXPECT_NE(director()->getRunningScene(), nullptr);

    GxRunLoop::mainRunLoop()->enterBackground();
    refresh(4);
    EXPECT_EQ(director()->getTotalFrames(), 2u) << "nothing is drawn in the background";
    GxRunLoop::mainRunLoop()->enterForeground();
    refresh(4);
    EXPECT_EQ(director()->getTotalFrames(), 4u);
}

}  // namespace
