#pragma once

// What start-up and the life cycle call on the game besides the engine: each step reaches the game's
// own managers. Tests put in recording ones to watch the steps' order. Main thread only.
class AppServices {
public:
    virtual ~AppServices() = default;

    // The analytics list kept across the background.
    virtual void loadAnalytics();
    virtual void saveAnalytics();
    // The player's sound switches; sound becomes playable.
    virtual void loadAudioSettings();
    // The audio engine's background music.
    virtual void pauseMusic();
    virtual void resumeMusic();
    // The game's own music, restarted when resuming did not bring it back.
    virtual void resumeGameMusic();
    // The game manager hears of the time away.
    virtual void gameDidEnterBackground();
    virtual void gameWillEnterForeground();
    // The first preload is done: the game manager takes over and shows the loading page.
    virtual void startGame();
};
