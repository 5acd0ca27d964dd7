#pragma once

#include "engine/GxDirector.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/nodes/GxLayer.h"

namespace gx::test {

// A handler that claims, swallowing, every touch that reaches it at its priority and counts them: what
// stands below a window to tell whether a touch got past it. Registered for its lifetime; the director
// must have its touch dispatcher.
class GxTouchCounter {
public:
    explicit GxTouchCounter(int priority) : m_layer(new Counting()) {
        GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(m_layer, priority, true);
    }
    ~GxTouchCounter() {
        GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(m_layer);
        m_layer->release();
    }
    GxTouchCounter(const GxTouchCounter&) = delete;
    GxTouchCounter& operator=(const GxTouchCounter&) = delete;

    // The touches that began here.
    int began() const { return m_layer->began; }

private:
    struct Counting : GxLayer {
        bool touchBegan(GxTouch*, GxEvent*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    Counting* m_layer;
};

}  // namespace gx::test
