/*
 * Maps between the frame's pixels and the design coordinates the game works in, and turns platform
 * touches into tracked touch objects. setDesignResolutionSize derives the scales and the viewport
 * rectangle from the frame size and a policy, so the frame size has to be set first; viewport,
 * scissor and touch conversion all use the result. A touch takes an index and an id entry when it
 * begins, is updated in place as it moves, and gives both up when it ends or is cancelled, just
 * before the delegate is told.
 */
#include "engine/platform/GxEGLViewProtocol.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GxDirector.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxSet.h"
#include "engine/gl/GxRenderer.h"
#include "engine/input/EGLTouchDelegate.h"
#include "engine/input/GxTouch.h"

namespace gx {

namespace {

// Shared by every view: a touch keeps its index from its beginning to its end whichever view saw it.
// Each table entry owns one reference to its touch.
GxTouch* s_touches[kGxMaxTouches] = {};
// Bit i is set while index i is taken: with bits 0 and 2 set, the next touch gets index 1.
unsigned int s_indexBitsUsed = 0;
// Platform touch id -> GxInteger holding the touch's index. Made at first use and kept for the process.
GxDictionary* s_touchIdReorderMap = nullptr;

GxDictionary* touchIdReorderMap() {
    if (!s_touchIdReorderMap) {
        s_touchIdReorderMap = GxDictionary::create();
        s_touchIdReorderMap->retain();
    }
    return s_touchIdReorderMap;
}

// The lowest free index, marked as used; -1 when all are taken.
int takeUnusedIndex() {
    for (int i = 0; i < kGxMaxTouches; ++i) {
        if (!(s_indexBitsUsed & (1u << i))) {
            s_indexBitsUsed |= 1u << i;
            return i;
        }
    }
    return -1;
}

void freeIndex(int index) {
    s_indexBitsUsed &= ~(1u << index);
}

// The touch index tracked for a platform id, or -1.
int trackedIndex(int id) {
    auto* index = static_cast<GxInteger*>(touchIdReorderMap()->objectForKey(id));
    // Index 0 is a valid slot, so callers test for a negative answer, not for zero.
    return index ? index->getValue() : -1;
}

// A set the receivers may retain; the call's own reference goes when the call is done.
class TouchSet {
public:
    TouchSet() : m_set(new GxSet()) {}
    ~TouchSet() { m_set->release(); }
    // A copy would release the same set a second time in its destructor.
    TouchSet(const TouchSet&) = delete;
    TouchSet& operator=(const TouchSet&) = delete;

