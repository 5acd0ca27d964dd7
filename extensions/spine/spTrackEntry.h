#pragma once

namespace spine {

struct spAnimation;

// One animation playing on one track of an animation state. The state owns it; a pointer to it stays
// valid while it is on its track and until the animation state's next operation after the one that took
// it off (so never while a listener about it runs).
struct spTrackEntry {
    spTrackEntry(const spAnimation& playing, int track, bool looping, float duration)
        : animation(&playing), trackIndex(track), loop(looping), endTime(duration) {}

    const spAnimation* animation;
    int trackIndex;
    // May be changed while it plays: a looping entry that stops looping past its end ends at the next
    // update, holding its last pose.
    bool loop;
    // Seconds played, scaled by timeScale; not wrapped by loops.
    float time = 0;
    // time when the entry was last applied; -1 before that, so keys at 0 are passed on the first apply.
    float lastTime = -1;
    // The length of one loop: the animation's duration.
    float endTime;
    float timeScale = 1;

private:
    friend class spAnimationState;
    // Its start has been announced, so its end will be.
    bool m_started = false;
};

}  // namespace spine
