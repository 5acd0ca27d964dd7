#pragma once

// The game's touch lock over the director's touch dispatcher, counted so that nested holders (a page
// switch, a request in flight, an animation) release it in any order. CommonUtils offers the same
// operations to the screens. Main thread only.
class TouchLock {
public:
    // One lock more: while any is held the dispatcher delivers no touch (unless a popup keeps touches
    // open). The first also cancels every touch a delegate has claimed, whose end would otherwise never
    // come.
    static void lock();
    // One lock less; touches flow again when the last one goes. An extra unlock changes nothing.
    static void unlock();
    // The locks held now.
    static int count();
    // For popups that must answer under any lock: touches are delivered whatever locks are held until as
    // many stopKeepingOpen as keepOpen have come; then the locks decide again.
    static void keepOpen();
    static void stopKeepingOpen();
};
