#pragma once

#include <functional>
#include <memory>

#include "extensions/spine/SkeletonRenderer.h"

namespace spine {

class spAnimationState;
struct spEvent;
struct spTrackEntry;

// A skeleton node that plays animations: every frame it advances its animation state by the frame time
// times the time scale, poses the skeleton from it and updates the world transforms before drawing.
// Tracks hold one animation each and replace it at once (no mixing).
//
// The listeners hear of every track: start and the replaced entry's end inside setAnimation, end inside
// clearTrack and clearTracks, complete (with the loops completed) and keyed events during the update
// that passes them, and the end of a finished animation that does not loop during the update after it
// completed. A listener may set animations, clear tracks or reset the pose of this node; the node stays
// alive until the call that runs the listener returns.
class SkeletonAnimation : public SkeletonRenderer {
public:
    // The data must outlive the node.
    static SkeletonAnimation* createWithData(const spSkeletonData& data);

    ~SkeletonAnimation() override;

    void update(float dt) override;

    // Plays the named animation on the track, ending what played there. Null, changing nothing, when the
    // skeleton has no animation of that name.
    spTrackEntry* setAnimation(int trackIndex, const char* name, bool loop);
    // What plays on the track, or null. The entry's loop flag may be changed while it plays.
    spTrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTrack(int trackIndex = 0);
    void clearTracks();

    void setStartListener(std::function<void(int trackIndex)> listener);
    void setEndListener(std::function<void(int trackIndex)> listener);
    void setCompleteListener(std::function<void(int trackIndex, int loopCount)> listener);
    // The event (name, int, float and string values) lives in the skeleton data.
    void setEventListener(std::function<void(int trackIndex, const spEvent* event)> listener);

    spAnimationState& getState() const { return *m_state; }

protected:
    SkeletonAnimation();
    bool initWithData(const spSkeletonData& data);

private:
    std::unique_ptr<spAnimationState> m_state;
};

}  // namespace spine
