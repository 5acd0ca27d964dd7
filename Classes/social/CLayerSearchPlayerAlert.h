#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxString;
}

// The game's toast: one line of text on a plate across the middle of the screen for half a second of
// scheduler time, while the game takes no touch (it holds one touch lock from entering until it goes).
// Not a window: WindowManager::showToast puts it on the current page above the windows. Main thread only.
class CLayerSearchPlayerAlert : public gx::GxLayer {
public:
    // Autoreleased; null when text is null or the layer cannot be made. The text's bytes are the message.
    static CLayerSearchPlayerAlert* create(gx::GxString* text, int touchPriority);

    bool initWithText(gx::GxString* text, int touchPriority);

    // Plays the pop-up sound and takes the touch lock.
    void onEnter() override;
    // Gives the lock back if the toast leaves before its time is up.
    void onExit() override;

    // Gives the lock back and takes the toast off its parent.
    void dismiss();

    int getToastPriority() const { return m_touchPriority; }
    const std::string& getMessage() const { return m_message; }

private:
    void initView();
    void releaseTouchLock();

    // Given at creation; the toast registers no touch handler of its own.
    int m_touchPriority = 0;
    std::string m_message;
    bool m_holdsTouchLock = false;
};
