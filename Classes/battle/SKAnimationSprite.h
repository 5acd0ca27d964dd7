#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/nodes/GxNode.h"

namespace gx {
class GxSprite;
}

// A skeleton animation named by its skeleton ("Skeleton/<name>.json") and atlas folder
// ("SkeletonAtlas/<folder>/skeleton.atlas"), invisible until an animation starts. A stand-in until the
// skeleton sprites are built: a plain sprite of the frame "<skeleton name>.png" stands for the skeleton,
// and the animation asked for is only written down. When the skeleton file is there, an animation
// reports its start (event 2) at once and, when it does not loop, its end (event 3) one second of
// scheduler time later, which is what the callers wait for; without the file it answers that it has no
// such animation and reports nothing. Main thread only.
class SKAnimationSprite : public gx::GxNode {
public:
    using AnimationEventCallback = std::function<void(SKAnimationSprite*)>;

    static constexpr int kEventStart = 2;
    static constexpr int kEventEnd = 3;
    static constexpr int kEventComplete = 4;
    // How long the stand-in's animations last.
    static constexpr float kStandInDuration = 1.0f;

    // Null when either name is empty.
    static SKAnimationSprite* create(const std::string& skeletonName, const std::string& atlasName);
    bool initWithNames(const std::string& skeletonName, const std::string& atlasName);

    // Starts the animation (the sprite shows from then on); answers whether the skeleton has it, which
    // the stand-in takes for granted when the skeleton file is there.
    bool playAnimation(const std::string& name, bool loop);
    // The animation "animation_<n>".
    bool playAnimationNumber(int n, bool loop);
    // 1 mirrored, 2 as drawn.
    void setFacing(int facing);

    // Calls callback on the event (2 start, 3 end, 4 loop completed), once unless repeat; answers the
    // callback's id.
    int addAnimationEventCallback(int eventId, AnimationEventCallback callback, bool repeat);
    // Runs the callbacks the event had when the dispatch began, in registration order.
    void dispatchAnimationEvent(int eventId);

    bool isHideOnEnd() const { return m_hideOnEnd; }
    void setHideOnEnd(bool hide) { m_hideOnEnd = hide; }
    bool isResetOnEnd() const { return m_resetOnEnd; }
    void setResetOnEnd(bool reset) { m_resetOnEnd = reset; }

    const std::string& getSkeletonName() const { return m_skeletonName; }
    const std::string& getAtlasName() const { return m_atlasName; }
    // The last animation started, "" before the first; and whether it loops.
    const std::string& getAnimationName() const { return m_animation; }
    bool isLooping() const { return m_loop; }
    int getFacing() const { return m_facing; }

private:
    struct Registration {
        int id;
        AnimationEventCallback function;
        bool repeat;
    };

    void onAnimationEnd(float);

    gx::GxSprite* m_picture = nullptr;
    std::string m_skeletonName;
    std::string m_atlasName;
    std::string m_animation;
    bool m_loop = false;
    bool m_hideOnEnd = true;
    bool m_resetOnEnd = true;
    int m_facing = 0;
    int m_nextCallbackId = 0;
    std::map<int, std::vector<Registration>> m_callbacks;
};
