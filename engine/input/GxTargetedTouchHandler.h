#pragma once

#include "engine/input/GxTouchHandler.h"

namespace gx {

class GxSet;

// Registration of a delegate that takes touches one by one. It remembers the touches its delegate
// claimed until they end or are cancelled.
class GxTargetedTouchHandler : public GxTouchHandler {
public:
    static GxTargetedTouchHandler* handlerWithDelegate(GxTouchDelegate* delegate, int priority,
                                                       bool swallows);

    ~GxTargetedTouchHandler() override;

    bool initWithDelegate(GxTouchDelegate* delegate, int priority) override;
    bool initWithDelegate(GxTouchDelegate* delegate, int priority, bool swallows);

    // Read at every claim and delivery, so a change inside touchBegan already decides that touch.
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    void setSwallowsTouches(bool swallows) { m_swallowsTouches = swallows; }
    GxSet* getClaimedTouches() const { return m_claimedTouches; }

private:
    bool m_swallowsTouches = false;
    GxSet* m_claimedTouches = nullptr;
};

}  // namespace gx