    GxSet* get() const { return m_set; }

private:
    GxSet* m_set;
};

}  // namespace

GxEGLViewProtocol::GxEGLViewProtocol() = default;

GxEGLViewProtocol::~GxEGLViewProtocol() = default;

const GxSize& GxEGLViewProtocol::getFrameSize() const {
    return m_frameSize;
}

void GxEGLViewProtocol::setFrameSize(float width, float height) {
    m_frameSize = GxSize(width, height);
    // The design size is replaced too, while the scales, the viewport rectangle and the policy
    // stay as they were until setDesignResolutionSize runs again.
    m_designResolutionSize = m_frameSize;
}

GxSize GxEGLViewProtocol::getVisibleSize() const {
    if (m_resolutionPolicy == kResolutionNoBorder) {
        // Under this policy part of the design area can lie outside the frame; dividing the frame
        // by the scale gives the part that shows. A 960 x 640 design on a 1280 x 720 frame has
        // scale 1.333, so 960 x 540 is visible.
        return GxSize(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    }
    return m_designResolutionSize;
}

GxPoint GxEGLViewProtocol::getVisibleOrigin() const {
    if (m_resolutionPolicy == kResolutionNoBorder) {
        // Half of the hidden part lies on each side: in the 960 x 640 example the origin is (0,
        // (640 - 540) / 2) = (0, 50).
        return GxPoint((m_designResolutionSize.width - m_frameSize.width / m_scaleX) / 2.0f,
                       (m_designResolutionSize.height - m_frameSize.height / m_scaleY) / 2.0f);
    }
    return GxPointZero;
}

void GxEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A zero side would make a scale divide by zero, so the call is ignored and the earlier
    // settings stay.
    if (width == 0.0f || height == 0.0f) {
        return;
    }
    m_designResolutionSize = GxSize(width, height);
    m_scaleX = m_frameSize.width / width;
    m_scaleY = m_frameSize.height / height;
    switch (policy) {
        case kResolutionNoBorder:
            // The larger factor covers the frame on both axes and lets the other axis overhang.
            m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
            break;
        case kResolutionShowAll:
            // The smaller factor keeps the whole design area in the frame: 960 x 640 on 1280 x 720
            // gives 1.125 and a viewport 1080 wide, with 100 pixels free on either side.
            m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
            break;
        case kResolutionFixedHeight:
            m_scaleX = m_scaleY;
            // The height alone sets the scale and the width passed in is replaced: height 640 on a
            // 1280 x 720 frame gives 1.125 and ceil(1137.8) = 1138. Rounding up keeps the frame
            // covered to its edge.
            m_designResolutionSize.width = std::ceil(m_frameSize.width / m_scaleX);
            break;
        case kResolutionFixedWidth:
            m_scaleY = m_scaleX;
            m_designResolutionSize.height = std::ceil(m_frameSize.height / m_scaleY);
            break;
        default:
            // The two scales stay independent, so the design area is stretched to fill the frame.
            break;
    }
    const float viewPortWidth = m_designResolutionSize.width * m_scaleX;
    const float viewPortHeight = m_designResolutionSize.height * m_scaleY;
    // Centres the viewport in the frame. The origin turns negative when the viewport is the
    // larger: no border at scale 1.333 makes 640 high into 853.3, so y is -66.7.
    m_viewPortRect = GxRect((m_frameSize.width - viewPortWidth) * 0.5f,
                            (m_frameSize.height - viewPortHeight) * 0.5f, viewPortWidth, viewPortHeight);
    m_resolutionPolicy = policy;
    // The director is told last, when the scales and the policy are already stored, and it gets
    // the adjusted size instead of the arguments.
    GxDirector::sharedDirector()->applyDesignResolution(m_designResolutionSize);
}

const GxSize& GxEGLViewProtocol::getDesignResolutionSize() const {
    return m_designResolutionSize;
}

void GxEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate) {
    m_delegate = delegate;
}

void GxEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    // Geometry the renderer still holds was meant for the old viewport, so it has to reach GL
    // before the change.
    gxGLFlushPendingDraws();
    glViewport(static_cast<GLint>(x * m_scaleX + m_viewPortRect.origin.x),
               static_cast<GLint>(y * m_scaleY + m_viewPortRect.origin.y), static_cast<GLsizei>(w * m_scaleX),
               static_cast<GLsizei>(h * m_scaleY));
}

// The renderer keeps the scissor with the geometry it holds, so nothing is drawn first: whoever changes
// the scissor tells it (GxRenderer::scissorChanged).
void GxEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    glScissor(static_cast<GLint>(x * m_scaleX + m_viewPortRect.origin.x),
              static_cast<GLint>(y * m_scaleY + m_viewPortRect.origin.y), static_cast<GLsizei>(w * m_scaleX),
              static_cast<GLsizei>(h * m_scaleY));
}

