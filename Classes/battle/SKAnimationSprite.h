#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/nodes/GxNode.h"

// A one-shot skeleton animation named by its skeleton and its atlas folder ("Skeleton/<name>.json",
// "SkeletonAtlas/<atlas>/skeleton.atlas"), invisible until its animation starts.
//
// A stand-in until the battle's skeleton sprites are built: it draws nothing of the skeleton. Made only
// when both files are there, it reports the start of an animation at once and, for one that does not
// loop, its end one second of scheduler time later, which is what its users wait for. Main thread only.
class SKAnimationSprite : public gx::GxNode {
public:
    using AnimationEventCallback = std::function<void(SKAnimationSprite*)>;

    static constexpr int kEventStart = 2;
    static constexpr int kEventEnd = 3;
    static constexpr int kEventComplete = 4;
    // How long the stand-in's animations last.
    static constexpr float kStandInDuration = 1.0f;

    // Autoreleased; null when a name is empty or a file cannot be found.
    static SKAnimationSprite* create(const std::string& skeletonName, const std::string& atlasName);

    // Hidden when the animation ends (true at creation).
    bool isHideOnEnd() const { return m_hideOnEnd; }
    void setHideOnEnd(bool hide) { m_hideOnEnd = hide; }
    // Back to the setup pose when the animation ends (true at creation).
    bool isResetOnEnd() const { return m_resetOnEnd; }
    void setResetOnEnd(bool reset) { m_resetOnEnd = reset; }

    // Plays "animation_<n>"; true when it could start.
    bool playAnimationNumber(int n, bool loop);
    // Calls callback on each event (2 start, 3 end, 4 loop completed), once unless repeat; answers the
    // callback's id.
    int addAnimationEventCallback(int eventId, AnimationEventCallback callback, bool repeat);
    // Runs the callbacks of the event registered before the dispatch, in registration order.
    void dispatchAnimationEvent(int eventId);

    const std::string& getSkeletonFile() const { return m_skeletonFile; }
    const std::string& getAtlasFile() const { return m_atlasFile; }

private:
    struct Registration {
        int id;
        AnimationEventCallback function;
        bool repeat;
    };

    SKAnimationSprite(std::string skeletonName, std::string atlasName);
    bool init() override;
    bool prepareSkeletonFiles();
    void onAnimationEnd(float);

    std::string m_skeletonName;
    std::string m_atlasName;
    std::string m_skeletonFile;
    std::string m_atlasFile;
    bool m_hideOnEnd = true;
    bool m_resetOnEnd = true;
    int m_nextCallbackId = 0;
    std::map<int, std::vector<Registration>> m_callbacks;
};
