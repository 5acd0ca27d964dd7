#pragma once

namespace gx {

// The device questions the engine asks: screen density and the idle timer. Main thread only.
class GxDevice {
public:
    // The DPI setting when one was given, else 163 (the phone's) times the screen's scale; worked out on
    // the first call and kept.
    static int getDPI();
    // The start-up setting; 0 or less works it out from the screen.
    static void setDPI(int dpi);
    // Disabled: the screen saver stays off while the game runs.
    static void setIdleTimerDisabled(bool disabled);
};

}  // namespace gx
