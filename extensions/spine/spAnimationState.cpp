#include "extensions/spine/spAnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/GxLog.h"
#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spSkeletonData.h"

namespace spine {

// One public operation: listeners it calls may call back in, so entries taken off their tracks are only
// freed when the next outermost operation begins.
class spAnimationState::Operation {
public:
    explicit Operation(spAnimationState& state) : m_state(state) {
        if (m_state.m_depth++ == 0) {
            m_state.m_retired.clear();
        }
    }
    ~Operation() { --m_state.m_depth; }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    spAnimationState& m_state;
};

namespace {

// Whole loops of duration in time, in double: an animation far shorter than a step (keys at 0 and
// 1e-30 s) counts more loops than an int holds.
double wholeLoops(float time, float duration) {
    return std::floor(static_cast<double>(time) / static_cast<double>(duration));
}

// A loop count for the listeners, held to the range of int.
int loopCountOf(double loops) {
    if (!(loops > 0.0)) {
        return 0;
    }
    return loops >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(loops);
}

// Calls a copy, so a listener that replaces itself is not destroyed while it runs.
template <typename Listener, typename... Args>
void announce(const Listener& listener, Args... args) {
    if (listener) {
        const Listener running = listener;
        running(args...);
    }
}

}  // namespace

spAnimationState::spAnimationState(const spSkeletonData& data) : m_data(&data) {}

spTrackEntry* spAnimationState::setAnimation(int trackIndex, std::string_view name, bool loop) {
    return setAnimation(trackIndex, m_data->findAnimation(name), loop);
}

spTrackEntry* spAnimationState::setAnimation(int trackIndex, const spAnimation* animation, bool loop) {
    if (!animation) {
        return nullptr;
    }
    if (trackIndex < 0) {
        gx::GxLog("spine: no track %d", trackIndex);
        return nullptr;
    }
    Operation operation(*this);
    const auto track = static_cast<size_t>(trackIndex);
    if (track >= m_tracks.size()) {
        m_tracks.resize(track + 1);
    }
    auto entry = std::make_unique<spTrackEntry>(*animation, trackIndex, loop, animation->duration);
    spTrackEntry* playing = entry.get();
    // The new entry is in place before the old one's end is announced: a listener that sets another
    // animation there replaces this one, which then never starts.
    std::unique_ptr<spTrackEntry> replaced = std::exchange(m_tracks[track], std::move(entry));
    if (replaced) {
        spTrackEntry& ended = *replaced;
        retire(std::move(replaced));
        announceEnd(ended);
    }
    if (isCurrent(track, playing)) {
        announceStart(*playing);
    }
    return playing;
}

spTrackEntry* spAnimationState::getCurrent(int trackIndex) const {
    return trackIndex >= 0 && static_cast<size_t>(trackIndex) < m_tracks.size() ? m_tracks[trackIndex].get()
                                                                                : nullptr;
}

void spAnimationState::clearTrack(int trackIndex) {
    if (!getCurrent(trackIndex)) {
        return;
    }
    Operation operation(*this);
    std::unique_ptr<spTrackEntry> cleared = std::move(m_tracks[trackIndex]);
    spTrackEntry& ended = *cleared;
    retire(std::move(cleared));
    announceEnd(ended);
}

void spAnimationState::clearTracks() {
    Operation operation(*this);
    // A listener may set animations meanwhile: the count is read again at every step.
    for (size_t track = 0; track < m_tracks.size(); ++track) {
        clearTrack(static_cast<int>(track));
    }
}

void spAnimationState::update(float dt) {
    Operation operation(*this);
    for (size_t track = 0; track < m_tracks.size(); ++track) {
        spTrackEntry* entry = m_tracks[track].get();
        if (!entry) {
            continue;
        }
        entry->time += dt * entry->timeScale;
        if (!entry->loop && entry->lastTime >= entry->endTime) {
            clearTrack(static_cast<int>(track));
        }
    }
}

void spAnimationState::apply(spSkeleton& skeleton) {
    Operation operation(*this);
    for (size_t track = 0; track < m_tracks.size(); ++track) {
        if (m_tracks[track]) {
            applyEntry(skeleton, track);
        }
    }
}

// A looping entry plays its animation over and over: its events are the keys passed since it was last
// applied, each once however many loops a step spans (a key at the end of a loop is passed as that loop
// completes, a key at 0 as the next begins), and every step that crosses into another loop completes one.
// An entry that does not loop stops at its end, completing once as it reaches it.
void spAnimationState::applyEntry(spSkeleton& skeleton, size_t track) {
    spTrackEntry* entry = m_tracks[track].get();
    const float duration = entry->endTime;
    const float lastTime = entry->lastTime;
    const float time = entry->time;

    // Taken over for the announcements, so a listener that applies again gets a list of its own.
    std::vector<const spEvent*> events = std::move(m_events);
    events.clear();
    bool completed = false;
    int loopCount = 1;
    if (entry->loop && duration > 0) {
        const double loops = wholeLoops(time, duration);
        const float wrapped = std::fmod(time, duration);
        const float lastWrapped = lastTime < 0 ? lastTime : std::fmod(lastTime, duration);
        completed = loops > wholeLoops(std::max(lastTime, 0.0f), duration);
        entry->animation->apply(skeleton, wrapped);
        if (completed) {
            entry->animation->collectEvents(lastWrapped, duration, events);
            entry->animation->collectEvents(-1, std::min(wrapped, lastWrapped), events);
            loopCount = loopCountOf(loops);
        } else {
            entry->animation->collectEvents(lastWrapped, wrapped, events);
        }
    } else {
        // A looping animation of no length plays like one that does not loop: it completes once.
        const float stopped = std::min(time, duration);
        entry->animation->apply(skeleton, stopped);
        entry->animation->collectEvents(lastTime, stopped, events);
        completed = lastTime < duration && duration <= time;
        if (completed && duration > 0) {
            loopCount = loopCountOf(wholeLoops(time, duration));
        }
    }
    entry->lastTime = time;

    const int trackIndex = entry->trackIndex;
    for (const spEvent* event : events) {
        if (!isCurrent(track, entry)) {
            break;
        }
        announce(eventListener, trackIndex, event);
    }
    if (completed && isCurrent(track, entry)) {
        announce(completeListener, trackIndex, loopCount);
    }
    m_events = std::move(events);
}

void spAnimationState::retire(std::unique_ptr<spTrackEntry> entry) {
    m_retired.push_back(std::move(entry));
}

void spAnimationState::announceStart(spTrackEntry& entry) {
    entry.m_started = true;
    announce(startListener, entry.trackIndex);
}

void spAnimationState::announceEnd(spTrackEntry& entry) {
    if (entry.m_started) {
        announce(endListener, entry.trackIndex);
    }
}

}  // namespace spine
