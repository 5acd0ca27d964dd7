#pragma once

#include "engine/base/GxObject.h"

namespace gx {

class GxKeypadDelegate;

// A keypad delegate's registration; owns a reference to the delegate's object.
class GxKeypadHandler : public GxObject {
public:
    // Null when the delegate is null or not a GxObject.
    static GxKeypadHandler* handlerWithDelegate(GxKeypadDelegate* delegate);

    GxKeypadHandler() = default;
    // Owns a reference to its delegate: never copied.
    GxKeypadHandler(const GxKeypadHandler&) = delete;
    GxKeypadHandler& operator=(const GxKeypadHandler&) = delete;
    ~GxKeypadHandler() override;

    virtual bool initWithDelegate(GxKeypadDelegate* delegate);

    GxKeypadDelegate* getDelegate() const { return m_delegate; }

private:
    GxKeypadDelegate* m_delegate = nullptr;
    GxObject* m_delegateObject = nullptr;
};

}  // namespace gx
