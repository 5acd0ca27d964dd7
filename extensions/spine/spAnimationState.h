#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "extensions/spine/spTrackEntry.h"

namespace spine {

class spSkeleton;
class spSkeletonData;
struct spAnimation;
struct spEvent;

// What plays on a skeleton: at most one animation per track (tracks are numbered from 0 and may be
// sparse), replaced at once when another is set (no mixing), and the listeners told when entries start,
// end, complete a loop and pass their keyed events.
//
// When they fire: start, and the end of the entry replaced, inside setAnimation; end inside clearTrack
// and clearTracks; complete and events inside apply, in key order, complete after the events; the end
// of a finished entry that does not loop inside the next update. Listeners may call anything here,
// setAnimation and clearTracks included, and pose the skeleton: an entry taken off its track while its
// events are being announced announces no more of them. Main thread only.
class spAnimationState {
public:
    explicit spAnimationState(const spSkeletonData& data);
    spAnimationState(const spAnimationState&) = delete;
    spAnimationState& operator=(const spAnimationState&) = delete;

    // Plays the named animation on the track from its start, ending what played there. Null, changing
    // nothing, when the skeleton has no such animation or the track is below 0.
    spTrackEntry* setAnimation(int trackIndex, std::string_view name, bool loop);
    spTrackEntry* setAnimation(int trackIndex, const spAnimation* animation, bool loop);
    // What plays on the track, or null.
    spTrackEntry* getCurrent(int trackIndex) const;
    // Ends what plays on the track, or on every track; the skeleton keeps its pose.
    void clearTrack(int trackIndex);
    void clearTracks();

    // Advances every entry by dt seconds (times its own time scale) and ends the entries that do not
    // loop and were applied past their end.
    void update(float dt);
    // Poses skeleton as every track's entry has it now, tracks in order, and announces what was passed
    // since each entry was last applied. World transforms are left to the caller.
    void apply(spSkeleton& skeleton);

    std::function<void(int trackIndex)> startListener;
    std::function<void(int trackIndex)> endListener;
    // loopCount: the loops completed so far (1 for an animation that does not loop).
    std::function<void(int trackIndex, int loopCount)> completeListener;
    // The event lives in the skeleton data.
    std::function<void(int trackIndex, const spEvent* event)> eventListener;

private:
    class Operation;

    void applyEntry(spSkeleton& skeleton, size_t track);
    // Takes the track's entry off it; it stays alive until the state is next used.
    void retire(std::unique_ptr<spTrackEntry> entry);
    bool isCurrent(size_t track, const spTrackEntry* entry) const {
        return track < m_tracks.size() && m_tracks[track].get() == entry;
    }
    void announceStart(spTrackEntry& entry);
    void announceEnd(spTrackEntry& entry);

    const spSkeletonData* m_data;
    std::vector<std::unique_ptr<spTrackEntry>> m_tracks;
    // Entries taken off their tracks, freed at the start of the next outermost operation: callers and
    // listeners may still hold them until then.
    std::vector<std::unique_ptr<spTrackEntry>> m_retired;
    // Operations under way (listeners may call back in).
    int m_depth = 0;
    // The events of the entry being applied; reused from frame to frame.
    std::vector<const spEvent*> m_events;
};

}  // namespace spine
