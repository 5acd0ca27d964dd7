#pragma once

#include <vector>

namespace gx {

class GxIMEDelegate;
struct KeyboardNotificationInfo;

// Relays the platform keyboard to text-input delegates: typed text and deletions go to the one attached
// delegate, keyboard notices to every registered one. Delegates register themselves while they exist.
// Main thread only.
class GxIMEDispatcher {
public:
    // Created on first use and never destroyed, so delegates that die during the process's exit can
    // still unregister.
    static GxIMEDispatcher* sharedDispatcher();

    void addDelegate(GxIMEDelegate* delegate);
    void removeDelegate(GxIMEDelegate* delegate);
    bool attachDelegateWithIME(GxIMEDelegate* delegate);
    bool detachDelegateWithIME(GxIMEDelegate* delegate);

    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(KeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(KeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(KeyboardNotificationInfo& info);

private:
    GxIMEDispatcher() = default;

    bool isRegistered(const GxIMEDelegate* delegate) const;
    void notifyAll(KeyboardNotificationInfo& info, void (GxIMEDelegate::*notice)(KeyboardNotificationInfo&));

    // Plain pointers in registration order: a delegate takes itself out in its destructor.
    std::vector<GxIMEDelegate*> m_delegates;
    GxIMEDelegate* m_attached = nullptr;
};

}  // namespace gx
