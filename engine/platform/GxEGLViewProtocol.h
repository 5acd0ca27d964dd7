#pragma once

#include "engine/base/GxGeometry.h"

namespace gx {

class EGLTouchDelegate;
class GxEvent;
class GxSet;
class GxTouch;

// How the design resolution is fitted to the frame.
enum ResolutionPolicy : int {
    // Each axis stretched on its own: the whole design fills the frame, distorted.
    kResolutionExactFit = 0,
    // One scale, the larger: the frame is filled and the design's overflow is cut off.
    kResolutionNoBorder = 1,
    // One scale, the smaller: the whole design shows, with borders on one axis.
    kResolutionShowAll = 2,
    // The height fits; the design width becomes whatever the frame's shape allows.
    kResolutionFixedHeight = 3,
    // The width fits; the design height becomes whatever the frame's shape allows.
    kResolutionFixedWidth = 4,
    // No design resolution set yet.
    kResolutionUnKnown = 5,
};

// At most this many touches are tracked at once, process-wide.
constexpr int kGxMaxTouches = 5;

// The platform-independent part of the GL view: the frame in pixels, the design resolution the game
// draws in and the policy that maps one onto the other, viewport and scissor in design points, and the
// bookkeeping that turns platform touches (pixels, origin top left) into engine touches (design points)
// for the touch delegate. Main thread only.
class GxEGLViewProtocol {
public:
    GxEGLViewProtocol();
    virtual ~GxEGLViewProtocol();
    GxEGLViewProtocol(const GxEGLViewProtocol&) = delete;
    GxEGLViewProtocol& operator=(const GxEGLViewProtocol&) = delete;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual const GxSize& getFrameSize() const;
    // The design resolution follows the frame until one is set.
    virtual void setFrameSize(float width, float height);
    // What of the design shows on screen: smaller than the design only with kResolutionNoBorder.
    virtual GxSize getVisibleSize() const;
    virtual GxPoint getVisibleOrigin() const;
    // A zero width or height changes nothing. Also gives the director its new window size and sets the
    // GL defaults again, so the GL context must be current.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const GxSize& getDesignResolutionSize() const;
    // Not owned.
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    // The GL scissor box in design points.
    virtual GxRect getScissorRect();
    // A non-empty name is kept, cut to 49 characters.
    virtual void setViewName(const char* viewName);

    // Each takes count platform touches: their ids (stable from a touch's beginning to its end) and
    // their positions in frame pixels, origin top left.
    virtual void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);

    const GxRect& getViewPortRect() const { return m_viewPortRect; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_resolutionPolicy; }
    const char* getViewName() const { return m_viewName; }

protected:
    // Collects the touches of an end or a cancellation, giving their indices back.
    void getSetOfTouchesEndOrCancel(GxSet* set, int count, const int ids[], const float xs[],
                                    const float ys[]);

    void dispatchEndOrCancel(void (EGLTouchDelegate::*phase)(GxSet*, GxEvent*), int count, const int ids[],
                             const float xs[], const float ys[]);
    // Moves the touch to a position given in frame pixels (origin top left), kept in design points.
    void updateTouch(GxTouch* touch, int index, float x, float y) const;

    EGLTouchDelegate* m_delegate = nullptr;
    GxSize m_frameSize;
    GxSize m_designResolutionSize;
    GxRect m_viewPortRect;
    char m_viewName[50] = {};
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    ResolutionPolicy m_resolutionPolicy = kResolutionUnKnown;
};

}  // namespace gx
