#pragma once

#include <string>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

// What stands in for a screen that is not built yet, behind that screen's own window factory: a dimmed
// window with the screen's title that closes on a tap, keeping the arguments and touch priority it was
// made with so the opener can be checked. It takes every touch while open, as the screens it stands for
// do. Main thread only.
class PlaceholderWindow : public gx::GxLayer {
public:
    // The factory body of each stand-in screen.
    template <class Screen>
    static gx::GxLayer* make(const char* title, gx::GxObject* args, int touchPriority) {
        auto* screen = new Screen();
        return gx::gxAutoreleaseIfInit(screen, screen->initWithTitle(title, args, touchPriority));
    }

    bool initWithTitle(const char* title, gx::GxObject* args, int touchPriority);

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    // Closes the window when it is the top one.
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    const std::string& getTitle() const { return m_title; }
    // Null when made without arguments.
    gx::GxObject* getArgs() const { return m_args.get(); }
    int getGivenPriority() const { return m_givenPriority; }

private:
    std::string m_title;
    gx::GxRetainRef m_args;
    int m_givenPriority = 0;
};
