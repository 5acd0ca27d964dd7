#include "app/AppController.h"

#include <cstdio>

#include "Classes/net/PlatformBridge.h"
#include "Classes/pages/GameShutdown.h"
#include "app/Letterbox.h"
#include "app/PPLoginController.h"
#include "app/RootViewController.h"
#include "audio/platform/linux/GxSimpleAudioEngineLinux.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxApplication.h"
#include "engine/platform/linux/GxES2Renderer.h"
#include "engine/platform/linux/GxImageView.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/network/GxHttpClient.h"

namespace {

constexpr const char* kWindowTitle = "Tavrel";

AppController* s_instance = nullptr;

}  // namespace

AppController::AppController(const AppSettings& settings, gx::EAGLView* view)
    : m_settings(settings),
      m_givenView(view),
      m_frameCapture(settings.frames, settings.screenshot.has_value()) {}

AppController::~AppController() {
    for (const std::shared_ptr<gx::GxView>& border : m_borders) {
        border->removeFromSuperview();
    }
    if (m_viewController && m_viewController->getView()) {
        m_viewController->getView()->setFrameObserver(nullptr);
    }
    if (s_instance == this) {
        s_instance = nullptr;
        setPlatformBridge({});
    }
}

AppController* AppController::getInstance() {
    return s_instance;
}

void AppController::publishLogin() {
    if (s_instance && s_instance->m_viewController) {
        s_instance->m_viewController->addChildViewController(std::make_unique<PPLoginController>(
            s_instance->m_settings.storeAppId, s_instance->m_settings.storeAppKey));
    }
}

bool AppController::applicationDidFinishLaunching() {
    s_instance = this;
    // The desktop's store platform has no user centre: none is installed, and no window offers one.
    setPlatformBridge({&AppController::publishLogin, nullptr});
    m_viewController = std::make_unique<RootViewController>();
    if (m_givenView) {
        m_viewController->setBorrowedView(m_givenView);
    } else {
        m_viewController->setView(gx::EAGLView::viewWithFrame(m_settings.windowWidth, m_settings.windowHeight,
                                                              kWindowTitle, gx::kEAGLColorFormatRGBA8,
                                                              gx::kGxGLDepth24Stencil8));
    }
    gx::EAGLView* view = m_viewController->getView();
    if (!view) {
        std::fprintf(stderr, "tavrel: no window with an OpenGL ES 2.0 context\n");
        return false;
    }
    view->setKeyboardHeight(m_settings.keyboardHeight);
    addBorders();
    if (m_settings.frames > 0 || m_settings.screenshot) {
        view->setFrameObserver(
            [this, view] { m_frameCapture.frameDrawn(view->getWidth(), view->getHeight()); });
    }
    gx::GxApplication::sharedApplication()->run();
    return true;
}

// Two image views over the bars, each scaled like the picture and touching it with its inner edge. A
// border image that cannot be loaded gives views of no size, and the bars stay plain.
void AppController::addBorders() {
    gx::EAGLView* view = m_viewController->getView();
    const float contentScale = view->getContentScaleFactor();
    const gx::GxSize bounds = view->getBoundsSize();
    gx::GxLog("Screen Size : %f , %f", bounds.width * contentScale, bounds.height * contentScale);
    const Letterbox letterbox(bounds, contentScale);
    if (!letterbox.getImageName()) {
        return;
    }
    gx::GxTexture2D* image = gx::GxImageView::loadImage(letterbox.getImageName());
    const gx::GxSize imageSize = image ? image->getContentSizeInPixels() : gx::GxSizeZero;
    for (const gx::GxRect& frame : letterbox.getBarFrames(imageSize)) {
        auto border = std::make_shared<gx::GxImageView>(image, frame);
        view->addSubview(border);
        m_borders.push_back(std::move(border));
    }
    if (image) {
        image->release();
    }
}

void AppController::applicationDidEnterBackground() {
    gx::GxApplication::sharedApplication()->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground() {
    gx::GxApplication::sharedApplication()->applicationWillEnterForeground();
}

void AppController::applicationDidReceiveMemoryWarning() {
    gx::GxDirector::sharedDirector()->purgeCachedData();
}

// The director has been purged by now. Settings still pending are written before anything else can
// lose them, the HTTP worker and the audio's threads are stopped and joined (the process never exits
// under a running thread), and the game's pages and scene go while their GL objects can still be deleted.
void AppController::applicationWillTerminate() {
    gx::GxUserDefault::purgeSharedUserDefault();
    gx::extension::GxHttpClient::destroyInstance();
    gx::GxSimpleAudioEngineLinux::end();
    releaseGameObjects();
}
