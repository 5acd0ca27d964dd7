/*
 * Wraps a cached skeleton animation in a node and turns its track and keyed events into callbacks
 * registered by event id. init asks the subclass for the file names, creates the skeleton, adds it
 * as a child and sets four listeners. Each listener first updates the stored event text and then
 * calls dispatchAnimationEvent, so callbacks can read the text that belongs to their event. The
 * listeners hold a plain pointer to the sprite, which is why the destructor clears them.
 */
#include "Classes/ui/NewSKBaseSprite.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/shell/SkeletonRefCache.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxCamera.h"
#include "extensions/spine/spEventData.h"

// The position in this list is the event id, so the order must match the kEvent constants. A keyed
// event named "start" reaches the same callbacks as a track's start, both being id 2.
const char* const NewSKBaseSprite::kEventNames[kEventCount] = {
    "none", "gongji", "start", "end", "complete", "shouji", "xuqi", "xiaoshi", "jiatexiao"};

NewSKBaseSprite::~NewSKBaseSprite() {
    // Whoever else holds the skeleton must not reach this sprite through its listeners.
    if (m_skeleton) {
        m_skeleton->setStartListener(nullptr);
        m_skeleton->setEndListener(nullptr);
        m_skeleton->setCompleteListener(nullptr);
        m_skeleton->setEventListener(nullptr);
    }
}

bool NewSKBaseSprite::init() {
    if (!GxNode::init() || !prepareSkeletonFiles()) {
        return false;
    }
    m_skeleton = SkeletonRefCache::getInstance()->createAnimation(m_skeletonFile, m_atlasFile);
    if (!m_skeleton) {
        return false;
    }
    // Added first, so the skeleton is child 0 and getOpacity's index 1 means the node added after
    // it.
    addChild(m_skeleton, 0);
    listenToSkeleton();
    return true;
}

void NewSKBaseSprite::listenToSkeleton() {
    m_skeleton->setStartListener([this](int) {
        m_eventText.reset();
        dispatchAnimationEvent(kEventStart);
    });
    m_skeleton->setEndListener([this](int) {
        m_eventText.reset();
        dispatchAnimationEvent(kEventEnd);
    });
    m_skeleton->setCompleteListener([this](int, int) {
        m_eventText.reset();
        dispatchAnimationEvent(kEventComplete);
    });
    m_skeleton->setEventListener([this](int, const spine::spEvent* event) {
        // A missing event or missing data becomes an empty name, which equals no entry of
        // kEventNames, so nothing is dispatched.
        onKeyedEvent(event && event->data ? event->data->name.c_str() : "",
                     event ? event->getString() : nullptr);
    });
}

// The text is copied before the names are compared, so it is replaced or cleared even when the
// name is unknown and no callback runs.
void NewSKBaseSprite::onKeyedEvent(const char* name, const char* text) {
    if (text) {
        m_eventText = text;
    } else {
        m_eventText.reset();
    }
    for (int id = 0; id < kEventCount; ++id) {
        if (std::strcmp(name, kEventNames[id]) == 0) {
            dispatchAnimationEvent(id);
            return;
        }
    }
}

const char* NewSKBaseSprite::getEventString() const {
    // The pointer stays good only until the next event replaces or clears the text; callers
    // keeping it longer must copy it.
    return m_eventText ? m_eventText->c_str() : nullptr;
}

int NewSKBaseSprite::addAnimationEventCallback(int eventId, std::function<void(NewSKBaseSprite*)> callback,
                                               bool repeat) {
    // One counter serves the lists of all events, so an id is unique across the whole sprite.
    const int id = m_nextCallbackId++;
    m_callbacks[eventId].push_back(AnimationEventCallback{std::move(callback), repeat, id});
    return id;
}

void NewSKBaseSprite::dispatchAnimationEvent(int eventId) {
    const auto found = m_callbacks.find(eventId);
    if (found == m_callbacks.end()) {
        return;
    }
    const gx::GxRetainRef self(this);
    // A callback may register another for the same event, which can reallocate the list, so the
    // loop walks a copy.
    const std::vector<AnimationEventCallback> snapshot = found->second;
    std::vector<int> spent;
    for (const AnimationEventCallback& callback : snapshot) {
        if (callback.function) {
            callback.function(this);
        }
        if (!callback.repeat) {
            spent.push_back(callback.id);
        }
    }
    if (spent.empty()) {
        return;
    }
    const auto list = m_callbacks.find(eventId);
    if (list == m_callbacks.end()) {
        return;
    }
    // Removal goes by id because positions may have shifted while callbacks ran. With 4 (once) and
    // 5 (repeating) in the list and 6 added by 4, the list ends as 5 and 6.
    std::vector<AnimationEventCallback>& callbacks = list->second;
    callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                   [&spent](const AnimationEventCallback& callback) {
                                       return std::find(spent.begin(), spent.end(), callback.id) !=
                                              spent.end();
                                   }),
                    callbacks.end());
}

void NewSKBaseSprite::setFacing(int facing) {
    if (facing == m_facing) {
        return;
    }
    m_facing = facing;
    const float eye = gx::GxCamera::getZEye();
    // Facing 2 puts the eye in front and any other value behind. m_facing starts at 0, so the
    // first call with 1 or 2 always takes effect.
    getCamera()->setEye(0.0f, 0.0f, facing == 2 ? eye : -eye);
}

bool NewSKBaseSprite::playAnimation(const std::string& name, bool loop) {
    // A null answer from setAnimation means the name was not found, and it becomes false here.
    return m_skeleton && m_skeleton->setAnimation(kTrack, name.c_str(), loop) != nullptr;
}

bool NewSKBaseSprite::playAnimationNumber(int n, bool loop) {
    return playAnimation("animation_" + intToString(n), loop);
}

std::uint8_t NewSKBaseSprite::getOpacity() const {
    return gx::gxOpacityOfChild(const_cast<NewSKBaseSprite*>(this), 1);
}

void NewSKBaseSprite::setOpacity(std::uint8_t opacity) {
    gx::gxSetOpacityBelow(this, opacity);
}
