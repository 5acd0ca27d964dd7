#pragma once

#include "engine/base/GxGeometry.h"

namespace gx {

// The keyboard's frames before and after its show or hide animation, in engine coordinates.
struct KeyboardNotificationInfo {
    GxRect begin;
    GxRect end;
    float duration = 0.0f;
};

// A receiver of keyboard text and keyboard notices. Each delegate is registered with the text-input
// dispatcher for exactly its lifetime: from its construction to its destruction.
class GxIMEDelegate {
public:
    virtual ~GxIMEDelegate();

    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // text holds length bytes of UTF-8, not necessarily terminated.
    virtual void insertText(const char* text, int length) {}
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return nullptr; }

    // Sent to every registered delegate, attached or not.
    virtual void keyboardWillShow(KeyboardNotificationInfo& info) {}
    virtual void keyboardDidShow(KeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(KeyboardNotificationInfo& info) {}
    virtual void keyboardDidHide(KeyboardNotificationInfo& info) {}

protected:
    GxIMEDelegate();
    GxIMEDelegate(const GxIMEDelegate& other);
    GxIMEDelegate& operator=(const GxIMEDelegate&) { return *this; }
};

}  // namespace gx
