#include "app/AppDelegate.h"

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxDevice.h"
#include "engine/platform/linux/GxEGLView.h"

bool AppDelegate::applicationDidFinishLaunching() {
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    gx::GxEGLView* view = gx::GxEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, gx::kResolutionShowAll);
    director->setDisplayStats(false);
    director->setAnimationInterval(kAnimationInterval);
    gx::GxDevice::setIdleTimerDisabled(true);
    director->runWithScene(gx::GxScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    gx::GxDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    gx::GxDirector::sharedDirector()->startAnimation();
}
