#pragma once

namespace gx {

// A receiver of the back and menu keys. Every delegate is also a GxObject: the keypad dispatcher keeps
// a registered delegate alive through that object.
class GxKeypadDelegate {
public:
    virtual ~GxKeypadDelegate() = default;

    virtual void onBackKey() {}
    virtual void onMenuKey() {}
    // The game's scene answers true; nothing in the engine reads it.
    virtual bool keypadFlag() { return false; }
    // Delegates are kept in ascending order of this value; among equals the latest comes first.
    virtual int getKeypadPriority() { return 1; }
};

}  // namespace gx
