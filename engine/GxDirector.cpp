/*
 * Runs the game frame by frame and owns what a frame needs. init builds the scheduler, dispatchers
 * and scene list and must come before setOpenGLView, which takes the window size from the view,
 * builds the statistics labels and sets up GL. runWithScene merely leaves a scene in m_nextScene;
 * drawScene measures the time step, updates the scheduler unless paused, makes that scene the
 * running one, visits it and swaps the buffers. The window size in points feeds both projection
 * and touch conversion, so they have to change together. purgeDirector undoes all this and gives
 * up the director's own reference.
 */
#include "engine/GxDirector.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

#include "engine/GxDisplayLinkDirector.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxActionManager.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxPoolManager.h"
#include "engine/draw/GxDrawingPrimitives.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/input/GxAccelerometer.h"
#include "engine/input/GxKeypadDispatcher.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelAtlas.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTextureStore.h"
#include "engine/math/GxMat4.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxImage.h"
#include "engine/services/GxClock.h"
#include "engine/services/GxConfiguration.h"
#include "engine/services/GxFpsImages.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxAnimationCache.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"

namespace gx {

unsigned int g_uNumberOfDraws = 0;

namespace {

// Holds the reference made by new in sharedDirector. purgeDirector releases it, and the destructor
// sets the pointer back to null, so a later sharedDirector call builds a fresh director.
GxDirector* s_sharedDirector = nullptr;

// A frame longer than this is taken for a stall (a breakpoint, a suspended process): the game moves on
// by one nominal frame rather than jumping.
constexpr float kMaxDeltaTime = 0.2f;
constexpr float kStallDeltaTime = 1.0f / 60.0f;
constexpr double kPausedAnimationInterval = 0.25;

// The statistics: the texture of the embedded digits, the cells of its characters ('.', '/', '0' to
// '9', from the left), how often the texts change, and their spacing at a design height of 320.
const char* const kFpsImagesKey = "gx_fps_images";
constexpr unsigned int kStatsCellWidth = 12;
constexpr unsigned int kStatsCellHeight = 32;
constexpr float kStatsRefreshInterval = 0.5f;
constexpr float kStatsLineSpacing = 17.0f;
constexpr float kStatsReferenceHeight = 320.0f;

struct PngFormatName {
    const char* name;
    GxTexture2DPixelFormat format;
};
constexpr PngFormatName kPngFormats[] = {
    {"rgba8888", kGxTexture2DPixelFormatRGBA8888},
    {"rgba4444", kGxTexture2DPixelFormatRGBA4444},
    {"rgba5551", kGxTexture2DPixelFormatRGB5A1},
};

// Reads the pointer directly, because sharedDirector would create a director just to convert a
// touch. Without a director or a view the point comes back unchanged.
GxPoint convertTouchToGL(const GxPoint& viewPoint) {
    if (!s_sharedDirector || !s_sharedDirector->getOpenGLView()) {
        return viewPoint;
    }
    return s_sharedDirector->convertToGL(viewPoint);
}

}  // namespace

GxDirector* GxDirector::sharedDirector() {
    if (!s_sharedDirector) {
        // The pointer is set before init runs, so a sharedDirector call made during init gets this
        // instance instead of creating a second one.
        s_sharedDirector = new GxDisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

// The clock is set here because drawScene and startAnimation use it without a null check; setClock
// keeps it non-null too.
GxDirector::GxDirector() : m_clock(GxClock::systemClock()) {}

GxDirector::~GxDirector() {
    releaseStatsLabels();
    if (m_openGLView) {
        m_openGLView->setTouchDelegate(nullptr);
        m_openGLView = nullptr;
    }
    gxReleaseNull(m_runningScene);
    gxReleaseNull(m_scenesStack);
    gxReleaseNull(m_scheduler);
    gxReleaseNull(m_actionManager);
    gxReleaseNull(m_touchDispatcher);
    gxReleaseNull(m_keypadDispatcher);
    // Deleted, not released: the accelerometer is held by plain ownership, unlike the
    // reference-counted members above.
    delete m_accelerometer;
    m_accelerometer = nullptr;
    GxPoolManager::sharedPoolManager()->pop();
    GxPoolManager::purgePoolManager();
    // The process-wide hooks are taken back just when this is the shared director, so destroying
    // another instance leaves the hooks of the shared one in place.
    if (s_sharedDirector == this) {
        s_sharedDirector = nullptr;
        gxGLSetShaderTimeSource(nullptr);
        GxTouch::setLocationConverter(nullptr);
    }
}

bool GxDirector::init() {
    GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    const double fps = configuration->getNumber("gx.fps", 60.0);
    // A rate of 30 gives an interval of 0.0333 s. Zero or a negative rate is skipped, which avoids
    // the division and leaves both intervals as they were.
    if (fps > 0.0) {
        m_animationInterval = m_oldAnimationInterval = 1.0 / fps;
    }
    m_displayStats = configuration->getBool("gx.display_fps", false);
    const char* projection = configuration->getCString("gx.gl.projection", "3d");
    // A name that matches none of the three leaves m_projection as it is, which is 3D for a new
    // director.
    if (std::strcmp(projection, "3d") == 0) {
        m_projection = kGxDirectorProjection3D;
    } else if (std::strcmp(projection, "2d") == 0) {
        m_projection = kGxDirectorProjection2D;
    } else if (std::strcmp(projection, "custom") == 0) {
        m_projection = kGxDirectorProjectionCustom;
    }
    // The texture switches are process-wide: each director starts them afresh, so what a game set for
    // an earlier director does not leak into this one.
    const char* pngFormat = configuration->getCString("gx.texture.pixel_format_for_png", "rgba8888");
    for (const auto& [name, format] : kPngFormats) {
        if (std::strcmp(pngFormat, name) == 0) {
            GxTexture2D::setDefaultAlphaPixelFormat(format);
        }
    }
    GxTexture2D::setPVRPremultipliedAlpha(
        configuration->getBool("gx.texture.pvrv2_has_alpha_premultiplied", false));

    m_runningScene = nullptr;
    m_nextScene = nullptr;
    gxAssignRetained(m_scenesStack, GxArray::createWithCapacity(10));
    m_accumDt = 0.0f;
    m_frameRate = 0.0f;
    m_totalFrames = 0;
    m_frames = 0;
    m_lastUpdate = gxTimeval{};
    m_paused = false;
    m_purgeDirectorInNextLoop = false;
    m_winSizeInPoints = GxSizeZero;
    m_openGLView = nullptr;
    m_contentScaleFactor = 1.0f;

    m_scheduler = new GxScheduler();
    // First in every scheduler step: actions move nodes before any game update looks at them.
    m_actionManager = new GxActionManager();
    m_scheduler->scheduleUpdateForTarget(m_actionManager, kGxPrioritySystem, false);
    m_touchDispatcher = new GxTouchDispatcher();
    m_touchDispatcher->init();
    m_keypadDispatcher = new GxKeypadDispatcher();
    m_accelerometer = new GxAccelerometer();

    GxPoolManager::sharedPoolManager()->push();
    // The thread that runs init counts as the main thread from here on, so the first
    // sharedDirector call has to come from it.
    m_mainThreadId = std::this_thread::get_id();

    // The shader time and the touch locations read the shared director; its destructor takes both back.
    gxGLSetShaderTimeSource([] {
        return s_sharedDirector ? GxShaderTime{s_sharedDirector->getTotalFrames(),
                                               s_sharedDirector->getAnimationInterval()}
                                : GxShaderTime{};
    });
    GxTouch::setLocationConverter(&convertTouchToGL);
    return true;
}

uint32_t GxDirector::getClassTypeInfo() {
    return gxClassTypeHash<GxDirector>();
}

void GxDirector::setScheduler(GxScheduler* scheduler) {
    if (m_scheduler != scheduler) {
        gxAssignRetained(m_scheduler, scheduler);
    }
}

void GxDirector::setActionManager(GxActionManager* actionManager) {
    if (m_actionManager != actionManager) {
        gxAssignRetained(m_actionManager, actionManager);
    }
}

void GxDirector::setTouchDispatcher(GxTouchDispatcher* touchDispatcher) {
    if (m_touchDispatcher != touchDispatcher) {
        gxAssignRetained(m_touchDispatcher, touchDispatcher);
    }
}

void GxDirector::setKeypadDispatcher(GxKeypadDispatcher* keypadDispatcher) {
    gxAssignRetained(m_keypadDispatcher, keypadDispatcher);
}

void GxDirector::setAccelerometer(GxAccelerometer* accelerometer) {
    // Without this check, passing the current accelerometer again would delete it and then keep
    // the dangling pointer.
    if (m_accelerometer != accelerometer) {
        delete m_accelerometer;
        m_accelerometer = accelerometer;
    }
}

void GxDirector::setOpenGLView(GxEGLView* view) {
    if (view == m_openGLView) {
        return;
    }
    GxConfiguration::sharedConfiguration()->gatherGPUInfo();
    if (m_openGLView) {
        // The old view stops delivering touches to this director before it is forgotten; the
        // director keeps no other link to it.
        m_openGLView->setTouchDelegate(nullptr);
    }
    m_openGLView = view;
    if (view) {
        // The size has to be stored before setGLDefaultValues, which builds the projection from
        // it. With a null view the last size stays.
        m_winSizeInPoints = view->getDesignResolutionSize();
    }
    createStatsLabel();
    if (view) {
        setGLDefaultValues();
        view->setTouchDelegate(m_touchDispatcher);
    }
    m_touchDispatcher->setDispatchEvents(true);
}

void GxDirector::applyDesignResolution(const GxSize& designSize) {
    // Stored first, because the projection set below is computed from it. The statistics labels
    // take their scale from the shared view instead, so that view must already report the new
    // size.
    m_winSizeInPoints = designSize;
    createStatsLabel();
    setGLDefaultValues();
}

void GxDirector::setGLDefaultValues() {
    // This blend function expects colours already multiplied by their alpha; straight-alpha
    // colours would come out too bright at soft edges.
    gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // With no depth test, overlap is decided by drawing order alone: what is visited later covers
    // what came before.
    glDisable(GL_DEPTH_TEST);
    // Setting the same projection again is not redundant: it rebuilds the matrices and the
    // viewport for the current window size.
    setProjection(m_projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void GxDirector::setProjection(GxDirectorProjection projection) {
    const float width = m_winSizeInPoints.width;
    const float height = m_winSizeInPoints.height;
    setViewport();
    switch (projection) {
        case kGxDirectorProjection3D: {
            // Puts the eye where a 60 degree vertical view just about spans the design height at z
            // = 0, so one unit there is about one point. For a height of 320 the eye is at 276.7
            // and sees 2 * 276.7 * tan(30) = 319.5 units. The far plane lies at twice that
            // distance, 553.3, so nodes pushed back beyond z = -276.7 are clipped.
            const float zEye = height / 1.1566f;
            gxGLMatrixMode(GX_GL_PROJECTION);
            gxGLLoadIdentity();
            gxGLMultMatrix(GxMat4::perspective(60.0f, width / height, 0.1f, zEye * 2.0f));
            gxGLMatrixMode(GX_GL_MODELVIEW);
            gxGLLoadIdentity();
            gxGLMultMatrix(GxMat4::lookAt(GxVec3{width / 2.0f, height / 2.0f, zEye},
                                          GxVec3{width / 2.0f, height / 2.0f, 0.0f},
                                          GxVec3{0.0f, 1.0f, 0.0f}));
            break;
        }
        case kGxDirectorProjection2D:
            gxGLMatrixMode(GX_GL_PROJECTION);
            gxGLLoadIdentity();
            // Maps one unit to one design point with the origin at the bottom left; z does not
            // change the size, but content outside -1024 to 1024 is clipped.
            gxGLMultMatrix(GxMat4::orthographic(0.0f, width, 0.0f, height, -1024.0f, 1024.0f));
            gxGLMatrixMode(GX_GL_MODELVIEW);
            gxGLLoadIdentity();
            break;
        // A custom projection leaves both matrices to the game; the viewport is still set and the
        // projection still marked dirty.
        default:
            break;
    }
    m_projection = projection;
    gxMarkProjectionMatrixDirty();
}

void GxDirector::setViewport() {
    if (m_openGLView) {
        m_openGLView->setViewPortInPoints(0.0f, 0.0f, m_winSizeInPoints.width, m_winSizeInPoints.height);
    }
}

GxSize GxDirector::getVisibleSize() const {
    return m_openGLView ? m_openGLView->getVisibleSize() : GxSizeZero;
}

GxPoint GxDirector::convertToGL(const GxPoint& viewPoint) const {
    GxMat4 projection;
    GxMat4 modelView;
    gxGLGetMatrix(GX_GL_PROJECTION, &projection);
    gxGLGetMatrix(GX_GL_MODELVIEW, &modelView);
    const GxMat4 transform = projection * modelView;
    GxMat4 inverse;
    if (!m_openGLView || !transform.inverse(&inverse)) {
        return viewPoint;
    }
    // The depth of the world origin after projection. Using it for the touch places the result on
    // the plane z = 0, where flat nodes lie; under the perspective projection another depth would
    // shift x and y.
    const float z = transform.m[14] / transform.m[15];
    const GxSize size = m_openGLView->getDesignResolutionSize();
    // Scales the point to -1..1 and flips y, since view coordinates grow downwards. On a 480 x 320
    // design, (120, 80) gives x = -0.5 and y = 0.5, which the 2D projection's inverse turns into
    // (120, 240).
    const GxVec3 clip{2.0f * viewPoint.x / size.width - 1.0f, 1.0f - 2.0f * viewPoint.y / size.height, z};
    GxVec3 result;
    if (!inverse.transformPoint(clip, &result)) {
        return viewPoint;
    }
    return GxPoint(result.x, result.y);
}

void GxDirector::performAfterDelay(std::function<void()> function, float delay) {
    m_scheduler->performAfterDelay(std::move(function), delay);
}

void GxDirector::runWithScene(GxScene* scene) {
    if (!scene) {
        return;
    }
    m_sendCleanupToScene = false;
    m_scenesStack->addObject(scene);
    // Stored without a retain; the director takes its own reference in setNextScene. A second call
    // before the next frame replaces the pending scene, so the first one never enters.
    m_nextScene = scene;
    startAnimation();
}

void GxDirector::drawScene() {
    const gxTimeval frameStart = m_clock->now();
    calculateDeltaTime(frameStart);
    if (!m_paused) {
        m_scheduler->update(m_deltaTime);
    }
    // Draws still pending must go out before the clear, or they would land on top of the new
    // frame.
    gxGLFlushPendingDraws();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The switch follows the scheduler step, so a scene requested by scheduled work is drawn in
    // this very frame. It also happens while paused.
    if (m_nextScene) {
        setNextScene();
    }
    gxGLPushMatrix();
    if (m_runningScene) {
        m_runningScene->visit();
    }
    // The scene's last runs, so the statistics count them.
    gxGLFlushPendingDraws();
    if (m_displayStats) {
        showStats();
    }
    gxGLPopMatrix();
    ++m_totalFrames;
    if (m_openGLView) {
        m_openGLView->swapBuffers();
    }
    if (m_displayStats) {
        // Taken after the swap, so it includes any wait in there. The statistics were drawn before
        // this point and therefore show the time of an earlier frame.
        m_secondsPerFrame =
            static_cast<float>(gxTimevalToSeconds(m_clock->now()) - gxTimevalToSeconds(frameStart));
    }
}

void GxDirector::calculateDeltaTime(const gxTimeval& now) {
    float dt = static_cast<float>(now.tv_sec - m_lastUpdate.tv_sec) +
               static_cast<float>(now.tv_usec - m_lastUpdate.tv_usec) / 1000000.0f;
    // A clock that stood still or went backwards gives a step of 0, so the scheduler never gets a
    // negative time.
    if (!(dt > 0.0f)) {
        dt = 0.0f;
    }
    // A gap of 0.5 s becomes 0.0167 s, while 0.15 s passes unchanged.
    if (dt > kMaxDeltaTime) {
        dt = kStallDeltaTime;
    }
    m_deltaTime = dt;
    m_lastUpdate = now;
}

// No transition scenes exist in this engine, so every switch leaves one plain scene for another.
void GxDirector::setNextScene() {
    GxScene* previous = m_runningScene;
    // The old scene leaves completely before the new one enters, so the two are never active
    // together.
    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (m_sendCleanupToScene) {
            previous->cleanup();
        }
    }
    m_runningScene = m_nextScene;
    // Retained before the old scene is released: when the running scene is run again both pointers
    // are the same, and releasing first could destroy it.
    m_runningScene->retain();
    // Cleared before onEnter, so that a runWithScene call made from there stays pending for the
    // next frame instead of being wiped out.
    m_nextScene = nullptr;
    if (previous) {
        previous->release();
    }
    m_runningScene->onEnter();
    m_runningScene->onEnterTransitionDidFinish();
}

void GxDirector::createStatsLabel() {
    if (m_FPSLabel && m_SPFLabel) {
        releaseStatsLabels();
        GxTextureCache::sharedTextureCache()->removeTextureForKey(kFpsImagesKey);
        GxFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // Four bits a channel are plenty for white digits, and the texture lives as long as the director.
    const GxTexture2DPixelFormat savedFormat = GxTexture2D::defaultAlphaPixelFormat();
    // The default format is process-wide, so it is changed just for this texture and put back on
    // both ways out of the method.
    GxTexture2D::setDefaultAlphaPixelFormat(kGxTexture2DPixelFormatRGBA4444);
    auto* image = new GxImage();
    if (!image->initWithImageData(gx_fps_images_png, gx_fps_images_len(), kGxImageFormatPNG)) {
        GxTexture2D::setDefaultAlphaPixelFormat(savedFormat);
        image->release();
        return;
    }
    GxTexture2D* texture = GxTextureCache::sharedTextureCache()->addImageWithKey(image, kFpsImagesKey);
    image->release();

    GxEGLView* view = GxEGLView::sharedOpenGLView();
    const float scale = view->getDesignResolutionSize().height / kStatsReferenceHeight;
    auto makeLabel = [texture, scale](const char* text) -> GxLabelAtlas* {
        auto* label = new GxLabelAtlas();
        label->setIgnoreContentScaleFactor(true);
        // The character '.' names the first cell, and others follow by character code: '5' is 53 -
        // 46 = 7 cells on, starting at pixel 84.
        if (!label->initWithString(text, texture, kStatsCellWidth, kStatsCellHeight, '.')) {
            label->release();
            return nullptr;
        }
        label->setScale(scale);
        // The reference made by new passes to the member that receives the label, and
        // releaseStatsLabels gives it up. A label that failed is null, which the code below and
        // showStats check for.
        return label;
    };
    m_FPSLabel = makeLabel("00.0");
    m_SPFLabel = makeLabel("0.000");
    m_drawsLabel = makeLabel("000");
    GxTexture2D::setDefaultAlphaPixelFormat(savedFormat);

    const GxPoint origin = m_openGLView ? m_openGLView->getVisibleOrigin() : GxPointZero;
    if (m_drawsLabel) {
        m_drawsLabel->setPosition(origin + GxPoint(0.0f, 2.0f * kStatsLineSpacing * scale));
    }
    if (m_SPFLabel) {
        m_SPFLabel->setPosition(origin + GxPoint(0.0f, kStatsLineSpacing * scale));
    }
    if (m_FPSLabel) {
        m_FPSLabel->setPosition(origin);
    }
}

void GxDirector::releaseStatsLabels() {
    gxReleaseNull(m_FPSLabel);
    gxReleaseNull(m_SPFLabel);
    gxReleaseNull(m_drawsLabel);
}

void GxDirector::showStats() {
    ++m_frames;
    m_accumDt += m_deltaTime;
    if (m_FPSLabel && m_SPFLabel && m_drawsLabel) {
        // Averages over the frames since the last refresh: 31 frames in 0.51 s show as 60.8. The
        // sum uses the adjusted time steps, so a stall counts as one nominal frame.
        if (m_accumDt > kStatsRefreshInterval) {
            std::snprintf(m_fpsText, sizeof m_fpsText, "%.3f", m_secondsPerFrame);
            m_SPFLabel->setString(m_fpsText);
            m_frameRate = static_cast<float>(m_frames) / m_accumDt;
            m_frames = 0;
            m_accumDt = 0.0f;
            std::snprintf(m_fpsText, sizeof m_fpsText, "%.1f", m_frameRate);
            m_FPSLabel->setString(m_fpsText);
            std::snprintf(m_fpsText, sizeof m_fpsText, "%4lu", static_cast<unsigned long>(g_uNumberOfDraws));
            m_drawsLabel->setString(m_fpsText);
        }
        m_drawsLabel->visit();
        m_FPSLabel->visit();
        m_SPFLabel->visit();
    }
    // Reset even when the labels are missing, or the count would keep growing over the frames.
    g_uNumberOfDraws = 0;
}

void GxDirector::pause() {
    // A second pause would save the slow paused interval as the one to return to, and resume could
    // not restore the game's rate.
    if (m_paused) {
        return;
    }
    m_oldAnimationInterval = m_animationInterval;
    setAnimationInterval(kPausedAnimationInterval);
    m_paused = true;
}

void GxDirector::resume() {
    if (!m_paused) {
        return;
    }
    setAnimationInterval(m_oldAnimationInterval);
    // setAnimationInterval resets this time just while the animation runs, so it is set here for
    // the stopped case as well.
    m_lastUpdate = m_clock->now();
    m_paused = false;
    m_deltaTime = 0.0f;
}

void GxDirector::end() {
    // Only a flag, because purging here could destroy the director while the caller, often code
    // run from inside a frame, is still using it.
    m_purgeDirectorInNextLoop = true;
}

void GxDirector::purgeCachedData() {
    GxLabelBMFont::purgeCachedData();
    GxLabelTextureStore::shared().dropSpares();
    if (m_openGLView) {
        GxSpriteFrameCache::sharedSpriteFrameCache()->removePictureFrames();
        GxTextureCache::sharedTextureCache()->removeUnusedTextures();
    }
    GxFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void GxDirector::setClock(GxClock* clock) {
    m_clock = clock ? clock : GxClock::systemClock();
}

void GxDirector::purgeDirector() {
    // Timers, queued functions and touch delegates go first, so none of them can reach a scene
    // that is being torn down.
    m_scheduler->unscheduleAll();
    m_scheduler->dropQueuedFunctions();
    m_touchDispatcher->removeAllDelegates();
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        // Unlike a scene switch, the end always cleans the scene up, since it will not run again.
        m_runningScene->cleanup();
        gxReleaseNull(m_runningScene);
    }
    m_nextScene = nullptr;
    m_scenesStack->removeAllObjects();
    stopAnimation();
    releaseStatsLabels();

    GxLabelBMFont::purgeCachedData();
    GxLabelTextureStore::shared().dropSpares();
    gxDrawFree();
    GxAnimationCache::purgeSharedAnimationCache();
    GxSpriteFrameCache::purgeSharedSpriteFrameCache();
    GxTextureCache::purgeSharedTextureCache();
    GxShaderCache::purgeSharedShaderCache();
    GxFileUtils::purgeFileUtils();
    GxConfiguration::purgeConfiguration();
    GxUserDefault::purgeSharedUserDefault();
    GxNotificationCenter::purgeNotificationCenter();
    // The GL objects behind the cached state went with the caches above, so remembered bindings
    // must not be taken as still current.
    gxGLInvalidateStateCache();

    if (m_openGLView) {
        m_openGLView->setTouchDelegate(nullptr);
        GxEGLView* view = m_openGLView;
        // Cleared before end is called, so neither a call back into the director nor its
        // destructor uses the view again.
        m_openGLView = nullptr;
        view->end();
    }
    // Has to stay last: this can run the destructor, after which no member may be touched.
    release();
}

}  // namespace gx
