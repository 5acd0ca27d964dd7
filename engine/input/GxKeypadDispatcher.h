#pragma once

#include "engine/base/GxObject.h"

namespace gx {

class GxArray;
class GxKeypadDelegate;

// The registry of keypad delegates, ordered by their keypad priority. Nothing on this platform produces
// back or menu key events, so no dispatch ever runs and every change acts at once. Main thread only.
class GxKeypadDispatcher : public GxObject {
public:
    GxKeypadDispatcher();
    // Owns its handler array: never copied.
    GxKeypadDispatcher(const GxKeypadDispatcher&) = delete;
    GxKeypadDispatcher& operator=(const GxKeypadDispatcher&) = delete;
    ~GxKeypadDispatcher() override;

    void addDelegate(GxKeypadDelegate* delegate);
    void removeDelegate(GxKeypadDelegate* delegate);

    // The handlers in delivery order.
    const GxArray* getDelegates() const { return m_delegates; }

private:
    void forceAddKeypadDelegate(GxKeypadDelegate* delegate);
    void forceRemoveKeypadDelegate(GxKeypadDelegate* delegate);

    GxArray* m_delegates = nullptr;
};

}  // namespace gx
