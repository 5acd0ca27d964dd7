#pragma once

// Lets go of the game's singletons that hold nodes or a director's state: the game manager, the request core,
// the push poll, the reminders, the clock's timers, the loading overlay, the item tooltip, the window manager
// with its pages, the game scene, the battle screen, the resource preloader with the skeleton cache, the
// tutorial and the game's sound. The close path calls it once the director is gone, while the GL context is
// still there; tests call it between cases, so each starts from fresh ones. Main thread only.
void releaseGameObjects();
