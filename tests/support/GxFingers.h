#pragma once

#include <initializer_list>
#include <map>

#include "engine/GxDirector.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxSet.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/platform/linux/GxEGLView.h"

namespace gx::test {

// Fingers on the screen, sent one phase at a time through the director's touch dispatcher as the GL
// view would send them. Points are GL coordinates (origin bottom left) in design points; a finger keeps
// its GxTouch from down to up, so delegates can tell their touches apart. The director must have its GL
// view.
class GxFingers {
public:
    void down(const GxPoint& p, int id = 0) { send(&GxTouchDispatcher::touchesBegan, id, p); }
    void move(const GxPoint& p, int id = 0) { send(&GxTouchDispatcher::touchesMoved, id, p); }
    void up(const GxPoint& p, int id = 0) {
        send(&GxTouchDispatcher::touchesEnded, id, p);
        m_touches.erase(id);
    }
    void cancel(const GxPoint& p, int id = 0) {
        send(&GxTouchDispatcher::touchesCancelled, id, p);
        m_touches.erase(id);
    }
    // down, then up at the same point.
    void tap(const GxPoint& p, int id = 0) {
        down(p, id);
        up(p, id);
    }
    // down, each point in turn, then up at the last one.
    void drag(const GxPoint& from, std::initializer_list<GxPoint> through, int id = 0) {
        down(from, id);
        GxPoint last = from;
        for (const GxPoint& p : through) {
            move(p, id);
            last = p;
        }
        up(last, id);
    }
    // The touch of a finger that is down, or null.
    GxTouch* touch(int id) {
        auto found = m_touches.find(id);
        return found == m_touches.end() ? nullptr : static_cast<GxTouch*>(found->second.get());
    }
    void clear() { m_touches.clear(); }

private:
    void send(void (GxTouchDispatcher::*phase)(GxSet*, GxEvent*), int id, const GxPoint& p) {
        GxDirector* director = GxDirector::sharedDirector();
        GxRetainRef& slot = m_touches[id];
        if (!slot) {
            auto* fresh = new GxTouch();
            slot = fresh;
            fresh->release();
        }
        auto* finger = static_cast<GxTouch*>(slot.get());
        const float height = director->getOpenGLView()->getDesignResolutionSize().height;
        finger->setTouchInfo(id, p.x, height - p.y);
        auto* touches = new GxSet();
        touches->addObject(finger);
        (director->getTouchDispatcher()->*phase)(touches, nullptr);
        touches->release();
    }

    std::map<int, GxRetainRef> m_touches;
};

}  // namespace gx::test
