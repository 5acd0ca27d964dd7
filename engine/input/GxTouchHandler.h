#pragma once

#include "engine/base/GxObject.h"
#include "engine/input/GxTouchDelegate.h"

namespace gx {

// A delegate's registration with the touch dispatcher. The handler owns a reference to the delegate's
// object, so a delegate that drops out of the scene during its own callback lives until the
// registration ends.
class GxTouchHandler : public GxObject {
public:
    GxTouchHandler() = default;
    // Owns a reference to its delegate: never copied.
    GxTouchHandler(const GxTouchHandler&) = delete;
    GxTouchHandler& operator=(const GxTouchHandler&) = delete;
    ~GxTouchHandler() override;

    // Fails for a delegate that is not a GxObject: it could not be kept alive while registered.
    virtual bool initWithDelegate(GxTouchDelegate* delegate, int priority);

    GxTouchDelegate* getDelegate() const { return m_delegate; }
    int getPriority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    // Ends the hold on the delegate's object: the dispatcher keeps an ended registration for the next
    // delegate, which initWithDelegate gives it.
    void letGoOfDelegate();

private:
    GxTouchDelegate* m_delegate = nullptr;
    GxObject* m_delegateObject = nullptr;
    int m_priority = 0;
};

}  // namespace gx
