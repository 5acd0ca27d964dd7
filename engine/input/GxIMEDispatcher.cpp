/*
 * Keeps the list of registered delegates and the one that receives text. Attaching asks the old
 * delegate, then the new one, and only then switches and notifies. As any callback may change the
 * list or the attachment, both are looked at again after a callback before a delegate is used.
 */
#include "engine/input/GxIMEDispatcher.h"

#include <algorithm>

#include "engine/input/GxIMEDelegate.h"

namespace gx {

GxIMEDispatcher* GxIMEDispatcher::sharedDispatcher() {
    static GxIMEDispatcher* const dispatcher = new GxIMEDispatcher();
    return dispatcher;
}

void GxIMEDispatcher::addDelegate(GxIMEDelegate* delegate) {
    if (delegate && !isRegistered(delegate)) {
        m_delegates.push_back(delegate);
    }
}

void GxIMEDispatcher::removeDelegate(GxIMEDelegate* delegate) {
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (!delegate || it == m_delegates.end()) {
        return;
    }
    // No question and no didDetachWithIME here: the call comes from the delegate's base
    // destructor, where virtual calls no longer reach the derived class.
    if (m_attached == delegate) {
        m_attached = nullptr;
    }
    m_delegates.erase(it);
}

// Delegate callbacks may destroy delegates (which unregister themselves) or attach another one; after
// each question the state is checked again and a changed state refuses the attachment.
bool GxIMEDispatcher::attachDelegateWithIME(GxIMEDelegate* delegate) {
    if (!delegate || !isRegistered(delegate)) {
        return false;
    }
    // Attaching the attached delegate again succeeds without questions or notices.
    if (m_attached == delegate) {
        return true;
    }
    if (GxIMEDelegate* previous = m_attached) {
        // The registration check stands between the two questions because canDetachWithIME may
        // have destroyed the new delegate. If either one refuses, the previous delegate stays
        // attached.
        if (!previous->canDetachWithIME() || !isRegistered(delegate) || !delegate->canAttachWithIME()) {
            return false;
        }
        if (m_attached != previous || !isRegistered(delegate)) {
            return false;
        }
        // Cleared before the notice, so the previous delegate already counts as detached and may
        // attach another from inside it. The check below then finds m_attached set and refuses
        // this request.
        m_attached = nullptr;
        previous->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    if (m_attached || !isRegistered(delegate)) {
        return false;
    }
    m_attached = delegate;
    // The delegate is not used after this call, so it may detach or destroy itself there; the
    // result is still true.
    delegate->didAttachWithIME();
    return true;
}

bool GxIMEDispatcher::detachDelegateWithIME(GxIMEDelegate* delegate) {
    if (!delegate || delegate != m_attached) {
        return false;
    }
    // The second comparison catches a delegate that was destroyed or replaced while it was being
    // asked.
    if (!delegate->canDetachWithIME() || delegate != m_attached) {
        return false;
    }
    m_attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void GxIMEDispatcher::dispatchInsertText(const char* text, int length) {
    if (text && length > 0 && m_attached) {
        m_attached->insertText(text, length);
    }
}

void GxIMEDispatcher::dispatchDeleteBackward() {
    if (m_attached) {
        m_attached->deleteBackward();
    }
}

void GxIMEDispatcher::dispatchKeyboardWillShow(KeyboardNotificationInfo& info) {
    notifyAll(info, &GxIMEDelegate::keyboardWillShow);
}

void GxIMEDispatcher::dispatchKeyboardDidShow(KeyboardNotificationInfo& info) {
    notifyAll(info, &GxIMEDelegate::keyboardDidShow);
}

void GxIMEDispatcher::dispatchKeyboardWillHide(KeyboardNotificationInfo& info) {
    notifyAll(info, &GxIMEDelegate::keyboardWillHide);
}

void GxIMEDispatcher::dispatchKeyboardDidHide(KeyboardNotificationInfo& info) {
    notifyAll(info, &GxIMEDelegate::keyboardDidHide);
}

// Compares addresses and never reads the delegate, so it can be asked about one that is already
// destroyed.
bool GxIMEDispatcher::isRegistered(const GxIMEDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void GxIMEDispatcher::notifyAll(KeyboardNotificationInfo& info,
                                void (GxIMEDelegate::*notice)(KeyboardNotificationInfo&)) {
    // The delegates of the moment are told; one destroyed by an earlier delegate's notice has left the
    // list and is skipped, one created meanwhile hears from the next notice on.
    const std::vector<GxIMEDelegate*> listeners = m_delegates;
    for (GxIMEDelegate* delegate : listeners) {
        if (isRegistered(delegate)) {
            (delegate->*notice)(info);
        }
    }
}

}  // namespace gx
