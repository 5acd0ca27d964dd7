#pragma once

// Helpers the screens share. Main thread only.
class CommonUtils {
public:
    // An invisible touchable node (ButtonNode.h).
    class ButtonNode;

    // One touch lock more: while any is held the director's touch dispatcher delivers no touch.
    static void lockTouches();
    // One touch lock less; touches flow again when the last one goes. An extra unlock changes nothing.
    static void unlockTouches();
    // The locks held now.
    static int getTouchLockCount();
};
