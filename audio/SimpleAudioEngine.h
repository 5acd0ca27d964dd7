#pragma once

namespace gx {

// The sound facade the game calls. There is no sound engine under it yet: no music plays, so pausing and
// resuming it change nothing.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine() {
        static SimpleAudioEngine engine;
        return &engine;
    }

    void pauseBackgroundMusic() {}
    void resumeBackgroundMusic() {}
};

}  // namespace gx
