#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace spine {
class SkeletonRefAnimation;
}

class NewSKBaseSprite;

// One callback of a skeleton sprite's event: run with the sprite; once unless it repeats; id unique within
// the sprite.
struct AnimationEventCallback {
    std::function<void(NewSKBaseSprite*)> function;
    bool repeat = false;
    int id = 0;
};

// The game's node around one skeleton of the shared cache (SkeletonRefCache): the skeleton is its first
// child, animations play on track 1, and the skeleton's track and keyed events reach lists of callbacks
// by event id. A subclass names the skeleton and atlas files (prepareSkeletonFiles).
//
// Event ids: a keyed event whose name is entry n of kEventNames is event n; besides, every track reports
// 2 when an animation starts, 3 when one ends (replaced, cleared, or finished without looping: in the
// update after its "complete"), 4 when a cycle completes. Start and the replaced animation's end come
// inside playAnimation.
//
// Colours do not cascade into it: setOpacity hands the opacity to the nodes below that carry one, and the
// rest of the colour interface is constant. Facing 1 mirrors the node and everything under it by looking
// at it from behind. Main thread only. A callback must not destroy its sprite: it hides it and has it
// removed later.
class NewSKBaseSprite : public gx::GxNode, public gx::GxCompositeRGBAProtocol {
public:
    static constexpr int kEventNone = 0;
    static constexpr int kEventGongji = 1;
    static constexpr int kEventStart = 2;
    static constexpr int kEventEnd = 3;
    static constexpr int kEventComplete = 4;
    static constexpr int kEventShouji = 5;
    static constexpr int kEventXuqi = 6;
    static constexpr int kEventXiaoshi = 7;
    static constexpr int kEventJiatexiao = 8;
    static constexpr int kEventCount = 9;
    // The keyed events' names by id.
    static const char* const kEventNames[kEventCount];
    // The track every animation plays on.
    static constexpr int kTrack = 1;

    ~NewSKBaseSprite() override;

    // Builds the skeleton from the files prepareSkeletonFiles names; false when it names none or they
    // cannot be read.
    bool init() override;

    // The opacity of the second child when it carries one, else 255.
    std::uint8_t getOpacity() const override;
    void setOpacity(std::uint8_t opacity) override;

    // Fills the skeleton and atlas file; false when the subclass cannot name them.
    virtual bool prepareSkeletonFiles() = 0;
    virtual std::string getSkeletonFile() const { return m_skeletonFile; }
    virtual std::string getAtlasFile() const { return m_atlasFile; }
    virtual int getSkeletonId() const { return m_id; }
    // The string value of the last keyed event, a copy kept by the sprite; null after a start, end or
    // complete, and for an event without one.
    virtual const char* getEventString() const;
    virtual spine::SkeletonRefAnimation* getSkeleton() const { return m_skeleton; }

    // Appends a callback to the event's list; answers its id (never reused). A callback that does not
    // repeat is dropped after it has run once.
    int addAnimationEventCallback(int eventId, std::function<void(NewSKBaseSprite*)> callback, bool repeat);
    // Runs the callbacks the event had when the dispatch began, in registration order; callbacks added
    // meanwhile wait for the next dispatch. The sprite stays alive until the dispatch returns.
    void dispatchAnimationEvent(int eventId);

    // 1 mirrored, 2 as authored; nothing when it is the facing already.
    void setFacing(int facing);
    int getFacing() const { return m_facing; }

    // Plays the named animation on track 1 at once, replacing what plays there; false, playing nothing,
    // when the skeleton has no animation of that name.
    bool playAnimation(const std::string& name, bool loop);
    // The animation "animation_<n>".
    bool playAnimationNumber(int n, bool loop);

protected:
    explicit NewSKBaseSprite(int id = 0) : m_id(id) {}

    std::string m_skeletonFile;
    std::string m_atlasFile;

private:
    void listenToSkeleton();
    void onKeyedEvent(const char* name, const char* text);

    int m_facing = 0;
    int m_id = 0;
    std::optional<std::string> m_eventText;
    spine::SkeletonRefAnimation* m_skeleton = nullptr;  // a child
    int m_nextCallbackId = 0;
    std::map<int, std::vector<AnimationEventCallback>> m_callbacks;
};
