#pragma once

// The pages of the one game scene, and the first preload of start-up.
enum GAME_SCENE_NAME : int {
    // The window manager's page before its first switch.
    GAME_SCENE_NONE = 0,
    // Only the resource preloader's first load at start-up; never a page.
    GAME_SCENE_FIRST_LOAD = 1,
    GAME_SCENE_LOADING = 2,
    GAME_SCENE_MAIN = 3,
    GAME_SCENE_BATTLE = 4,
};