bool GxEGLViewProtocol::isScissorEnabled() {
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

GxRect GxEGLViewProtocol::getScissorRect() {
    GLfloat box[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, box);
    // Reverses the mapping of setScissorInPoints. That one truncates to whole pixels, so the
    // rectangle read back can differ slightly from the one set.
    return GxRect((box[0] - m_viewPortRect.origin.x) / m_scaleX,
                  (box[1] - m_viewPortRect.origin.y) / m_scaleY, box[2] / m_scaleX, box[3] / m_scaleY);
}

void GxEGLViewProtocol::setViewName(const char* viewName) {
    if (viewName && viewName[0] != '\0') {
        std::strncpy(m_viewName, viewName, sizeof(m_viewName) - 1);
        // strncpy writes no terminator when the name fills the space it is given.
        m_viewName[sizeof(m_viewName) - 1] = '\0';
    }
}

void GxEGLViewProtocol::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    TouchSet set;
    for (int i = 0; i < count; ++i) {
        // A repeated begin for an id that is still tracked is dropped, so one finger does not take
        // two indices.
        if (trackedIndex(ids[i]) >= 0) {
            continue;
        }
        const int index = takeUnusedIndex();
        // With every index taken the touch gets no id entry, so its later moves and its end find
        // nothing to update.
        if (index < 0) {
            continue;
        }
        GxTouch* touch = s_touches[index] = new GxTouch();
        updateTouch(touch, index, xs[i], ys[i]);
        touchIdReorderMap()->setObject(GxInteger::create(index), ids[i]);
        set.get()->addObject(touch);
    }
    if (set.get()->count() == 0) {
        return;
    }
    if (m_delegate) {
        m_delegate->touchesBegan(set.get(), nullptr);
    }
}

void GxEGLViewProtocol::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    TouchSet set;
    for (int i = 0; i < count; ++i) {
        const int index = trackedIndex(ids[i]);
        if (index < 0) {
            continue;
        }
        GxTouch* touch = s_touches[index];
        if (!touch) {
            return;
        }
        // The same object is updated from begin to end, so a receiver can recognise a touch by its
        // pointer.
        updateTouch(touch, index, xs[i], ys[i]);
        set.get()->addObject(touch);
    }
    if (set.get()->count() == 0) {
        return;
    }
    if (m_delegate) {
        m_delegate->touchesMoved(set.get(), nullptr);
    }
}

void GxEGLViewProtocol::getSetOfTouchesEndOrCancel(GxSet* set, int count, const int ids[], const float xs[],
                                                   const float ys[]) {
    for (int i = 0; i < count; ++i) {
        const int index = trackedIndex(ids[i]);
        if (index < 0) {
            continue;
        }
        GxTouch* touch = s_touches[index];
        if (!touch) {
            return;
        }
        updateTouch(touch, index, xs[i], ys[i]);
        // The touch joins the set before the table's reference is released, so that the set can
        // keep it alive through the dispatch. Index and id are free again by the time the delegate
        // is called.
        set->addObject(touch);
        s_touches[index] = nullptr;
        touch->release();
        freeIndex(index);
        touchIdReorderMap()->removeObjectForKey(ids[i]);
    }
}

void GxEGLViewProtocol::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    // Ending and cancelling give up the touches in the same way; only the delegate method passed
    // along differs.
    dispatchEndOrCancel(&EGLTouchDelegate::touchesEnded, count, ids, xs, ys);
}

void GxEGLViewProtocol::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    dispatchEndOrCancel(&EGLTouchDelegate::touchesCancelled, count, ids, xs, ys);
}

// Even an empty set is dispatched: the delegate hears of every end, also of touches it never had.
void GxEGLViewProtocol::dispatchEndOrCancel(void (EGLTouchDelegate::*phase)(GxSet*, GxEvent*), int count,
                                            const int ids[], const float xs[], const float ys[]) {
    TouchSet set;
    getSetOfTouchesEndOrCancel(set.get(), count, ids, xs, ys);
    if (m_delegate) {
        (m_delegate->*phase)(set.get(), nullptr);
    }
}

void GxEGLViewProtocol::updateTouch(GxTouch* touch, int index, float x, float y) const {
    // Frame pixels lose the viewport's origin before they are scaled down: with origin 100 and
    // scale 1.125, x = 640 becomes 480, the middle of a 960-wide design.
    touch->setTouchInfo(index, (x - m_viewPortRect.origin.x) / m_scaleX,
                        (y - m_viewPortRect.origin.y) / m_scaleY);
}

}  // namespace gx
