#pragma once

#include <cstdint>
#include <functional>
#include <thread>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxObject.h"
#include "engine/base/TypeInfo.h"
#include "engine/services/GxTime.h"

namespace gx {

class GxAccelerometer;
class GxActionManager;
class GxArray;
class GxClock;
class GxEGLView;
class GxKeypadDispatcher;
class GxLabelAtlas;
class GxScene;
class GxScheduler;
class GxTouchDispatcher;

// The GL draw calls of the current frame: every drawing operation adds one per call; the statistics
// read it and set it back to 0.
extern unsigned int g_uNumberOfDraws;

enum GxDirectorProjection : int {
    kGxDirectorProjection2D = 0,
    kGxDirectorProjection3D = 1,
    kGxDirectorProjectionCustom = 2,
};

// The one scene director: owns the scheduler, the action manager and the input dispatchers, holds the GL view
// and the running scene, sets the projection and draws one frame per call of mainLoop, which the platform's
// frame driver makes once per display tick. Everything runs on the main thread except getMainThreadId and
// performAfterDelay.
class GxDirector : public GxObject, public TypeInfo {
public:
    // Creates the director (a GxDisplayLinkDirector) on the first call.
    static GxDirector* sharedDirector();

    ~GxDirector() override;

    virtual bool init();
    uint32_t getClassTypeInfo() override;

    virtual void setAnimationInterval(double seconds) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    virtual GxScheduler* getScheduler() const { return m_scheduler; }
    virtual void setScheduler(GxScheduler* scheduler);
    virtual GxActionManager* getActionManager() const { return m_actionManager; }
    virtual void setActionManager(GxActionManager* actionManager);
    virtual GxTouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher; }
    virtual void setTouchDispatcher(GxTouchDispatcher* touchDispatcher);
    virtual GxKeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher; }
    virtual void setKeypadDispatcher(GxKeypadDispatcher* keypadDispatcher);
    virtual GxAccelerometer* getAccelerometer() const { return m_accelerometer; }
    // Takes ownership; the previous glue is deleted.
    virtual void setAccelerometer(GxAccelerometer* accelerometer);

    virtual float getDeltaTime() const { return m_deltaTime; }
    // Written once by init, before any worker starts; any thread may read it.
    virtual std::thread::id getMainThreadId() const { return m_mainThreadId; }

    // Binds the GL view (which outlives the director: it is not deleted here), gathers the GPU
    // information and sets the GL defaults. The GL context must be current.
    void setOpenGLView(GxEGLView* view);
    GxEGLView* getOpenGLView() const { return m_openGLView; }

    // The scene becomes the running one at the next frame; the animation starts.
    void runWithScene(GxScene* scene);
    // One frame: delta time, scheduler, scene switch, visit, statistics, present.
    void drawScene();

    // Paused: frames are drawn every 0.25 s, but nothing scheduled runs.
    void pause();
    // The first frame after resuming measures its delta time from the moment of resuming.
    void resume();
    // The director is purged at the next tick.
    void end();
    // Drops what can be loaded again (on a memory warning).
    void purgeCachedData();

    void setProjection(GxDirectorProjection projection);
    GxDirectorProjection getProjection() const { return m_projection; }
    // The whole window, through the GL view's viewport in points.
    void setViewport();

    GxSize getWinSize() const { return m_winSizeInPoints; }
    GxSize getWinSizeInPixels() const { return m_winSizeInPoints * m_contentScaleFactor; }
    // The GL view's visible size; (0, 0) without a view.
    GxSize getVisibleSize() const;
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    // A point in view coordinates (design points, origin top left) in GL coordinates, through the
    // current projection. Requires a GL view.
    GxPoint convertToGL(const GxPoint& viewPoint) const;

    // Hands function to the main thread: it runs at the end of the first scheduler step that ends delay
    // seconds of scheduler time from now. Any thread.
    void performAfterDelay(std::function<void()> function, float delay);

    GxScene* getRunningScene() const { return m_runningScene; }
    bool isPaused() const { return m_paused; }
    unsigned int getTotalFrames() const { return m_totalFrames; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool displayStats) { m_displayStats = displayStats; }
    bool isDisplayStats() const { return m_displayStats; }

    // Builds the statistics labels again for the current design resolution of the shared GL view: frame
    // rate, seconds per frame and draw calls, drawn from the embedded digits (GxFpsImages) whether or not
    // the statistics are shown.
    void createStatsLabel();

    // Where frame times are read: the system clock unless a test puts a stepped one in (not owned;
    // null restores the system clock).
    void setClock(GxClock* clock);
    GxClock* getClock() const { return m_clock; }

protected:
    GxDirector();

    // Ends the director: scenes, scheduled work and caches go, and the director releases itself.
    void purgeDirector();

    gxTimeval m_lastUpdate{};
    double m_animationInterval = 0.0;
    bool m_purgeDirectorInNextLoop = false;

private:
    friend class GxEGLViewProtocol;
    friend struct GxDirectorStatsProbe;

    // The GL view's design resolution changed: new window size, statistics and GL defaults.
    void applyDesignResolution(const GxSize& designSize);
    void setGLDefaultValues();
    void calculateDeltaTime(const gxTimeval& now);
    void setNextScene();
    void showStats();
    void releaseStatsLabels();

    GxScheduler* m_scheduler = nullptr;
    GxActionManager* m_actionManager = nullptr;
    GxTouchDispatcher* m_touchDispatcher = nullptr;
    GxKeypadDispatcher* m_keypadDispatcher = nullptr;
    GxAccelerometer* m_accelerometer = nullptr;
    float m_deltaTime = 0.0f;
    std::thread::id m_mainThreadId;
    GxEGLView* m_openGLView = nullptr;
    double m_oldAnimationInterval = 0.0;
    bool m_displayStats = false;
    float m_accumDt = 0.0f;
    float m_frameRate = 0.0f;
    GxLabelAtlas* m_FPSLabel = nullptr;    // owned
    GxLabelAtlas* m_SPFLabel = nullptr;    // owned
    GxLabelAtlas* m_drawsLabel = nullptr;  // owned
    bool m_paused = false;
    unsigned int m_totalFrames = 0;
    unsigned int m_frames = 0;
    float m_secondsPerFrame = 0.0f;
    GxScene* m_runningScene = nullptr;
    GxScene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;
    GxArray* m_scenesStack = nullptr;
    GxDirectorProjection m_projection = kGxDirectorProjection3D;
    GxSize m_winSizeInPoints;
    float m_contentScaleFactor = 1.0f;
    GxClock* m_clock = nullptr;
    // Scratch for the statistics texts, so refreshing them allocates nothing.
    char m_fpsText[16] = {};
};

}  // namespace gx
